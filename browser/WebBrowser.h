#pragma once

// The page view of the main window. It shows only the program's own pages,
// served by the res: protocol, and tells its owner when a page is complete.
// Whatever takes its page to an address the program did not ask for, the
// page asked for last is shown again.

#include "CustomDoc.h"
#include "HtmlDocument.h"
#include "ShownPage.h"

#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

#include <optional>

class QWebEngineLoadingInfo;
class QWebEnginePage;

class TWebBrowser : public QWebEngineView, public TShownPage
{
    Q_OBJECT

public:
    enum ReadyStateValue {
        READYSTATE_UNINITIALIZED = 0,
        READYSTATE_LOADING = 1,
        READYSTATE_INTERACTIVE = 3,
        READYSTATE_COMPLETE = 4,
    };

    explicit TWebBrowser(QWidget *parent = nullptr);

    // Requests the page at URL and returns; the page loads while events are
    // processed, and a newer request replaces one still in progress. The four
    // optional arguments are accepted empty and ignored. Throws
    // std::runtime_error for an address the view will not go to (anything
    // but res:).
    void Navigate(const QString &URL, const QVariant &Flags = {}, const QVariant &TargetFrameName = {},
                  const QVariant &PostData = {}, const QVariant &Headers = {});

    // READYSTATE_COMPLETE once the page last asked for is completely loaded
    // (or its failure shown); READYSTATE_LOADING from the moment of a request.
    int ReadyState() const { return m_readyState; }

    // The document now shown, or nothing before the first page is complete.
    // Calls on it fail once another page is asked for.
    std::optional<THTMLDocument> Document();

    // Counts the completed navigations: each shows a new document.
    quint64 documentNumber() const override { return m_documentNumber; }

    QWebEnginePage *enginePage() const override { return page(); }
    bool isDocumentComplete() const override { return m_readyState == READYSTATE_COMPLETE; }

    // The document now shown as a COM object, or null before the first page
    // is complete. Its ICustomDoc takes the host UI handler the view asks
    // before showing a context menu. It goes away, letting go of its
    // handler, when the next page is complete or the view is destroyed.
    TComPtr<IUnknown> documentObject() const;

signals:
    // Once for every request accepted by Navigate, before it returns.
    void BeforeNavigate2(QObject *pDisp, const QString &URL);

    // Once for every completed navigation, on the GUI thread. A failure a
    // handler lets through is shown by the default error report.
    void NavigateComplete2(QObject *pDisp, const QString &URL);

protected:
    // The document's host UI handler decides first: S_OK means it showed
    // its own menu, and the page engine shows none.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void startLoad();
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onUrlChanged(const QUrl &url);

    QUrl m_requestedUrl;
    // The address being loaded; empty when no load is under way.
    QUrl m_loadingUrl;
    int m_readyState = READYSTATE_UNINITIALIZED;
    quint64 m_documentNumber = 0;
    TComPtr<TCustomDoc> m_customDoc;
};
