#pragma once

// Finds a pattern in a text without regard to the case of ASCII letters, by
// Horspool's shift table. The search dialog runs one of these over every line
// of the verse index.
//
// Strings are 8-bit; only 'a'..'z' are folded, so an accented letter of
// Windows-1252 matches itself alone. Positions are counted from 1, and 0 means
// "no match".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TTZoSearch
{
public:
    // Stores the upper-cased pattern and builds its shift table. An empty
    // pattern leaves the table as it was; texts then yield no match.
    void SetPattern(std::string_view pattern);

    // Stores the upper-cased text, forgets earlier matches and scans from
    // its first byte: the result is FindNext's, or 0 at once when the text is
    // shorter than the pattern.
    std::int32_t SetText(std::string_view text);

    // The position of the next match, which begins after the end of the
    // previous one, or 0 when none is left.
    std::int32_t FindNext();

    // Whether the scan has passed the text's last byte. It does not look
    // ahead: a tail shorter than the pattern still reads false until a
    // FindNext has failed on it.
    bool AtEnd();

    // Whether the current text has yielded a match; cleared by SetText only.
    bool Found() const { return FFound; }

private:
    std::string FText; // upper-cased
    std::string FPattern; // upper-cased
    std::array<std::int32_t, 256> FSkip{};
    // The move after the pattern's last byte matched but the rest did not;
    // the last byte's own table entry is 0, the signal to compare.
    std::int32_t FLastShift = 0;
    // Between calls: where the next match may begin. Inside FindNext: the
    // text byte under the pattern's last byte.
    std::int32_t FPos = 0;
    std::int32_t FPatLen = 0;
    std::int32_t FTextLen = 0;
    bool FAtEnd = false;
    bool FFound = false;
};
