#pragma once

// Where a typed text's letters (foldedArabic) stand in a reading of the
// verses' Arabic (arabicUnits): each letter taken by one unit that accepts
// it, an Optional unit or a Hamza passed over where the typed text lacks it.

#include "ArabicFolding.h"
#include "WholeWords.h"

#include <QStringView>

#include <cstddef>
#include <optional>
#include <vector>

// The units [first, end) a match took.
struct ArabicMatch {
    std::size_t first = 0;
    std::size_t end = 0;
};

// Whether letters, folded, are prefixes Arabic writes joined to the word
// after them: at most one of و ف, then at most one of ب ك ل, then ال (after
// ل written لل), in that order, or nothing at all.
bool isJoinedPrefix(QStringView letters);

// The first match of key at or after unit from, or none. With whole words
// a match begins a word or follows its joined prefixes (isJoinedPrefix), and
// ends one, save for Optional units after it.
std::optional<ArabicMatch> findArabicMatch(const std::vector<ArabicUnit> &units, std::size_t from, QStringView key,
                                           WordMatch matching);
