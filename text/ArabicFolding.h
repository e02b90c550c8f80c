#pragma once

// Arabic as readers type it: without the vowel and Quranic annotation marks,
// with one letter for the forms the Uthmani text tells apart. The search
// compares the Arabic it is given with the verses' Arabic folded this way.

#include <QString>
#include <QStringView>

// What the dagger alef (U+0670) becomes: the Uthmani text writes it where
// common spelling writes an alef (ٱلرَّحۡمَٰن, الرحمن) or nothing at all.
enum class DaggerAlef { Dropped, ReadAsAlef };

// text with the marks U+0610-U+061A, U+064B-U+065F, U+06D6-U+06ED and
// tatweel dropped, أ إ آ ٱ read as ا, ى and ئ as ي, ة as ه and ؤ as و; every
// other character as it is.
QString foldedArabic(QStringView text, DaggerAlef daggerAlef = DaggerAlef::Dropped);

// Whether text holds an Arabic letter (a mark alone is none).
bool holdsArabicLetters(QStringView text);
