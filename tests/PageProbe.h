#pragma once

// Reads a value out of the page a view shows, waiting for the page engine's
// answer while events are processed.

#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>

inline QVariant evaluateInPage(QWebEnginePage *page, const QString &script, int timeoutMs = 10000)
{
    QVariant result;
    bool answered = false;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!answered)
        loop.exec();
    return answered ? result : QVariant(QStringLiteral("<no answer from the page>"));
}
