#include "WholeWords.h"

#include "Cp1252.h"

namespace {

bool isWordCodePoint(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

} // namespace

bool isWordCharacter(QChar c)
{
    return isWordCodePoint(c.unicode());
}

bool isWholeWordAt(QStringView text, qsizetype at, qsizetype length)
{
    // A letter beyond the first plane is two units, neither a letter alone:
    // the pair on either side is read as one.
    const qsizetype end = at + length;
    if (at > 0) {
        char32_t before = text[at - 1].unicode();
        if (QChar::isLowSurrogate(before) && at > 1 && text[at - 2].isHighSurrogate())
            before = QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
        if (isWordCodePoint(before))
            return false;
    }
    if (end < text.size()) {
        char32_t after = text[end].unicode();
        if (QChar::isHighSurrogate(after) && end + 1 < text.size() && text[end + 1].isLowSurrogate())
            after = QChar::surrogateToUcs4(text[end], text[end + 1]);
        if (isWordCodePoint(after))
            return false;
    }
    return true;
}

bool isWholeWordAt(std::string_view cp1252Text, std::size_t at, std::size_t length)
{
    const auto wordByte = [&](std::size_t place) {
        const QString character = Cp1252::toUnicode(cp1252Text.substr(place, 1));
        return !character.isEmpty() && isWordCharacter(character.front());
    };
    const std::size_t end = at + length;
    return !(at > 0 && wordByte(at - 1)) && !(end < cp1252Text.size() && wordByte(end));
}

qsizetype indexOfMatch(QStringView text, QStringView pattern, qsizetype from, WordMatch matching)
{
    for (qsizetype at = text.indexOf(pattern, from); at >= 0; at = text.indexOf(pattern, at + 1)) {
        if (matching == WordMatch::Anywhere || isWholeWordAt(text, at, pattern.size()))
            return at;
    }
    return -1;
}
