#pragma once

// Arabic as readers type it, and the verses' Arabic as the print writes it,
// reduced to one sequence of letters the search compares: without the vowel
// and Quranic annotation marks, one letter for the forms common spelling
// does not tell apart, and for each place where the print and common
// spelling may differ, what a reader may type there. The same reading
// serves the verses and the typed text.

#include <QString>
#include <QStringView>

#include <vector>

// A run of code points, from first to last.
struct CodePointRange {
    char16_t first;
    char16_t last;
};

// The vowel and Quranic annotation marks: U+0610-U+061A, U+064B-U+065F
// (among them the code points U+0656, U+0657 and U+065E that some fonts draw
// as the open tanween), U+06D6-U+06ED and the Quranic marks U+08D3-U+08FF
// (among them Unicode's open tanween U+08F0-U+08F2). The one list: the
// reading below, the search text's filter and the search's spellings
// (arabicMarkClass) all read it.
inline constexpr CodePointRange ArabicMarkRanges[] = {
    {0x0610, 0x061A},
    {0x064B, 0x065F},
    {0x06D6, 0x06ED},
    {0x08D3, 0x08FF},
};

// The tatweel lengthens the joint between two letters; it is no letter of
// the word, and the reading drops it with the marks.
inline constexpr char16_t Tatweel = 0x0640;

// The dagger alef, a mark the print writes where common spelling writes an
// alef (ٱلرَّحۡمَٰن, الرحمان) or nothing (ذَٰلِكَ, ذلك).
inline constexpr char16_t DaggerAlefMark = 0x0670;

// Whether c is a mark of ArabicMarkRanges or the tatweel. The dagger alef
// (U+0670) is not among them: it may stand for a letter.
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

// What a place of the reading takes from a typed text.
enum class ArabicUnitKind : unsigned char {
    // letter, or alternative where that is set.
    Letter,
    // letter, or nothing: a letter common spelling may leave out where the
    // print writes it as a mark (a dagger alef, a small yeh or waw) or marks
    // it silent. A typed text's own such places are left out of what it
    // searches for.
    Optional,
    // The hamza ء on a seat other than the alef's, alone or over a
    // tatweel: typed as ء (ئ ؤ أ إ fold to it, so that its seat does not
    // count), or not at all.
    Hamza,
};

struct ArabicUnit {
    char16_t letter = 0;
    // Another letter this place may be typed as, or 0.
    char16_t alternative = 0;
    ArabicUnitKind kind = ArabicUnitKind::Letter;
};

// text read as the search compares it:
// - the marks of ArabicMarkRanges and the tatweel dropped;
// - أ إ read as ء, which a bare ا may stand for; آ ٱ as ا, which ء may stand
//   for; ى ی ے as ي, ة ۃ ہ as ه, ک as ك;
// - ء ئ ؤ ۓ, and a hamza mark over a tatweel, yeh or waw, as the Hamza ء;
//   one over a dagger alef as the Hamza and an Optional ا (ٱلۡـَٰٔنَ, الآن);
// - the dagger alef as an Optional ا; over an alef maksura ending a word as
//   nothing (عَلَىٰ, على), over one inside a word as ي or ا (ٱلتَّوۡرَىٰةَ),
//   over a waw that carries it as و or ا (ٱلصَّلَوٰةَ);
// - the small waw and yeh (U+06E5, U+06E6) after ha as nothing, the
//   pronoun's long vowel (لَهُۥ); elsewhere, and the small high yeh and
//   noon (U+06E7, U+06E8), as the Optional letter (إِبۡرَٰهِـۧمَ);
// - a letter under the silent circle (U+0652) as Optional (ٱلرِّبَوٰاْ);
// - a sad under a small high seen (U+06DC) as ص or س;
// - every other character as it is.
// sources, when given, gets the place in text of the character each unit
// comes from.
std::vector<ArabicUnit> arabicUnits(QStringView text, std::vector<qsizetype> *sources = nullptr);

// The letters of text's reading that a typed text searches for: every unit
// but the Optional ones, the Hamza as ء.
QString foldedArabic(QStringView text);

// text as the search text field keeps it: composed (NFC), without marks and
// tatweel, but for a hamza mark over a tatweel or dagger alef, which is the
// letter ء.
QString withoutArabicMarks(QStringView text);

// Whether text holds an Arabic letter (a mark alone is none).
bool holdsArabicLetters(QStringView text);
