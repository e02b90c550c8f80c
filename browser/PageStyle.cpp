#include "PageStyle.h"

#include "DocumentScript.h"
#include "PageFonts.h"
#include "VersePlace.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <QTimer>

#include <memory>

namespace {

// The pages set every Arabic run in this face; nothing else is.
constexpr auto ArabicRun = u"font[face=\"Courier New\" i]";
// The header and closing bands are the pages' only tables without cell
// spacing or padding; their middle cell carries the strip as background.
constexpr auto BandRow = u"table[cellspacing=\"0\"][cellpadding=\"0\"] > tbody > tr";
constexpr auto BandMiddle = u"td[background=\"middle_header_GIF\" i]";
// The pages' colours of the translation and of the verse markers.
constexpr auto TranslationRun = u"font[color=\"#000080\" i]";
constexpr auto MarkerRun = u"font[color=\"#008000\" i]";
constexpr auto StyleScriptName = u"velmora-page-style";
// Below this width of the view, in CSS pixels, the verse tables give way to
// blocks. The widest verse table of all, Indonesian chapter 3's (a long
// word of its translation beside its marker), needs 221; the body's margins
// take 16 more, and the view's scroll bar up to 30 (at 50 %).
constexpr int NarrowViewWidth = 270;
// How long a change of text size waits for the page to remember its place.
constexpr int ZoomAnswerMilliseconds = 300;

} // namespace

PageNightColours pageNightColours()
{
    return {QColor(0x1E, 0x1F, 0x22), QColor(0xE4, 0xE4, 0xE4), QColor(0xA8, 0xC7, 0xFA), QColor(0x8F, 0xD6, 0x94),
            QColor(0x8A, 0xB4, 0xF8)};
}

QString pageNightStyleSheet()
{
    const PageNightColours colours = pageNightColours();
    const QString middle = QString::fromUtf16(BandMiddle);
    const QString band = QStringLiteral("table[cellspacing=\"0\"][cellpadding=\"0\"]");
    QString sheet;
    // The stored style sheet sets the ground and the text of the body, the
    // paragraphs, the cells and the links; the pages colour the translation
    // and the markers in their markup.
    sheet += QStringLiteral("html, body { background-color: %1 !important; }").arg(colours.ground.name());
    sheet += QStringLiteral("body, p, td, textarea { color: %1 !important; }").arg(colours.text.name());
    sheet += QStringLiteral("textarea { background-color: %1 !important; }").arg(colours.ground.name());
    sheet += QString::fromUtf16(TranslationRun)
        + QStringLiteral(" { color: %1 !important; }").arg(colours.translation.name());
    sheet += QString::fromUtf16(MarkerRun) + QStringLiteral(" { color: %1 !important; }").arg(colours.marker.name());
    sheet += QStringLiteral("a { color: %1 !important; }").arg(colours.link.name());
    // A verse a goto or a search selected: the engine's own grey selection
    // would hold the marker's text dark on grey.
    sheet += QStringLiteral("::selection { background-color: #2F5FA8; color: #FFFFFF; }");
    sheet += QStringLiteral("hr { border-color: #4A4D53; color: #4A4D53; }");
    // The bands keep their own look, their title dark on its strip, only
    // dimmed as a whole; so are the pictures.
    sheet += band + QStringLiteral(", img { filter: brightness(0.78); }");
    sheet += band + QStringLiteral(" img { filter: none; }");
    sheet += middle + QStringLiteral(" p { color: #000000 !important; }");
    // The opening's calligraphy is dark ink on no ground of its own: on the
    // night ground it is drawn light, in its own hue.
    sheet += QStringLiteral("img[src=\"bism_gif\" i] { filter: invert(1) hue-rotate(180deg) brightness(0.9); }");
    return sheet;
}

QString pageStyleSheet()
{
    const QString arabic = QString::fromUtf16(ArabicRun);
    const QString row = QString::fromUtf16(BandRow);
    const QString middle = QString::fromUtf16(BandMiddle);
    QString sheet;

    // Each Arabic run is a block of its own, laid out right to left: its
    // first word at the right, every line ending at the right edge, the
    // sign that opens a verse at its right-hand start and the one that closes
    // it at its left-hand end. The line break after it would now add an
    // empty line before the English.
    sheet += arabic + QStringLiteral(" { display: block; direction: rtl; unicode-bidi: isolate; }");
    sheet += arabic + QStringLiteral(" + br { display: none; }");
    // An empty box at the end of the run, reaching 0.8 em under its
    // baseline: the deepest marks of the Arabic face go about 0.7 em down.
    // It has no width, so it moves no word; it only deepens the line it ends.
    sheet += arabic + QStringLiteral("::after { content: \"\"; display: inline-block; vertical-align: -0.8em; }");

    // A band is one piece at any width: the ornaments keep their size and
    // sit against the strip, which takes the rest of the width. Where there
    // is too little room, the ornaments give way first, cut at their outer
    // sides, then the title, which never wraps out of the band.
    sheet += QStringLiteral("table[cellspacing=\"0\"][cellpadding=\"0\"],"
                            " table[cellspacing=\"0\"][cellpadding=\"0\"] > tbody { display: block; }");
    sheet += row + QStringLiteral(" { display: flex; }");
    sheet += row
        + QStringLiteral(" > td { display: flex; flex: 0 1 auto; width: auto; min-width: 0;"
                         " overflow: hidden; padding: 0; }");
    sheet += row + QStringLiteral(" > td:first-child { justify-content: flex-end; }");
    sheet += row + QStringLiteral(" > td > img { flex: none; }");
    sheet +=
        row + QStringLiteral(" > ") + middle + QStringLiteral(" { display: block; flex: 1 0 auto; max-width: 100%; }");
    sheet += middle
        + QStringLiteral(" > p { margin: 0; line-height: 39px; white-space: nowrap; overflow: hidden;"
                         " text-overflow: ellipsis; }");

    // A translation written right to left (Urdu) is a right-to-left block
    // under the Arabic, in the Arabic's face, at a size its marks read at.
    sheet += QStringLiteral("font[dir=\"rtl\" i] { display: block; direction: rtl; unicode-bidi: isolate;"
                            " font-family: \"%1\"; font-size: 18px; }")
                 .arg(QLatin1StringView(PageArabicFamily));

    // The home page's pictures shrink with a view narrower than they are,
    // rather than make the page scroll sideways.
    sheet += QStringLiteral("img[src=\"bism_gif\" i], img[src=\"main_gif\" i] { max-width: 100%; height: auto; }");

    // A view too narrow for the verse tables (the narrowest window at a
    // large text size, or the index dragged wide) shows each verse's marker
    // above it rather than beside it, keeps 2 px of its side margins, and
    // breaks a word no line can hold. The Arabic is made small enough for
    // the book's longest word to fit a line: at 24 px the longest (4:24's
    // first, after the hizb sign) is 89 px wide, and a line has the view's
    // width less the margins, the cell's padding and the scroll bar (at most
    // 13 px once the size is capped: the view is at least 138 device pixels
    // wide, so that takes a text size of 117 % or more), with a tenth to
    // spare. A right to left translation keeps three quarters of the
    // Arabic's size; its longest word is narrower than the Arabic's.
    const QString verseTable = QStringLiteral("table:not([cellpadding=\"0\"])");
    sheet += QStringLiteral("@media (max-width: %1px) {").arg(NarrowViewWidth - 0.1);
    sheet += QStringLiteral(" body { margin-left: 2px; margin-right: 2px; overflow-wrap: anywhere; }");
    sheet += u' ' + verseTable + u',' + verseTable + QStringLiteral(" > tbody,") + verseTable
        + QStringLiteral(" > tbody > tr,") + verseTable
        + QStringLiteral(" > tbody > tr > td { display: block; width: auto; }");
    sheet += u' ' + arabic + QStringLiteral(" { font-size: min(24px, calc(24.4vw - 4.7px)); }");
    sheet += QStringLiteral(" font[dir=\"rtl\" i] { font-size: min(18px, calc(18.3vw - 3.5px)); }");
    sheet += u'}';

    // The pictures keep the room the page gives them (every one has its
    // width and height, and the header's middle piece tiles at the size an
    // image set gives it: its drawing's size over its density).
    sheet += QStringLiteral("@media (min-resolution: 1.5dppx) {");
    for (const char *picture : {"bism_gif", "main_gif", "left_header_GIF", "right_header_GIF"}) {
        sheet += QStringLiteral(" img[src=\"%1\" i] { content: -webkit-image-set(url(\"%1\") 1x, url(\"%1@2x\") 2x); }")
                     .arg(QLatin1StringView(picture));
    }
    sheet += u' ' + middle
        + QStringLiteral(" { background-image:"
                         " -webkit-image-set(url(\"middle_header_GIF\") 1x, url(\"middle_header_GIF@2x\") 2x); }");
    sheet += u'}';
    return sheet;
}

namespace {

// What the page view shows its pages in, kept with the page so that the
// script every new document starts with is written in all of it.
struct PageLook {
    bool night = false;
    QString arabicFace;
};

constexpr auto NightProperty = "velmoraNightView";
constexpr auto ArabicFaceProperty = "velmoraArabicFace";

PageLook lookOf(const QWebEnginePage *page)
{
    return {page->property(NightProperty).toBool(), page->property(ArabicFaceProperty).toString()};
}

QString pageDisplayScript(const PageLook &look)
{
    // At document creation there is no element to hang a style element on
    // yet, but the document takes a style sheet of its own already, and the
    // first layout sees it.
    //
    // A chapter's name may hold a soft hyphen, which shows only where it
    // breaks a line; the band's title is one line, so it would lose its
    // hyphen ("TâHâ"). The title shows it as a hyphen, as the index does.
    // The parser's additions are looked at as they come, before anything of
    // them is drawn.
    //
    // The night view is a style sheet of its own, switched on from the start
    // when the view is in it; so is the Arabic's face.
    //
    // The page knows its verses (VersePlace.h): which is at the top of the
    // view, and how to bring one back there, whole.
    //
    // A change of text size is a change of zoom, after which the page is
    // laid out anew and told of it by a resize. Before each change the
    // program has the page remember the verse at the top of the view (and
    // how far into it the view starts); each resize that follows puts it
    // back there. Anything the reader does in the page forgets it.
    return QStringLiteral(R"js((() => {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(%1);
    const nightSheet = new CSSStyleSheet();
    nightSheet.replaceSync(%3);
    nightSheet.disabled = !%4;
    const faceSheet = new CSSStyleSheet();
    faceSheet.replaceSync(%5);
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet, nightSheet, faceSheet];

%6
    let place = null;
    let zoomsToFollow = 0;
    window.velmoraRememberPlace = () => {
        zoomsToFollow += 1;
        place = placeNow();
    };
    window.velmoraSetNight = night => { nightSheet.disabled = !night; };
    // Another face sets every line anew at once: the verse at the top stays
    // there, also once the face's file has been read, should that come later.
    window.velmoraSetFace = css => {
        const kept = placeNow();
        faceSheet.replaceSync(css);
        goBackTo(kept);
        document.fonts.ready.then(() => goBackTo(kept));
    };
    window.addEventListener('resize', () => {
        if (zoomsToFollow <= 0 || !place)
            return;
        zoomsToFollow -= 1;
        goBackTo(place);
    });
    for (const reading of ['wheel', 'keydown', 'mousedown', 'touchstart'])
        window.addEventListener(reading, () => { place = null; zoomsToFollow = 0; }, {capture: true, passive: true});

    const showHyphens = () => {
        for (const title of document.querySelectorAll(%2)) {
            const walker = document.createTreeWalker(title, NodeFilter.SHOW_TEXT);
            for (let text = walker.nextNode(); text; text = walker.nextNode()) {
                if (text.data.includes('\u00AD'))
                    text.data = text.data.replaceAll('\u00AD', '-');
            }
        }
    };
    // The header band comes first: once the rule under it is parsed, its
    // title is whole.
    const parsing = new MutationObserver(() => {
        showHyphens();
        if (document.querySelector('body > hr'))
            parsing.disconnect();
    });
    parsing.observe(document, {childList: true, subtree: true});
    document.addEventListener('DOMContentLoaded', () => { parsing.disconnect(); showHyphens(); }, {once: true});
})())js")
        .arg(TDocumentScript::literal(pageStyleSheet()),
             TDocumentScript::literal(QString::fromUtf16(BandMiddle) + QStringLiteral(" b")),
             TDocumentScript::literal(pageNightStyleSheet()),
             look.night ? QStringLiteral("true") : QStringLiteral("false"),
             TDocumentScript::literal(pageArabicFaceStyleSheet(look.arabicFace)),
             versePlaceScript(QString::fromUtf16(ArabicRun)));
}

void insertStyleScript(QWebEnginePage *page)
{
    for (const QWebEngineScript &old : page->scripts().find(QString::fromUtf16(StyleScriptName)))
        page->scripts().remove(old);
    QWebEngineScript script;
    script.setName(QString::fromUtf16(StyleScriptName));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(pageDisplayScript(lookOf(page)));
    page->scripts().insert(script);
}

} // namespace

void addPageStyle(QWebEnginePage *page)
{
    insertStyleScript(page);
}

void setPageNightView(QWebEnginePage *page, bool night)
{
    page->setProperty(NightProperty, night);
    insertStyleScript(page);
    // No white between one page and the next.
    page->setBackgroundColor(night ? pageNightColours().ground : QColor(Qt::white));
    page->runJavaScript(QStringLiteral("window.velmoraSetNight && window.velmoraSetNight(%1)")
                            .arg(night ? QStringLiteral("true") : QStringLiteral("false")),
                        QWebEngineScript::ApplicationWorld);
}

QString pageArabicFaceStyleSheet(const QString &family)
{
    // The pages' "Courier New" is the first face already (PageFonts.h).
    if (family.isEmpty() || family == QLatin1StringView(PageArabicFamily))
        return {};
    QString quoted = family;
    quoted.remove(u'"').remove(u'\\');
    return QString::fromUtf16(ArabicRun) + QStringLiteral(" { font-family: \"%1\"; }").arg(quoted);
}

void setPageArabicFace(QWebEnginePage *page, const QString &family)
{
    // The default face at start, or the face already shown, asks for no
    // new script and no new layout.
    const bool unchanged = pageArabicFaceStyleSheet(lookOf(page).arabicFace) == pageArabicFaceStyleSheet(family);
    page->setProperty(ArabicFaceProperty, family);
    if (unchanged)
        return;
    insertStyleScript(page);
    page->runJavaScript(QStringLiteral("window.velmoraSetFace && window.velmoraSetFace(%1)")
                            .arg(TDocumentScript::literal(pageArabicFaceStyleSheet(family))),
                        QWebEngineScript::ApplicationWorld);
}

void setPageTextSize(QWebEnginePage *page, int percent)
{
    const double factor = percent / 100.0;
    // The place is remembered before the zoom reaches the page; should the
    // page not answer (it is being replaced), the zoom comes all the same.
    auto applied = std::make_shared<bool>(false);
    const auto apply = [page = QPointer<QWebEnginePage>(page), factor, applied] {
        if (page && !*applied)
            page->setZoomFactor(factor);
        *applied = true;
    };
    page->runJavaScript(QStringLiteral("window.velmoraRememberPlace && window.velmoraRememberPlace()"),
                        QWebEngineScript::ApplicationWorld, [apply](const QVariant &) { apply(); });
    QTimer::singleShot(ZoomAnswerMilliseconds, page, apply);
}
