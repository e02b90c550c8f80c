#pragma once

// The document a page view shows, as the program calls on it.

#include "DocumentScript.h"
#include "HtmlBodyElement.h"
#include "HtmlWindow.h"

class THTMLDocument
{
public:
    explicit THTMLDocument(const TShownPage &view);

    // The document's window. Throws std::runtime_error when there is none.
    THTMLWindow parentWindow() const;
    // The document's body. Throws std::runtime_error when there is none.
    THTMLBodyElement body() const;

private:
    TDocumentScript m_script;
};
