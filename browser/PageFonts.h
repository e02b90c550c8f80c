#pragma once

// The pages set their Arabic in "Courier New". No Linux font of that name
// exists, and the monospaced font standing in for it lacks most of the marks
// of the scripture's Uthmani text, which then show as empty boxes. This makes
// "Courier New" resolve first to the Amiri Quran font, which has them all.
// Call before the page engine starts.
void preferArabicFontForPages();
