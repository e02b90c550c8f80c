#pragma once

// "[c:v]": how a page names a verse, so that a reader can search for it.
// Numbers are written without leading zeros.

#include <optional>
#include <string>
#include <string_view>

// The marker of a chapter and verse written as text, as they were typed or
// stored: the pages write them without leading zeros, so only such text
// names a marker the pages hold.
inline std::string verseMarker(std::string_view chapter, std::string_view verse)
{
    std::string marker;
    marker.reserve(chapter.size() + verse.size() + 3);
    marker += '[';
    marker += chapter;
    marker += ':';
    marker += verse;
    marker += ']';
    return marker;
}

inline std::string verseMarker(int chapter, int verse)
{
    return verseMarker(std::to_string(chapter), std::to_string(verse));
}

// The verse number of a marker written as the pages write it, or nothing for
// any other text.
inline std::optional<int> verseOfMarker(std::string_view marker)
{
    // A number of one to three digits without a leading zero; the verse
    // ends where it does.
    const auto takeNumber = [&marker](char end) -> std::optional<int> {
        int value = 0;
        std::size_t digits = 0;
        while (digits < marker.size() && marker[digits] >= '0' && marker[digits] <= '9' && digits < 3)
            value = value * 10 + (marker[digits++] - '0');
        if (digits == 0 || marker[0] == '0' || digits >= marker.size() || marker[digits] != end)
            return std::nullopt;
        marker.remove_prefix(digits + 1);
        return value;
    };
    if (marker.empty() || marker.front() != '[')
        return std::nullopt;
    marker.remove_prefix(1);
    if (!takeNumber(':'))
        return std::nullopt;
    const std::optional<int> verse = takeNumber(']');
    return verse && marker.empty() ? verse : std::nullopt;
}
