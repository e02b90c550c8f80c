/*
 * Converts between Windows-1252 bytes and UTF-16 through one table, read by index to decode and
 * searched by value to encode. Both string encoders pass each code point to encodeCodePoint and
 * differ only in what a failure does.
 */
#include "Cp1252.h"

#include <QList>

#include <array>

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

namespace Cp1252 {

QString toUnicode(std::string_view bytes)
{
    // One byte gives exactly one UTF-16 unit, so the loop fills the whole uninitialised buffer.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (unsigned char byte : bytes) {
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(HighControls[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

std::optional<char> encodeCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return char(codePoint);
    // U+2122 sits at index 25 and gives 0x99; U+0080 is not in the table and fails.
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == codePoint)
            return char(0x80 + i);
    }
    return std::nullopt;
}

std::optional<std::string> fromUnicode(QStringView text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (char32_t codePoint : text.toUcs4()) {
        const auto byte = encodeCodePoint(codePoint);
        if (!byte)
            return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string fromUnicodeLossy(QStringView text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    // toUcs4 joins a surrogate pair, so an emoji becomes one question mark, not two.
    for (char32_t codePoint : text.toUcs4())
        bytes.push_back(encodeCodePoint(codePoint).value_or('?'));
    return bytes;
}

} // namespace Cp1252
