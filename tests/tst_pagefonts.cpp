// What the pages are drawn with: every character of every embedded page has
// a glyph in the font the page engine takes for it, and the Arabic line's
// marks stay clear of the English line under it.

#include "Cp1252.h"
#include "PageEngine.h"
#include "PageFonts.h"
#include "PageProbe.h"
#include "ResourceStore.h"
#include "TestMain.h"
#include "WebBrowser.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Where a character is drawn: in an Arabic run ("Courier New") or anywhere
// else in the body (Verdana and its stand-ins).
enum class Run { Arabic, Latin };

struct Use {
    int pages = 0;
    int firstPage = 0;
};

using CodePointUses = std::map<std::pair<Run, char32_t>, Use>;

// The characters of a page's displayed text: markup skipped, character
// references and entities decoded, the rest read as Windows-1252, and runs
// of blanks and line ends taken as the one blank the page engine draws.
void collectCodePoints(const QByteArray &page, int pageNumber, CodePointUses &uses)
{
    static const QRegularExpression ArabicFace(QStringLiteral("face\\s*=\\s*\"Courier New\""),
                                               QRegularExpression::CaseInsensitiveOption);
    static const std::map<QByteArray, char32_t> Entities{
        {"quot", U'"'}, {"nbsp", 0xA0}, {"gt", U'>'}, {"lt", U'<'}, {"amp", U'&'}};

    std::map<std::pair<Run, char32_t>, bool> seen;
    const auto add = [&](Run run, char32_t c) {
        if (c == U'\r' || c == U'\n' || c == U'\t')
            c = U' ';
        if (!seen[{run, c}]) {
            seen[{run, c}] = true;
            Use &use = uses[{run, c}];
            if (use.pages++ == 0)
                use.firstPage = pageNumber;
        }
    };

    // The head's title is never drawn.
    qsizetype at = page.indexOf("<body");
    QVERIFY2(at >= 0, qPrintable(QStringLiteral("s%1 has no body").arg(pageNumber)));
    std::vector<bool> fontIsArabic;
    const auto currentRun = [&] { return !fontIsArabic.empty() && fontIsArabic.back() ? Run::Arabic : Run::Latin; };
    while (at < page.size()) {
        const char c = page[at];
        if (c == '<') {
            const qsizetype end = page.indexOf('>', at);
            QVERIFY(end > at);
            const QByteArray tag = page.mid(at + 1, end - at - 1);
            if (tag.startsWith("font ") || tag == "font")
                fontIsArabic.push_back(QString::fromLatin1(tag).contains(ArabicFace));
            else if (tag == "/font" && !fontIsArabic.empty())
                fontIsArabic.pop_back();
            at = end + 1;
        } else if (c == '&') {
            const qsizetype end = page.indexOf(';', at);
            QVERIFY(end > at);
            const QByteArray name = page.mid(at + 1, end - at - 1);
            if (name.startsWith('#')) {
                bool ok = false;
                const uint codePoint = name.mid(1).toUInt(&ok);
                QVERIFY2(ok, name.constData());
                add(currentRun(), char32_t(codePoint));
            } else {
                const auto entity = Entities.find(name);
                QVERIFY2(entity != Entities.end(), name.constData());
                add(currentRun(), entity->second);
            }
            at = end + 1;
        } else {
            const QString text = Cp1252::toUnicode(std::string_view(page.constData() + at, 1));
            add(currentRun(), text.at(0).unicode());
            ++at;
        }
    }
}

// The font fontconfig gives the page engine for a family the pages name.
struct ResolvedFont {
    QString family;
    FcPattern *match = nullptr;

    explicit ResolvedFont(const char *requested)
    {
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(requested));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        FcChar8 *name = nullptr;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            family = QString::fromUtf8(reinterpret_cast<const char *>(name));
    }
    ~ResolvedFont() { FcPatternDestroy(match); }
    ResolvedFont(const ResolvedFont &) = delete;
    ResolvedFont &operator=(const ResolvedFont &) = delete;

    bool hasChar(char32_t c) const
    {
        FcCharSet *charset = nullptr;
        return match && FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch
            && FcCharSetHasChar(charset, c);
    }
};

// Rows of a grabbed page: the lowest holding black ink (the Arabic) and the
// highest holding navy ink (the English), within a rectangle.
struct InkRows {
    int lowestBlack = -1;
    int highestNavy = -1;
};

InkRows inkRows(const QImage &image, const QRect &area)
{
    InkRows rows;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int r = pixel.red(), g = pixel.green(), b = pixel.blue();
            const bool grey = qMax(r, qMax(g, b)) - qMin(r, qMin(g, b)) < 30;
            if (grey && r < 160)
                rows.lowestBlack = y;
            else if (b - r > 60 && b - g > 60 && rows.highestNavy < 0)
                rows.highestNavy = y;
        }
    }
    return rows;
}

} // namespace

class TestPageFonts : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterHasAGlyphInItsPageFont_data()
    {
        QTest::addColumn<uint>("codePoint");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("expectedFamily");

        CodePointUses uses;
        for (int page = 0; page <= 114; ++page) {
            collectCodePoints(ResourceStore::load(ResourceStore::RT_HTML, "s" + std::to_string(page)), page, uses);
            if (QTest::currentTestFailed())
                return;
        }
        // The Arabic runs hold letters and marks, and the Latin text around
        // them its accented letters and soft hyphens: without them the
        // collection has missed a kind of text.
        QVERIFY(uses.count({Run::Arabic, 0x0628}) && uses.count({Run::Arabic, 0x08F1}));
        QVERIFY(uses.count({Run::Latin, U'A'}) && uses.count({Run::Latin, 0xAD}) && uses.count({Run::Latin, 0xE2}));

        for (const auto &[key, use] : uses) {
            const auto [run, codePoint] = key;
            const bool arabic = run == Run::Arabic;
            const QString name = QStringLiteral("U+%1 in %2 runs (%3 pages, first s%4)")
                                     .arg(QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0'))
                                     .arg(arabic ? u"Arabic"_s : u"Latin"_s)
                                     .arg(use.pages)
                                     .arg(use.firstPage);
            QTest::newRow(qPrintable(name)) << uint(codePoint)
                                            << QString(arabic ? u"Courier New"_s : u"Verdana"_s)
                                            // The faces the README promises, written out here rather
                                            // than taken from the program.
                                            << QString(arabic ? u"Scheherazade"_s : u"DejaVu Sans"_s);
            // The second face the reader may choose for the Arabic must
            // hold it all as well.
            if (arabic)
                QTest::newRow(qPrintable(name + u" in Amiri Quran"_s))
                    << uint(codePoint) << u"Amiri Quran"_s << u"Amiri Quran"_s;
        }
    }

    void everyCharacterHasAGlyphInItsPageFont()
    {
        QFETCH(uint, codePoint);
        QFETCH(QString, requested);
        QFETCH(QString, expectedFamily);
        const ResolvedFont font(qPrintable(requested));
        // Not some other font that happens to be installed.
        QCOMPARE(font.family, expectedFamily);
        QVERIFY(font.hasChar(codePoint));
    }

    void arabicMarksClearTheEnglishLine_data()
    {
        QTest::addColumn<int>("chapter");
        // The first Arabic run of chapter 1 is its first verse, the
        // invocation; of chapter 2 its invocation paragraph.
        QTest::newRow("[1:1]") << 1;
        QTest::newRow("invocation of chapter 2") << 2;
    }

    void arabicMarksClearTheEnglishLine()
    {
        QFETCH(int, chapter);
        TWebBrowser browser;
        browser.resize(1000, 600);
        browser.show();
        browser.Navigate(QStringLiteral("res://Velmora.exe/s%1").arg(chapter));
        QTRY_COMPARE_WITH_TIMEOUT(browser.ReadyState(), int(TWebBrowser::READYSTATE_COMPLETE), 20000);

        // The last line of the Arabic run and the first of the English run
        // after its line break, across the cell or paragraph that holds them.
        const QStringList place =
            evaluateInPage(browser.page(),
                           u"(() => { const arabic = document.querySelector('font[face=\"Courier New\"]');"
                           " const english = arabic.nextElementSibling.nextElementSibling;"
                           " const lines = arabic.getClientRects(), last = lines[lines.length - 1];"
                           " const holder = arabic.parentElement.getBoundingClientRect();"
                           " const first = english.getClientRects()[0];"
                           " return [holder.left, holder.right, last.top, first.bottom,"
                           "         english.getAttribute('color')].join(' '); })()"_s)
                .toString()
                .split(u' ');
        QCOMPARE(place.size(), 5);
        QCOMPARE(place[4], u"#000080"_s);
        const qreal scale = browser.devicePixelRatioF();
        const QRect area(QPoint(qFloor(place[0].toDouble() * scale), qFloor(place[2].toDouble() * scale)),
                         QPoint(qCeil(place[1].toDouble() * scale), qCeil(place[3].toDouble() * scale)));

        InkRows rows;
        QTRY_VERIFY_WITH_TIMEOUT(
            (rows = inkRows(browser.grab().toImage(), area), rows.lowestBlack >= 0 && rows.highestNavy >= 0), 10000);
        // At least one blank row of pixels between the marks and the English.
        QVERIFY2(rows.lowestBlack < rows.highestNavy - 1,
                 qPrintable(QStringLiteral("Arabic ink down to row %1, English from row %2")
                                .arg(rows.lowestBlack)
                                .arg(rows.highestNavy)));
    }
};

int main(int argc, char *argv[])
{
    // The page engine's own font configuration, as the program sets it.
    return runTests<QApplication, TestPageFonts>(argc, argv, {.beforeApplication = preparePageEngine});
}

#include "tst_pagefonts.moc"
