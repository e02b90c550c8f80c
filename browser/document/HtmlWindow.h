#pragma once

// The window of a shown document.

#include "DocumentScript.h"

class THTMLWindow
{
public:
    explicit THTMLWindow(const TDocumentScript &script);

    // Scrolls the document so that the point x, y is at the view's top left
    // corner, at once. Throws std::runtime_error when the page fails it.
    void scrollTo(int x, int y) const;

private:
    TDocumentScript m_script;
};
