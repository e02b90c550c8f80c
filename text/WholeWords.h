#pragma once

// Whether a search finds its text anywhere, or only as whole words: not
// inside a longer word of letters, digits and the marks on them.

#include <QString>
#include <QStringView>

#include <string_view>

enum class WordMatch { Anywhere, WholeWords };

// Whether c belongs to a word: a letter, a digit, or a mark on one.
bool isWordCharacter(QChar c);

// Whether the length characters of text from at stand as a whole word, or as
// whole words: no word character just before them or just after them.
bool isWholeWordAt(QStringView text, qsizetype at, qsizetype length);

// The same in a Windows-1252 text.
bool isWholeWordAt(std::string_view cp1252Text, std::size_t at, std::size_t length);

// The first place from from on where text holds pattern as matching asks;
// -1 for none.
qsizetype indexOfMatch(QStringView text, QStringView pattern, qsizetype from, WordMatch matching);
