/*
 * Takes "chapter|verse|text" lines apart, rewrites the occurrences of a search text and words a
 * hit's list entry. Splitting a whole line gives views into the caller's buffer, which must
 * outlive them, while extracting a single field gives a copy. Nothing is kept between calls.
 */
#include "VerseRecords.h"

#include "ZoSearch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// The chapter number a record's field gives: plain decimal digits only.
std::optional<std::size_t> chapterNumber(std::string_view field)
{
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    // Parsing stops at the first non-digit, so "12a" yields 12 with end short of the field's end
    // and is refused; a number too large sets error.
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return number;
}

} // namespace

VerseLineFields splitVerseLine(std::string_view line)
{
    std::string_view fields[3];
    std::size_t start = 0;
    for (std::string_view &field : fields) {
        // For "2|5" start is 4 after the second field, past the size of 3; substr would throw
        // there, so the text stays empty.
        if (start > line.size())
            break;
        const std::size_t end = std::min(line.find(FieldDelimiter, start), line.size());
        field = line.substr(start, end - start);
        start = end + 1;
    }
    return {fields[0], fields[1], fields[2]};
}

std::string ExtractField(std::string_view line, char delimiter, int n)
{
    std::string field;
    int counter = 1;
    for (char c : line) {
        if (c == delimiter)
            ++counter;
        else if (counter == n)
            field.push_back(c);
    }
    return field;
}

std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement,
                              WordMatch matching)
{
    // The search's own matcher, so that the viewer marks exactly what the
    // search matched. Continuing its scan after a match is searching the
    // rest of the text.
    TTZoSearch finder;
    finder.SetPattern(find);
    std::string out;
    std::size_t restStart = 0;
    // Positions count from 1 and 0 means no match: "cat" in "a cat" gives 3, so matchStart is 2.
    for (std::int32_t position = finder.SetText(text); position != 0; position = finder.FindNext()) {
        const std::size_t matchStart = static_cast<std::size_t>(position - 1);
        // Skipping leaves restStart alone, so the passed-over occurrence is copied with the next
        // unchanged stretch.
        if (matching == WordMatch::WholeWords && !isWholeWordAt(text, matchStart, find.size()))
            continue;
        out.append(text.substr(restStart, matchStart - restStart));
        out.append(replacement);
        restStart = matchStart + find.size();
    }
    out.append(text.substr(restStart));
    return out;
}

std::string resultEntry(std::string_view chapter, std::string_view verse, const std::vector<std::string> &names)
{
    std::string entry = "Chapter ";
    entry.append(chapter);
    const std::optional<std::size_t> number = chapterNumber(chapter);
    // Entry 0 names the whole book, so chapter "0" gets no name.
    if (number && *number >= 1 && *number < names.size()) {
        entry.append(" : ");
        entry.append(names[*number]);
    }
    entry.append(", Verse ");
    entry.append(verse);
    entry.append(".");
    return entry;
}
