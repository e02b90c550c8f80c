#include "WholeWords.h"

#include "Cp1252.h"

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isWholeWordAt(QStringView text, qsizetype at, qsizetype length)
{
    // A letter beyond the first plane ends in a low surrogate, which is no
    // letter by itself: read the pair.
    const auto wordCharacterAt = [&](qsizetype place) {
        const char32_t c = QChar::isLowSurrogate(text[place].unicode()) && place > 0
            ? QChar::surrogateToUcs4(text[place - 1], text[place])
            : text[place].unicode();
        return QChar::isLetterOrNumber(c) || QChar::isMark(c);
    };
    const qsizetype end = at + length;
    if (at > 0 && wordCharacterAt(at - 1))
        return false;
    if (end < text.size() && !QChar::isLowSurrogate(text[end].unicode())) {
        const char32_t next = QChar::isHighSurrogate(text[end].unicode()) && end + 1 < text.size()
            ? QChar::surrogateToUcs4(text[end], text[end + 1])
            : text[end].unicode();
        if (QChar::isLetterOrNumber(next) || QChar::isMark(next))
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
