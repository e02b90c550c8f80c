#include "ScriptureData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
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

void require(bool condition, const std::string &what)
{
    if (!condition)
        throw std::runtime_error("unexpected scripture data: " + what);
}

} // namespace

Scripture loadScripture(const QString &packageDir)
{
    Scripture scripture;

    const QJsonObject manifest = readJson(packageDir + "/package.json").object();
    scripture.package = {manifest["name"].toString(), manifest["version"].toString(),
                         manifest["author"].toObject()["name"].toString(),
                         licenceName(readText(packageDir + "/LICENSE.txt"))};
    require(!scripture.package.author.isEmpty(), "the package's author");

    const QJsonArray chapters = readJson(packageDir + "/dist/quran_en.json").array();
    require(chapters.size() == 114, "114 chapters");
    for (const QJsonValue &chapterValue : chapters) {
        const QJsonObject object = chapterValue.toObject();
        ScriptureChapter chapter;
        chapter.number = object["id"].toInt();
        chapter.transliteration = object["transliteration"].toString();
        chapter.meaning = object["translation"].toString();
        chapter.revelationType = object["type"].toString();
        require(chapter.number == int(scripture.chapters.size()) + 1, "chapters in order");
        require(chapter.revelationType == "meccan" || chapter.revelationType == "medinan",
                "chapter type of chapter " + std::to_string(chapter.number));
        for (const QJsonValue &verseValue : object["verses"].toArray()) {
            const QJsonObject verse = verseValue.toObject();
            chapter.verses.push_back({verse["id"].toInt(), verse["text"].toString(), verse["translation"].toString()});
            require(chapter.verses.back().number == int(chapter.verses.size()),
                    "verses in order in chapter " + std::to_string(chapter.number));
        }
        require(int(chapter.verses.size()) == object["total_verses"].toInt(),
                "verse count of chapter " + std::to_string(chapter.number));
        scripture.chapters.push_back(std::move(chapter));
    }
    return scripture;
}

QString licenceName(const QString &licenceText)
{
    const QString text = licenceText.simplified();
    QString title;
    for (const QString &line : licenceText.split(u'\n')) {
        title = line.simplified();
        if (!title.isEmpty())
            break;
    }
    if (title.isEmpty())
        throw std::runtime_error("the licence file has no title");
    const QString creativeCommons = QStringLiteral("Creative Commons ") + title;
    if (!title.startsWith(QLatin1String("Creative Commons ")) && text.contains(creativeCommons + " Public License"))
        return creativeCommons;
    return title;
}
