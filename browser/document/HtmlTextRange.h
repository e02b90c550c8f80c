#pragma once

// A stretch of a shown document's text, as the page displays it (not its
// markup). The range lives in the page: it is gone with the document.

#include "DocumentScript.h"

class THTMLTextRange
{
public:
    // A new range over the whole of the document body's text.
    static THTMLTextRange spanningBody(const TDocumentScript &script);

    // Searches the range's text forward for text, ignoring case and taking
    // every run of blanks and line ends for one blank, as the page shows
    // them. On success the range is moved onto the first occurrence; on
    // failure it is left as it was.
    bool findText(const QString &text);
    // Makes the range the page's selection.
    void select() const;
    // Scrolls the page so that the range's start is in view across and the
    // table row that holds it (or else its first line) starts at the top of
    // the view.
    void scrollIntoView() const;
    // As scrollIntoView, but leaves the page at its top when that row starts
    // in the upper half of the view from there, so that what opens the page
    // shows above it.
    void scrollIntoViewBelowPageTop() const;
    // Makes the table row (or else the element) that holds the range's start
    // the page's focused element, named by its text, without scrolling. The
    // page engine shows assistive technology no selection in a page's text,
    // only its focus: a screen reader announces the focused row, and one
    // entering the page starts there.
    void focusEnclosingRow() const;

    // Each throws std::runtime_error when the page fails it or the document
    // is no longer shown.

private:
    THTMLTextRange(const TDocumentScript &script, int id);
    QVariant call(const QString &function, const QString &arguments = {}) const;

    TDocumentScript m_script;
    int m_id = 0;
};
