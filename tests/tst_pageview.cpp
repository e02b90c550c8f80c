// The page view in the real page engine: res: pages with their style sheet
// and pictures, ReadyState and NavigateComplete2, and what it refuses.

#include "PageEngine.h"
#include "PageProbe.h"
#include "WebBrowser.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <QSignalSpy>
#include <QTest>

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
        m_browser->Navigate("res://Velmora.exe/s1");
        QVERIFY(m_browser->ReadyState() != TWebBrowser::READYSTATE_COMPLETE);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(m_browser->Document(), m_browser->page());

        // The style sheet is applied: the body's font comes from it.
        QVERIFY(evaluate("getComputedStyle(document.body).fontFamily").toString().startsWith("Verdana"));
        QCOMPARE(evaluate("document.styleSheets[0].cssRules.length").toInt(), 9);
        // The header pictures arrived and decoded at their own sizes.
        QTRY_COMPARE(evaluate("Array.from(document.images).filter(i => i.complete && i.naturalWidth > 0)"
                              ".map(i => i.naturalWidth + 'x' + i.naturalHeight).join(' ')")
                         .toString(),
                     QString("160x39 164x39 160x39 164x39"));
        // Windows-1252 letters and soft hyphens read as such.
        QVERIFY(evaluate("document.querySelector('b').textContent").toString().startsWith(QString::fromUtf8("Al-Fâtihah")));
        QVERIFY(evaluate("document.body.innerText").toString().contains("[1:7]"));
    }

    void servesHomePagePictures()
    {
        m_browser->Navigate("res://Velmora.exe/s0");
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(evaluate("document.title").toString(), QString("Home"));
        QTRY_COMPARE(evaluate("Array.from(document.images).map(i => i.naturalWidth + 'x' + i.naturalHeight).join(' ')")
                         .toString(),
                     QString("289x43 283x324"));
    }

    void newerRequestReplacesOneInProgress()
    {
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        m_browser->Navigate("res://Velmora.exe/s2");
        m_browser->Navigate("res://Velmora.exe/s114");
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(completed.first().at(1).toString(), QString("res://velmora.exe/s114"));
        QVERIFY(evaluate("document.body.innerText").toString().contains("-Surah 114-"));
        // Nothing late from the replaced request.
        QTest::qWait(300);
        QCOMPARE(completed.size(), 1);
    }

    void anotherModuleNameIsRefused()
    {
        QSignalSpy completed(m_browser, &TWebBrowser::NavigateComplete2);
        m_browser->Navigate("res://Other.exe/s0");
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        QCOMPARE(completed.size(), 1);
        QVERIFY(evaluate("document.title").toString() != "Home");
        QVERIFY(!evaluate("document.body ? document.body.innerText : ''").toString().contains("Please Note"));
    }

    void goesNowhereButRes()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_browser->Navigate("https://example.org/"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_browser->Navigate("file:///etc/passwd"));
        QCOMPARE(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_UNINITIALIZED));

        // Nor does a page's own script take it elsewhere.
        m_browser->Navigate("res://Velmora.exe/s0");
        QTRY_COMPARE_WITH_TIMEOUT(m_browser->ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);
        evaluate("location.href = 'file:///etc/passwd'; 1");
        QTest::qWait(300);
        QCOMPARE(m_browser->url(), QUrl("res://velmora.exe/s0"));
    }

    void arabicRunsGetAFontWithTheUthmaniMarks()
    {
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("Courier New"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        QVERIFY(match);
        FcChar8 *family = nullptr;
        FcCharSet *charset = nullptr;
        QCOMPARE(FcPatternGetString(match, FC_FAMILY, 0, &family), FcResultMatch);
        QCOMPARE(FcPatternGetCharSet(match, FC_CHARSET, 0, &charset), FcResultMatch);
        // Alef wasla and the small high marks of the Uthmani text.
        for (FcChar32 mark : {0x0671u, 0x06E1u, 0x06E5u, 0x06DCu, 0x0670u})
            QVERIFY2(FcCharSetHasChar(charset, mark), reinterpret_cast<const char *>(family));
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }

private:
    QVariant evaluate(const QString &script) { return evaluateInPage(m_browser->page(), script); }

    TWebBrowser *m_browser = nullptr;
};

int main(int argc, char *argv[])
{
    preparePageEngine();
    QApplication application(argc, argv);
    TestPageView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pageview.moc"
