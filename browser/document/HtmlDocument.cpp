#include "HtmlDocument.h"

THTMLDocument::THTMLDocument(const TShownPage &view)
    : m_script(view)
{
}

THTMLWindow THTMLDocument::parentWindow() const
{
    m_script.run(QStringLiteral("document.defaultView ? true : null"));
    return THTMLWindow(m_script);
}

THTMLBodyElement THTMLDocument::body() const
{
    m_script.run(QStringLiteral("document.body ? true : null"));
    return THTMLBodyElement(m_script);
}
