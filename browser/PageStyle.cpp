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
    return QStringLiteral("font[face=\"Courier New\" i]::after"
                          " { content: \"\"; display: inline-block; vertical-align: -0.8em; }");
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
