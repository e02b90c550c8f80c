// The verse viewer's document for a hit, on arbitrary text, read back by
// the viewer's RTF reader: it must show the verse, and exactly the
// characters the search matched in red; in English the matches read as the
// search text does. Any difference is a failure.
//
// Input: first byte = the kind of hit (English, another translation, the
// Arabic) and the translation, then the search text, the verse and, for the
// Arabic, the translation's text, each ended by a line end. English is in
// Windows-1252, the rest in UTF-8.

#include "ArabicSearch.h"
#include "Cp1252.h"
#include "OffscreenApplication.h"
#include "RichText.h"
#include "Translations.h"
#include "VerseViewerDocument.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char16_t ZeroWidthJoiner = 0x200D;

// What the viewer shows of one paragraph: its characters, and which are red.
struct Paragraph {
    QString text;
    std::vector<bool> red;
    bool operator==(const Paragraph &) const = default;
};

// The document's paragraphs, without the joiners the viewer puts where the
// colour changes inside a word.
std::vector<Paragraph> shown(const std::string &rtf)
{
    QTextDocument document;
    loadRichText(document, rtf);
    std::vector<Paragraph> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph &paragraph = paragraphs.emplace_back();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const bool red = it.fragment().charFormat().foreground().color() == QColor(255, 0, 0);
            for (const QChar c : it.fragment().text()) {
                if (c.unicode() == ZeroWidthJoiner)
                    continue;
                paragraph.text += c;
                paragraph.red.push_back(red);
            }
        }
    }
    return paragraphs;
}

// The text with no character the document keeps as structure rather than
// as text: controls, line and paragraph separators, the object and
// frame characters; and no joiner, which the viewer adds of its own.
QString plainText(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1
            || u == ZeroWidthJoiner;
    });
    return text;
}

// The red the viewer gives a translation: the non-overlapping places, from
// left to right, where Qt's comparison without regard to case finds the
// search text, Turkish's I and İ read as the capitals of ı and i.
std::vector<bool> translationRed(QString text, QString searchText, const TranslationLanguage &language)
{
    if (QLatin1StringView(language.code) == QLatin1StringView("tr")) {
        for (QString *s : {&text, &searchText})
            s->replace(u'I', QChar(0x0131)).replace(QChar(0x0130), u'i');
    }
    std::vector<bool> red(std::size_t(text.size()), false);
    if (searchText.isEmpty())
        return red;
    for (qsizetype at = text.indexOf(searchText, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(searchText, at + searchText.size(), Qt::CaseInsensitive))
        std::fill(red.begin() + at, red.begin() + at + searchText.size(), true);
    return red;
}

// An English hit as the viewer shows it: each match of the search text,
// ASCII letters in either case, replaced by the search text in red.
Paragraph englishShown(std::string_view verse, std::string_view searchText)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    Paragraph paragraph;
    std::size_t at = 0;
    while (at < verse.size()) {
        bool match = !searchText.empty() && at + searchText.size() <= verse.size();
        for (std::size_t k = 0; match && k < searchText.size(); ++k)
            match = upper(verse[at + k]) == upper(searchText[k]);
        const std::string_view piece = match ? searchText : verse.substr(at, 1);
        const QString text = Cp1252::toUnicode(piece);
        paragraph.text += text;
        paragraph.red.insert(paragraph.red.end(), std::size_t(text.size()), match);
        at += piece.size();
    }
    // The paragraph's closing blank.
    paragraph.text += u' ';
    paragraph.red.push_back(false);
    return paragraph;
}

Paragraph withClosingBlank(const QString &text, std::vector<bool> red)
{
    red.push_back(false);
    return {text + u' ', std::move(red)};
}

[[noreturn]] void fail(const char *what, const std::string &document)
{
    std::fprintf(stderr, "%s; document \"%s\"\n", what, document.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int kind = data[0] % 3;
    const TranslationLanguage &language = TranslationLanguages[data[0] / 3 % std::size(TranslationLanguages)];
    std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const auto nextLine = [&rest] {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        return line;
    };
    const std::string_view searchBytes = nextLine();
    const std::string_view verseBytes = nextLine();
    const std::string_view translationBytes = nextLine();

    if (kind == 0) {
        // The English viewer writes the verse and the search text into the
        // document as they are: text with the document's own syntax in it
        // is no verse the index holds, and no search the dialog lets run.
        for (const std::string_view bytes : {searchBytes, verseBytes}) {
            for (const char c : bytes) {
                if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '{' || c == '}' || c == 0x7F)
                    return 0;
            }
        }
        const std::string document = verseDocument(verseBytes, searchBytes);
        const std::vector<Paragraph> paragraphs = shown(document);
        if (paragraphs.size() != 1 || paragraphs[0] != englishShown(verseBytes, searchBytes))
            fail("the English verse is shown otherwise", document);
        return 0;
    }

    const QString searchText = plainText(QString::fromUtf8(searchBytes.data(), qsizetype(searchBytes.size())));
    const QString verse = plainText(QString::fromUtf8(verseBytes.data(), qsizetype(verseBytes.size())));
    if (kind == 1) {
        const std::string document = translatedVerseDocument(verse, searchText, language);
        const std::vector<Paragraph> paragraphs = shown(document);
        if (paragraphs.size() != 1
            || paragraphs[0] != withClosingBlank(verse, translationRed(verse, searchText, language)))
            fail("the translated verse is shown otherwise", document);
        return 0;
    }

    const QString translation =
        plainText(QString::fromUtf8(translationBytes.data(), qsizetype(translationBytes.size())));
    const std::string document = arabicVerseDocument(verse, translation, searchText, language);
    const std::vector<Paragraph> paragraphs = shown(document);
    if (paragraphs.size() != 2)
        fail("the Arabic hit is not two paragraphs", document);
    if (paragraphs[0] != Paragraph{verse, arabicMatchedCharacters(verse, searchText)})
        fail("the verse's Arabic is shown otherwise", document);
    if (paragraphs[1] != withClosingBlank(translation, translationRed(translation, searchText, language)))
        fail("the translation is shown otherwise", document);
    return 0;
}
