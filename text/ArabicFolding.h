#pragma once

// Arabic as readers type it: without the vowel and Quranic annotation marks,
// with one letter for the forms the Uthmani text tells apart. The search
// compares the Arabic it is given with the verses' Arabic folded this way.

#include <QString>
#include <QStringView>

#include <vector>

// What the dagger alef (U+0670) becomes: the Uthmani text writes it where
// common spelling writes an alef (ٱلرَّحۡمَٰن, الرحمن) or nothing at all.
enum class DaggerAlef { Dropped, ReadAsAlef };

// text with the marks dropped: U+0610-U+061A, U+064B-U+065F (among them the
// code points U+0656, U+0657 and U+065E that some fonts draw as the open
// tanween), U+06D6-U+06ED, the Quranic marks U+08D3-U+08FF (among them
// Unicode's open tanween U+08F0-U+08F2) and tatweel; أ إ آ ٱ read as ا, ى
// and ئ as ي, ة as ه and ؤ as و; a dagger alef carrying a hamza (U+0670
// U+0654, as in فَٱدَّٰرَٰٔتُمۡ) read as the hamza ء; every other character as it
// is. A vowelled word, typed with the data's code points or with Unicode's,
// folds the same as typed plain.
QString foldedArabic(QStringView text, DaggerAlef daggerAlef = DaggerAlef::Dropped);

// The same, with sources[k] set to the place in text of the character that
// the k-th folded character comes from.
QString foldedArabic(QStringView text, DaggerAlef daggerAlef, std::vector<qsizetype> &sources);

// Whether text holds an Arabic letter (a mark alone is none).
bool holdsArabicLetters(QStringView text);
