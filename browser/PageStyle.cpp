#include "PageStyle.h"

#include "DocumentScript.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

QString pageStyleSheet()
{
    // An empty box at the end of the run, reaching 0.8 em under its
    // baseline: the deepest marks of the Arabic face go about 0.7 em down.
    // It has no width, so it moves no word; it only deepens the line it ends.
    QString sheet = QStringLiteral("font[face=\"Courier New\" i]::after"
                                   " { content: \"\"; display: inline-block; vertical-align: -0.8em; }");
    // The pictures keep the room the page gives them (every one has its
    // width and height, and the header's middle piece tiles at the size an
    // image set gives it: its drawing's size over its density).
    sheet += QStringLiteral("@media (min-resolution: 1.5dppx) {");
    for (const char *picture : {"bism_gif", "main_gif", "left_header_GIF", "right_header_GIF"}) {
        sheet += QStringLiteral(" img[src=\"%1\" i] { content: -webkit-image-set(url(\"%1\") 1x, url(\"%1@2x\") 2x); }")
                     .arg(QLatin1StringView(picture));
    }
    sheet += QStringLiteral(" td[background=\"middle_header_GIF\" i] { background-image:"
                            " -webkit-image-set(url(\"middle_header_GIF\") 1x, url(\"middle_header_GIF@2x\") 2x); }");
    sheet += u'}';
    return sheet;
}

void addPageStyle(QWebEnginePage *page)
{
    // At document creation there is no element to hang a style element on
    // yet, but the document takes a style sheet of its own already, and the
    // first layout sees it.
    QWebEngineScript script;
    script.setName(QStringLiteral("velmora-page-style"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral("(() => { const sheet = new CSSStyleSheet(); sheet.replaceSync(%1);"
                                        " document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet]; })()")
                             .arg(TDocumentScript::literal(pageStyleSheet())));
    page->scripts().insert(script);
}
