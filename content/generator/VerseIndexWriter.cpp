#include "VerseIndexWriter.h"

#include "ArabicFolding.h"
#include "Cp1252.h"

#include <stdexcept>

std::string verseIndex(const Scripture &scripture)
{
    std::string index;
    index.reserve(1200000);
    for (const ScriptureChapter &chapter : scripture.chapters) {
        for (const Verse &verse : chapter.verses) {
            const std::string where =
                "chapter " + std::to_string(chapter.number) + ", verse " + std::to_string(verse.number);
            const auto text = Cp1252::fromUnicode(verse.english);
            if (!text)
                throw std::runtime_error("the text of " + where + " holds a character that Windows-1252 cannot hold");
            for (unsigned char c : *text) {
                if (c == '|' || c == '\\' || c == '{' || c == '}' || c < 0x20)
                    throw std::runtime_error("the text of " + where + " holds the character '"
                                             + (c < 0x20 ? "\\x" + std::to_string(int(c)) : std::string(1, char(c)))
                                             + "', which the verse index cannot carry");
            }
            if (!index.empty())
                index += "\r\n";
            index += std::to_string(chapter.number) + "|" + std::to_string(verse.number) + "|" + *text;
        }
    }
    return index;
}

std::string translatedVerseIndex(const Scripture &scripture, const TranslationTexts &texts)
{
    std::string index;
    index.reserve(2000000);
    for (const ScriptureChapter &chapter : scripture.chapters) {
        for (const Verse &verse : chapter.verses) {
            const QString &text = texts.at(std::size_t(chapter.number - 1)).at(std::size_t(verse.number - 1));
            for (const QChar c : text) {
                if (c == u'|' || c.unicode() < 0x20)
                    throw std::runtime_error("the translation of chapter " + std::to_string(chapter.number) + ", verse "
                                             + std::to_string(verse.number)
                                             + " holds a character the verse index cannot carry");
            }
            if (!index.empty())
                index += "\r\n";
            index +=
                std::to_string(chapter.number) + "|" + std::to_string(verse.number) + "|" + text.toUtf8().toStdString();
        }
    }
    return index;
}

std::string arabicVerses(const Scripture &scripture)
{
    std::string lines;
    lines.reserve(1600000);
    for (const ScriptureChapter &chapter : scripture.chapters) {
        for (const Verse &verse : chapter.verses) {
            if (!lines.empty())
                lines += "\r\n";
            lines += std::to_string(chapter.number) + "|" + std::to_string(verse.number) + "|"
                + verse.arabic.toUtf8().toStdString();
        }
    }
    return lines;
}

std::string arabicSearchIndex(const Scripture &scripture)
{
    std::string lines;
    lines.reserve(2400000);
    for (const ScriptureChapter &chapter : scripture.chapters) {
        for (const Verse &verse : chapter.verses) {
            if (!lines.empty())
                lines += "\r\n";
            lines += std::to_string(chapter.number) + "|" + std::to_string(verse.number) + "|"
                + foldedArabic(verse.arabic).toUtf8().toStdString() + "|"
                + foldedArabic(verse.arabic, DaggerAlef::ReadAsAlef).toUtf8().toStdString();
        }
    }
    return lines;
}
