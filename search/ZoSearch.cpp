#include "ZoSearch.h"

namespace {

// Copies text into target, reusing target's buffer, with 'a'..'z' made
// upper case.
void assignUpperCaseAscii(std::string &target, std::string_view text)
{
    target.assign(text);
    for (char &c : target) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(static_cast<unsigned>(byte - 'a') < 26u ? byte - 0x20 : byte);
    }
}

// The byte at a 1-based position.
inline unsigned char byteAt(const std::string &s, std::int32_t position)
{
    return static_cast<unsigned char>(s[static_cast<std::size_t>(position - 1)]);
}

} // namespace

void TTZoSearch::SetPattern(std::string_view pattern)
{
    assignUpperCaseAscii(FPattern, pattern);
    FPatLen = static_cast<std::int32_t>(FPattern.size());
    if (FPatLen == 0)
        return;

    FSkip.fill(FPatLen);
    // Left to right, so a repeated byte keeps the shift of its rightmost
    // occurrence before the last byte.
    for (std::int32_t j = 1; j <= FPatLen - 1; ++j)
        FSkip[byteAt(FPattern, j)] = FPatLen - j;
    const unsigned char last = byteAt(FPattern, FPatLen);
    FLastShift = FSkip[last];
    FSkip[last] = 0;
}

std::int32_t TTZoSearch::SetText(std::string_view text)
{
    assignUpperCaseAscii(FText, text);
    FTextLen = static_cast<std::int32_t>(FText.size());
    FFound = false;
    if (FTextLen < FPatLen)
        return 0;
    FPos = 1;
    return FindNext();
}

std::int32_t TTZoSearch::FindNext()
{
    if (FTextLen < FPatLen)
        return 0;
    if (FPatLen == 0) {
        // Nothing to look for: the scan ends without reading the text.
        FPos = FTextLen + 1;
        return 0;
    }

    FPos = FPos + FPatLen - 1;
    while (FPos <= FTextLen) {
        const std::int32_t shift = FSkip[byteAt(FText, FPos)];
        if (shift != 0) {
            FPos += shift;
            continue;
        }
        std::int32_t i = FPatLen - 1;
        while (i >= 1 && byteAt(FPattern, FPatLen - i) == byteAt(FText, FPos - i))
            --i;
        if (i == 0) {
            FFound = true;
            const std::int32_t matchStart = FPos - FPatLen + 1;
            FPos = FPos + 1;
            return matchStart;
        }
        FPos += FLastShift;
    }
    return 0;
}

bool TTZoSearch::AtEnd()
{
    FAtEnd = FPos > FTextLen || FTextLen < FPatLen;
    return FAtEnd;
}
