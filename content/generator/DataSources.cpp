#include "DataSources.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include <stdexcept>

namespace {

// The Arabic text's line, as the section names it.
const QString ArabicText = QStringLiteral("Uthmani Quran text");

} // namespace

std::vector<DataSource> parseDataSources(const QString &readme)
{
    static const QRegularExpression Heading(QStringLiteral("^##\\s+Data Source\\s*$"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression NextHeading(QStringLiteral("^#"), QRegularExpression::MultilineOption);
    // "The <text> is authored by <translator>, and it's sourced from
    // [<name>](<address>)." or "The <text> is from [<name>](<address>)."
    static const QRegularExpression Line(
        QStringLiteral("^[*-]\\s+The (.+?) is (?:authored by (.+?), and it's sourced from|from)"
                       "\\s+\\[([^\\]]+)\\]\\(([^)\\s]+)\\)\\.?\\s*$"));

    const QRegularExpressionMatch heading = Heading.match(readme);
    if (!heading.hasMatch())
        throw std::runtime_error("the data package's README has no \"Data Source\" section");
    const QRegularExpressionMatch next = NextHeading.match(readme, heading.capturedEnd());
    const QString section =
        readme.mid(heading.capturedEnd(), next.hasMatch() ? next.capturedStart() - heading.capturedEnd() : -1);

    std::vector<DataSource> sources;
    for (const QString &line : section.split(u'\n')) {
        const QRegularExpressionMatch match = Line.match(line.trimmed());
        if (match.hasMatch())
            sources.push_back(
                {match.captured(1), match.captured(2).trimmed(), match.captured(3).trimmed(), match.captured(4)});
    }
    return sources;
}

QString creditedText(const TranslationLanguage &language)
{
    if (QLatin1StringView(language.verseKey) == QLatin1StringView("transliteration"))
        return QStringLiteral("English transliteration");
    return QLatin1StringView(language.englishName) + QStringLiteral(" translation");
}

QStringList carriedTexts()
{
    QStringList texts{ArabicText};
    for (const TranslationLanguage &language : TranslationLanguages)
        texts.push_back(creditedText(language));
    return texts;
}

std::vector<DataSource> sourcesOf(const std::vector<DataSource> &sources, const QStringList &texts)
{
    std::vector<DataSource> found;
    for (const QString &text : texts) {
        const auto line =
            std::find_if(sources.begin(), sources.end(), [&](const DataSource &source) { return source.text == text; });
        if (line == sources.end())
            throw std::runtime_error("the data package's README names no source of the " + text.toStdString());
        found.push_back(*line);
    }
    return found;
}

std::vector<DataSource> loadDataSources(const QString &packageDir)
{
    QFile file(packageDir + QStringLiteral("/README.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    return sourcesOf(parseDataSources(QString::fromUtf8(file.readAll())), carriedTexts());
}
