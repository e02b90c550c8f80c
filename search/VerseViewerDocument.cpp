#include "VerseViewerDocument.h"

#include "ArabicSearch.h"
#include "VerseRecords.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The English verse as the viewer writes it: every occurrence of searchText,
// as searchText reads, in red.
std::string englishText(std::string_view verseText, std::string_view searchText,
                        WordMatch matching = WordMatch::Anywhere)
{
    std::string highlight = "\\cf1 ";
    highlight.append(searchText);
    highlight.append("\\cf0 ");
    return ReplaceTextNoCase(verseText, searchText, highlight, matching);
}

} // namespace

std::string verseDocument(std::string_view verseText, std::string_view searchText)
{
    static constexpr std::string_view Header = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057"
                                               "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset222 Tahoma;}}"
                                               "{\\colortbl;\\red255\\green0\\blue0;}"
                                               "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    static_assert(Header.size() == 150);

    std::string document(Header);
    document.append(englishText(verseText, searchText));
    document.append(" \\par}");
    document.append("\r\n");
    return document;
}

namespace {

// The viewer's header, as verseDocument writes it, with two more faces: the
// one the pages draw a translation in Arabic letters in, and arabicFace for
// the scripture's Arabic.
std::string viewerHeader(const QString &arabicFace)
{
    std::string document = verseDocument("", "");
    document.erase(document.size() - std::string_view(" \\par}\r\n").size());
    const std::string_view fontTableEnd = "Tahoma;}";
    std::string faces = "{\\f1\\fnil " + defaultArabicFace().toStdString() + ";}";
    // A face's name in the table ends at its semicolon.
    QString face = arabicFace;
    face.remove(u';').remove(u'\\').remove(u'{').remove(u'}');
    faces += "{\\f2\\fnil " + face.toStdString() + ";}";
    document.insert(document.find(fontTableEnd) + fontTableEnd.size(), faces);
    return document;
}

// Starts a paragraph of a translation: right to left in the Arabic's face,
// at a size its marks read at, for a language written so; otherwise as the
// English viewer writes its text.
void startTranslation(std::string &document, bool rightToLeft)
{
    document += rightToLeft ? "\\pard\\rtlpar\\f1\\fs28 " : "\\pard\\f0\\fs16 ";
}

// Starts the paragraph of the scripture's Arabic, larger than a translation
// written in its letters: its marks stand above and below the letters.
void startArabic(std::string &document)
{
    document += "\\pard\\rtlpar\\f2\\fs36 ";
}

// Whether the letters on either side of place join: the last before it that
// is no mark joins to the next, and the first from it on to the one before.
bool lettersJoinAcross(QStringView text, qsizetype place)
{
    qsizetype before = place - 1;
    while (before >= 0 && text[before].joiningType() == QChar::Joining_Transparent)
        --before;
    qsizetype after = place;
    while (after < text.size() && text[after].joiningType() == QChar::Joining_Transparent)
        ++after;
    if (before < 0 || after >= text.size())
        return false;
    const QChar::JoiningType left = text[before].joiningType();
    const QChar::JoiningType right = text[after].joiningType();
    return (left == QChar::Joining_Dual || left == QChar::Joining_Causing)
        && (right == QChar::Joining_Dual || right == QChar::Joining_Right || right == QChar::Joining_Causing);
}

void appendCharacter(std::string &document, char16_t c)
{
    if (c == u'\\' || c == u'{' || c == u'}') {
        document += '\\';
        document += char(c);
    } else if (c >= 0x20 && c < 0x80) {
        document += char(c);
    } else {
        // One UTF-16 unit a time, as a signed 16-bit number, with "?" for a
        // reader that cannot show it.
        document += "\\u" + std::to_string(std::int16_t(c)) + "?";
    }
}

// text in the document, the characters marked in red so.
void appendText(std::string &document, QStringView text, const std::vector<bool> &red)
{
    // The viewer shapes each run of one colour alone: a change of colour
    // inside a word would break its letters apart into their unjoined forms.
    // A zero-width joiner on both sides of the change keeps the forms they
    // take joined.
    constexpr char16_t ZeroWidthJoiner = 0x200D;
    bool inRed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool wanted = std::size_t(i) < red.size() && red[std::size_t(i)];
        if (wanted != inRed) {
            const bool joined = lettersJoinAcross(text, i);
            if (joined)
                appendCharacter(document, ZeroWidthJoiner);
            inRed = wanted;
            document += inRed ? "\\cf1 " : "\\cf0 ";
            if (joined)
                appendCharacter(document, ZeroWidthJoiner);
        }
        appendCharacter(document, text.at(i).unicode());
    }
    if (inRed)
        document += "\\cf0 ";
}

// The characters of text that hold the search text, both folded for the
// language; folding keeps every character in its place.
std::vector<bool> translationHits(const QString &text, const QString &searchText, const TranslationLanguage &language,
                                  WordMatch matching = WordMatch::Anywhere)
{
    const QString folded = foldedForSearch(text, language);
    const QString pattern = foldedForSearch(searchText, language);
    std::vector<bool> red(std::size_t(text.size()), false);
    for (qsizetype at = pattern.isEmpty() ? -1 : indexOfMatch(folded, pattern, 0, matching); at >= 0;
         at = indexOfMatch(folded, pattern, at + pattern.size(), matching)) {
        std::fill(red.begin() + at, red.begin() + at + pattern.size(), true);
    }
    return red;
}

// A translation's text as the viewer writes it, the characters marked in red
// so.
std::string translationText(const QString &text, const std::vector<bool> &red)
{
    std::string written;
    appendText(written, text, red);
    return written;
}

// A document of the viewer's: the verse's Arabic in arabicFace, the
// characters of arabicRed in red, unless there is none to show; then the
// paragraph of the translation, text already written in the document's form.
std::string documentUnderArabic(const QString &arabicFace, const std::optional<QString> &arabic,
                                const std::vector<bool> &arabicRed, bool rightToLeft, std::string_view text)
{
    std::string document = viewerHeader(arabicFace);
    if (arabic) {
        startArabic(document);
        appendText(document, *arabic, arabicRed);
        document += "\\par";
    }
    if (arabic || rightToLeft)
        startTranslation(document, rightToLeft);
    document += text;
    document += " \\par}\r\n";
    return document;
}

// The Arabic shown above a hit of a search for a translation's text: none
// for a record that names no verse of the book.
std::optional<QString> arabicShown(const QString &arabic)
{
    return arabic.isEmpty() ? std::nullopt : std::optional<QString>(arabic);
}

} // namespace

std::string verseDocument(const QString &arabic, std::string_view verseText, std::string_view searchText,
                          const QString &arabicFace, WordMatch matching)
{
    return documentUnderArabic(arabicFace, arabicShown(arabic), {}, false,
                               englishText(verseText, searchText, matching));
}

std::string translatedVerseDocument(const QString &verseText, const QString &searchText,
                                    const TranslationLanguage &language)
{
    return translatedVerseDocument(QString(), verseText, searchText, language);
}

std::string translatedVerseDocument(const QString &arabic, const QString &verseText, const QString &searchText,
                                    const TranslationLanguage &language, const QString &arabicFace, WordMatch matching)
{
    return documentUnderArabic(arabicFace, arabicShown(arabic), {}, language.rightToLeft,
                               translationText(verseText, translationHits(verseText, searchText, language, matching)));
}

std::string arabicVerseDocument(const QString &arabic, const QString &translation, const QString &searchText,
                                const TranslationLanguage &language, const QString &arabicFace, WordMatch matching)
{
    return documentUnderArabic(
        arabicFace, arabic, arabicMatchedCharacters(arabic, searchText, matching), language.rightToLeft,
        translationText(translation, translationHits(translation, searchText, language, matching)));
}
