#include "IntroductionWriter.h"

#include <stdexcept>
#include <vector>

namespace {

// How many verses the third section of a chapter's introduction quotes.
constexpr std::size_t OpeningVerses = 3;

// Sections follow one another as heading, paragraphs; a paragraph list holds
// either separate paragraphs (an empty paragraph between them) or the items
// of one list (none between them).
struct Section {
    std::string heading;
    std::vector<std::string> paragraphs;
    bool isList = false;
};

// Introduction text is plain prose: 7-bit ASCII without the characters that
// mean something to the rich-text reader.
std::string plainText(const QString &text, const std::string &where)
{
    const std::string bytes = text.toStdString();
    for (unsigned char c : bytes) {
        if (c >= 0x80 || c < 0x20 || c == '\\' || c == '{' || c == '}')
            throw std::runtime_error(where + " cannot be written into an introduction: it holds byte "
                                     + std::to_string(int(c)));
    }
    return bytes;
}

std::string document(const std::vector<Section> &sections)
{
    std::string rtf;
    rtf += "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n";
    rtf += "{\\colortbl ;\\red128\\green128\\blue0;}\r\n";
    for (const Section &section : sections) {
        if (&section == &sections.front())
            rtf += "\\viewkind4\\uc1\\pard\\cf1\\lang2057\\ul\\b\\f0\\fs16 ";
        else
            rtf += "\\par\r\n\\cf1\\ul\\b ";
        rtf += section.heading + "\\cf0\\ulnone\\b0\\par\r\n";
        for (const std::string &paragraph : section.paragraphs) {
            if (&paragraph != &section.paragraphs.front() && !section.isList)
                rtf += "\\par\r\n";
            rtf += paragraph + "\\par\r\n";
        }
    }
    rtf += "\\par\r\n";
    rtf += "}\r\n";
    rtf.push_back('\0');
    return rtf;
}

std::string revelationClass(const ScriptureChapter &chapter)
{
    return chapter.revelationType == "meccan" ? "Meccan" : "Medinan";
}

std::string withThousands(std::size_t number)
{
    std::string digits = std::to_string(number);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), ",");
    return digits;
}

} // namespace

std::string chapterIntroduction(const ScriptureChapter &chapter)
{
    const std::string number = std::to_string(chapter.number);
    const std::string where = "chapter " + number;
    const std::string name = plainText(chapter.transliteration, "the name of " + where);
    const std::size_t verses = chapter.verses.size();

    Section nameSection{"Name", {}};
    nameSection.paragraphs.push_back("This surah is named " + name + ", which means \""
                                     + plainText(chapter.meaning, "the meaning of " + where) + "\". It is surah "
                                     + number + " of the 114 surahs of the Qur'an and has " + std::to_string(verses)
                                     + (verses == 1 ? " verse." : " verses."));

    Section periodSection{"Period of Revelation", {}};
    periodSection.paragraphs.push_back(
        name + " is a " + revelationClass(chapter) + " surah"
        + (chapter.revelationType == "meccan"
               ? ": it is counted among the surahs revealed at Makkah, before the emigration to Madinah."
               : ": it is counted among the surahs revealed at Madinah, after the emigration from Makkah."));

    const std::size_t quoted = std::min(OpeningVerses, verses);
    Section openingSection{quoted == verses ? "The Whole Surah" : "Opening Verses", {}, true};
    openingSection.paragraphs.push_back(quoted == verses ? "The surah in full, in the English translation:"
                                                         : "The first " + std::to_string(quoted)
                                                + " verses, in the English translation:");
    for (std::size_t i = 0; i < quoted; ++i) {
        const Verse &verse = chapter.verses[i];
        openingSection.paragraphs.push_back(
            std::to_string(verse.number) + ". "
            + plainText(verse.english, where + ", verse " + std::to_string(verse.number)));
    }
    return document({nameSection, periodSection, openingSection});
}

std::string bookIntroduction(const Scripture &scripture)
{
    std::size_t verses = 0;
    std::size_t meccan = 0;
    for (const ScriptureChapter &chapter : scripture.chapters) {
        verses += chapter.verses.size();
        meccan += chapter.revelationType == "meccan";
    }
    const std::size_t chapters = scripture.chapters.size();
    const std::string package = plainText(scripture.package.name, "the package name") + " "
        + plainText(scripture.package.version, "the package version");

    Section title{"The Qur'an, with the English translation of Saheeh International", {}};
    Section credits{"Arabic text from The Noble Qur'an Encyclopedia; English translation by Saheeh International, "
                    "from Tanzil.net",
                    {}};
    Section introduction{"Introduction", {}};
    introduction.paragraphs.push_back(
        "This program holds the " + std::to_string(chapters) + " surahs of the Qur'an, " + withThousands(verses)
        + " verses in all, each verse in Arabic with its English translation. " + std::to_string(meccan)
        + " of the surahs are Meccan and " + std::to_string(chapters - meccan) + " are Medinan.");
    introduction.paragraphs.push_back(
        "The Arabic text is the Uthmani text of The Noble Qur'an Encyclopedia, and the English translation "
        "is that of Saheeh International, sourced from Tanzil.net. Both come from the data package "
        + package + " by " + plainText(scripture.package.author, "the package author") + ", licensed under the "
        + plainText(scripture.package.licence, "the package licence") + " licence.");
    // What the licence asks of an adaptation: say that it is one, and share
    // it under the same terms.
    introduction.paragraphs.push_back(
        "The pages, the verse index and these introductions are adapted from that data: its verses are set "
        "into a page per surah, with the Arabic written as character references, and the introductions are "
        "composed from its names and verses. They are shared under the same licence. The data is provided as "
        "is, without warranties.");
    // The translations' credit, as far as the data bears it out: its
    // documentation names the transliteration's source and no translator.
    introduction.paragraphs.push_back(
        "The translations into Bengali, Chinese, French, Indonesian, Russian, Spanish, Swedish, Turkish and Urdu, "
        "and the English transliteration, which the Options menu offers in place of the English, come from the "
        "same data package, under the same licence. Its documentation names no translator of them, and sources "
        "the transliteration from Tanzil.net.");
    introduction.paragraphs.push_back(
        "Choose a surah in the index to read it, and press Information to read its introduction.");

    // The title and the credits are headings without text of their own.
    return document({title, credits, introduction});
}
