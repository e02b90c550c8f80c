// The Arabic as the print has it wherever it reaches a reader: the pages, the
// Arabic every translation shares, the verse viewer, the clipboard and the
// page engine's drawing and word boundaries. The data writes some marks with
// code points a font of its own reads otherwise than Unicode; every other
// reader takes them at their Unicode meaning.

#include "ArabicMends.h"
#include "PageEngine.h"
#include "PageProbe.h"
#include "PrintedArabic.h"
#include "ResourceStore.h"
#include "RichText.h"
#include "TestMain.h"
#include "TranslatedPage.h"
#include "Translations.h"
#include "VerseViewerDocument.h"
#include "WebBrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression ArabicRun(QStringLiteral("<font face=\"Courier New\" size=\"5\">([^<]*)</font>"));

// The text of a run written with character references, as the page engine
// reads it.
QString decodedReferences(QString run)
{
    static const QRegularExpression Reference(QStringLiteral("&#(\\d+);"));
    QString text;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : Reference.globalMatch(run)) {
        text += run.mid(from, match.capturedStart() - from);
        const char32_t codePoint = match.captured(1).toUInt();
        text += QString::fromUcs4(&codePoint, 1);
        from = match.capturedEnd();
    }
    return text + run.mid(from);
}

QString codePointNames(const QString &text)
{
    QStringList names;
    for (const char32_t c : text.toUcs4())
        names << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return names.join(u' ');
}

} // namespace

class TestArabicText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mendsWhereThePrintsMarkIsKnown_data();
    void mendsWhereThePrintsMarkIsKnown();
    void stopsWhereThePrintsMarkIsUnknown_data();
    void stopsWhereThePrintsMarkIsUnknown();
    void englishPagesHoldThePrintedArabic();
    void sharedArabicHoldsThePrintedArabic();
    void translatedPagesHoldNoFontCodePoints();
    void newMarksCountAsTheDataCountsTheOld_data();
    void newMarksCountAsTheDataCountsTheOld();
    void verseViewerShowsThePrintedMarks();
    void copyOfAVerseHoldsThePrintedMarks();
    void drawnWordIsTheOpenDammatan();
    void seatedWordIsOneWord();

private:
    // The page view showing chapter 2, made once: every page test reads it.
    TWebBrowser &chapterTwo();

    std::vector<std::vector<QString>> m_data;
    std::vector<std::vector<QString>> m_printed;
    std::unique_ptr<TWebBrowser> m_view;
};

void TestArabicText::initTestCase()
{
    m_data = dataArabic(QStringLiteral(QURAN_DATA_DIR));
    QCOMPARE(m_data.size(), std::size_t(114));
    for (const std::vector<QString> &chapter : m_data) {
        std::vector<QString> printed;
        for (const QString &verse : chapter)
            printed.push_back(asPrinted(verse));
        m_printed.push_back(std::move(printed));
    }
    // The data does write the font's code points: without them these tests
    // would show nothing.
    QVERIFY(holdsFontCodePoints(m_data[1][9]));
}

void TestArabicText::mendsWhereThePrintsMarkIsKnown_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("printed");
    // Tanween ending a word, before its alef or alef maksura, before a pause
    // mark and before the place of prostration.
    QTest::newRow("open tanween") << QString::fromUtf16(
        u"\u0645\u064E\u0631\u064E\u0636\u065E \u0647\u064F\u062F\u0657\u0649 "
        u"\u0628\u0656\u06D6 \u0639\u0657\u0627\u06E9")
                                  << QString::fromUtf16(
                                         u"\u0645\u064E\u0631\u064E\u0636\u08F1 \u0647\u064F\u062F\u08F0\u0649 "
                                         u"\u0628\u08F2\u06D6 \u0639\u08F0\u0627\u06E9");
    // The circle over a silent letter stays as the faces draw it as printed.
    QTest::newRow("silent letters") << QString::fromUtf16(u"\u0631\u064F\u0648\u0627\u0652 \u0623\u064F\u0648\u0652")
                                    << QString::fromUtf16(u"\u0631\u064F\u0648\u0627\u0652 \u0623\u064F\u0648\u0652");
    QTest::newRow("seat of marks") << QString::fromUtf16(u"\u0631\u064E\u2009\u0670\u0654\u062A")
                                   << QString::fromUtf16(u"\u0631\u064E\u0640\u0670\u0654\u062A");
    QTest::newRow("nothing to mend") << QString::fromUtf16(u"\u0628\u0650\u0633\u06E1\u0645\u0650")
                                     << QString::fromUtf16(u"\u0628\u0650\u0633\u06E1\u0645\u0650");
}

void TestArabicText::mendsWhereThePrintsMarkIsKnown()
{
    QFETCH(QString, data);
    QFETCH(QString, printed);
    QCOMPARE(codePointNames(printedArabic(data, "1:1")), codePointNames(printed));
}

void TestArabicText::stopsWhereThePrintsMarkIsUnknown_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("said");
    QTest::newRow("tanween's code point inside a word")
        << QString::fromUtf16(u"\u0628\u0656\u0628") << "a tanween's code point not ending a word at character 2";
    QTest::newRow("thin space between words")
        << QString::fromUtf16(u"\u0628\u2009\u0628") << "a thin space carrying no mark";
    QTest::newRow("no-break space") << QString::fromUtf16(u"\u0628\u00A0\u0628") << "a blank other than U+0020";
    QTest::newRow("tab") << QString::fromUtf16(u"\u0628\t\u0628") << "a blank other than U+0020";
}

void TestArabicText::stopsWhereThePrintsMarkIsUnknown()
{
    QFETCH(QString, data);
    QFETCH(QString, said);
    try {
        printedArabic(data, "7:3");
        QFAIL("no error");
    } catch (const std::runtime_error &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith(u"7:3: "_s) && message.contains(said), error.what());
    }
}

void TestArabicText::englishPagesHoldThePrintedArabic()
{
    for (int chapter = 1; chapter <= 114; ++chapter) {
        const QString page =
            QString::fromLatin1(ResourceStore::load(ResourceStore::RT_HTML, "s" + std::to_string(chapter)));
        QStringList shown;
        for (const QRegularExpressionMatch &match : ArabicRun.globalMatch(page))
            shown << decodedReferences(match.captured(1)).simplified();
        // The invocation opens every chapter but the first and the ninth.
        if (chapter != 1 && chapter != 9)
            QCOMPARE(shown.takeFirst(), m_printed[0][0]);
        QStringList expected;
        for (const QString &verse : m_printed[std::size_t(chapter - 1)])
            expected << verse.simplified();
        QCOMPARE(shown, expected);
        // Nor anywhere else on the page.
        QVERIFY2(!holdsFontCodePoints(decodedReferences(page)), qPrintable(QStringLiteral("s%1").arg(chapter)));
    }
}

void TestArabicText::sharedArabicHoldsThePrintedArabic()
{
    for (std::size_t chapter = 0; chapter < m_printed.size(); ++chapter) {
        for (std::size_t verse = 0; verse < m_printed[chapter].size(); ++verse) {
            const QString shown = arabicOfVerse(int(chapter + 1), int(verse + 1));
            if (shown != m_printed[chapter][verse]) {
                QFAIL(
                    qPrintable(QStringLiteral("%1:%2 %3").arg(chapter + 1).arg(verse + 1).arg(codePointNames(shown))));
            }
        }
    }
}

void TestArabicText::translatedPagesHoldNoFontCodePoints()
{
    for (const TranslationLanguage &language : TranslationLanguages) {
        const QString suffix = translationSuffix(language);
        if (suffix.isEmpty())
            continue;
        for (int chapter = 1; chapter <= 114; ++chapter) {
            const std::string name = QStringLiteral("s%1%2").arg(chapter).arg(suffix).toStdString();
            const QString page = QString::fromUtf8(withArabic(ResourceStore::load(ResourceStore::RT_HTML, name)));
            QVERIFY2(page.contains(m_printed[std::size_t(chapter - 1)].back().simplified()), name.c_str());
            QVERIFY2(!holdsFontCodePoints(page), name.c_str());
        }
    }
}

void TestArabicText::newMarksCountAsTheDataCountsTheOld_data()
{
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("printed");
    for (const ArabicMend &mend : ArabicMends)
        QTest::newRow(mend.mark) << int(mend.data) << int(mend.printed);
}

void TestArabicText::newMarksCountAsTheDataCountsTheOld()
{
    QFETCH(int, data);
    QFETCH(int, printed);
    qsizetype inData = 0;
    qsizetype alreadyPrinted = 0;
    for (const std::vector<QString> &chapter : m_data) {
        for (const QString &verse : chapter) {
            inData += verse.count(QChar(data));
            alreadyPrinted += verse.count(QChar(printed));
        }
    }
    QVERIFY(inData > 0);
    const QString shared = QString::fromUtf8(ResourceStore::load(ResourceStore::RT_HTML, "arabic"));
    QCOMPARE(shared.count(QChar(data)), 0);
    // The tatweel is in the data already; the marks Unicode has for the
    // others are not.
    QCOMPARE(shared.count(QChar(printed)), inData + alreadyPrinted);
}

void TestArabicText::verseViewerShowsThePrintedMarks()
{
    // A search for the word's letters: the viewer shows the verse with them
    // and the mark after the last in red.
    QTextDocument document;
    loadRichText(document,
                 arabicVerseDocument(arabicOfVerse(2, 10), QStringLiteral("In their hearts is disease"),
                                     QString::fromUtf8("مرض"), englishTranslation()));
    const QString arabic = document.begin().text().remove(QChar(0x200D));
    QCOMPARE(arabic, m_printed[1][9]);
    QVERIFY(!holdsFontCodePoints(document.toPlainText()));
    QString firstRed;
    for (auto it = document.begin().begin(); !it.atEnd() && firstRed.isEmpty(); ++it) {
        if (it.fragment().charFormat().foreground().color() == QColor(255, 0, 0))
            firstRed = it.fragment().text().remove(QChar(0x200D));
    }
    QCOMPARE(codePointNames(firstRed),
             codePointNames(QString::fromUtf16(u"\u0645\u0651\u064E\u0631\u064E\u0636\u08F1")));
}

TWebBrowser &TestArabicText::chapterTwo()
{
    if (!m_view) {
        m_view = std::make_unique<TWebBrowser>();
        m_view->resize(1000, 700);
        m_view->show();
        showPageNumber(*m_view, 2);
    }
    return *m_view;
}

void TestArabicText::copyOfAVerseHoldsThePrintedMarks()
{
    TWebBrowser &view = chapterTwo();
    // The reader's selection over the verse's row, marker to translation.
    QVERIFY(evaluateInPage(view.page(), uR"((() => {
        const marker = Array.from(document.querySelectorAll('td > font')).find(f => f.textContent.trim() === '[2:10]');
        getSelection().selectAllChildren(marker.closest('tr'));
        return getSelection().toString().length > 0;
    })())"_s)
                .toBool());
    QApplication::clipboard()->clear();
    view.page()->triggerAction(QWebEnginePage::Copy);
    QTRY_VERIFY(!QApplication::clipboard()->text().isEmpty());
    const QString copied = QApplication::clipboard()->text().simplified();
    QVERIFY2(copied.contains(m_printed[1][9].simplified()), qPrintable(codePointNames(copied)));
    QVERIFY(!holdsFontCodePoints(copied));
}

void TestArabicText::drawnWordIsTheOpenDammatan()
{
    TWebBrowser &view = chapterTwo();
    const QString word = QString::fromUtf16(u"\u0645\u0651\u064E\u0631\u064E\u0636"); // مَّرَض, its tanween apart
    // The page's own word, lifted from its run into a white box at a place
    // of its own, and beside it the same word written with Unicode's open
    // dammatan and with the data's code point, each in a copy of the run's
    // font element at the same place in the page.
    const QString placed = evaluateInPage(view.page(),
                                          QStringLiteral(R"((() => {
        const marker = Array.from(document.querySelectorAll('td > font')).find(f => f.textContent.trim() === '[2:10]');
        const arabic = marker.closest('tr').querySelector('font[face="Courier New"]');
        const text = arabic.firstChild;
        const at = text.data.indexOf('%1');
        if (at < 0)
            return 'no word';
        getSelection().removeAllRanges();
        const box = (left) => 'position:fixed; display:block; left:' + left + 'px; top:20px; width:300px;'
            + ' height:160px; background:#fff; margin:0; padding:0; text-align:center; white-space:nowrap';
        const range = document.createRange();
        range.setStart(text, at);
        range.setEnd(text, at + %2);
        const own = document.createElement('span');
        own.setAttribute('style', box(20));
        range.surroundContents(own);
        [['%1\u08F1', 340], ['%1\u065E', 660]].forEach(([written, left]) => {
            const copy = arabic.cloneNode(false);
            const inner = document.createElement('span');
            inner.setAttribute('style', box(left));
            inner.textContent = written;
            copy.appendChild(inner);
            arabic.parentElement.appendChild(copy);
        });
        return own.textContent;
    })())")
                                              .arg(word)
                                              .arg(word.size() + 1))
                               .toString();
    QVERIFY2(placed.startsWith(word), qPrintable(placed));

    const qreal scale = view.devicePixelRatioF();
    const auto box = [&](const QImage &grab, int left) {
        return grab.copy(
            QRect(QPoint(qCeil(left * scale), qCeil(20 * scale)), QSize(qFloor(300 * scale), qFloor(160 * scale))));
    };
    const auto inked = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
            }
        }
        return false;
    };
    // The boxes are drawn once the blue header picture under the first is
    // covered.
    QImage shown;
    QTRY_VERIFY_WITH_TIMEOUT((shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32),
                              shown.pixel(qRound(25 * scale), qRound(25 * scale)) == qRgb(255, 255, 255)
                                  && inked(box(shown, 20)) && inked(box(shown, 340)) && inked(box(shown, 660))),
                             10000);
    const QImage page = box(shown, 20);
    QVERIFY2(page == box(shown, 340), "the page's word is not drawn as the word with U+08F1");
    // The two ways of writing the word are drawn apart, or the comparison
    // above could not tell them.
    QVERIFY(box(shown, 340) != box(shown, 660));
}

void TestArabicText::seatedWordIsOneWord()
{
    TWebBrowser &view = chapterTwo();
    const QString start = QString::fromUtf16(u"\u0641\u064E\u0671\u062F\u0651\u064E"); // فَٱدَّ
    const QString printedWord = m_printed[1][71].split(u' ').filter(start).value(0);
    QVERIFY(printedWord.size() > start.size());
    // From the word's first letter one word forward, as the page engine
    // finds word ends (double-click and Ctrl+arrow select the same); and the
    // page's word alone in a box of no width, where it may only break at a
    // place the page engine breaks lines.
    const QStringList found = evaluateInPage(view.page(),
                                             QStringLiteral(R"((() => {
        const marker = Array.from(document.querySelectorAll('td > font')).find(f => f.textContent.trim() === '[2:72]');
        const arabic = marker.closest('tr').querySelector('font[face="Courier New"]');
        const text = arabic.firstChild;
        const at = text.data.indexOf('%1');
        if (at < 0)
            return ['no word', '0'];
        const selection = getSelection();
        selection.collapse(text, at);
        selection.modify('extend', 'forward', 'word');
        const selected = selection.toString();
        selection.removeAllRanges();
        const end = text.data.indexOf(' ', at);
        const narrow = arabic.cloneNode(false);
        const holder = document.createElement('div');
        holder.setAttribute('style', 'width:0');
        holder.appendChild(document.createTextNode(text.data.substring(at, end)));
        narrow.appendChild(holder);
        arabic.parentElement.appendChild(narrow);
        const range = document.createRange();
        range.selectNodeContents(holder);
        const lines = new Set(Array.from(range.getClientRects()).map(r => Math.round(r.top)));
        return [selected, String(lines.size)];
    })())")
                                                 .arg(start))
                                  .toStringList();
    QCOMPARE(found.size(), 2);
    QCOMPARE(codePointNames(found[0].trimmed()), codePointNames(printedWord));
    QCOMPARE(found[1], QStringLiteral("1"));
}

int main(int argc, char *argv[])
{
    return runTests<QApplication, TestArabicText>(argc, argv, {.beforeApplication = preparePageEngine});
}

#include "tst_arabictext.moc"
