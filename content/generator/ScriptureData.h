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
    QString transliteration;   // the chapter's name, transliterated by the data
    QString meaning;           // the English meaning of the name
    QString revelationType;    // "meccan" or "medinan"
    std::vector<Verse> verses;
};

struct DataPackage {
    QString name;
    QString version;
    QString licence;
};

struct Scripture {
    DataPackage package;
    std::vector<ScriptureChapter> chapters;   // chapters[0] is chapter 1
};

// Reads <packageDir>/package.json and <packageDir>/dist/quran_en.json.
// Throws std::runtime_error on a missing file or a shape it does not expect.
Scripture loadScripture(const QString &packageDir);
