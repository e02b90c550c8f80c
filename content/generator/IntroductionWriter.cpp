#include "IntroductionWriter.h"

#include "Cp1252.h"

#include <stdexcept>
#include <vector>

namespace {

// Tanzil's page of translations: its terms ask whoever uses more than three
// of them to link back to it.
constexpr char TanzilTranslations[] = "https://tanzil.net/trans/";

// How many verses the third section of a chapter's introduction quotes.
constexpr std::size_t OpeningVerses = 3;

// Sections follow one another as heading, paragraphs. Paragraphs are kept
// apart by an empty paragraph, except within a group: the items of a list,
// with the line that leads into it, follow one another without one.
using ParagraphGroup = std::vector<std::string>;

struct Section {
    std::string heading;
    std::vector<ParagraphGroup> groups;

    void addParagraph(std::string paragraph) { groups.push_back({std::move(paragraph)}); }
};

// Introduction text is plain prose: 7-bit ASCII without the characters that
// mean something to the rich-text reader.
bool isProse(unsigned char c)
{
    return c >= 0x20 && c < 0x80 && c != '\\' && c != '{' && c != '}';
}

std::string plainText(const QString &text, const std::string &where)
{
    const std::string bytes = text.toStdString();
    for (unsigned char c : bytes) {
        if (!isProse(c))
            throw std::runtime_error(where + " cannot be written into an introduction: it holds byte "
                                     + std::to_string(int(c)));
    }
    return bytes;
}

// A name as the data's documentation spells it, its letters outside 7-bit
// ASCII included: those are written as escapes of the document's code page,
// Windows-1252, so that "García" is written "Garc\'eda".
std::string nameText(const QString &text, const std::string &where)
{
    std::string written;
    for (const QChar letter : text) {
        const std::optional<char> byte = Cp1252::encodeCodePoint(letter.unicode());
        if (byte && isProse(static_cast<unsigned char>(*byte))) {
            written += *byte;
        } else if (byte && letter.unicode() >= 0x80 && letter.isPrint()) {
            constexpr char Hex[] = "0123456789abcdef";
            const auto code = static_cast<unsigned char>(*byte);
            written += {'\\', '\'', Hex[code >> 4], Hex[code & 0xF]};
        } else {
            throw std::runtime_error(where + " cannot be written into an introduction: it holds U+"
                                     + QString::number(letter.unicode(), 16).toUpper().toStdString());
        }
    }
    return written;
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
        for (const ParagraphGroup &group : section.groups) {
            if (&group != &section.groups.front())
                rtf += "\\par\r\n";
            for (const std::string &paragraph : group)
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
    return chapter.revelationType == u"meccan" ? "Meccan" : "Medinan";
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
    nameSection.addParagraph("This surah is named " + name + ", which means \""
                             + plainText(chapter.meaning, "the meaning of " + where) + "\". It is surah " + number
                             + " of the 114 surahs of the Qur'an and has " + std::to_string(verses)
                             + (verses == 1 ? " verse." : " verses."));

    Section periodSection{"Period of Revelation", {}};
    periodSection.addParagraph(
        name + " is a " + revelationClass(chapter) + " surah"
        + (chapter.revelationType == u"meccan"
               ? ": it is counted among the surahs revealed at Makkah, before the emigration to Madinah."
               : ": it is counted among the surahs revealed at Madinah, after the emigration from Makkah."));

    const std::size_t quoted = std::min(OpeningVerses, verses);
    Section openingSection{quoted == verses ? "The Whole Surah" : "Opening Verses", {}};
    ParagraphGroup &opening = openingSection.groups.emplace_back();
    opening.push_back(quoted == verses
                          ? "The surah in full, in the English translation:"
                          : "The first " + std::to_string(quoted) + " verses, in the English translation:");
    for (std::size_t i = 0; i < quoted; ++i) {
        const Verse &verse = chapter.verses[i];
        opening.push_back(std::to_string(verse.number) + ". "
                          + plainText(verse.english, where + ", verse " + std::to_string(verse.number)));
    }
    return document({nameSection, periodSection, openingSection});
}

std::string bookIntroduction(const Scripture &scripture, const std::vector<DataSource> &sources)
{
    std::size_t verses = 0;
    std::size_t meccan = 0;
    for (const ScriptureChapter &chapter : scripture.chapters) {
        verses += chapter.verses.size();
        meccan += chapter.revelationType == u"meccan";
    }
    const std::size_t chapters = scripture.chapters.size();
    const std::string package = plainText(scripture.package.name, "the package name") + " "
        + plainText(scripture.package.version, "the package version");

    Section title{"The Qur'an, with the English translation of Saheeh International", {}};
    Section credits{"Arabic text from The Noble Qur'an Encyclopedia; English translation by Saheeh International, "
                    "from Tanzil.net",
                    {}};
    Section introduction{"Introduction", {}};
    introduction.addParagraph(
        "This program holds the " + std::to_string(chapters) + " surahs of the Qur'an, " + withThousands(verses)
        + " verses in all, each verse in Arabic with its English translation. " + std::to_string(meccan)
        + " of the surahs are Meccan and " + std::to_string(chapters - meccan) + " are Medinan.");

    // Every text is credited as the data's documentation credits it: the
    // translator it names, and the source with its address.
    ParagraphGroup &texts = introduction.groups.emplace_back();
    texts.push_back("The Arabic text and every translation come from the data package " + package + " by "
                    + plainText(scripture.package.author, "the package author") + ", licensed under the "
                    + plainText(scripture.package.licence, "the package licence")
                    + " licence. Its documentation names who made each translation and where each text was "
                      "taken from:");
    std::size_t fromTanzil = 0;
    for (const DataSource &source : sources) {
        const std::string text = plainText(source.text, "a text's name");
        const std::string where = "the credit of the " + text;
        texts.push_back("The " + text + (source.translator.isEmpty() ? "" : " by " + nameText(source.translator, where))
                        + ", from " + nameText(source.sourceName, where) + " (" + plainText(source.sourceUrl, where)
                        + ").");
        fromTanzil += source.sourceUrl.startsWith(QLatin1StringView(TanzilTranslations));
    }
    introduction.addParagraph("The Options menu offers each of the other translations, and the transliteration, "
                              "in place of the English.");

    // What the licence asks of an adaptation: say that it is one, and share
    // it under the same terms.
    introduction.addParagraph(
        "The pages, the verse index and these introductions are adapted from that data: its verses are set "
        "into a page per surah, with the Arabic written as character references, and the introductions are "
        "composed from its names and verses. They are shared under the same licence. The data is provided as "
        "is, without warranties.");
    // Tanzil's own terms for its translations stand beside the package's
    // licence; the one that depends on how many are used is stated when it
    // applies.
    if (fromTanzil > 0) {
        std::string terms = "The texts from tanzil.net are among the translations Tanzil offers at "
            + std::string(TanzilTranslations)
            + ", on terms of its own: they are released without a specific licence; they are to be "
              "used at one's own discretion, as Tanzil cannot guarantee their authenticity or "
              "accuracy; and they are for non-commercial purposes only, any other use needing the "
              "necessary permission of the translator or the publisher.";
        if (fromTanzil > 3)
            terms += " Whoever uses more than three of them is to link back to that page, as this introduction does.";
        introduction.addParagraph(terms);
    }
    introduction.addParagraph(
        "Choose a surah in the index to read it, and press Information to read its introduction.");

    // The title and the credits are headings without text of their own.
    return document({title, credits, introduction});
}
