#include "PageStyle.h"

#include "DocumentScript.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// The pages set every Arabic run in this face; nothing else is.
constexpr auto ArabicRun = u"font[face=\"Courier New\" i]";
// The header and closing bands are the pages' only tables without cell
// spacing or padding; their middle cell carries the strip as background.
constexpr auto BandRow = u"table[cellspacing=\"0\"][cellpadding=\"0\"] > tbody > tr";
constexpr auto BandMiddle = u"td[background=\"middle_header_GIF\" i]";

} // namespace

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

    // The home page's pictures shrink with a view narrower than they are,
    // rather than make the page scroll sideways.
    sheet += QStringLiteral("img[src=\"bism_gif\" i], img[src=\"main_gif\" i] { max-width: 100%; height: auto; }");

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

QString pageDisplayScript()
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
    return QStringLiteral(R"js((() => {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(%1);
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];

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
             TDocumentScript::literal(QString::fromUtf16(BandMiddle) + QStringLiteral(" b")));
}

} // namespace

void addPageStyle(QWebEnginePage *page)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("velmora-page-style"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(pageDisplayScript());
    page->scripts().insert(script);
}
