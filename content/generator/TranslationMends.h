#pragma once

// The translations' texts as their translators wrote them. The data package
// carries faults of its own in a few translations: Bengali letters written as
// broken character references, bytes decoded twice, a stray character inside
// a word, soft hyphens and the numbers of notes it does not carry. Each is
// mended here, at build time, where the intended text is certain; the data
// package stays as it is. docs/data-notes.md lists every mend.

#include <QString>

// The text of one verse of the translation in <dataFile> (for example
// "quran_bn.json"), mended. Throws std::runtime_error when a mend listed
// for the verse no longer finds the text it mends: the data has changed and
// the list must be read again.
QString mendedTranslationText(const char *dataFile, int chapter, int verse, QString text);

// The Bengali text's broken character references read as the letters they
// name. "&#" has become U+A9A3, or one stray character before the "#"
// (U+02E6, U+06E6, U+07A6, U+07E6, U+6826), or "?" — in which case the number
// may also have lost its leading "2": "\uA9A3" "2453;" and "?453;" both stand
// for U+0995. Only numbers of Bengali letters and the danda are read.
QString repairedReferences(QString text);

// The Indonesian text without the numbers of its notes ("Kursi-Nya96)"):
// a run of digits closed by ")" that no "(" opens. The data holds no other
// digits in that translation, and none of the notes.
QString withoutNoteNumbers(QString text);
