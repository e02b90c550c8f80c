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
// The header and closing bands stay one piece, their title on one line
// inside them, at any width and zoom, and the home page's pictures never
// make it scroll sideways.
//
// The pages' pictures are stored at one size. On a screen of more than the
// usual density each is shown from its drawing at twice the size (NAME@2x),
// in the same room, rather than enlarged.

#include <QString>

class QWebEnginePage;

// The style sheet the page view adds.
QString pageStyleSheet();

// Adds the style sheet to every document page loads from now on, before the
// page is first drawn, and shows the band title's soft hyphens as hyphens.
void addPageStyle(QWebEnginePage *page);
