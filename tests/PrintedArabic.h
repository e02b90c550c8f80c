#pragma once

// The data's Arabic as the print means it. The data was typed for a font
// that draws some code points as other marks; the pages must carry each mark
// in Unicode's own code point for it. The table is written out here, apart
// from the content generator, so that the tests state on their own what the
// pages hold.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <QFile>
#include <stdexcept>
#include <vector>

struct ArabicMend {
    char16_t data; // as the data writes the mark
    char16_t printed; // the mark's own code point
    const char *mark;
};

inline constexpr ArabicMend ArabicMends[] = {
    {0x065E, 0x08F1, "open dammatan"},
    {0x0657, 0x08F0, "open fathatan"},
    {0x0656, 0x08F2, "open kasratan"},
    {0x2009, 0x0640, "seat of the dagger alef and hamza in 2:72"},
};

inline QString asPrinted(QString dataArabic)
{
    for (const ArabicMend &mend : ArabicMends)
        dataArabic.replace(QChar(mend.data), QChar(mend.printed));
    return dataArabic;
}

// Whether text holds a code point the data's font reads otherwise than
// Unicode does.
inline bool holdsFontCodePoints(const QString &text)
{
    for (const ArabicMend &mend : ArabicMends) {
        if (text.contains(QChar(mend.data)))
            return true;
    }
    return false;
}

// The data's own Arabic of every verse: verses[chapter - 1][verse - 1].
inline std::vector<std::vector<QString>> dataArabic(const QString &packageDir)
{
    QFile file(packageDir + QStringLiteral("/dist/quran_en.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the scripture data");
    std::vector<std::vector<QString>> chapters;
    for (const QJsonValue &chapter : QJsonDocument::fromJson(file.readAll()).array()) {
        std::vector<QString> verses;
        for (const QJsonValue &verse : chapter.toObject()[QLatin1StringView("verses")].toArray())
            verses.push_back(verse.toObject()[QLatin1StringView("text")].toString());
        chapters.push_back(std::move(verses));
    }
    return chapters;
}
