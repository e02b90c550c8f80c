#pragma once

// Arabic as readers type it: without the vowel and Quranic annotation marks,
// with one letter for the forms the Uthmani text tells apart. The search
// compares the Arabic it is given with the verses' Arabic folded this way.

#include <QString>
#include <QStringView>

#include <vector>

// A run of code points, from first to last.
struct CodePointRange {
    char16_t first;
    char16_t last;
};

// The vowel and Quranic annotation marks the folding drops: U+0610-U+061A,
// U+064B-U+065F (among them the code points U+0656, U+0657 and U+065E that
// some fonts draw as the open tanween), U+06D6-U+06ED and the Quranic marks
// U+08D3-U+08FF (among them Unicode's open tanween U+08F0-U+08F2). The one
// list: the folding and the search's spellings (arabicMarkClass) both read
// it.
inline constexpr CodePointRange ArabicMarkRanges[] = {
    {0x0610, 0x061A},
    {0x064B, 0x065F},
    {0x06D6, 0x06ED},
    {0x08D3, 0x08FF},
};

// The tatweel lengthens the joint between two letters; it is no letter of
// the word, and the folding drops it with the marks.
inline constexpr char16_t Tatweel = 0x0640;

// Whether the folding drops c whatever the dagger alef becomes: a mark of
// ArabicMarkRanges or the tatweel. The dagger alef (U+0670) is not among
// them: what it folds to depends on DaggerAlef and on the hamza after it.
constexpr bool isFoldedAwayMark(char16_t c)
{
    if (c == Tatweel)
        return true;
    for (const CodePointRange &range : ArabicMarkRanges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

// A regular expression's character class (QRegularExpression) matching one
// mark of ArabicMarkRanges or one character of alsoMatching, such as the
// dagger alef where a mark may stand. The tatweel is no mark here: it is
// typed between letters, not after one.
QString arabicMarkClass(QStringView alsoMatching = {});

// What the dagger alef (U+0670) becomes: the Uthmani text writes it where
// common spelling writes an alef (ٱلرَّحۡمَٰن, الرحمن) or nothing at all.
enum class DaggerAlef { Dropped, ReadAsAlef };

// text with the marks of ArabicMarkRanges and tatweel dropped
// (isFoldedAwayMark); أ إ آ ٱ read as ا, ى and ئ as ي, ة as ه and ؤ as و; a
// dagger alef carrying a hamza (U+0670 U+0654, as in فَٱدَّٰرَٰٔتُمۡ) read as the
// hamza ء; every other character as it is. A vowelled word, typed with the
// data's code points or with Unicode's, folds the same as typed plain.
QString foldedArabic(QStringView text, DaggerAlef daggerAlef = DaggerAlef::Dropped);

// The same, with sources[k] set to the place in text of the character that
// the k-th folded character comes from.
QString foldedArabic(QStringView text, DaggerAlef daggerAlef, std::vector<qsizetype> &sources);

// Whether text holds an Arabic letter (a mark alone is none).
bool holdsArabicLetters(QStringView text);
