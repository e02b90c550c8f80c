#pragma once

// The verse index's lines and the search's records as the search dialog
// reads and shows them: "chapter|verse|text", 8-bit text in the index's code
// page (Windows-1252 for English, UTF-8 for another translation).

#include "WholeWords.h"

#include <string>
#include <string_view>
#include <vector>

// What separates the fields of a line of the verse index and of a record.
inline constexpr char FieldDelimiter = '|';

// Fields 1 to 3 of a line of the verse index, as ExtractField gives them,
// taken apart at once and without copying.
struct VerseLineFields {
    std::string_view chapter;
    std::string_view verse;
    std::string_view text;
};
VerseLineFields splitVerseLine(std::string_view line);

// Field n, counted from 1, of a line split at the delimiter byte: the bytes
// between the (n-1)-th and the n-th delimiter. A field past the last, or n
// below 1, is empty; a delimiter is never part of a field.
std::string ExtractField(std::string_view line, char delimiter, int n);

// text with every occurrence of find, found from left to right without
// regard to the case of ASCII letters, replaced by replacement. Occurrences
// do not overlap; an empty find changes nothing. With whole words an
// occurrence inside a longer word is left as it is.
std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement,
                              WordMatch matching = WordMatch::Anywhere);

// A hit as ResultListBox shows it: "Chapter c : name, Verse v." with the
// chapter's name from names, or "Chapter c, Verse v." when there are no
// names or the chapter field names no entry of them.
std::string resultEntry(std::string_view chapter, std::string_view verse, const std::vector<std::string> &names);
