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

// What the index is searched for when typed is typed: the text folded,
// without its leading and trailing blanks, in UTF-8. Empty for a text that
// folds to nothing (marks alone), which finds nothing, as an empty search.
std::string arabicSearchKey(QStringView typed);

// Whether the verse's Arabic holds key, in either of its folded copies.
bool arabicEntryHolds(const ArabicIndexEntry &entry, std::string_view key);

// The entries whose Arabic holds typed, in order; chapter 0 is the whole
// book, another number that chapter alone.
std::vector<const ArabicIndexEntry *> arabicHits(const std::vector<ArabicIndexEntry> &index, QStringView typed,
                                                 int chapter = 0);

// Which characters of a verse's Arabic, as it is written with its marks, a
// search for typed matched: for every match, in either folded copy, its
// letters from the first to the last and the marks that follow the last.
std::vector<bool> arabicMatchedCharacters(QStringView verseArabic, QStringView typed);
