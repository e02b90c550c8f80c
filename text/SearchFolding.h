#pragma once

// Text as the search compares it in a translation: each character folded
// to its case-free form, one for one, so that a place in the folded text is
// the same place in the text.

#include <QString>

// How a language folds the letter i. Most follow Unicode's simple case
// folding; Turkish tells a dotted from a dotless i in both cases, and its
// readers write I as the capital of ı and İ as the capital of i.
enum class CaseFolding { Simple, Turkish };

// text folded for the search by rule. A letter beyond the first plane
// folds as one letter and stays two units.
QString foldedForSearch(QString text, CaseFolding rule);
