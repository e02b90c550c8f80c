#pragma once

// The search over the verses' Arabic: the typed text read as readers type
// Arabic and the verses as the print writes them, by the one reading of
// ArabicFolding.h, compared by ArabicMatching.h.

#include "ArabicFolding.h"
#include "WholeWords.h"

#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

struct ArabicIndexEntry {
    int chapter = 0;
    int verse = 0;
    // The verse's Arabic as the search reads it.
    std::vector<ArabicUnit> units;
};

// Every verse's Arabic, as stored, read for the search; throws
// ResourceStore::ResourceNotFound without it.
std::vector<ArabicIndexEntry> readArabicSearchIndex();

// The same from the stored text: a line "chapter|verse|arabic" (UTF-8) an
// entry, a line with fewer fields passed over.
std::vector<ArabicIndexEntry> arabicSearchIndexOf(std::string_view text);

// typed with the vocative يا joined to the word after it, as the print
// writes it (يا قوم, يَٰقَوۡمِ).
QString uthmaniSpelling(QStringView typed);

// What the verses are searched for when typed is typed: its letters
// (foldedArabic) without leading and trailing blanks and with one blank
// for each run of them, and the same of its Uthmani spelling when that
// differs. None for a text that folds to nothing (marks alone), which finds
// nothing, as an empty search.
std::vector<QString> arabicSearchKeys(QStringView typed);

// Whether the verse's Arabic holds one of the keys.
bool arabicEntryHolds(const ArabicIndexEntry &entry, const std::vector<QString> &keys,
                      WordMatch matching = WordMatch::Anywhere);

// The entries whose Arabic holds typed, in order; chapter 0 is the whole
// book, another number that chapter alone.
std::vector<const ArabicIndexEntry *> arabicHits(const std::vector<ArabicIndexEntry> &index, QStringView typed,
                                                 int chapter = 0, WordMatch matching = WordMatch::Anywhere);

// Which characters of a verse's Arabic, as it is written with its marks, a
// search for typed matched: for every match, its letters from the first to
// the last and the marks that follow the last.
std::vector<bool> arabicMatchedCharacters(QStringView verseArabic, QStringView typed,
                                          WordMatch matching = WordMatch::Anywhere);
