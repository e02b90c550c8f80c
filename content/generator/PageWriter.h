#pragma once

// Writes the HTML pages and the style sheet as the page view shows them:
// Windows-1252 text, CR LF line ends, Arabic as decimal character references.

#include "ChapterCatalogue.h"
#include "ScriptureData.h"
#include "Translations.h"

#include <string>

// The home page: invocation and title pictures, a quotation of chapter 2,
// verse 2 with its reference, and the note on using the translation.
std::string homePage(const Scripture &scripture);

// The page of one chapter: header band, the opening invocation (taken from
// the first verse of chapter 1; chapters 1 and 9 have none), one row per verse
// with its marker "[c:v]", closing band.
std::string chapterPage(const Scripture &scripture, const ScriptureChapter &chapter, const CatalogueRow &row);

// The same page in another translation: UTF-8, as its head declares; the
// Arabic as placeholders that withArabic (TranslatedPage.h) fills in from
// the Arabic stored once; under each verse's Arabic the verse's text in that
// translation, marked with its language (and its direction, for one written
// right to left).
std::string translatedChapterPage(const Scripture &scripture, const ScriptureChapter &chapter, const CatalogueRow &row,
                                  const TranslationLanguage &language, const TranslationTexts &texts);

// The style sheet every page links to as "style_css".
std::string styleSheet();
