#pragma once

// The rich-text documents the verse viewer loads for a hit: the verse with
// what the search matched in red, written as the RTF reader (text/RichText)
// takes it.

#include "ArabicFaces.h"
#include "Translations.h"
#include "WholeWords.h"

#include <QString>

#include <string>
#include <string_view>

// The rich-text stream the verse viewer loads for a hit's text: the text
// with every occurrence of searchText in red, as searchText reads, in Tahoma
// 8 points, followed by CR LF.
std::string verseDocument(std::string_view verseText, std::string_view searchText);

// What the viewer shows for a hit of a search in the English: the verse's
// Arabic, right to left in arabicFace (one of ArabicFaces), nothing of it in
// red, and beneath it the English as verseDocument writes it. A verse
// without Arabic (a record naming no verse of the book) shows the English
// alone. With whole words only the text's whole-word occurrences are red.
std::string verseDocument(const QString &arabic, std::string_view verseText, std::string_view searchText,
                          const QString &arabicFace = defaultArabicFace(), WordMatch matching = WordMatch::Anywhere);

// The same for a hit in another translation: the text in any script, every
// place where its folded form holds the folded search text in red.
std::string translatedVerseDocument(const QString &verseText, const QString &searchText,
                                    const TranslationLanguage &language);

// What the viewer shows for such a hit: the verse's Arabic as above a hit
// in the English, beneath it the translation as translatedVerseDocument
// writes it.
std::string translatedVerseDocument(const QString &arabic, const QString &verseText, const QString &searchText,
                                    const TranslationLanguage &language,
                                    const QString &arabicFace = defaultArabicFace(),
                                    WordMatch matching = WordMatch::Anywhere);

// The same for a hit of a search for Arabic: the verse's Arabic, right to
// left in arabicFace (one of ArabicFaces), the letters the search text
// matched and their marks in red; beneath it the verse in the translation
// searched, in red where it holds the search text too. A translation
// written in Arabic letters keeps the first face. With whole words, only
// whole-word matches are red, in the Arabic and the translation alike.
std::string arabicVerseDocument(const QString &arabic, const QString &translation, const QString &searchText,
                                const TranslationLanguage &language, const QString &arabicFace = defaultArabicFace(),
                                WordMatch matching = WordMatch::Anywhere);
