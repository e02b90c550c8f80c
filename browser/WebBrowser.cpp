#include "WebBrowser.h"

#include "Cp1252.h"
#include "ErrorReport.h"
#include "ResSchemeHandler.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <stdexcept>

namespace {

bool isResAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String(ResSchemeHandler::scheme);
}

// Neither a link nor a script takes the page view off the program's own pages.
class ResOnlyPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override { return isResAddress(url); }
};

// Nothing a page refers to is fetched from anywhere but the res: protocol.
class ResOnlyInterceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!isResAddress(info.requestUrl()))
            info.block(true);
    }
};

QWebEngineProfile *resProfile()
{
    // The default profile keeps nothing on disk. The handler and the
    // interceptor are installed once, for every page view.
    static QWebEngineProfile *profile = [] {
        QWebEngineProfile *p = QWebEngineProfile::defaultProfile();
        p->installUrlSchemeHandler(ResSchemeHandler::scheme, new ResSchemeHandler(p));
        p->setUrlRequestInterceptor(new ResOnlyInterceptor(p));
        return p;
    }();
    return profile;
}

} // namespace

TWebBrowser::TWebBrowser(QWidget *parent)
    : QWebEngineView(parent)
{
    auto *page = new ResOnlyPage(resProfile(), this);
    // The pages declare no character set; they are written in Windows-1252.
    page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, &TWebBrowser::onLoadingChanged);
}

void TWebBrowser::Navigate(const QString &URL, const QVariant &, const QVariant &, const QVariant &, const QVariant &)
{
    const QUrl url(URL);
    if (!url.isValid() || !isResAddress(url))
        throw std::runtime_error("The page view cannot open the address "
                                 + Cp1252::fromUnicode(URL).value_or("that was given"));
    m_requestedUrl = url;
    m_readyState = READYSTATE_LOADING;
    emit BeforeNavigate2(this, URL);
    page()->load(url);
}

std::optional<THTMLDocument> TWebBrowser::Document()
{
    if (m_documentNumber == 0)
        return std::nullopt;
    return THTMLDocument(this);
}

void TWebBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    // A load replaced by a newer request ends as stopped, or completes for an
    // address no longer asked for; neither completes the navigation.
    const bool finished = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
        || info.status() == QWebEngineLoadingInfo::LoadFailedStatus;
    if (!finished || m_readyState == READYSTATE_COMPLETE || info.url() != m_requestedUrl)
        return;
    m_readyState = READYSTATE_COMPLETE;
    ++m_documentNumber;
    // Called from within the page engine, which a failure must not unwind.
    try {
        emit NavigateComplete2(this, info.url().toString());
    } catch (...) {
        reportCurrentException();
    }
}
