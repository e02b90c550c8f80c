#include "ArabicFolding.h"

namespace {

constexpr char16_t DaggerAlefMark = 0x0670;
constexpr char16_t HamzaAbove = 0x0654;

// A code point as a regular expression writes it, whatever it is.
QString escapedCodePoint(char16_t c)
{
    return QStringLiteral("\\x{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
}

char16_t foldedLetter(char16_t c)
{
    switch (c) {
    case 0x0623: // أ
    case 0x0625: // إ
    case 0x0622: // آ
    case 0x0671: // ٱ
        return 0x0627; // ا
    case 0x0649: // ى
    case 0x0626: // ئ
        return 0x064A; // ي
    case 0x0629: // ة
        return 0x0647; // ه
    case 0x0624: // ؤ
        return 0x0648; // و
    default:
        return c;
    }
}

} // namespace

QString foldedArabic(QStringView text, DaggerAlef daggerAlef, std::vector<qsizetype> &sources)
{
    QString folded;
    folded.reserve(text.size());
    sources.clear();
    const auto add = [&](char16_t c, qsizetype from) {
        folded += QChar(c);
        sources.push_back(from);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == DaggerAlefMark) {
            // The hamza's seat: the hamza is the letter, as in common spelling.
            if (i + 1 < text.size() && text[i + 1].unicode() == HamzaAbove)
                add(0x0621, i);
            else if (daggerAlef == DaggerAlef::ReadAsAlef)
                add(0x0627, i);
            continue;
        }
        if (!isFoldedAwayMark(c))
            add(foldedLetter(c), i);
    }
    return folded;
}

QString foldedArabic(QStringView text, DaggerAlef daggerAlef)
{
    std::vector<qsizetype> sources;
    return foldedArabic(text, daggerAlef, sources);
}

bool holdsArabicLetters(QStringView text)
{
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (c >= 0x0600 && c <= 0x06FF && !isFoldedAwayMark(c) && c != DaggerAlefMark && character.isLetter())
            return true;
    }
    return false;
}

QString arabicMarkClass(QStringView alsoMatching)
{
    QString characterClass = QStringLiteral("[");
    for (const CodePointRange &range : ArabicMarkRanges)
        characterClass += escapedCodePoint(range.first) + u'-' + escapedCodePoint(range.last);
    for (const QChar character : alsoMatching)
        characterClass += escapedCodePoint(character.unicode());
    characterClass += u']';
    return characterClass;
}
