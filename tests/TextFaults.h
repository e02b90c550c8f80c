#pragma once

// A scan of a translation's text for the faults its data has been seen to
// carry: characters outside the language's scripts and its punctuation,
// control and replacement characters, a "?" inside a word, UTF-8 decoded as
// Windows-1252, character references broken into a stray character and
// digits, the numbers of notes the text does not carry, and a mark with no
// letter to sit on.

#include "Translations.h"

#include <QChar>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

enum class TextFaultKind {
    ForeignCharacter,
    ControlCharacter,
    QuestionMarkInWord,
    MisDecoded,
    BrokenReference,
    NoteNumber,
    DetachedMark,
};

inline const char *textFaultKindName(TextFaultKind kind)
{
    switch (kind) {
    case TextFaultKind::ForeignCharacter:
        return "foreign character";
    case TextFaultKind::ControlCharacter:
        return "control or replacement character";
    case TextFaultKind::QuestionMarkInWord:
        return "\"?\" inside a word";
    case TextFaultKind::MisDecoded:
        return "mis-decoded UTF-8";
    case TextFaultKind::BrokenReference:
        return "broken character reference";
    case TextFaultKind::NoteNumber:
        return "note number";
    case TextFaultKind::DetachedMark:
        return "mark without its letter";
    }
    return "";
}

struct TextFault {
    TextFaultKind kind;
    qsizetype at; // in UTF-16 units of the text
};

// What a language's text may hold besides blanks and the punctuation all of
// them share.
struct ScriptRules {
    QList<QChar::Script> scripts;
    QString punctuation;
    bool joiners = false; // zero-width (non-)joiners shape Bengali and Urdu
};

inline ScriptRules scriptRules(const TranslationLanguage &language)
{
    const QLatin1StringView code(language.code);
    if (code == QLatin1StringView("bn"))
        return {{QChar::Script_Bengali}, QStringLiteral("\u0964\u0965"), true};
    if (code == QLatin1StringView("ur"))
        return {{QChar::Script_Arabic}, QStringLiteral("\u060C\u061B\u061F\u06D4"), true};
    if (code == QLatin1StringView("ru"))
        return {{QChar::Script_Cyrillic}, {}, false};
    if (code == QLatin1StringView("zh")) {
        // The ideographic blank and punctuation, their full-width forms and
        // the dot between the parts of a foreign name.
        QString punctuation = QStringLiteral("\u00B7");
        for (char16_t c = 0x3000; c <= 0x303F; ++c)
            punctuation += QChar(c);
        for (char16_t c = 0xFF01; c <= 0xFF5E; ++c) {
            if (!QChar(c).isLetterOrNumber())
                punctuation += QChar(c);
        }
        return {{QChar::Script_Han}, punctuation, false};
    }
    // The Latin texts: the grave accent stands for the ayn in names
    // (Shu`ayb), Spanish opens its questions and exclamations.
    return {{QChar::Script_Latin}, QStringLiteral("`\u00A1\u00BF"), false};
}

// The faults of text, by place; at most one a character, a span found by
// pattern counted once.
inline std::vector<TextFault> textFaults(const QString &text, const TranslationLanguage &language)
{
    static const QString Shared =
        QStringLiteral(" !\"'(),-./:;?[]\u2018\u2019\u201C\u201D\u00AB\u00BB\u2013\u2014\u2026");
    // UTF-8 read as Windows-1252: a lead byte Ã or Â before a character
    // that byte 0x80..0xBF becomes, "â€" (the lead of U+2000..U+20FF), and
    // "¤", the tail of "ä" without its lead.
    static const QRegularExpression MisDecoded(QStringLiteral(
        "[\\x{C2}\\x{C3}][\\x{80}-\\x{BF}\\x{152}\\x{153}\\x{160}\\x{161}\\x{178}\\x{17D}\\x{17E}\\x{192}\\x{2C6}"
        "\\x{2DC}\\x{2013}\\x{2014}\\x{2018}-\\x{201E}\\x{2020}-\\x{2022}\\x{2026}\\x{2030}\\x{2039}\\x{203A}"
        "\\x{20AC}\\x{2122}]|\\x{E2}\\x{20AC}|\\x{A4}"));
    // "&#2453;" or what is left of it: a character, perhaps "#", digits, ";".
    static const QRegularExpression BrokenReference(QStringLiteral("[^\\s\\d]#?\\d{2,5};"));
    static const QRegularExpression QuestionMarkInWord(
        QStringLiteral("(?<=[\\p{L}\\p{M}])\\?(?=[\\p{L}\\p{M}\\p{N}])"));
    // A number closed by ")" that no "(" opens: "Kursi-Nya96)".
    static const QRegularExpression NoteNumber(QStringLiteral("(?<![(0-9])[0-9]+\\)"));

    const ScriptRules rules = scriptRules(language);
    std::vector<TextFault> faults;
    std::vector<bool> covered(std::size_t(text.size()), false);
    const auto findAll = [&](const QRegularExpression &pattern, TextFaultKind kind) {
        for (const QRegularExpressionMatch &match : pattern.globalMatch(text)) {
            if (covered[std::size_t(match.capturedStart())])
                continue;
            faults.push_back({kind, match.capturedStart()});
            for (qsizetype i = match.capturedStart(); i < match.capturedEnd(); ++i)
                covered[std::size_t(i)] = true;
        }
    };
    findAll(BrokenReference, TextFaultKind::BrokenReference);
    findAll(MisDecoded, TextFaultKind::MisDecoded);
    findAll(QuestionMarkInWord, TextFaultKind::QuestionMarkInWord);
    findAll(NoteNumber, TextFaultKind::NoteNumber);

    const auto ownScript = [&rules](char32_t c) { return rules.scripts.contains(QChar::script(c)); };
    bool afterLetter = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        ++i;
        const QChar::Category category = QChar::category(c);
        const bool letter = QChar::isLetter(c);
        const bool mark = QChar::isMark(c);
        const bool wasAfterLetter = afterLetter;
        afterLetter = letter || mark;
        if (covered[std::size_t(at)])
            continue;
        std::optional<TextFaultKind> kind;
        if (c == 0xFFFD || category == QChar::Other_Control || category == QChar::Other_Surrogate
            || category == QChar::Other_PrivateUse || category == QChar::Other_NotAssigned
            || (category == QChar::Other_Format && !(rules.joiners && (c == 0x200C || c == 0x200D))))
            kind = TextFaultKind::ControlCharacter;
        else if (letter)
            kind = ownScript(c) ? std::nullopt : std::optional(TextFaultKind::ForeignCharacter);
        else if (mark && !ownScript(c) && QChar::script(c) != QChar::Script_Inherited)
            kind = TextFaultKind::ForeignCharacter;
        else if (mark)
            kind = wasAfterLetter ? std::nullopt : std::optional(TextFaultKind::DetachedMark);
        else if (category == QChar::Number_DecimalDigit)
            kind = (c >= U'0' && c <= U'9') || ownScript(c) ? std::nullopt
                                                            : std::optional(TextFaultKind::ForeignCharacter);
        else if (c > 0xFFFF || (!Shared.contains(QChar(c)) && !rules.punctuation.contains(QChar(c))))
            kind = TextFaultKind::ForeignCharacter;
        if (kind)
            faults.push_back({*kind, at});
    }
    std::sort(faults.begin(), faults.end(), [](const TextFault &a, const TextFault &b) { return a.at < b.at; });
    return faults;
}
