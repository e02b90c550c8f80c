#include "ZoSearch.h"

namespace {

std::string upperCaseAscii(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    }
    return upper;
}

// The byte at a 1-based position.
inline unsigned char byteAt(const std::string &s, std::int32_t position)
{
    return static_cast<unsigned char>(s[static_cast<std::size_t>(position - 1)]);
}

} // namespace

void TTZoSearch::SetPattern(std::string_view pattern)
{
    FPattern = upperCaseAscii(pattern);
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
    FText = upperCaseAscii(text);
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
