#pragma once

// Reads a value out of the page a view shows, waiting for the page engine's
// answer while events are processed. The script runs in the program's own
// world, beside the page's, as the program's document calls do: the pages'
// own world runs no script.

#include "WebBrowser.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

inline QVariant evaluateInPage(QWebEnginePage *page, const QString &script, int timeoutMs = 10000)
{
    QVariant result;
    bool answered = false;
    QEventLoop loop;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &value) {
        result = value;
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!answered)
        loop.exec();
    return answered ? result : QVariant(QStringLiteral("<no answer from the page>"));
}

// Shows a page in view, by its resource's name ("s2", "s2_ur"), and waits
// until it is complete.
inline void showPageNamed(TWebBrowser &view, const QString &name)
{
    view.Navigate(QStringLiteral("res://Velmora.exe/") + name);
    QTRY_COMPARE_WITH_TIMEOUT(view.ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
}

// Shows a page in view, by its number (0 is the home page), and waits until
// it is complete.
inline void showPageNumber(TWebBrowser &view, int number)
{
    showPageNamed(view, QStringLiteral("s%1").arg(number));
}

// The marker of the first verse the page shows any of the text of (marker,
// Arabic or translation); empty when it shows none. A verse brought to the
// top shows a little room above its row, where the row before it ends
// below its text.
inline QString topVerseInView(QWebEnginePage *page)
{
    return evaluateInPage(page, QStringLiteral(R"((() => {
        const shown = row => {
            const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
            for (let text = walker.nextNode(); text; text = walker.nextNode()) {
                if (!text.data.trim())
                    continue;
                const range = document.createRange();
                range.selectNodeContents(text);
                if ([...range.getClientRects()].some(r => r.width > 0 && r.bottom > 0))
                    return true;
            }
            return false;
        };
        for (const font of document.querySelectorAll('td > font')) {
            if (/^\[\d+:\d+\]$/.test(font.textContent.trim()) && shown(font.closest('tr')))
                return font.textContent.trim();
        }
        return '';
    })())"))
        .toString();
}
