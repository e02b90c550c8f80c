#pragma once

// The fonts the pages name, on a desktop that has none of them. Call before
// the page engine starts.
//
// The pages set their Arabic in "Courier New". No Linux font of that name
// exists, and the monospaced font standing in for it lacks most of the marks
// of the scripture's Uthmani text, which then show as empty boxes: "Courier
// New" resolves first to the Amiri Quran font, which has them all.
//
// Their English is in Verdana or Tahoma. The page engine takes no stand-in
// for a named font that the desktop does not declare its equal, and without
// one it falls to its default serif font: both resolve to DejaVu Sans, drawn
// after the same model.
void preferPageFonts();
