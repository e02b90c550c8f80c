#include "DocumentScript.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <optional>
#include <stdexcept>

TDocumentScript::TDocumentScript(const TShownPage &view)
    : m_view(&view)
    , m_page(view.enginePage())
    , m_document(view.documentNumber())
{
}

bool TDocumentScript::isShown() const
{
    return m_page && m_view->documentNumber() == m_document && m_view->isDocumentComplete();
}

QVariant TDocumentScript::run(const QString &script) const
{
    if (!isShown())
        throw std::runtime_error("The document is no longer shown");

    // The answer may come after this call has given up waiting, so what the
    // callback touches outlives the call.
    struct Call {
        std::optional<QVariant> answer;
        QPointer<QEventLoop> loop;
    };
    const auto call = std::make_shared<Call>();
    QEventLoop loop;
    call->loop = &loop;

    QWebEnginePage *page = m_page;
    QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    QTimer::singleShot(AnswerTimeout, &loop, &QEventLoop::quit);
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [call](const QVariant &value) {
        call->answer = value;
        if (call->loop)
            call->loop->quit();
    });
    if (!call->answer)
        loop.exec();

    if (!call->answer)
        throw std::runtime_error("The page did not answer");
    // Events ran while waiting: the page may have moved on meanwhile.
    if (!isShown())
        throw std::runtime_error("The document is no longer shown");
    if (!call->answer->isValid())
        throw std::runtime_error("The page could not do what was asked");
    return *call->answer;
}

QString TDocumentScript::literal(const QString &text)
{
    // A JSON array of one string is valid JavaScript; its element is the
    // string with every quote, backslash and line end escaped.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}
