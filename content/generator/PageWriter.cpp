#include "PageWriter.h"

#include "Cp1252.h"
#include "TranslatedPage.h"
#include "VerseMarker.h"

#include <QList>

#include <functional>
#include <string_view>

#include <stdexcept>

namespace {

constexpr const char *CrLf = "\r\n";

// Long Arabic runs are wrapped over several source lines; the page view reads
// the line breaks as blanks.
constexpr int SourceLineWidth = 100;

// Bytes with the characters HTML gives a meaning escaped.
std::string escapedHtmlBytes(std::string_view bytes)
{
    std::string escaped;
    escaped.reserve(bytes.size());
    for (char c : bytes) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string escapeHtml(const QString &text, const std::string &where)
{
    const auto bytes = Cp1252::fromUnicode(text);
    if (!bytes)
        throw std::runtime_error(where + " holds a character that Windows-1252 cannot hold");
    return escapedHtmlBytes(*bytes);
}

// Each Arabic letter or mark as "&#N;", blanks between the words kept, the
// run wrapped at blanks with the given indentation on continuation lines.
std::string arabicReferences(const QString &text, const std::string &indent)
{
    std::string out;
    std::size_t lineStart = 0;
    for (char32_t codePoint : text.toUcs4()) {
        if (codePoint == U' ') {
            if (out.size() - lineStart > SourceLineWidth) {
                out += CrLf;
                out += indent;
                lineStart = out.size() - indent.size();
            } else {
                out += ' ';
            }
        } else {
            out += "&#" + std::to_string(std::uint32_t(codePoint)) + ";";
        }
    }
    return out;
}

// Text as UTF-8 with the characters HTML gives a meaning escaped.
std::string escapeUtf8Html(const QString &text)
{
    return escapedHtmlBytes(text.toUtf8().toStdString());
}

// How a chapter page writes its texts: the head's extra lines, the title,
// the Arabic run and the translation of a verse.
struct PageText {
    std::string head;
    std::function<std::string(const QString &text, const std::string &where)> plain;
    std::function<std::string(int chapter, int verse, const QString &arabic, const std::string &indent)> arabic;
    std::function<std::string(int chapter, int verse, const QString &english)> translation;
};

std::string band(const std::string &title)
{
    std::string html;
    html += "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\r\n";
    html += "  <tr>\r\n";
    html += "    <td width=\"12%\"><img border=\"0\" src=\"left_header_GIF\" width=\"160\" height=\"39\"></td>\r\n";
    html += "    <td width=\"71%\" background=\"middle_header_GIF\">\r\n";
    html += "      <p align=\"center\"><b>" + title + "</b></td>\r\n";
    html += "    <td width=\"17%\"><img border=\"0\" src=\"right_header_GIF\" width=\"164\" height=\"39\"></td>\r\n";
    html += "  </tr>\r\n";
    html += "</table>\r\n";
    return html;
}

std::string verseWhere(int chapter, int verse)
{
    return "chapter " + std::to_string(chapter) + ", verse " + std::to_string(verse);
}

// The translation of a verse with two of its words set navy, bold and
// underlined; the build stops if the data no longer holds them.
std::string emphasise(std::string text, const std::vector<std::string> &words)
{
    for (const std::string &word : words) {
        const auto at = text.find(word);
        if (at == std::string::npos)
            throw std::runtime_error("the home page quotation no longer holds \"" + word + "\"");
        text.replace(at, word.size(), "<font color=\"#000080\"><b><u>" + word + "</u></b></font>");
    }
    return text;
}

} // namespace

std::string homePage(const Scripture &scripture)
{
    const Verse &quoted = scripture.chapters.at(1).verses.at(1);
    const std::string quotation = emphasise(escapeHtml(quoted.english, verseWhere(2, 2)), {"Book", "guidance"});

    std::string html;
    html += "<html>\r\n";
    html += "<head>\r\n";
    html += "<title>Home</title>\r\n";
    html += "<link rel=\"stylesheet\" href=\"style_css\">\r\n";
    html += "</head>\r\n";
    html += "<body>\r\n";
    html += "<p align=\"center\"><img border=\"0\" src=\"bism_gif\" width=\"289\" height=\"43\"></p>\r\n";
    html += "<p align=\"center\"><img border=\"0\" src=\"main_gif\" width=\"283\" height=\"324\"></p>\r\n";
    html += "<p align=\"center\">&quot;" + quotation + "&quot; " + verseMarker(2, 2) + "</p>\r\n";
    html += "<table border=\"0\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\" width=\"100%\">\r\n";
    html += "  <tr>\r\n";
    html += "    <td height=\"8\"><hr></td>\r\n";
    html += "  </tr>\r\n";
    html += "  <tr>\r\n";
    html += "    <td height=\"20\" class=\"normal\">\r\n";
    html += "      <p align=\"center\"><b>Please Note</b> :<br>\r\n";
    html += "      Every translation of the meaning of the Qur'an carries the errors of its\r\n";
    html += "      translators, and the Arabic text shown here may hold typing errors. Please\r\n";
    html += "      read the printed book and use this program as a reference only. Comments\r\n";
    html += "      and corrections are welcome.</p>\r\n";
    html += "    </td>\r\n";
    html += "  </tr>\r\n";
    html += "</table>\r\n";
    html += "</body>\r\n";
    html += "</html>\r\n";
    return html;
}

namespace {

std::string chapterPageWith(const Scripture &scripture, const ScriptureChapter &chapter, const CatalogueRow &row,
                            const PageText &text)
{
    const int n = chapter.number;
    const std::string where = "the catalogue row of chapter " + std::to_string(n);
    const std::string title = text.plain(row.arabicName, where) + " - " + text.plain(row.englishName, where);

    std::string html;
    html += "<html>\r\n";
    html += "<head>\r\n";
    html += text.head;
    html += "<link rel=\"stylesheet\" href=\"style_css\">\r\n";
    html += "<title>" + title + "</title>\r\n";
    html += "</head>\r\n";
    html += "<body>\r\n";
    html += band(title);
    html += "<hr>\r\n";

    // Chapter 1 opens with the invocation as its first verse; chapter 9 has
    // no invocation in the scripture, and adding one would misquote it.
    if (n != 1 && n != 9) {
        const Verse &invocation = scripture.chapters.front().verses.front();
        html += "<p align=\"center\"><font face=\"Courier New\" size=\"5\">" + text.arabic(1, 1, invocation.arabic, "")
            + "</font><br>\r\n";
        html += text.translation(1, 1, invocation.english) + "</p>\r\n";
        html += "<p align=\"center\">&nbsp;</p>\r\n";
    }

    html += "<table border=\"0\" width=\"100%\">\r\n";
    for (const Verse &verse : chapter.verses) {
        const bool last = &verse == &chapter.verses.back();
        html += "  <tr>\r\n";
        html += "    <td width=\"11%\" align=\"center\"><font color=\"#008000\">" + verseMarker(n, verse.number)
            + "</font></td>\r\n";
        html += "    <td width=\"89%\"><font face=\"Courier New\" size=\"5\">\r\n";
        html += "      " + text.arabic(n, verse.number, verse.arabic, "      ") + "</font><br>\r\n";
        html += "      " + text.translation(n, verse.number, verse.english);
        html += last ? "</td>\r\n" : "\r\n      <hr>\r\n    </td>\r\n";
        html += "  </tr>\r\n";
    }
    html += "</table>\r\n";
    html += "<hr>\r\n";
    html += band("-Surah " + std::to_string(n) + "-");
    html += "</body>\r\n";
    html += "</html>\r\n";
    return html;
}

} // namespace

std::string chapterPage(const Scripture &scripture, const ScriptureChapter &chapter, const CatalogueRow &row)
{
    const auto arabic = [](int, int, const QString &text, const std::string &indent) {
        return arabicReferences(text, indent);
    };
    const PageText text{"", escapeHtml, arabic, [](int c, int v, const QString &english) {
                            return "<font color=\"#000080\">" + escapeHtml(english, verseWhere(c, v)) + "</font>";
                        }};
    return chapterPageWith(scripture, chapter, row, text);
}

std::string translatedChapterPage(const Scripture &scripture, const ScriptureChapter &chapter, const CatalogueRow &row,
                                  const TranslationLanguage &language, const TranslationTexts &texts)
{
    const std::string attributes =
        std::string(" lang=\"") + language.languageTag + "\"" + (language.rightToLeft ? " dir=\"rtl\"" : "");
    const PageText text{
        "<meta charset=\"utf-8\">\r\n", [](const QString &plain, const std::string &) { return escapeUtf8Html(plain); },
        // The Arabic is stored once for every translation.
        [](int c, int v, const QString &, const std::string &) { return arabicPlaceholder(c, v).toStdString(); },
        [&texts, &attributes](int c, int v, const QString &) {
            const QString &translated = texts.at(std::size_t(c - 1)).at(std::size_t(v - 1));
            return "<font color=\"#000080\"" + attributes + ">" + escapeUtf8Html(translated) + "</font>";
        }};
    return chapterPageWith(scripture, chapter, row, text);
}

std::string styleSheet()
{
    // Byte for byte as the pages expect it; note the ';' after the last
    // declaration of P only, and no line end after the last rule.
    return "BODY\r\n{\r\n"
           "    FONT-SIZE: 12px;\r\n"
           "    COLOR: black;\r\n"
           "    FONT-FAMILY: Verdana, Tahoma, Arial, 'Times New Roman';\r\n"
           "    BACKGROUND-COLOR: #FFFFFF\r\n"
           "}\r\n"
           "A\r\n{\r\n"
           "    FONT-SIZE: 12px;\r\n"
           "    COLOR: blue;\r\n"
           "    FONT-FAMILY: verdana, Tahoma, Arial, 'Times New Roman';\r\n"
           "    TEXT-DECORATION: underline\r\n"
           "}\r\n"
           "A:hover\r\n{\r\n"
           "    TEXT-DECORATION: underline\r\n"
           "}\r\n"
           "P\r\n{\r\n"
           "    FONT-SIZE: 12px;\r\n"
           "    COLOR: black;\r\n"
           "    FONT-FAMILY: verdana, Tahoma, Arial, 'Times New Roman';\r\n"
           "}\r\n"
           "HR\r\n{\r\n"
           "    COLOR: #000000\r\n"
           "}\r\n"
           "\r\n"
           "TEXTAREA\r\n{\r\n"
           "    FONT-SIZE: 12px;\r\n"
           "    COLOR: #000000;\r\n"
           "    FONT-FAMILY: Verdana;\r\n"
           "    BACKGROUND-COLOR: #FFFFFF\r\n"
           "}\r\n"
           "TD\r\n{\r\n"
           "    FONT-SIZE: 12px;\r\n"
           "    FONT-FAMILY: verdana, Arial, Tahoma, 'Times New Roman'\r\n"
           "}\r\n"
           "\r\n"
           ".normal\r\n{\r\n"
           "    FONT-SIZE: 12px;\r\n"
           "    FONT-FAMILY: verdana, Arial, Tahoma, 'Times New Roman';\r\n"
           "    TEXT-ALIGN: center\r\n"
           "}\r\n"
           "\r\n"
           ".main\r\n{\r\n"
           "    FONT-SIZE: 12px;\r\n"
           "    FONT-FAMILY: verdana, Arial, Tahoma, 'Times New Roman';\r\n"
           "    TEXT-ALIGN: justify\r\n"
           "}";
}
