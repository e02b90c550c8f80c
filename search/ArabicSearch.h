#pragma once

// The search over the verses' Arabic: a plain substring search of the typed
// text, folded as readers type Arabic (ArabicFolding.h), in the folded
// copies of every verse the build wrote into the index SEARCH_AR.

#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

struct ArabicIndexEntry {
    int chapter = 0;
    int verse = 0;
    // The verse folded with the dagger alef dropped, and read as alef (UTF-8).
    std::string folded;
    std::string foldedWithAlef;
};

// The index as stored; throws ResourceStore::ResourceNotFound without it.
std::vector<ArabicIndexEntry> readArabicSearchIndex();

// The index from its text: a line "chapter|verse|folded|foldedWithAlef" an
// entry, a line with fewer fields passed over.
std::vector<ArabicIndexEntry> arabicSearchIndexOf(std::string_view text);

// typed with the words the Uthmani text spells otherwise than common
// spelling, in a way no folding of letters can undo, spelled its way: آ as
// ءا (القرآن, ٱلۡقُرۡءَانِ); alef and ta marbuta ending a word as waw and ta
// marbuta (الصلاة, ٱلصَّلَوٰةَ); the vocative يا joined to the word after
// it (يا قوم, يَٰقَوۡمِ).
QString uthmaniSpelling(QStringView typed);

// What the index is searched for when typed is typed: the text folded,
// without its leading and trailing blanks, in UTF-8, and the same of its
// Uthmani spelling when that differs. None for a text that folds to nothing
// (marks alone), which finds nothing, as an empty search.
std::vector<std::string> arabicSearchKeys(QStringView typed);

// Whether the verse's Arabic holds one of the keys, in either of its folded
// copies.
bool arabicEntryHolds(const ArabicIndexEntry &entry, const std::vector<std::string> &keys);

// The entries whose Arabic holds typed, in order; chapter 0 is the whole
// book, another number that chapter alone.
std::vector<const ArabicIndexEntry *> arabicHits(const std::vector<ArabicIndexEntry> &index, QStringView typed,
                                                 int chapter = 0);

// Which characters of a verse's Arabic, as it is written with its marks, a
// search for typed matched: for every match, in either folded copy, its
// letters from the first to the last and the marks that follow the last.
std::vector<bool> arabicMatchedCharacters(QStringView verseArabic, QStringView typed);
