#pragma once

// Who made each text of the scripture data and where it was taken from, as
// the data package's README lists them in its "Data Source" section, one
// bullet a text:
//   * The Bengali translation is authored by Muhiuddin Khan, and it's
//     sourced from [tanzil.net](https://tanzil.net/trans/bn.bengali).
//   * The English transliteration is from [tanzil.net](https://...).
// The introduction to the whole book credits every text from these lines, so
// that no name in it is written from memory.

#include "Translations.h"

#include <QString>
#include <QStringList>

#include <vector>

struct DataSource {
    QString text; // as the line names it: "Bengali translation", "Uthmani Quran text"
    QString translator; // empty where the line names none
    QString sourceName; // the link's text: "tanzil.net"
    QString sourceUrl; // the link's address
};

// The section's bullets that read as one of the two forms above, in the
// section's order; other bullets are passed over. Throws std::runtime_error
// when the README has no "Data Source" section.
std::vector<DataSource> parseDataSources(const QString &readme);

// The text as the section names it: "Bengali translation", and for the
// transliteration "English transliteration".
QString creditedText(const TranslationLanguage &language);

// The texts Velmora carries as the section names them: the Arabic, then
// every translation in the menu's order.
QStringList carriedTexts();

// The line of each of texts, in that order. Throws std::runtime_error naming
// the first text the section has no line for.
std::vector<DataSource> sourcesOf(const std::vector<DataSource> &sources, const QStringList &texts);

// The lines of every text Velmora carries, from <packageDir>/README.md.
// Throws std::runtime_error when the file cannot be read, has no "Data
// Source" section or misses a text.
std::vector<DataSource> loadDataSources(const QString &packageDir);
