// How the page view lays the pages out, read from the real page engine:
// the Arabic right to left, the bands whole at any width and zoom, the
// names in them as the index draws them, every page whole in the narrowest
// view at the largest text, and the verse at the top whole after a change of
// text size.

#include "PageEngine.h"
#include "PageProbe.h"
#include "PageStyle.h"
#include "SoftHyphenNames.h"
#include "TestMain.h"
#include "WebBrowser.h"

#include "Cp1252.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Box {
    double left = 0, right = 0, top = 0, bottom = 0;

    static Box from(const QJsonValue &value)
    {
        const QJsonObject o = value.toObject();
        return {o[u"left"_s].toDouble(), o[u"right"_s].toDouble(), o[u"top"_s].toDouble(), o[u"bottom"_s].toDouble()};
    }
    double middle() const { return (top + bottom) / 2; }
};

// The layout of one verse's Arabic run: the right edge of its cell's
// content, each word's box in reading order, and the boxes of the run's
// first and last characters with their marks.
const char VerseLayoutScript[] = R"js(
((marker) => {
    const box = r => ({left: r.left, right: r.right, top: r.top, bottom: r.bottom});
    const union = rects => rects.reduce((u, r) => ({left: Math.min(u.left, r.left), right: Math.max(u.right, r.right),
        top: Math.min(u.top, r.top), bottom: Math.max(u.bottom, r.bottom)}),
        {left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity});
    const markerCell = [...document.querySelectorAll('td')].find(td => td.textContent.trim() === marker);
    const cell = markerCell.parentElement.cells[1];
    const run = cell.querySelector('font[face="Courier New" i]');
    const text = run.firstChild;
    const boxOf = (from, to) => {
        const range = document.createRange();
        range.setStart(text, from);
        range.setEnd(text, to);
        return union([...range.getClientRects()].filter(r => r.width > 0).map(box));
    };
    const words = [];
    for (const match of text.data.matchAll(/\S+/g))
        words.push({from: match.index, to: match.index + match[0].length});
    // A character with the marks that follow it.
    const isMark = c => /\p{M}/u.test(c);
    const first = words[0].from;
    let firstEnd = first + 1;
    while (firstEnd < text.data.length && isMark(text.data[firstEnd]))
        ++firstEnd;
    const end = words[words.length - 1].to;
    let last = end - 1;
    while (last > 0 && isMark(text.data[last]))
        --last;
    const style = getComputedStyle(cell);
    return JSON.stringify({
        right: cell.getBoundingClientRect().right - parseFloat(style.paddingRight) - parseFloat(style.borderRightWidth),
        words: words.map(w => boxOf(w.from, w.to)),
        first: boxOf(first, firstEnd),
        last: boxOf(last, end),
    });
})
)js";

// The band's pieces and its title, at the top of the page.
const char BandLayoutScript[] = R"js(
(() => {
    const box = e => { const r = e.getBoundingClientRect(); return {left: r.left, right: r.right, top: r.top, bottom: r.bottom}; };
    const middle = document.querySelector('td[background="middle_header_GIF" i]');
    const row = middle.parentElement;
    const title = middle.querySelector('p');
    return JSON.stringify({
        cells: [...row.cells].map(box),
        pictures: [...row.querySelectorAll('img')].map(box),
        title: box(title),
        titleLines: title.getClientRects().length === 1 ? Math.round(title.getBoundingClientRect().height
            / parseFloat(getComputedStyle(title).lineHeight)) : -1,
        titleWidth: title.querySelector('b').getBoundingClientRect().width,
        titleRoom: title.clientWidth,
        viewWidth: document.documentElement.clientWidth,
    });
})()
)js";

// The page views the pages are laid out in: the main window's at its usual
// size, at its narrowest (602 pixels), and there with the index dragged to
// its widest.
constexpr int UsualView = 593;
constexpr int NarrowestView = 290;
constexpr int IndexDraggedWideView = 138;

// What a page holds that could reach past the view: the view's width and
// the document's, and the text lines of every Arabic run and every run of a
// translation written right to left (these would leave the view on its left,
// where the page cannot be scrolled to). The first Arabic run's first line
// is brought into the view vertically, without a sideways scroll, and given
// with its font size.
const char PageFitScript[] = R"js(
(() => {
    const box = r => ({left: r.left, right: r.right, top: r.top, bottom: r.bottom});
    const linesOf = run => {
        const range = document.createRange();
        range.selectNodeContents(run);
        return [...range.getClientRects()].filter(r => r.width > 0 && r.height > 0);
    };
    const view = document.documentElement.clientWidth;
    const runs = [...document.querySelectorAll('font[face="Courier New" i], font[dir="rtl" i]')];
    const outside = [];
    for (const run of runs) {
        for (const line of linesOf(run)) {
            if (line.left < -0.5 || line.right > view + 0.5) {
                outside.push(run.textContent.trim().slice(0, 24) + ' at ' + line.left + '..' + line.right);
                break;
            }
        }
    }
    let first = null;
    const arabic = runs.find(run => run.matches('font[face="Courier New" i]') && linesOf(run).length > 0);
    if (arabic) {
        const top = linesOf(arabic)[0];
        window.scrollBy(0, top.top - 10);
        const lines = linesOf(arabic);
        const firstLine = lines.filter(r => r.top < lines[0].bottom - 1);
        first = {
            left: Math.min(...firstLine.map(r => r.left)), right: Math.max(...firstLine.map(r => r.right)),
            top: Math.min(...firstLine.map(r => r.top)), bottom: Math.max(...firstLine.map(r => r.bottom)),
            fontSize: parseFloat(getComputedStyle(arabic).fontSize),
        };
    }
    return JSON.stringify({view, documentWidth: document.documentElement.scrollWidth, runs: runs.length,
        outside: outside.slice(0, 3), first});
})()
)js";

// Each verse row's marker cell and verse cell, and the size of the verse's
// Arabic and of a translation written right to left.
const char VerseRowsScript[] = R"js(
(() => {
    const box = e => { const r = e.getBoundingClientRect(); return {left: r.left, right: r.right, top: r.top, bottom: r.bottom}; };
    const size = e => e ? parseFloat(getComputedStyle(e).fontSize) : 0;
    const rows = [...document.querySelectorAll('td > font[color="#008000" i]')].map(f => f.closest('tr'));
    return JSON.stringify(rows.map(row => ({
        marker: box(row.cells[0]), verse: box(row.cells[1]),
        arabic: size(row.cells[1].querySelector('font[face="Courier New" i]')),
        rightToLeft: size(row.cells[1].querySelector('font[dir="rtl" i]')),
    })));
})()
)js";

// Where the verse marked so is: its row, its verse cell, its marker's text
// and the first line of its Arabic.
const char VersePlaceScript[] = R"js(
((marker) => {
    const box = r => ({left: r.left, right: r.right, top: r.top, bottom: r.bottom});
    const textBox = element => {
        const range = document.createRange();
        range.selectNodeContents(element);
        return box([...range.getClientRects()].find(r => r.width > 0));
    };
    const font = [...document.querySelectorAll('td > font')].find(f => f.textContent.trim() === marker);
    const row = font.closest('tr');
    return JSON.stringify({row: box(row.getBoundingClientRect()), cell: box(row.cells[1].getBoundingClientRect()),
        marker: textBox(font), arabic: textBox(row.cells[1].querySelector('font[face="Courier New" i]'))});
})
)js";

// Whether a drawn pixel is ink on the day view's white ground.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 160;
}

// The rightmost column of ink in rows top to bottom, left of right; -1 where
// there is none.
int rightmostInk(const QImage &drawn, int top, int bottom, int right)
{
    for (int x = std::min(right, drawn.width()) - 1; x >= 0; --x) {
        for (int y = std::max(0, top); y <= std::min(bottom, drawn.height() - 1); ++y) {
            if (isInk(drawn.pixel(x, y)))
                return x;
        }
    }
    return -1;
}

// The first row holding ink between columns left and right; -1 where there
// is none.
int topmostInk(const QImage &drawn, int left, int right)
{
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = std::max(0, left); x <= std::min(right, drawn.width() - 1); ++x) {
            if (isInk(drawn.pixel(x, y)))
                return y;
        }
    }
    return -1;
}

QJsonObject parsed(const QVariant &answer)
{
    return QJsonDocument::fromJson(answer.toString().toUtf8()).object();
}

} // namespace

class TestPageLayout : public QObject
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

    void arabicReadsRightToLeft_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one line") << 2 << "[2:1]" << false;
        QTest::newRow("wrapped over lines") << 2 << "[2:255]" << true;
        QTest::newRow("opened by the rub el hizb sign") << 2 << "[2:26]" << true;
        QTest::newRow("closed by the sajdah sign") << 7 << "[7:206]" << false;
    }

    void arabicReadsRightToLeft()
    {
        QFETCH(int, chapter);
        QFETCH(QString, marker);
        QFETCH(bool, wraps);
        showPage(chapter);
        const QJsonObject layout =
            parsed(evaluate(QString::fromLatin1(VerseLayoutScript) + u"("_s + u"'"_s + marker + u"')"_s));
        QVERIFY2(!layout.isEmpty(), "the page gave no layout");
        const double cellRight = layout[u"right"_s].toDouble();

        // The words in reading order, grouped into the lines they sit on.
        QList<QList<Box>> lines;
        for (const QJsonValue &value : layout[u"words"_s].toArray()) {
            const Box word = Box::from(value);
            if (lines.isEmpty() || word.middle() > lines.last().last().bottom)
                lines.append(QList<Box>());
            lines.last().append(word);
        }
        QCOMPARE(lines.size() > 1, wraps);

        for (int l = 0; l < lines.size(); ++l) {
            const QList<Box> &line = lines[l];
            // Each line starts at the cell's right edge and goes leftwards.
            QVERIFY2(
                qAbs(line.first().right - cellRight) <= 1.5,
                qPrintable(
                    u"line %1 starts at %2, the cell ends at %3"_s.arg(l + 1).arg(line.first().right).arg(cellRight)));
            for (int w = 1; w < line.size(); ++w)
                QVERIFY2(line[w].right <= line[w - 1].left + 1,
                         qPrintable(u"word %1 of line %2 is not left of the one before it"_s.arg(w + 1).arg(l + 1)));
        }

        // The first character (a sign that opens the verse among them) at the
        // right-hand start, the last (a closing sign) at the left-hand end.
        const Box first = Box::from(layout[u"first"_s]);
        const Box last = Box::from(layout[u"last"_s]);
        QVERIFY2(
            first.right >= lines.first().first().right - 0.5,
            qPrintable(
                u"the first character ends at %1, its word at %2"_s.arg(first.right).arg(lines.first().first().right)));
        QVERIFY2(last.left <= lines.last().last().left + 0.5,
                 qPrintable(u"the last character starts at %1, its word at %2"_s.arg(last.left).arg(
                     lines.last().last().left)));
    }

    void arabicIsDrawnInScheherazade()
    {
        showPage(1);
        // The engine's own choice of face, seen through the widths it
        // measures: the pages' "Courier New" is Scheherazade, not Amiri (also
        // installed) nor the engine's default.
        const auto width = [this](const char *family) {
            return evaluate(QStringLiteral(
                                "(() => { const c = document.createElement('canvas').getContext('2d');"
                                " c.font = \"24px %1\"; return c.measureText('\u0628\u0650\u0633\u0652\u0645\u0650"
                                " \u0671\u0644\u0644\u0651\u064E\u0647\u0650').width; })()")
                                .arg(QLatin1String(family)))
                .toDouble();
        };
        const double scheherazade = width("Scheherazade");
        QVERIFY(scheherazade > 0);
        QCOMPARE(width("'Courier New'"), scheherazade);
        QVERIFY(width("Amiri") != scheherazade);
        QVERIFY(width("serif") != scheherazade);
    }

    void bandIsWholeAtAnyWidthAndZoom_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("zoom");
        // The page view of the smallest window, of a usual one, and of
        // windows maximised on screens 1920 and 2560 pixels wide.
        for (const int width : {290, 593, 1616, 2256}) {
            for (const double zoom : {0.5, 1.0, 2.0, 3.0})
                QTest::addRow("%d px at %d %%", width, int(zoom * 100)) << width << zoom;
        }
    }

    void bandIsWholeAtAnyWidthAndZoom()
    {
        QFETCH(int, width);
        QFETCH(double, zoom);
        m_browser->resize(width, 500);
        m_browser->setZoomFactor(zoom);
        // The longest title of all.
        showPage(35);
        QTRY_VERIFY(evaluate(u"document.documentElement.clientWidth"_s).toDouble() > 0);
        const QJsonObject band = parsed(evaluate(QString::fromLatin1(BandLayoutScript)));
        QVERIFY2(!band.isEmpty(), "the page gave no band");

        // The pieces touch, side by side, in one row of the strip's height,
        // no wider than the view.
        const QJsonArray cells = band[u"cells"_s].toArray();
        QCOMPARE(cells.size(), 3);
        const Box left = Box::from(cells[0]), middle = Box::from(cells[1]), right = Box::from(cells[2]);
        QVERIFY2(
            qAbs(left.right - middle.left) < 0.5 && qAbs(middle.right - right.left) < 0.5,
            qPrintable(u"gaps: %1-%2, %3-%4"_s.arg(left.right).arg(middle.left).arg(middle.right).arg(right.left)));
        for (const Box &cell : {left, middle, right}) {
            QCOMPARE(cell.top, middle.top);
            QCOMPARE(cell.bottom - cell.top, 39.0);
        }
        QVERIFY2(
            right.right <= band[u"viewWidth"_s].toDouble(),
            qPrintable(u"the band ends at %1, the view at %2"_s.arg(right.right).arg(band[u"viewWidth"_s].toDouble())));
        // Each ornament is drawn whole, sitting against the strip, until
        // the title needs their room.
        const QJsonArray pictures = band[u"pictures"_s].toArray();
        QCOMPARE(Box::from(pictures[0]).right, middle.left);
        QCOMPARE(Box::from(pictures[1]).left, middle.right);

        // The title is one line inside the strip, whole wherever the strip
        // has room for it.
        const Box title = Box::from(band[u"title"_s]);
        QCOMPARE(band[u"titleLines"_s].toInt(), 1);
        QVERIFY(title.left >= middle.left - 0.5 && title.right <= middle.right + 0.5);
        QVERIFY(title.top >= middle.top - 0.5 && title.bottom <= middle.bottom + 0.5);
        const double titleWidth = band[u"titleWidth"_s].toDouble();
        if (titleWidth <= right.right - left.left)
            QVERIFY2(titleWidth <= band[u"titleRoom"_s].toDouble() + 0.5,
                     qPrintable(u"title of %1 px cut to %2"_s.arg(titleWidth).arg(band[u"titleRoom"_s].toDouble())));
        const bool ornamentsWhole = Box::from(pictures[0]).right - Box::from(pictures[0]).left == 160
            && left.right - left.left == 160 && right.right - right.left == 164;
        QCOMPARE(ornamentsWhole, titleWidth + 160 + 164 <= right.right - left.left);
    }

    void bandShowsNamesAsTheIndexDoes_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("name");
        for (const auto &[chapter, stored] : softHyphenNames())
            QTest::addRow("%d", chapter) << chapter
                                         << Cp1252::toUnicode(stored.toStdString()).replace(QChar(0xAD), u'-');
    }

    void bandShowsNamesAsTheIndexDoes()
    {
        QFETCH(int, chapter);
        QFETCH(QString, name);
        showPage(chapter);
        const QString title =
            evaluate(u"document.querySelector('td[background=\"middle_header_GIF\" i] b').innerText"_s).toString();
        QVERIFY2(title.startsWith(name.trimmed()), qPrintable(title));
        QVERIFY(!title.contains(QChar(0xAD)));
    }

    void homePageFitsNarrowView()
    {
        m_browser->resize(290, 500);
        m_browser->setZoomFactor(2.0);
        showPage(0);
        QTRY_VERIFY(evaluate(u"[...document.images].every(i => i.complete)"_s).toBool());
        QVERIFY(evaluate(u"document.documentElement.scrollWidth <= document.documentElement.clientWidth"_s).toBool());
        // The pictures keep their shape as they shrink.
        QVERIFY(evaluate(u"[...document.images].every(i => Math.abs(i.height"
                         " - i.width * i.getAttribute('height') / i.getAttribute('width')) <= 1)"_s)
                    .toBool());
    }

    void pageFitsTheView_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("face");
        // The home page, short and long chapters, the widest verse table of
        // each script (Indonesian the widest of all) and Urdu's right to
        // left translation.
        const char *pages[] = {"s0",    "s1",     "s2",     "s4",     "s108",  "s2_ur",
                               "s3_id", "s21_bn", "s10_zh", "s85_ru", "s23_tl"};
        for (const char *page : pages) {
            for (const int width : {NarrowestView, IndexDraggedWideView}) {
                for (const int percent : {100, 200, 250, 300})
                    QTest::addRow("%s, %d px at %d %%", page, width, percent)
                        << page << width << percent << "Scheherazade";
            }
        }
        // The second face, wider in places: the book's longest word (4:24)
        // and the widest table.
        for (const char *page : {"s2", "s4", "s3_id"}) {
            for (const int width : {NarrowestView, IndexDraggedWideView})
                QTest::addRow("%s, %d px at 300 %% in Amiri Quran", page, width)
                    << page << width << 300 << "Amiri Quran";
        }
    }

    void pageFitsTheView()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        QFETCH(int, percent);
        QFETCH(QString, face);
        const double zoom = percent / 100.0;
        setPageArabicFace(m_browser->page(), face);
        m_browser->resize(width, 600);
        m_browser->setZoomFactor(zoom);
        showPageNamed(*m_browser, page);
        QTRY_VERIFY(evaluate(u"document.fonts.status === 'loaded' && window.devicePixelRatio"_s).toDouble() == zoom);

        const QJsonObject fit = parsed(evaluate(QString::fromLatin1(PageFitScript)));
        QVERIFY2(!fit.isEmpty(), "the page gave no layout");
        const double view = fit[u"view"_s].toDouble();
        QVERIFY2(
            fit[u"documentWidth"_s].toDouble() <= view,
            qPrintable(u"the document is %1 px wide, the view %2"_s.arg(fit[u"documentWidth"_s].toDouble()).arg(view)));
        QVERIFY2(
            fit[u"outside"_s].toArray().isEmpty(),
            qPrintable(u"past the view: "_s
                       + QString::fromUtf8(QJsonDocument(fit[u"outside"_s].toArray()).toJson(QJsonDocument::Compact))));
        if (page == u"s0")
            return;
        QVERIFY(fit[u"runs"_s].toInt() > 0);

        // As drawn: the first Arabic line's ink reaches its right-hand
        // start, inside the view.
        const QJsonObject first = fit[u"first"_s].toObject();
        const int top = int(first[u"top"_s].toDouble() * zoom);
        const int bottom = int(first[u"bottom"_s].toDouble() * zoom);
        const int start = int(first[u"right"_s].toDouble() * zoom);
        const int slack = int(first[u"fontSize"_s].toDouble() * 0.25 * zoom) + 1;
        QVERIFY2(start <= int(view * zoom), qPrintable(u"the line starts at %1"_s.arg(start)));
        int ink = -1;
        QTRY_VERIFY2((ink = rightmostInk(m_browser->grab().toImage(), top, bottom, int(view * zoom))) >= start - slack
                         && ink <= start + 1,
                     qPrintable(u"the line starts at %1, its ink at %2"_s.arg(start).arg(ink)));
    }

    void usualSizesKeepTheStoredLayout_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("percent");
        for (const char *page : {"s2", "s2_ur", "s3_id", "s23_tl"}) {
            QTest::addRow("%s, usual window at 100 %%", page) << page << UsualView << 100;
            QTest::addRow("%s, usual window at 200 %%", page) << page << UsualView << 200;
            QTest::addRow("%s, narrowest window at 100 %%", page) << page << NarrowestView << 100;
        }
    }

    void usualSizesKeepTheStoredLayout()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        QFETCH(int, percent);
        m_browser->resize(width, 600);
        m_browser->setZoomFactor(percent / 100.0);
        showPageNamed(*m_browser, page);
        QTRY_VERIFY(evaluate(u"window.devicePixelRatio"_s).toDouble() == percent / 100.0);
        QVERIFY(evaluate(u"document.documentElement.scrollWidth <= document.documentElement.clientWidth"_s).toBool());

        // Every marker in its column beside its verse, the Arabic and a right
        // to left translation at their sizes.
        const QJsonArray rows =
            QJsonDocument::fromJson(evaluate(QString::fromLatin1(VerseRowsScript)).toString().toUtf8()).array();
        QVERIFY(!rows.isEmpty());
        for (const QJsonValue &value : rows) {
            const QJsonObject row = value.toObject();
            const Box marker = Box::from(row[u"marker"_s]), verse = Box::from(row[u"verse"_s]);
            QVERIFY2(marker.right <= verse.left && marker.top == verse.top,
                     qPrintable(u"marker at %1..%2 from %3, verse at %4..%5 from %6"_s.arg(marker.left)
                                    .arg(marker.right)
                                    .arg(marker.top)
                                    .arg(verse.left)
                                    .arg(verse.right)
                                    .arg(verse.top)));
            QCOMPARE(row[u"arabic"_s].toDouble(), 24.0);
            QCOMPARE(row[u"rightToLeft"_s].toDouble(), page.endsWith(u"_ur") ? 18.0 : 0.0);
        }
    }

    void topVerseWholeAfterSizeChange_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("face");
        for (const char *marker : {"[2:30]", "[2:138]", "[2:265]"}) {
            for (const int percent : {75, 67, 50})
                QTest::addRow("%s at %d %%", marker, percent) << marker << percent << "Scheherazade";
        }
        // The second face's marks stand higher over its letters.
        for (const char *marker : {"[2:30]", "[2:138]", "[2:265]"})
            QTest::addRow("%s at 50 %% in Amiri Quran", marker) << marker << 50 << "Amiri Quran";
    }

    void topVerseWholeAfterSizeChange()
    {
        QFETCH(QString, marker);
        QFETCH(int, percent);
        QFETCH(QString, face);
        setPageArabicFace(m_browser->page(), face);
        m_browser->resize(UsualView, 500);
        showPage(2);
        // Brought to the top as the locator does.
        THTMLDocument document = *m_browser->Document();
        THTMLTextRange range = document.body().createTextRange();
        QVERIFY(range.findText(marker));
        range.scrollIntoView();
        QCOMPARE(topVerseInView(m_browser->page()), marker);

        for (const int size : {percent, 100, percent}) {
            const double zoom = size / 100.0;
            setPageTextSize(m_browser->page(), size);
            QTRY_VERIFY(qAbs(evaluate(u"window.devicePixelRatio"_s).toDouble() - zoom) < 0.001);
            QTRY_COMPARE(topVerseInView(m_browser->page()), marker);
        }

        // As drawn: the verse at the top of the view, its ink (the marks
        // over its first line among it) starting below the view's first
        // row of pixels. The drawing is the page as laid out now once the
        // marker's ink is where its text is.
        const double zoom = percent / 100.0;
        const QJsonObject place = parsed(evaluate(QString::fromLatin1(VersePlaceScript) + u"('"_s + marker + u"')"_s));
        QVERIFY2(!place.isEmpty(), "the page gave no place");
        const Box row = Box::from(place[u"row"_s]), cell = Box::from(place[u"cell"_s]);
        const Box markerText = Box::from(place[u"marker"_s]), arabic = Box::from(place[u"arabic"_s]);
        QVERIFY2(row.top > -1 && row.top < arabic.bottom, qPrintable(u"the verse's row starts at %1"_s.arg(row.top)));
        QImage drawn;
        int markerInk = -1;
        QTRY_VERIFY2(
            (markerInk = topmostInk(drawn = m_browser->grab().toImage(), int(markerText.left * zoom),
                                    int(markerText.right * zoom)))
                    >= int(markerText.top * zoom)
                && markerInk <= int(markerText.bottom * zoom),
            qPrintable(u"the marker's ink from row %1, its text from %2"_s.arg(markerInk).arg(markerText.top * zoom)));
        const int ink = topmostInk(drawn, int(cell.left * zoom) + 1, int(cell.right * zoom) - 1);
        QVERIFY2(ink > 0 && ink <= int(arabic.bottom * zoom),
                 qPrintable(u"ink from row %1, the verse's first line from %2 to %3"_s.arg(ink)
                                .arg(arabic.top * zoom)
                                .arg(arabic.bottom * zoom)));
    }

private:
    QVariant evaluate(const QString &script) { return evaluateInPage(m_browser->page(), script); }

    void showPage(int chapter) { showPageNumber(*m_browser, chapter); }

    TWebBrowser *m_browser = nullptr;
};

int main(int argc, char *argv[])
{
    return runTests<QApplication, TestPageLayout>(argc, argv, {.beforeApplication = preparePageEngine});
}

#include "tst_pagelayout.moc"
