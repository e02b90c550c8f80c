#include "HtmlBodyElement.h"

THTMLBodyElement::THTMLBodyElement(const TDocumentScript &script)
    : m_script(script)
{
}

THTMLTextRange THTMLBodyElement::createTextRange() const
{
    return THTMLTextRange::spanningBody(m_script);
}
