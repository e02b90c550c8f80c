#include "RichText.h"

#include "Cp1252.h"

#include <QColor>
#include <QIODevice>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Groups nested deeper than this are read for their braces only and show
// nothing. No writer nests anywhere near as deep, and the bound keeps a
// stream of opening braces from costing memory in proportion to its length.
constexpr std::size_t MaxDepth = 1000;

constexpr int DefaultHalfPoints = 24; // RTF's size when none is given: 12 pt
constexpr int MaxHalfPoints = 3276; // 1638 pt, the largest size writers allow

// Digits beyond this no longer change a parameter; it still ends up clamped to
// an int, but the sum can never overflow however many digits follow.
constexpr long long ParameterLimit = 1LL << 40;

// Code page 1252 is the program's own; other pages are left to Qt's codecs.
constexpr int WindowsLatin1 = 1252;

enum class Destination { Text, FontTable, ColourTable, Hidden };

struct CharacterProperties {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0; // index into the colour table
    int halfPoints = DefaultHalfPoints;
    std::optional<int> font; // none: the document's default font (\deff)

    bool operator==(const CharacterProperties &) const = default;
};

struct ParagraphProperties {
    Qt::Alignment alignment = Qt::AlignLeft;
    // Unless \rtlpar or \ltrpar says, the paragraph's first strong
    // character decides, as the rich edit shows a paragraph it was not told.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// RTF scopes all formatting, the Unicode substitute count and the destination
// to the group: closing a group brings back what held when it opened.
struct Group {
    CharacterProperties characters;
    ParagraphProperties paragraph;
    int substitutes = 1; // \uc: bytes standing in for each \u character
    Destination destination = Destination::Text;
};

enum class Keyword {
    AnsiCodePage,
    Ansi,
    Binary,
    Blue,
    Bold,
    Character,
    ColourTable,
    DefaultFont,
    Font,
    FontSize,
    FontTable,
    Foreground,
    Green,
    HiddenDestination,
    Italic,
    Line,
    Paragraph,
    ParagraphDefaults,
    Plain,
    Red,
    Tab,
    Underline,
    UnderlineNone,
    Unicode,
    UnicodeSubstitutes,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    LeftToRightParagraph,
    RightToLeftParagraph,
};

struct KeywordEntry {
    std::string_view word;
    Keyword keyword;
    char16_t character = 0; // what a Keyword::Character word stands for
};

// Sorted by word for binary search. The hidden destinations are those whose
// text is document data rather than document text.
constexpr auto Keywords = std::to_array<KeywordEntry>({
    {"annotation", Keyword::HiddenDestination},
    {"ansi", Keyword::Ansi},
    {"ansicpg", Keyword::AnsiCodePage},
    {"atnauthor", Keyword::HiddenDestination},
    {"atnid", Keyword::HiddenDestination},
    {"author", Keyword::HiddenDestination},
    {"b", Keyword::Bold},
    {"bin", Keyword::Binary},
    {"blue", Keyword::Blue},
    {"bullet", Keyword::Character, u'\u2022'},
    {"buptim", Keyword::HiddenDestination},
    {"cf", Keyword::Foreground},
    {"colorschememapping", Keyword::HiddenDestination},
    {"colortbl", Keyword::ColourTable},
    {"comment", Keyword::HiddenDestination},
    {"creatim", Keyword::HiddenDestination},
    {"datastore", Keyword::HiddenDestination},
    {"deff", Keyword::DefaultFont},
    {"doccomm", Keyword::HiddenDestination},
    {"emdash", Keyword::Character, u'\u2014'},
    {"emspace", Keyword::Character, u'\u2003'},
    {"endash", Keyword::Character, u'\u2013'},
    {"enspace", Keyword::Character, u'\u2002'},
    {"f", Keyword::Font},
    {"fldinst", Keyword::HiddenDestination},
    {"fonttbl", Keyword::FontTable},
    {"footer", Keyword::HiddenDestination},
    {"footerf", Keyword::HiddenDestination},
    {"footerl", Keyword::HiddenDestination},
    {"footerr", Keyword::HiddenDestination},
    {"footnote", Keyword::HiddenDestination},
    {"fs", Keyword::FontSize},
    {"ftncn", Keyword::HiddenDestination},
    {"ftnsep", Keyword::HiddenDestination},
    {"ftnsepc", Keyword::HiddenDestination},
    {"generator", Keyword::HiddenDestination},
    {"green", Keyword::Green},
    {"header", Keyword::HiddenDestination},
    {"headerf", Keyword::HiddenDestination},
    {"headerl", Keyword::HiddenDestination},
    {"headerr", Keyword::HiddenDestination},
    {"i", Keyword::Italic},
    {"info", Keyword::HiddenDestination},
    {"keywords", Keyword::HiddenDestination},
    {"latentstyles", Keyword::HiddenDestination},
    {"ldblquote", Keyword::Character, u'\u201C'},
    {"line", Keyword::Line},
    {"listoverridetable", Keyword::HiddenDestination},
    {"listtable", Keyword::HiddenDestination},
    {"lquote", Keyword::Character, u'\u2018'},
    {"ltrmark", Keyword::Character, u'\u200E'},
    {"ltrpar", Keyword::LeftToRightParagraph},
    {"nonshppict", Keyword::HiddenDestination},
    {"object", Keyword::HiddenDestination},
    {"operator", Keyword::HiddenDestination},
    {"page", Keyword::Paragraph},
    {"par", Keyword::Paragraph},
    {"pard", Keyword::ParagraphDefaults},
    {"pict", Keyword::HiddenDestination},
    {"plain", Keyword::Plain},
    {"printim", Keyword::HiddenDestination},
    {"private", Keyword::HiddenDestination},
    {"qc", Keyword::AlignCentre},
    {"qj", Keyword::AlignJustify},
    {"ql", Keyword::AlignLeft},
    {"qr", Keyword::AlignRight},
    {"rdblquote", Keyword::Character, u'\u201D'},
    {"red", Keyword::Red},
    {"revtbl", Keyword::HiddenDestination},
    {"revtim", Keyword::HiddenDestination},
    {"rquote", Keyword::Character, u'\u2019'},
    {"rsidtbl", Keyword::HiddenDestination},
    {"rtlmark", Keyword::Character, u'\u200F'},
    {"rtlpar", Keyword::RightToLeftParagraph},
    {"sect", Keyword::Paragraph},
    {"stylesheet", Keyword::HiddenDestination},
    {"subject", Keyword::HiddenDestination},
    {"tab", Keyword::Tab},
    {"template", Keyword::HiddenDestination},
    {"themedata", Keyword::HiddenDestination},
    {"title", Keyword::HiddenDestination},
    {"txe", Keyword::HiddenDestination},
    {"u", Keyword::Unicode},
    {"uc", Keyword::UnicodeSubstitutes},
    {"ul", Keyword::Underline},
    {"ulnone", Keyword::UnderlineNone},
    {"xe", Keyword::HiddenDestination},
    {"xmlnstbl", Keyword::HiddenDestination},
    {"zwj", Keyword::Character, u'\u200D'},
    {"zwnj", Keyword::Character, u'\u200C'},
});
static_assert(std::ranges::is_sorted(Keywords, {}, &KeywordEntry::word));

const KeywordEntry *findKeyword(std::string_view word)
{
    const auto found = std::ranges::lower_bound(Keywords, word, {}, &KeywordEntry::word);
    return found != Keywords.end() && found->word == word ? &*found : nullptr;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isMarkup(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Control characters other than the tab are not text; a NUL in particular
// would cut the text short for whatever reads it as a C string later on.
bool isShown(char16_t c)
{
    return c >= 0x20 || c == u'\t';
}

bool isShownByte(char byte)
{
    return isShown(char16_t(static_cast<unsigned char>(byte)));
}

// A surrogate that lost its partner (a lone \u of one half) shows as the
// replacement character rather than as broken UTF-16.
void repairSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

bool isRtf(std::string_view bytes)
{
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && bytes.substr(start).starts_with("{\\rtf");
}

class RtfReader
{
public:
    RtfReader(QTextDocument &document, std::string_view rtf)
        : m_cursor(&document)
        , m_rtf(rtf)
    {
    }

    void read();

private:
    Group &group() { return m_groups.back(); }
    bool isHidden() const { return m_excessDepth > 0 || m_groups.back().destination == Destination::Hidden; }

    void openGroup();
    void closeGroup();
    void readControl();
    std::optional<int> readParameter();
    void controlWord(const KeywordEntry &entry, std::optional<int> parameter);
    void tableWord(const KeywordEntry &entry, std::optional<int> parameter);
    void controlSymbol(char symbol);
    void text(std::string_view bytes);
    void textByte(char byte) { text(std::string_view(&byte, 1)); }
    void unicodeCharacter(std::optional<int> parameter);

    void setCodePage(int codePage);
    void commitFont();
    void commitColour();

    void beginContent();
    void appendCharacter(char16_t c);
    void decodeBytes();
    void flushRun();
    void endParagraph();
    void formatParagraph();
    QTextBlockFormat blockFormat() const;
    void finish();
    const QTextCharFormat &charFormat(const CharacterProperties &properties);

    QTextCursor m_cursor;
    std::string_view m_rtf;
    std::size_t m_pos = 0;
    bool m_finished = false;

    std::vector<Group> m_groups;
    std::size_t m_excessDepth = 0; // groups opened beyond MaxDepth, still to close
    int m_substitutesLeft = 0; // bytes after a \u still to pass over

    std::optional<QStringDecoder> m_decoder; // none: code page 1252
    int m_defaultFont = 0;
    std::map<int, QString> m_fonts;
    std::vector<QColor> m_colours; // an invalid colour is the automatic one
    // The character formats made so far: a document uses only a few, and
    // making one is dearer than finding it.
    std::vector<std::pair<CharacterProperties, QTextCharFormat>> m_formats;

    // The font table entry and colour table entry being read.
    int m_fontNumber = 0;
    std::string m_fontName;
    std::array<int, 3> m_rgb = {0, 0, 0};
    bool m_rgbGiven = false;

    // Text read but not yet in the document, all of it in one character
    // format: inserting whole runs keeps the load fast and the fragments few.
    QString m_runText;
    std::string m_runBytes; // the run's tail, not yet decoded
    CharacterProperties m_runProperties;

    // A paragraph mark ends its paragraph; the next paragraph begins only when
    // something follows it. So a document ending in \par has no empty
    // paragraph after its last one, as a rich edit shows it.
    bool m_paragraphEnded = false;
};

void RtfReader::read()
{
    m_cursor.beginEditBlock();
    m_pos = m_rtf.find('{');
    while (!m_finished && m_pos < m_rtf.size()) {
        const char c = m_rtf[m_pos++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            readControl();
            break;
        case '\r':
        case '\n':
            break;
        default: {
            // Text comes in stretches, and is cheaper taken a stretch at a time.
            const std::size_t start = m_pos - 1;
            while (m_pos < m_rtf.size() && !isMarkup(m_rtf[m_pos]))
                ++m_pos;
            text(m_rtf.substr(start, m_pos - start));
            break;
        }
        }
    }
    // A stream cut short closes its open groups here.
    if (!m_finished)
        finish();
    m_cursor.endEditBlock();
}

void RtfReader::openGroup()
{
    m_substitutesLeft = 0;
    if (m_groups.empty())
        m_groups.emplace_back();
    else if (m_excessDepth > 0 || m_groups.size() >= MaxDepth)
        ++m_excessDepth;
    else
        m_groups.push_back(m_groups.back());
}

void RtfReader::closeGroup()
{
    m_substitutesLeft = 0;
    if (m_excessDepth > 0) {
        --m_excessDepth;
        return;
    }
    // Some writers leave out the last font name's semicolon.
    if (group().destination == Destination::FontTable && !m_fontName.empty())
        commitFont();
    if (m_groups.size() == 1) {
        // What follows the document's own group (line ends, a NUL) is not part of it.
        finish();
        return;
    }
    m_groups.pop_back();
}

void RtfReader::readControl()
{
    if (m_pos >= m_rtf.size())
        return;
    const char c = m_rtf[m_pos];
    if (isLetter(c)) {
        const std::size_t start = m_pos;
        while (m_pos < m_rtf.size() && isLetter(m_rtf[m_pos]))
            ++m_pos;
        const std::string_view word = m_rtf.substr(start, m_pos - start);
        const std::optional<int> parameter = readParameter();
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        const KeywordEntry *entry = findKeyword(word);
        // Binary data is passed over whatever it holds, braces included.
        if (entry && entry->keyword == Keyword::Binary) {
            const auto length = std::size_t(std::max(parameter.value_or(0), 0));
            m_pos += std::min(length, m_rtf.size() - m_pos);
            return;
        }
        // A control word among a \u character's substitutes is one of them.
        if (m_substitutesLeft > 0) {
            --m_substitutesLeft;
            return;
        }
        if (entry && !isHidden())
            controlWord(*entry, parameter);
    } else if (c == '\'') {
        ++m_pos;
        int value = 0;
        int digits = 0;
        for (; digits < 2 && m_pos < m_rtf.size() && hexValue(m_rtf[m_pos]) >= 0; ++digits)
            value = value * 16 + hexValue(m_rtf[m_pos++]);
        // An escape without its two digits stands for nothing.
        if (digits == 2)
            textByte(char(value));
    } else {
        ++m_pos;
        if (m_substitutesLeft > 0) {
            --m_substitutesLeft;
            return;
        }
        if (!isHidden())
            controlSymbol(c);
    }
}

std::optional<int> RtfReader::readParameter()
{
    std::size_t at = m_pos;
    const bool negative = at < m_rtf.size() && m_rtf[at] == '-';
    if (negative)
        ++at;
    if (at >= m_rtf.size() || !isDigit(m_rtf[at]))
        return std::nullopt;
    long long value = 0;
    for (; at < m_rtf.size() && isDigit(m_rtf[at]); ++at)
        value = std::min(value * 10 + (m_rtf[at] - '0'), ParameterLimit);
    m_pos = at;
    return int(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
}

void RtfReader::controlWord(const KeywordEntry &entry, std::optional<int> parameter)
{
    if (group().destination != Destination::Text) {
        tableWord(entry, parameter);
        return;
    }
    CharacterProperties &characters = group().characters;
    const bool on = parameter.value_or(1) != 0;
    switch (entry.keyword) {
    case Keyword::Ansi:
        setCodePage(WindowsLatin1);
        break;
    case Keyword::AnsiCodePage:
        setCodePage(parameter.value_or(WindowsLatin1));
        break;
    case Keyword::DefaultFont:
        m_defaultFont = parameter.value_or(0);
        m_formats.clear();
        break;
    case Keyword::FontTable:
        group().destination = Destination::FontTable;
        m_fontName.clear();
        break;
    case Keyword::ColourTable:
        group().destination = Destination::ColourTable;
        m_rgb = {0, 0, 0};
        m_rgbGiven = false;
        break;
    case Keyword::HiddenDestination:
        group().destination = Destination::Hidden;
        break;
    case Keyword::Bold:
        characters.bold = on;
        break;
    case Keyword::Italic:
        characters.italic = on;
        break;
    case Keyword::Underline:
        characters.underline = on;
        break;
    case Keyword::UnderlineNone:
        characters.underline = false;
        break;
    case Keyword::Foreground:
        characters.colour = parameter.value_or(0);
        break;
    case Keyword::FontSize:
        characters.halfPoints = std::clamp(parameter.value_or(DefaultHalfPoints), 1, MaxHalfPoints);
        break;
    case Keyword::Font:
        characters.font = parameter.value_or(0);
        break;
    case Keyword::Plain:
        characters = {};
        break;
    case Keyword::ParagraphDefaults:
        group().paragraph = {};
        break;
    case Keyword::AlignLeft:
        group().paragraph.alignment = Qt::AlignLeft;
        break;
    case Keyword::AlignCentre:
        group().paragraph.alignment = Qt::AlignHCenter;
        break;
    case Keyword::AlignRight:
        group().paragraph.alignment = Qt::AlignRight;
        break;
    case Keyword::AlignJustify:
        group().paragraph.alignment = Qt::AlignJustify;
        break;
    case Keyword::LeftToRightParagraph:
        group().paragraph.direction = Qt::LeftToRight;
        break;
    case Keyword::RightToLeftParagraph:
        group().paragraph.direction = Qt::RightToLeft;
        break;
    case Keyword::Paragraph:
        endParagraph();
        break;
    case Keyword::Line:
        appendCharacter(QChar::LineSeparator);
        break;
    case Keyword::Tab:
        appendCharacter(u'\t');
        break;
    case Keyword::Character:
        appendCharacter(entry.character);
        break;
    case Keyword::UnicodeSubstitutes:
        group().substitutes = std::max(parameter.value_or(1), 0);
        break;
    case Keyword::Unicode:
        unicodeCharacter(parameter);
        break;
    case Keyword::Binary:
    case Keyword::Red:
    case Keyword::Green:
    case Keyword::Blue:
        break;
    }
}

// The font and colour tables take their own few words; the rest of what is
// in them (font families, pitch, character sets, alternative names) does not
// change how the text is shown.
void RtfReader::tableWord(const KeywordEntry &entry, std::optional<int> parameter)
{
    if (entry.keyword == Keyword::HiddenDestination) {
        group().destination = Destination::Hidden;
    } else if (group().destination == Destination::FontTable) {
        if (entry.keyword == Keyword::Font) {
            m_fontNumber = parameter.value_or(0);
            m_fontName.clear();
        }
    } else {
        const int component = std::clamp(parameter.value_or(0), 0, 255);
        const auto index = entry.keyword == Keyword::Red ? 0
            : entry.keyword == Keyword::Green            ? 1
            : entry.keyword == Keyword::Blue             ? 2
                                                         : -1;
        if (index >= 0) {
            m_rgb[std::size_t(index)] = component;
            m_rgbGiven = true;
        }
    }
}

void RtfReader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textByte(symbol);
        break;
    case '~':
        appendCharacter(QChar::Nbsp);
        break;
    case '-':
        appendCharacter(QChar::SoftHyphen);
        break;
    case '_':
        appendCharacter(u'\u2011');
        break;
    case '*':
        // We know no destination that is marked ignorable, so the whole
        // group is one we may skip.
        group().destination = Destination::Hidden;
        break;
    case '\r':
    case '\n':
        // A backslash before a line end is an old spelling of \par.
        if (group().destination == Destination::Text)
            endParagraph();
        break;
    default:
        break;
    }
}

void RtfReader::text(std::string_view bytes)
{
    const auto substitutes = std::min(bytes.size(), std::size_t(m_substitutesLeft));
    m_substitutesLeft -= int(substitutes);
    bytes.remove_prefix(substitutes);
    if (bytes.empty() || isHidden())
        return;
    switch (group().destination) {
    case Destination::Text:
        if (std::ranges::none_of(bytes, isShownByte))
            return;
        beginContent();
        for (char byte : bytes) {
            if (isShownByte(byte))
                m_runBytes.push_back(byte);
        }
        break;
    case Destination::FontTable:
        for (char byte : bytes) {
            if (byte == ';')
                commitFont();
            else
                m_fontName.push_back(byte);
        }
        break;
    case Destination::ColourTable:
        for (char byte : bytes) {
            if (byte == ';')
                commitColour();
        }
        break;
    case Destination::Hidden:
        break;
    }
}

// \u gives a UTF-16 code unit as a signed 16-bit number; its substitutes,
// meant for readers without Unicode, follow and are passed over.
void RtfReader::unicodeCharacter(std::optional<int> parameter)
{
    int value = parameter.value_or(0);
    if (value < 0)
        value += 0x10000;
    appendCharacter(value >= 0 && value <= 0xFFFF ? char16_t(value) : char16_t(QChar::ReplacementCharacter));
    m_substitutesLeft = group().substitutes;
}

void RtfReader::setCodePage(int codePage)
{
    decodeBytes();
    m_decoder.reset();
    if (codePage == WindowsLatin1)
        return;
    QStringDecoder decoder(("windows-" + std::to_string(codePage)).c_str());
    if (decoder.isValid())
        m_decoder.emplace(std::move(decoder));
}

void RtfReader::commitFont()
{
    m_fonts[m_fontNumber] = Cp1252::toUnicode(m_fontName).trimmed();
    m_fontName.clear();
    m_formats.clear();
}

void RtfReader::commitColour()
{
    m_colours.push_back(m_rgbGiven ? QColor(m_rgb[0], m_rgb[1], m_rgb[2]) : QColor());
    m_rgb = {0, 0, 0};
    m_rgbGiven = false;
    m_formats.clear();
}

// Called before anything visible is added: opens the paragraph a paragraph
// mark left pending, and starts a new run when the formatting has changed.
void RtfReader::beginContent()
{
    if (m_paragraphEnded) {
        flushRun();
        m_cursor.insertBlock();
        m_paragraphEnded = false;
    }
    if (group().characters != m_runProperties) {
        flushRun();
        m_runProperties = group().characters;
    }
}

void RtfReader::appendCharacter(char16_t c)
{
    if (!isShown(c))
        return;
    beginContent();
    decodeBytes();
    m_runText.append(QChar(c));
}

void RtfReader::decodeBytes()
{
    if (m_runBytes.empty())
        return;
    if (m_decoder)
        m_runText += m_decoder->decode(QByteArrayView(m_runBytes.data(), qsizetype(m_runBytes.size())));
    else
        m_runText += Cp1252::toUnicode(m_runBytes);
    m_runBytes.clear();
}

void RtfReader::flushRun()
{
    decodeBytes();
    if (m_runText.isEmpty())
        return;
    repairSurrogates(m_runText);
    m_cursor.insertText(m_runText, charFormat(m_runProperties));
    m_runText.clear();
}

void RtfReader::endParagraph()
{
    flushRun();
    if (m_paragraphEnded)
        m_cursor.insertBlock(blockFormat(), charFormat(group().characters));
    else
        formatParagraph();
    m_paragraphEnded = true;
}

// A paragraph takes the properties in effect at its paragraph mark, and the
// mark's character format sets the height of the paragraph when it is empty.
// A paragraph begins with the formats of the one before, which are mostly
// its own too; setting them again would cost as much as the text.
void RtfReader::formatParagraph()
{
    const QTextBlockFormat format = blockFormat();
    if (m_cursor.blockFormat() != format)
        m_cursor.setBlockFormat(format);
    const QTextCharFormat &markFormat = charFormat(group().characters);
    if (m_cursor.blockCharFormat() != markFormat)
        m_cursor.setBlockCharFormat(markFormat);
}

QTextBlockFormat RtfReader::blockFormat() const
{
    QTextBlockFormat format;
    format.setAlignment(m_groups.back().paragraph.alignment);
    if (m_groups.back().paragraph.direction != Qt::LayoutDirectionAuto)
        format.setLayoutDirection(m_groups.back().paragraph.direction);
    return format;
}

void RtfReader::finish()
{
    flushRun();
    // A last paragraph without its mark is formatted as the document leaves it.
    if (!m_paragraphEnded)
        formatParagraph();
    m_finished = true;
}

const QTextCharFormat &RtfReader::charFormat(const CharacterProperties &properties)
{
    constexpr std::size_t MaxFormats = 64;
    for (const auto &[madeFor, made] : m_formats) {
        if (madeFor == properties)
            return made;
    }
    if (m_formats.size() >= MaxFormats)
        m_formats.clear();
    QTextCharFormat format;
    format.setFontWeight(properties.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(properties.italic);
    format.setFontUnderline(properties.underline);
    format.setFontPointSize(properties.halfPoints / 2.0);
    if (const auto font = m_fonts.find(properties.font.value_or(m_defaultFont)); font != m_fonts.end())
        format.setFontFamilies(QStringList{font->second});
    // Colour 0 is normally the automatic colour, which leaves the view's own
    // text colour in place; so does a colour the table does not have.
    if (properties.colour >= 0 && std::size_t(properties.colour) < m_colours.size()
        && m_colours[std::size_t(properties.colour)].isValid())
        format.setForeground(m_colours[std::size_t(properties.colour)]);
    return m_formats.emplace_back(properties, format).second;
}

void loadPlainText(QTextDocument &document, std::string_view bytes)
{
    QString text = Cp1252::toUnicode(bytes.substr(0, bytes.find('\0')));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
}

} // namespace

void loadRichText(QTextDocument &document, std::string_view bytes)
{
    // A load is not an edit: recording it for undo would cost time and memory
    // and let the user undo the view into an empty one.
    const bool undoEnabled = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    if (isRtf(bytes))
        RtfReader(document, bytes).read();
    else
        loadPlainText(document, bytes);
    document.setUndoRedoEnabled(undoEnabled);
}

void loadRichText(QTextDocument &document, QIODevice &stream)
{
    const std::runtime_error failure("Failed to Load Stream");
    if (!stream.isReadable())
        throw failure;
    std::string bytes;
    std::array<char, 16 * 1024> chunk;
    for (;;) {
        const qint64 count = stream.read(chunk.data(), qint64(chunk.size()));
        if (count < 0)
            throw failure;
        if (count == 0)
            break;
        bytes.append(chunk.data(), std::size_t(count));
    }
    loadRichText(document, bytes);
}
