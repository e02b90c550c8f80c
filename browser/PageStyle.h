#pragma once

// What the page view adds to the look of every page it shows. The pages
// themselves stay as they are stored.
//
// The Arabic runs read right to left, each a block of its own beside the
// marker, whatever direction the page around them has.
//
// An Arabic run ends with a line break and the English under it. The line
// that holds the run is only as deep as the Arabic font says it descends,
// and the marks under the letters (a kasra under a descender, a small
// subscript sign) can reach further, onto the English line. The run's last
// line is made deep enough for them.
//
// A view too narrow for the verse tables shows each verse's marker above
// it, and no line of a page is ever wider than the view: the page never
// scrolls sideways.
//
// The header and closing bands stay one piece, their title on one line
// inside them, at any width and zoom, and the home page's pictures never
// make it scroll sideways.
//
// The pages' pictures are stored at one size. On a screen of more than the
// usual density each is shown from its drawing at twice the size (NAME@2x),
// in the same room, rather than enlarged.

//
// The night view darkens every page: a dark ground, light text, the
// translation and the verse markers in light colours of their own, links
// that read on the ground, and the pictures dimmed. A change of text size
// keeps the verse at the top of the view at the top, whole: the marks over
// its first line show.

#include <QColor>
#include <QString>

class QWebEnginePage;

// The style sheet the page view adds.
QString pageStyleSheet();

// What the night view adds to it, while it is on.
QString pageNightStyleSheet();

// The night view's colours, for the page and for whoever measures them.
struct PageNightColours {
    QColor ground;
    QColor text;
    QColor translation;
    QColor marker;
    QColor link;
};
PageNightColours pageNightColours();

// Adds the style sheets to every document page loads from now on, before
// the page is first drawn, and shows the band title's soft hyphens as
// hyphens. Pages start in the day view at their stored size.
void addPageStyle(QWebEnginePage *page);

// Turns the night view of page on or off: the document shown now changes at
// once, and every document after it starts that way.
void setPageNightView(QWebEnginePage *page, bool night);

// What the pages' Arabic runs are drawn in with family, one of ArabicFaces
// (content/ArabicFaces.h): nothing for the first, which the pages' own
// face resolves to. A translation written in Arabic letters keeps its face.
QString pageArabicFaceStyleSheet(const QString &family);

// Draws the Arabic of page's documents in family: the document shown now
// changes at once, keeping the verse at the top of the view at the top, and
// every document after it starts that way.
void setPageArabicFace(QWebEnginePage *page, const QString &family);

// Shows page's documents at percent of their size (see
// QWebEnginePage::setZoomFactor), keeping the verse at the top of the view
// at the top.
void setPageTextSize(QWebEnginePage *page, int percent);
