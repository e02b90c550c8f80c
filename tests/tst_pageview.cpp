// The page view in the real page engine: res: pages with their style sheet
// and pictures, ReadyState and NavigateComplete2, what it refuses, and the
// calls the program makes on a shown document.

#include "CustomDoc.h"
#include "IEDocHostUIHandler.h"
#include "PageEngine.h"
#include "PageProbe.h"
#include "TestMain.h"
#include "WebBrowser.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

using namespace Qt::StringLiterals;

namespace {

// A host UI handler that gives a chosen answer about context menus and
// keeps what it was asked.
class TMenuAnswer : public TDocHostUIHandler
{
public:
    explicit TMenuAnswer(HRESULT answer)
        : m_answer(answer)
    {
    }

    HRESULT ShowContextMenu(DWORD dwID, TPoint *ppt, IUnknown *, IUnknown *) override
    {
        ++asked;
        menuId = dwID;
        point = ppt ? QPoint(ppt->x, ppt->y) : QPoint(-1, -1);
        return m_answer;
    }

    int asked = 0;
    DWORD menuId = CONTEXT_MENU_UNKNOWN;
    QPoint point;

private:
    HRESULT m_answer;
};

// A script that puts source into the page as the page's own script element.
QString pageScript(const QString &source)
{
    return QStringLiteral("const script = document.createElement('script'); script.textContent = \"%1\";"
                          " document.body.append(script)")
        .arg(source);
}

TComPtr<ICustomDoc> shownCustomDoc(const TWebBrowser &browser)
{
    const TComPtr<IUnknown> document = browser.documentObject();
    return TComPtr<ICustomDoc>::query(document.get());
}

} // namespace

class TestPageView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_browser = new TWebBrowser;
        m_browser->resize(800, 600);
        m_browser->show();
    }

    void cleanup() { delete m_browser; }

    void servesChapterPageWithStyleAndPictures()
    {
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        QVERIFY(!m_browser->Document());
        m_browser->Navigate(u"res://Velmora.exe/s1"_s);
        QVERIFY(m_browser->ReadyState() != TWebBrowser::READYSTATE_COMPLETE);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(completed.size(), 1);
        QVERIFY(m_browser->Document());

        // The style sheet is applied: the body's font comes from it.
        QVERIFY(evaluate(u"getComputedStyle(document.body).fontFamily"_s).toString().startsWith(u"Verdana"_s));
        QCOMPARE(evaluate(u"document.styleSheets[0].cssRules.length"_s).toInt(), 9);
        // The header pictures arrived and decoded at their own sizes.
        QTRY_COMPARE(evaluate(u"Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0)"
                              ".map(i => i.naturalWidth + 'x' + i.naturalHeight).join(' ')"_s)
                         .toString(),
                     u"160x39 164x39 160x39 164x39"_s);
        // Windows-1252 letters and soft hyphens read as such, on every page
        // whatever its letters suggest.
        QCOMPARE(evaluate(u"document.characterSet"_s).toString(), u"windows-1252"_s);
        QVERIFY(evaluate(u"document.querySelector('b').textContent"_s)
                    .toString()
                    .startsWith(QString::fromUtf8("Al-Fâtihah")));
        QVERIFY(evaluate(u"document.body.innerText"_s).toString().contains(u"[1:7]"_s));
    }

    void servesHomePagePictures()
    {
        m_browser->Navigate(u"res://Velmora.exe/s0"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(evaluate(u"document.title"_s).toString(), u"Home"_s);
        QTRY_COMPARE(
            evaluate(u"Array.from(document.images).map(i => i.naturalWidth + 'x' + i.naturalHeight).join(' ')"_s)
                .toString(),
            u"289x43 283x324"_s);
    }

    void newerRequestReplacesOneInProgress()
    {
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        m_browser->Navigate(u"res://Velmora.exe/s2"_s);
        m_browser->Navigate(u"res://Velmora.exe/s114"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(completed.first().at(1).toString(), u"res://velmora.exe/s114"_s);
        QVERIFY(evaluate(u"document.body.innerText"_s).toString().contains(u"-Surah 114-"_s));
        // Nothing late from the replaced request: nothing would announce
        // it, so it is given a short while.
        QTest::qWait(300);
        QCOMPARE(completed.size(), 1);
    }

    void requestDuringLoadCompletesAtAnyMoment()
    {
        // Asked for at every stage of the page before it, from its start to
        // its last moments, the newer page always completes, once, and is
        // the one shown.
        showPage(0);
        for (int delay = 0; delay <= 300; delay += 20) {
            QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
            m_browser->Navigate(u"res://Velmora.exe/s5"_s);
            QTest::qWait(delay);
            m_browser->Navigate(u"res://Velmora.exe/s11"_s);
            QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
            QCOMPARE(completed.last().at(1).toString(), u"res://velmora.exe/s11"_s);
            QCOMPARE(evaluate(u"document.title"_s).toString(), QString::fromUtf8("Hûd - Hood"));
            showPage(0);
        }
    }

    void anotherModuleNameIsRefused()
    {
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        m_browser->Navigate(u"res://Other.exe/s0"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(completed.size(), 1);
        QVERIFY(evaluate(u"document.title"_s).toString() != u"Home"_s);
        QVERIFY(!evaluate(u"document.body ? document.body.innerText : ''"_s).toString().contains(u"Please Note"_s));
    }

    void goesNowhereButRes()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_browser->Navigate(u"https://example.org/"_s));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_browser->Navigate(u"file:///etc/passwd"_s));
        QCOMPARE(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_UNINITIALIZED));

        // Nor does a page's own script take it elsewhere.
        m_browser->Navigate(u"res://Velmora.exe/s0"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        // The engine reports a navigation it was refused as a load that failed.
        QSignalSpy ended(m_browser->page(), &QWebEnginePage::loadFinished);
        evaluate(u"location.href = 'file:///etc/passwd'; 1"_s);
        QTRY_VERIFY(!ended.isEmpty());
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(m_browser->url(), QUrl(u"res://velmora.exe/s0"_s));
    }

    void addressNotAskedForIsPutRight()
    {
        showPage(2);
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        // A change of address within the document passes no navigation
        // check; the page asked for comes back all the same.
        QCOMPARE(evaluate(u"history.pushState(null, '', '#verse'); location.href"_s).toString(),
                 u"res://velmora.exe/s2#verse"_s);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 20000);
        QCOMPARE(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE));
        QCOMPARE(m_browser->url(), QUrl(u"res://velmora.exe/s2"_s));
        QVERIFY(evaluate(u"document.body.innerText"_s).toString().contains(u"-Surah 2-"_s));
        // And the view goes on as before.
        showPage(3);
        QVERIFY(evaluate(u"document.body.innerText"_s).toString().contains(u"-Surah 3-"_s));
    }

    void everyRequestEnds_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("NUL after the name") << "res://Velmora.exe/s0%00";
        QTest::newRow("NUL alone") << "res://Velmora.exe/%00";
        QTest::newRow("line feed in the name") << "res://Velmora.exe/s0%0A";
        QTest::newRow("control character in the name") << "res://Velmora.exe/s%01";
        QTest::newRow("DEL in the name") << "res://Velmora.exe/s%7F0";
        QTest::newRow("NUL in the query") << "res://Velmora.exe/s0?%00";
        QTest::newRow("NUL in the fragment") << "res://Velmora.exe/s0#%00";
        QTest::newRow("escaped slash") << "res://Velmora.exe/s0%2Fs1";
        QTest::newRow("escaped backslash") << "res://Velmora.exe/s0%5Cs1";
        QTest::newRow("escaped parent folder") << "res://Velmora.exe/..%2Fs1";
        QTest::newRow("nested name") << "res://Velmora.exe/s1/s2";
        QTest::newRow("a port") << "res://Velmora.exe:80/s0";
        QTest::newRow("an over-long name") << u"res://Velmora.exe/"_s + QString(5000, u'a');
        QTest::newRow("an over-long module name") << u"res://"_s + QString(5000, u'v') + u"/s0"_s;
        QTest::newRow("a name that names nothing") << "res://Velmora.exe/s999";
    }

    void everyRequestEnds()
    {
        // Each request is refused at once, or its load ends; either way the
        // view takes the next request and completes it.
        QFETCH(QString, address);
        showPage(5);
        bool refused = false;
        try {
            m_browser->Navigate(address);
        } catch (const std::runtime_error &) {
            refused = true;
        }
        if (refused)
            QCOMPARE(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE));
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        showPage(3);
        QCOMPARE(completed.size(), 1);
        QVERIFY(evaluate(u"document.body.innerText"_s).toString().contains(u"-Surah 3-"_s));
    }

    void resourceThatIsNoPageIsNotShownAsOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("an introduction") << "i0";
        QTest::newRow("the verse index") << "search";
    }

    void resourceThatIsNoPageIsNotShownAsOne()
    {
        // Asked for as a page, it fails as a name that names nothing does: no
        // download, and the page shown is the failure, not the page before.
        QFETCH(QString, name);
        showPage(5);
        QSignalSpy downloads(m_browser->page()->profile(), &QWebEngineProfile::downloadRequested);
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        m_browser->Navigate(u"res://Velmora.exe/"_s + name);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(downloads.size(), 0);
        QTRY_COMPARE(m_browser->url(), QUrl(u"res://velmora.exe/"_s + name));
        QVERIFY(!evaluate(u"document.body ? document.body.innerText : ''"_s).toString().contains(u"-Surah 5-"_s));
    }

    void pageGoesOnlyWhereTheProgramSendsIt_data()
    {
        QTest::addColumn<QString>("attempt");
        // Whether the engine starts a load for the attempt, which the page
        // then refuses; otherwise the engine has nothing to go to.
        QTest::addColumn<bool>("engineTries");
        QTest::newRow("the engine's back") << "back action" << false;
        QTest::newRow("the engine's forward after its back") << "back and forward actions" << false;
        QTest::newRow("the engine's reload") << "reload action" << true;
        QTest::newRow("the mouse's back button") << "back button" << false;
        QTest::newRow("the mouse's forward button") << "forward button" << false;
        QTest::newRow("history.back() from the program's world") << "history.back()" << false;
        QTest::newRow("history.go(-2) from the program's world") << "history.go(-2)" << false;
        QTest::newRow("the program's world to another page") << "location.href = 'res://velmora.exe/s7'" << true;
        // A page's own script, as a page that held one would run it.
        QTest::newRow("a page's script to another page")
            << pageScript(u"location.href = 'res://velmora.exe/s7'"_s) << false;
        QTest::newRow("a page's script to a blank page") << pageScript(u"location = 'about:blank'"_s) << false;
        QTest::newRow("a page's history.back()") << pageScript(u"history.back()"_s) << false;
        QTest::newRow("a link to another page")
            << "const a = document.createElement('a'); a.href = 's9'; document.body.append(a); a.click()" << true;
    }

    void pageGoesOnlyWhereTheProgramSendsIt()
    {
        QFETCH(QString, attempt);
        QFETCH(bool, engineTries);
        for (int chapter : {110, 111, 112, 113})
            showPage(chapter);
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        QSignalSpy ended(m_browser->page(), &QWebEnginePage::loadFinished);

        QWidget *view = m_browser->focusProxy();
        const QPoint inPage(view->width() / 2, 40);
        if (attempt == u"back action"_s) {
            m_browser->triggerPageAction(QWebEnginePage::Back);
        } else if (attempt == u"back and forward actions"_s) {
            m_browser->triggerPageAction(QWebEnginePage::Back);
            m_browser->triggerPageAction(QWebEnginePage::Forward);
        } else if (attempt == u"reload action"_s) {
            evaluate(u"document.body.dataset.shown = 'before'; 1"_s);
            m_browser->triggerPageAction(QWebEnginePage::Reload);
        } else if (attempt == u"back button"_s) {
            QTest::mouseClick(view, Qt::BackButton, Qt::NoModifier, inPage);
        } else if (attempt == u"forward button"_s) {
            m_browser->triggerPageAction(QWebEnginePage::Back);
            QTest::mouseClick(view, Qt::ForwardButton, Qt::NoModifier, inPage);
        } else {
            evaluate(attempt + u"; 1"_s);
        }

        if (engineTries) {
            // The engine reports the load it was refused as one that failed.
            QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 20000);
            QCOMPARE(ended.first().first().toBool(), false);
        } else {
            // The engine has nothing to go to (no history, or a page script
            // that does not run), and nothing reports that it did nothing:
            // it is given a short while to show otherwise.
            QTest::qWait(300);
            QCOMPARE(ended.size(), 0);
        }
        QCOMPARE(completed.size(), 0);
        QCOMPARE(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE));
        QCOMPARE(m_browser->url(), QUrl(u"res://velmora.exe/s113"_s));
        QVERIFY(evaluate(u"document.body.innerText"_s).toString().contains(u"-Surah 113-"_s));
        if (attempt == u"reload action"_s)
            QCOMPARE(evaluate(u"document.body.dataset.shown"_s).toString(), u"before"_s);
        // The engine has nothing to step back or forward to.
        QVERIFY(!m_browser->history()->canGoBack());
        QVERIFY(!m_browser->history()->canGoForward());

        // The program's own next request is still served.
        showPage(5);
        QVERIFY(evaluate(u"document.body.innerText"_s).toString().contains(u"-Surah 5-"_s));
    }

    void englishTextGetsASansSerifFont()
    {
        showPage(1);
        // The engine's own font choice, seen through the widths it measures:
        // the pages' Verdana and Tahoma are DejaVu Sans, not the default serif.
        const auto width = [this](const char *family) {
            return evaluate(
                       QStringLiteral("(() => { const c = document.createElement('canvas').getContext('2d');"
                                      " c.font = \"12px %1\"; return c.measureText('The quick brown fox').width; })()")
                           .arg(QLatin1String(family)))
                .toDouble();
        };
        const double dejaVuSans = width("'DejaVu Sans'");
        QCOMPARE(width("verdana, Arial, Tahoma, 'Times New Roman'"), dejaVuSans);
        QCOMPARE(width("Tahoma"), dejaVuSans);
        QVERIFY(width("serif") != dejaVuSans);
    }

    void findTextSearchesDisplayedText_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("selected"); // empty: not found
        QTest::addColumn<QString>("selectedElementText");
        QTest::newRow("first verse, not the tenth") << "[12:1]"
                                                    << "[12:1]"
                                                    << "[12:1]";
        QTest::newRow("tenth verse") << "[12:10]"
                                     << "[12:10]"
                                     << "[12:10]";
        QTest::newRow("case ignored") << "JOSEPH"
                                      << "Joseph" << QString::fromUtf8("Yûsuf  - Joseph");
        QTest::newRow("blanks as displayed") << "Alif,   Lam,\nRa."
                                             << "Alif, Lam, Ra." << QString();
        QTest::newRow("beyond the last verse") << "[12:112]" << QString() << QString();
        QTest::newRow("markup is not text") << "cellpadding" << QString() << QString();
        QTest::newRow("empty text") << QString() << QString() << QString();
        QTest::newRow("quotes are searched, not run") << "'); document.body.remove(); ('\"\\" << QString() << QString();
    }

    void findTextSearchesDisplayedText()
    {
        QFETCH(QString, wanted);
        QFETCH(QString, selected);
        QFETCH(QString, selectedElementText);
        showPage(12);
        THTMLTextRange range = m_browser->Document()->body().createTextRange();
        QCOMPARE(range.findText(wanted), !selected.isEmpty());
        range.select();
        if (selected.isEmpty()) {
            // The range still spans the whole body.
            QVERIFY(evaluate(u"getSelection().toString().length > 1000"_s).toBool());
            QVERIFY(evaluate(u"document.body !== null"_s).toBool());
            return;
        }
        QCOMPARE(evaluate(u"getSelection().toString()"_s).toString(), selected);
        if (!selectedElementText.isEmpty())
            QCOMPARE(evaluate(u"getSelection().getRangeAt(0).startContainer.parentElement.textContent"_s).toString(),
                     selectedElementText);
    }

    void failedSearchLeavesRangeAsItWas()
    {
        showPage(12);
        THTMLTextRange range = m_browser->Document()->body().createTextRange();
        QVERIFY(!range.findText(u"[12:999]"_s));
        QVERIFY(range.findText(u"[12:111]"_s));
        // Found ranges are searched within: the first verse is not inside the
        // last one.
        QVERIFY(!range.findText(u"[12:1]"_s));
        QVERIFY(range.findText(u"[12:111]"_s));
    }

    void scrollIntoViewBringsRowToTop_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("belowPageTop");
        QTest::addColumn<bool>("pageAtTop");
        QTest::newRow("a verse far down") << "[2:255]" << false << false;
        QTest::newRow("a verse far down, below the page's top") << "[2:255]" << true << false;
        QTest::newRow("the first verse") << "[2:1]" << false << false;
        QTest::newRow("the first verse, below the page's top") << "[2:1]" << true << true;
    }

    void scrollIntoViewBringsRowToTop()
    {
        QFETCH(QString, marker);
        QFETCH(bool, belowPageTop);
        QFETCH(bool, pageAtTop);
        showPage(2);
        evaluate(u"scrollTo(0, 900); 1"_s);
        THTMLDocument document = *m_browser->Document();
        THTMLTextRange range = document.body().createTextRange();
        QVERIFY(range.findText(marker));
        range.select();
        if (belowPageTop)
            range.scrollIntoViewBelowPageTop();
        else
            range.scrollIntoView();

        const QString row = u"getSelection().getRangeAt(0).startContainer.parentElement.closest('tr')"_s;
        if (pageAtTop) {
            QCOMPARE(evaluate(u"scrollY"_s).toDouble(), 0.0);
            QVERIFY(evaluate(row + u".getBoundingClientRect().bottom < innerHeight"_s).toBool());
        } else {
            // The row starts at the top; its marker, in the middle of the
            // row beside the verse, lower down.
            QVERIFY(evaluate(u"scrollY"_s).toDouble() > 0);
            QVERIFY(qAbs(evaluate(row + u".getBoundingClientRect().top"_s).toDouble()) < 1);
            QVERIFY(evaluate(u"getSelection().getRangeAt(0).getClientRects()[0].top"_s).toDouble() > 1);
        }

        document.parentWindow().scrollTo(0, 0);
        QCOMPARE(evaluate(u"scrollY"_s).toDouble(), 0.0);
        QCOMPARE(evaluate(u"getSelection().toString()"_s).toString(), marker);
    }

    void callsFailOnceAnotherPageIsAsked()
    {
        showPage(1);
        THTMLDocument first = *m_browser->Document();
        THTMLTextRange range = first.body().createTextRange();
        m_browser->Navigate(u"res://Velmora.exe/s2"_s);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, range.findText(u"[1:1]"_s));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, first.body());
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        // Still the first page's: the new page has a document of its own.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, first.parentWindow().scrollTo(0, 0));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, range.select());
        QVERIFY(m_browser->Document()->body().createTextRange().findText(u"[2:1]"_s));
    }

    void documentHandlerDecidesOnContextMenu_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("menuShown");
        QTest::newRow("handler has shown its own") << true << int(S_OK) << false;
        QTest::newRow("handler leaves it to the page") << true << int(E_NOTIMPL) << true;
        QTest::newRow("no handler") << false << int(S_OK) << true;
    }

    void documentHandlerDecidesOnContextMenu()
    {
        QFETCH(bool, attached);
        QFETCH(int, answer);
        QFETCH(bool, menuShown);
        showPage(1);
        const TComPtr<TMenuAnswer> handler(new TMenuAnswer(answer));
        const TComPtr<ICustomDoc> customDoc = shownCustomDoc(*m_browser);
        QVERIFY(customDoc);
        QCOMPARE(customDoc->SetUIHandler(attached ? handler.get() : nullptr), S_OK);

        const QPoint inPage(150, 120);
        QTest::mouseClick(m_browser->focusProxy(), Qt::RightButton, Qt::NoModifier, inPage);
        if (menuShown) {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            QApplication::activePopupWidget()->close();
        } else {
            QTRY_COMPARE(handler->asked, 1);
            // The menu would have been opened in the same call that asked.
            QVERIFY(!QApplication::activePopupWidget());
        }
        QCOMPARE(handler->asked, attached ? 1 : 0);
        if (attached) {
            QCOMPARE(handler->menuId, DWORD(CONTEXT_MENU_DEFAULT));
            QCOMPARE(handler->point, m_browser->focusProxy()->mapToGlobal(inPage));
        }
    }

    void documentHoldsHandlerWhileShown()
    {
        showPage(1);
        const TComPtr<TMenuAnswer> handler(new TMenuAnswer(S_OK));
        shownCustomDoc(*m_browser)->SetUIHandler(handler.get());
        QCOMPARE(handler->RefCount(), ULONG(2));
        // The next page's document starts without one, and the last lets go.
        showPage(2);
        QVERIFY(shownCustomDoc(*m_browser));
        QCOMPARE(handler->RefCount(), ULONG(1));
        shownCustomDoc(*m_browser)->SetUIHandler(handler.get());
        QCOMPARE(handler->RefCount(), ULONG(2));
        delete m_browser;
        m_browser = nullptr;
        QCOMPARE(handler->RefCount(), ULONG(1));
    }

private:
    QVariant evaluate(const QString &script) { return evaluateInPage(m_browser->page(), script); }

    void showPage(int chapter) { showPageNumber(*m_browser, chapter); }

    TWebBrowser *m_browser = nullptr;
};

int main(int argc, char *argv[])
{
    return runTests<QApplication, TestPageView>(argc, argv, {.beforeApplication = preparePageEngine});
}

#include "tst_pageview.moc"
