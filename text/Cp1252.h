#pragma once

// Windows-1252, the 8-bit code page of the program's strings. The core keeps
// text as bytes; this is where those bytes meet Qt's UTF-16 strings.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace Cp1252 {

// Every byte decodes. The five bytes Windows-1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the same value,
// as Windows itself does, so that decoding and encoding round-trip.
QString toUnicode(std::string_view bytes);

// The bytes of text, or nothing when a character has no Windows-1252 byte.
std::optional<std::string> fromUnicode(QStringView text);

// The bytes of text, with a question mark for each character Windows-1252
// cannot hold: for text shown to the user, where a stand-in beats losing it.
std::string fromUnicodeLossy(QStringView text);

// Encodes one code point; nothing when Windows-1252 cannot hold it.
std::optional<char> encodeCodePoint(char32_t codePoint);

} // namespace Cp1252
