#pragma once

// Text as the program draws it, where that differs from the text it keeps.
// The chapter catalogue writes the hyphen of a few names as a soft hyphen,
// which text layout shows only where it breaks a line: those names, drawn
// on one line, would lose their hyphen ("TâHâ"). The kept text, with its
// Windows-1252 bytes, is what the search and every comparison use; only
// what is handed to a widget for display passes through here.

#include <QString>

// text with every soft hyphen (U+00AD) drawn as a hyphen-minus (U+002D).
QString withVisibleSoftHyphens(QString text);
