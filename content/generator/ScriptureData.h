#pragma once

// The scripture as the pinned data package gives it: per chapter its names,
// its class (Meccan or Medinan) and its verses in Arabic and English.

#include <QString>

#include <string>
#include <vector>

struct Verse {
    int number = 0;
    QString arabic;
    QString english;
};

struct ScriptureChapter {
    int number = 0;
    QString transliteration; // the chapter's name, transliterated by the data
    QString meaning; // the English meaning of the name
    QString revelationType; // "meccan" or "medinan"
    std::vector<Verse> verses;
};

struct DataPackage {
    QString name;
    QString version;
    QString author;
    // The licence as the package's licence file names it, for example
    // "Creative Commons Attribution-ShareAlike 4.0 International". The
    // package's manifest names another one; the licence file is the one
    // that binds.
    QString licence;
};

struct Scripture {
    DataPackage package;
    std::vector<ScriptureChapter> chapters; // chapters[0] is chapter 1
};

// One translation's text of every verse: texts[chapter - 1][verse - 1].
using TranslationTexts = std::vector<std::vector<QString>>;

// Reads <packageDir>/dist/<dataFile>, the text of each verse under
// verseKey, a tab read as a blank and the data's own faults mended
// (TranslationMends.h). Throws std::runtime_error unless it holds
// the chapters and verses of scripture, in order, each with a text.
TranslationTexts loadTranslation(const QString &packageDir, const Scripture &scripture, const char *dataFile,
                                 const char *verseKey);

// Reads <packageDir>/package.json, <packageDir>/LICENSE.txt and
// <packageDir>/dist/quran_en.json, each verse's Arabic with the print's
// marks in their Unicode code points (printedArabic, ArabicMends.h).
// Throws std::runtime_error on a missing file or a shape it does not expect.
Scripture loadScripture(const QString &packageDir);

// The licence's name from the text of a licence file: its title, the first
// line with text, with "Creative Commons " before it when the text calls
// itself a Creative Commons public licence. Throws std::runtime_error when
// the text has no title.
QString licenceName(const QString &licenceText);
