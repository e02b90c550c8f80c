/*
 * Loads the scripture from the data package's JSON and checks its shape while reading, so that
 * later code can index chapters and verses by number minus one. loadScripture comes first and sets
 * the pattern; loadTranslation then holds each further text file against that result, chapter by
 * chapter and verse by verse. A missing or mistyped JSON value reads as 0 or an empty string,
 * which the checks on numbers and texts turn into exceptions. Nothing partly loaded is returned.
 */
#include "ScriptureData.h"

#include "ArabicMends.h"
#include "TranslationMends.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>

namespace {

QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Only text that fails to parse gives a null document. A valid file of the wrong kind passes,
    // and object() or array() then yields an empty one for the callers' checks to refuse.
    if (document.isNull())
        throw std::runtime_error(path.toStdString() + ": " + error.errorString().toStdString());
    return document;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

// The message is built by the caller even when the condition holds, so it may only use values that
// are valid either way.
void require(bool condition, const std::string &what)
{
    if (!condition)
        throw std::runtime_error("unexpected scripture data: " + what);
}

} // namespace

Scripture loadScripture(const QString &packageDir)
{
    Scripture scripture;

    const QJsonObject manifest = readJson(packageDir + QStringLiteral("/package.json")).object();
    scripture.package = {manifest[u"name"].toString(), manifest[u"version"].toString(),
                         manifest[u"author"].toObject()[u"name"].toString(),
                         licenceName(readText(packageDir + QStringLiteral("/LICENSE.txt")))};
    // An author given as a plain string instead of an object with a name also reads as empty and
    // is refused here.
    require(!scripture.package.author.isEmpty(), "the package's author");
    // The credits the introduction gives rest on the package's own words.
    const QString readme = readText(packageDir + QStringLiteral("/README.md"));
    require(readme.contains(QLatin1StringView("English transliteration is sourced from [Tanzil.net]")),
            "the package's documentation naming the transliteration's source");

    const QJsonArray chapters = readJson(packageDir + QStringLiteral("/dist/quran_en.json")).array();
    require(chapters.size() == 114, "114 chapters");
    for (const QJsonValue &chapterValue : chapters) {
        const QJsonObject object = chapterValue.toObject();
        ScriptureChapter chapter;
        chapter.number = object[u"id"].toInt();
        chapter.transliteration = object[u"transliteration"].toString();
        chapter.meaning = object[u"translation"].toString();
        chapter.revelationType = object[u"type"].toString();
        // Tested before the chapter is appended, hence the + 1: with 4 chapters stored the next
        // must be number 5. A missing id reads as 0 and fails, as do gaps and duplicates.
        require(chapter.number == int(scripture.chapters.size()) + 1, "chapters in order");
        require(chapter.revelationType == u"meccan" || chapter.revelationType == u"medinan",
                "chapter type of chapter " + std::to_string(chapter.number));
        for (const QJsonValue &verseValue : object[u"verses"].toArray()) {
            const QJsonObject verse = verseValue.toObject();
            const int number = verse[u"id"].toInt();
            // Passed to printedArabic, so that a code point it refuses is reported with its place,
            // for example "2:72".
            const std::string where = std::to_string(chapter.number) + ":" + std::to_string(number);
            chapter.verses.push_back(
                {number, printedArabic(verse[u"text"].toString(), where), verse[u"translation"].toString()});
            // Tested after the verse is appended, so the number equals the new size, without the +
            // 1 of the chapter check.
            require(chapter.verses.back().number == int(chapter.verses.size()),
                    "verses in order in chapter " + std::to_string(chapter.number));
        }
        // The checks in the loop cannot notice verses missing at the end of a chapter; the data's
        // own total does.
        require(int(chapter.verses.size()) == object[u"total_verses"].toInt(),
                "verse count of chapter " + std::to_string(chapter.number));
        scripture.chapters.push_back(std::move(chapter));
    }
    return scripture;
}

TranslationTexts loadTranslation(const QString &packageDir, const Scripture &scripture, const char *dataFile,
                                 const char *verseKey)
{
    const std::string file = dataFile;
    const QJsonArray chapters = readJson(packageDir + QStringLiteral("/dist/") + QLatin1StringView(dataFile)).array();
    require(chapters.size() == qsizetype(scripture.chapters.size()), file + ": 114 chapters");
    TranslationTexts texts;
    for (const ScriptureChapter &expected : scripture.chapters) {
        // The index is in range because the count was checked above and loadScripture numbers
        // chapters from 1 without gaps.
        const QJsonObject chapter = chapters.at(expected.number - 1).toObject();
        const std::string where = file + ", chapter " + std::to_string(expected.number);
        require(chapter[u"id"].toInt() == expected.number, where + " in order");
        const QJsonArray verses = chapter[u"verses"].toArray();
        require(verses.size() == qsizetype(expected.verses.size()), where + ": its verse count");
        std::vector<QString> chapterTexts;
        for (const QJsonValue &value : verses) {
            const QJsonObject verse = value.toObject();
            // The number is derived from the texts already stored, so the first verse is 1, and
            // the id in the data must agree with it.
            const int number = int(chapterTexts.size()) + 1;
            require(verse[u"id"].toInt() == number, where + ": verses in order");
            // A tab between words (the Swedish 40:29 holds one) is a blank
            // like any other, in the pages and in the verse index.
            const QString text =
                mendedTranslationText(dataFile, expected.number, number,
                                      verse[QLatin1StringView(verseKey)].toString().replace(u'\t', u' '))
                    .trimmed();
            // A wrong verseKey reads as an empty string for every verse and so fails at the first
            // one.
            require(!text.isEmpty(), where + ", verse " + std::to_string(number) + ": a text");
            chapterTexts.push_back(text);
        }
        texts.push_back(std::move(chapterTexts));
    }
    return texts;
}

QString licenceName(const QString &licenceText)
{
    // Joining all lines with single blanks lets the phrase searched for below be found even where
    // the file breaks it across lines.
    const QString text = licenceText.simplified();
    QString title;
    for (const QString &line : licenceText.split(u'\n')) {
        title = line.simplified();
        if (!title.isEmpty())
            break;
    }
    // The loop leaves title empty only when no line holds more than blanks.
    if (title.isEmpty())
        throw std::runtime_error("the licence file has no title");
    // A file titled "Attribution-ShareAlike 4.0 International" whose text also says "Creative
    // Commons Attribution-ShareAlike 4.0 International Public License" gets the prefix. A title
    // that already starts with it is returned as it stands, and so is one whose text lacks the
    // phrase.
    const QString creativeCommons = QStringLiteral("Creative Commons ") + title;
    if (!title.startsWith(QLatin1String("Creative Commons "))
        && text.contains(creativeCommons + QStringLiteral(" Public License")))
        return creativeCommons;
    return title;
}
