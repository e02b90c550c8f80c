#pragma once

// The introductions shown by the information dialog: small rich-text (RTF)
// documents in 7-bit ASCII, an olive underlined bold heading per section,
// closed by "}", CR LF and one NUL byte.

#include "ScriptureData.h"

#include <string>

// A chapter's introduction: its name and meaning, its class (Meccan or
// Medinan), and its opening verses in translation.
std::string chapterIntroduction(const ScriptureChapter &chapter);

// The introduction to the whole book: title and translation, the sources,
// and what the program holds.
std::string bookIntroduction(const Scripture &scripture);
