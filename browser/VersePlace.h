#pragma once

// Where the reader is in a page: its verses, the verse at the top of the
// view, and bringing a verse back there. A verse row is a table row whose
// marker cell reads "[chapter:verse]"; this is the one place that says so.
//
// The page style's script (PageStyle.cpp) holds these declarations, so that
// the places it keeps across a change of text size or face are found by the
// same rule as the verse a change of translation comes back to.

#include <QString>

#include <functional>

class QWebEnginePage;

// The script's declarations, to be placed inside the page style's script
// (one function scope, in the application's world): `verses`, `markRoom`,
// `topVerse`, `showAtTop`, `placeNow` and `goBackTo`, and the page's
// `window.velmoraTopVerse` and `window.velmoraShowVerseAtTop`, which the
// functions below call. arabicRun is the selector of the pages' Arabic runs,
// whose marks set the room kept above a verse brought to the top.
QString versePlaceScript(const QString &arabicRun);

// Gives answer the marker ("[2:255]") of the verse at the top of page's
// view: the first verse the view shows more of than the room kept above a
// verse brought to the top. Empty at the page's top and on a page of no
// verses.
void findPageTopVerse(QWebEnginePage *page, const std::function<void(const QString &)> &answer);

// Brings the verse marked marker to the top of page's view, whole: its
// row a little below the view's top, for the marks over its first line.
void showPageVerseAtTop(QWebEnginePage *page, const QString &marker);
