#pragma once

// The fonts the pages name, on a desktop that has none of them. Call before
// the page engine starts.
//
// The pages set their Arabic in "Courier New". No Linux font of that name
// exists, and the monospaced font standing in for it lacks most of the marks
// of the scripture's Uthmani text. "Courier New" resolves to Scheherazade,
// which has a glyph for every letter and mark the pages use. It has to hold
// them all itself: the page engine takes a mark inside a letter's cluster
// from the letter's own font and never looks for it elsewhere, so a font
// that lacks one mark (Amiri Quran has no U+065E) shows a box in its place.
//
// Their English is in Verdana or Tahoma. The page engine takes no stand-in
// for a named font that the desktop does not declare its equal, and without
// one it falls to its default serif font: both resolve to DejaVu Sans, drawn
// after the same model.
void preferPageFonts();

// The families the pages' Arabic and English resolve to.
inline constexpr const char *PageArabicFamily = "Scheherazade";
inline constexpr const char *PageLatinFamily = "DejaVu Sans";
