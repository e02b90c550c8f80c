#include "WebBrowser.h"

#include "Cp1252.h"
#include "ErrorReport.h"
#include "PageStyle.h"
#include "ResSchemeHandler.h"

#include <QContextMenuEvent>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

bool isResAddress(const QUrl &url)
{
    return url.scheme() == QLatin1String(ResSchemeHandler::Scheme);
}

// Resource names are short words. An address with anything else in it (an
// escape such as %00, a query, a fragment, a nested path, a port) names no
// page, and some such addresses start a load that the engine never ends,
// which would leave every later request waiting behind it.
bool isPlainResAddress(const QUrl &url)
{
    constexpr qsizetype LongestName = 64;
    const auto isNameCharacter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'.' || c == u'-';
    };
    if (!url.isValid() || !isResAddress(url) || url.hasQuery() || url.hasFragment() || url.port() != -1
        || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host(QUrl::FullyEncoded);
    const QString path = url.path(QUrl::FullyEncoded);
    if (host.isEmpty() || host.size() > LongestName || !std::all_of(host.begin(), host.end(), isNameCharacter))
        return false;
    const QStringView name = QStringView(path).sliced(std::min<qsizetype>(1, path.size()));
    return path.startsWith(u'/') && !name.isEmpty() && name.size() <= LongestName
        && std::all_of(name.begin(), name.end(), isNameCharacter);
}

// The page shown is always the one the program asked for last: the selected
// chapter row is the only record of the current chapter. So the page goes
// only where the program sends it; a link, a script, the engine's own history
// (its back and forward, a mouse's side buttons over the page, a page's
// history calls) and a reload are refused.
class RequestedPageOnly : public QWebEnginePage
{
public:
    // loadingUrl is the address the program is loading, empty between loads;
    // Navigate lets only plain res: addresses become one.
    RequestedPageOnly(QWebEngineProfile *profile, const QUrl &loadingUrl, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_loadingUrl(loadingUrl)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return isMainFrame && type != NavigationTypeBackForward && type != NavigationTypeReload
            && !m_loadingUrl.isEmpty() && url == m_loadingUrl;
    }

private:
    const QUrl &m_loadingUrl;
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
        p->installUrlSchemeHandler(ResSchemeHandler::Scheme, new ResSchemeHandler(p));
        p->setUrlRequestInterceptor(new ResOnlyInterceptor(p));
        return p;
    }();
    return profile;
}

// The kind of menu the page engine was about to show.
DWORD contextMenuKind(const QWebEngineContextMenuRequest *request)
{
    if (!request)
        return CONTEXT_MENU_DEFAULT;
    if (request->linkUrl().isValid())
        return CONTEXT_MENU_ANCHOR;
    if (request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage)
        return CONTEXT_MENU_IMAGE;
    if (request->isContentEditable())
        return CONTEXT_MENU_CONTROL;
    if (!request->selectedText().isEmpty())
        return CONTEXT_MENU_TEXTSELECT;
    return CONTEXT_MENU_DEFAULT;
}

} // namespace

TWebBrowser::TWebBrowser(QWidget *parent)
    : QWebEngineView(parent)
{
    auto *page = new RequestedPageOnly(resProfile(), m_loadingUrl, this);
    // The pages declare no character set; they are written in Windows-1252.
    page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    // The pages are static and hold no script, so none is run in them: a
    // script could leave the program's pages in ways no navigation check sees
    // (to about:blank, say). The program's own calls run in a world of their
    // own, which this does not touch.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    addPageStyle(page);
    setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, &TWebBrowser::onLoadingChanged);
    connect(page, &QWebEnginePage::urlChanged, this, &TWebBrowser::onUrlChanged);
}

void TWebBrowser::onUrlChanged(const QUrl &url)
{
    // The navigation check keeps the page where the program sends it; an
    // address that got past it all the same (a change of address within the
    // document, or the engine driven from outside) is put right: the page
    // asked for is shown again.
    if (m_requestedUrl.isEmpty() || url == m_requestedUrl || !m_loadingUrl.isEmpty())
        return;
    m_readyState = READYSTATE_LOADING;
    startLoad();
}

void TWebBrowser::Navigate(const QString &URL, const QVariant &, const QVariant &, const QVariant &, const QVariant &)
{
    const QUrl url(URL);
    if (!isPlainResAddress(url))
        throw std::runtime_error("The page view cannot open the address "
                                 + Cp1252::fromUnicode(URL).value_or("that was given"));
    m_requestedUrl = url;
    m_readyState = READYSTATE_LOADING;
    emit BeforeNavigate2(this, URL);
    // The engine, asked for a page just as the one before it finishes, shows
    // the new page but never says so: a request made while a page loads
    // waits until that load has ended, and only the newest one is made.
    if (m_loadingUrl.isEmpty())
        startLoad();
}

void TWebBrowser::startLoad()
{
    m_loadingUrl = m_requestedUrl;
    page()->load(m_loadingUrl);
}

std::optional<THTMLDocument> TWebBrowser::Document()
{
    if (m_documentNumber == 0)
        return std::nullopt;
    return THTMLDocument(*this);
}

void TWebBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    // Loaded, failed or stopped: the load has ended. The address the engine
    // reports with it is not always the one loaded, so the view keeps its own.
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || m_loadingUrl.isEmpty())
        return;
    const QUrl loaded = std::exchange(m_loadingUrl, QUrl());
    if (loaded != m_requestedUrl) {
        // A newer request has waited for this load.
        startLoad();
        return;
    }
    m_readyState = READYSTATE_COMPLETE;
    ++m_documentNumber;
    // The engine keeps no history of its own to step through.
    page()->history()->clear();
    // A new document, with no handler until its owner attaches one.
    m_customDoc = TComPtr<TCustomDoc>(new TCustomDoc);
    // Called from within the page engine, which a failure must not unwind.
    try {
        emit NavigateComplete2(this, loaded.toString());
    } catch (...) {
        reportCurrentException();
    }
}

TComPtr<IUnknown> TWebBrowser::documentObject() const
{
    return TComPtr<IUnknown>::query(static_cast<ICustomDoc *>(m_customDoc.get()), IID_IUnknown);
}

void TWebBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    // Held for the call: the handler may outlive the document meanwhile.
    const TComPtr<IDocHostUIHandler> handler = m_customDoc ? m_customDoc->UIHandler() : nullptr;
    if (handler) {
        TPoint point{event->globalPos().x(), event->globalPos().y()};
        if (handler->ShowContextMenu(contextMenuKind(lastContextMenuRequest()), &point, nullptr, nullptr) == S_OK) {
            event->accept();
            return;
        }
    }
    QWebEngineView::contextMenuEvent(event);
}
