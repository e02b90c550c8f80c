#pragma once

// The search over the verses' Arabic: a plain substring search of the typed
// text, folded as readers type Arabic (ArabicFolding.h), in the folded
// copies of every verse the build wrote into the index SEARCH_AR.

#include <QStringView>

#include <string>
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

// The entries whose Arabic holds typed, in order; chapter 0 is the whole
// book, another number that chapter alone. A text that folds to nothing
// (marks alone) finds nothing, as an empty search does.
std::vector<const ArabicIndexEntry *> arabicHits(const std::vector<ArabicIndexEntry> &index, QStringView typed,
                                                 int chapter = 0);
