#include "VerseIndexWriter.h"

#include "Cp1252.h"

#include <functional>
#include <stdexcept>

namespace {

// One line "chapter|verse|rest" a verse, in the book's order, CR LF between
// lines and none after the last; rest is what restOf gives for the verse.
std::string linePerVerse(const Scripture &scripture, std::size_t expectedSize,
                         const std::function<std::string(const ScriptureChapter &, const Verse &)> &restOf)
{
    std::string lines;
    lines.reserve(expectedSize);
    for (const ScriptureChapter &chapter : scripture.chapters) {
        for (const Verse &verse : chapter.verses) {
            if (!lines.empty())
                lines += "\r\n";
            lines += std::to_string(chapter.number) + "|" + std::to_string(verse.number) + "|" + restOf(chapter, verse);
        }
    }
    return lines;
}

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

} // namespace

std::string verseIndex(const Scripture &scripture)
{
    return linePerVerse(scripture, 1200000, [](const ScriptureChapter &chapter, const Verse &verse) {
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
        return *text;
    });
}

std::string translatedVerseIndex(const Scripture &scripture, const TranslationTexts &texts)
{
    return linePerVerse(scripture, 2000000, [&texts](const ScriptureChapter &chapter, const Verse &verse) {
        const QString &text = texts.at(std::size_t(chapter.number - 1)).at(std::size_t(verse.number - 1));
        for (const QChar c : text) {
            if (c == u'|' || c.unicode() < 0x20)
                throw std::runtime_error("the translation of chapter " + std::to_string(chapter.number) + ", verse "
                                         + std::to_string(verse.number)
                                         + " holds a character the verse index cannot carry");
        }
        return utf8(text);
    });
}

std::string arabicVerses(const Scripture &scripture)
{
    return linePerVerse(scripture, 1600000,
                        [](const ScriptureChapter &, const Verse &verse) { return utf8(verse.arabic); });
}
