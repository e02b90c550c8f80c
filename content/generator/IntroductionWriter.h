#pragma once

// The introductions shown by the information dialog: small rich-text (RTF)
// documents in 7-bit ASCII, an olive underlined bold heading per section,
// closed by "}", CR LF and one NUL byte.

#include "DataSources.h"
#include "ScriptureData.h"

#include <string>

// A chapter's introduction: its name and meaning, its class (Meccan or
// Medinan), and its opening verses in translation.
std::string chapterIntroduction(const ScriptureChapter &chapter);

// The introduction to the whole book: title and translation, what the
// program holds, and every text's translator and source as sources gives
// them, in that order. Throws std::runtime_error on a name that the
// document cannot carry.
std::string bookIntroduction(const Scripture &scripture, const std::vector<DataSource> &sources);
