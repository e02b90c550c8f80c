#pragma once

// How large a window must be for the reader to see its text whole.

#include <QSize>

class QTextDocument;

// The size of a window showing document in a text area that lays it out at
// the area's width, at which the whole document is seen without scrolling:
// start when it already is; else taller, and wider as well where taller
// alone would make the window taller than wide (lines of a few words, read
// with many jumps of the eye) or than room. Never smaller than start in
// either direction, nor larger than room unless start is; room when the
// document is seen whole at no size within it. around is what the window
// holds beside the inside of the text area: the window's size less the
// area's inside, which stays the same as the window grows.
QSize wholeDocumentSize(const QTextDocument &document, QSize start, QSize around, QSize room);
