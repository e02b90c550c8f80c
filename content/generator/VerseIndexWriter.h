#pragma once

// The verse index the search works on: one record "chapter|verse|text" per
// verse, in order, Windows-1252, CR LF between lines, no line end after the last.

#include "ScriptureData.h"

#include <string>

// Throws std::runtime_error naming the verse whose text holds '|', '\', '{',
// '}', a control character or a character Windows-1252 cannot hold: the search
// splits records at '|' and the verse viewer builds rich text from them.
std::string verseIndex(const Scripture &scripture);

// The verse index of another translation: the same line form, the text as
// UTF-8.
std::string translatedVerseIndex(const Scripture &scripture, const TranslationTexts &texts);

// The Arabic of every verse, one line "chapter|verse|text" a verse, UTF-8:
// the Arabic every translation's pages share.
std::string arabicVerses(const Scripture &scripture);
