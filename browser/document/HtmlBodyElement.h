#pragma once

// The body of a shown document.

#include "DocumentScript.h"
#include "HtmlTextRange.h"

class THTMLBodyElement
{
public:
    explicit THTMLBodyElement(const TDocumentScript &script);

    // A text range spanning the whole of the body's text. Throws
    // std::runtime_error when the page fails it.
    THTMLTextRange createTextRange() const;

private:
    TDocumentScript m_script;
};
