#pragma once

// Our reader of rich-text (RTF) documents, in place of the rich edit's own. It
// reads what a read-only view needs: groups, the font and colour tables, bold,
// italic, underline, colour, size and font of characters, paragraphs and their
// alignment, line breaks, tabs, special and Unicode characters. Everything it
// does not know (other control words, pictures, style sheets, document
// information) it passes over without showing.

#include <QTextDocument>

#include <string_view>

class QIODevice;

// Replaces the whole content of document with the stream: read as RTF when it
// is RTF ("{\rtf" at its start, after optional blanks and line ends),
// otherwise as plain Windows-1252 text whose line ends (CR LF, CR, LF) break
// paragraphs and which ends at its first NUL. Every stream of bytes reads one
// way or the other, so this overload does not fail: malformed RTF shows what
// can be read of it.
void loadRichText(QTextDocument &document, std::string_view bytes);

// As above, with the stream read whole from the device's current position.
// Throws std::runtime_error("Failed to Load Stream"), leaving document as it
// was, when the device cannot be read: not open for reading, or a read error.
void loadRichText(QTextDocument &document, QIODevice &stream);
