#include "ArabicFolding.h"

#include "WholeWords.h"

namespace {

constexpr char16_t Alef = 0x0627;
constexpr char16_t AlefMaksura = 0x0649;
constexpr char16_t Yeh = 0x064A;
constexpr char16_t Waw = 0x0648;
constexpr char16_t Heh = 0x0647;
constexpr char16_t Hamza = 0x0621;
constexpr char16_t HamzaAbove = 0x0654;
constexpr char16_t HamzaBelow = 0x0655;
constexpr char16_t SilentCircle = 0x0652;
constexpr char16_t SmallHighSeen = 0x06DC;
constexpr char16_t SmallWaw = 0x06E5;
constexpr char16_t SmallYeh = 0x06E6;
constexpr char16_t SmallHighYeh = 0x06E7;
constexpr char16_t SmallHighNoon = 0x06E8;
constexpr char16_t Sad = 0x0635;
constexpr char16_t Seen = 0x0633;

// A code point as a regular expression writes it, whatever it is.
QString escapedCodePoint(char16_t c)
{
    return QStringLiteral("\\x{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// A character that rides on the letter before it: a mark, or the dagger
// alef. The tatweel is none: it carries marks itself.
bool ridesOnLetter(char16_t c)
{
    return c == DaggerAlefMark || (c != Tatweel && isFoldedAwayMark(c));
}

bool isHamzaMark(char16_t c)
{
    return c == HamzaAbove || c == HamzaBelow;
}

// The letters a hamza mark turns into the hamza's seat: common spelling
// writes ئ ؤ or ء where the print writes the mark over one of them.
bool isHamzaSeat(char16_t c)
{
    switch (c) {
    case Tatweel:
    case Yeh:
    case AlefMaksura:
    case Waw:
    case 0x06CC: // ی Farsi yeh
    case 0x06D2: // ے yeh barree
        return true;
    default:
        return false;
    }
}

// The unit a character reads as by itself, without the marks on it.
ArabicUnit unitOfLetter(char16_t c)
{
    switch (c) {
    case 0x0623: // أ
    case 0x0625: // إ
        // The hamza: typed as it is, on its own or on another seat, or as
        // the bare alef readers often type for it.
        return {Hamza, Alef, ArabicUnitKind::Letter};
    case 0x0622: // آ, which common spelling also writes ءا
    case 0x0671: // ٱ, which readers often type as أ or إ
        return {Alef, Hamza, ArabicUnitKind::Letter};
    case AlefMaksura:
    case 0x06CC: // ی Farsi yeh
    case 0x06D2: // ے yeh barree
        return {Yeh, 0, ArabicUnitKind::Letter};
    case 0x0629: // ة
    case 0x06C3: // ۃ teh marbuta goal
    case 0x06C1: // ہ heh goal
        return {Heh, 0, ArabicUnitKind::Letter};
    case 0x06A9: // ک keheh
        return {0x0643, 0, ArabicUnitKind::Letter};
    case Hamza:
    case 0x0626: // ئ
    case 0x0624: // ؤ
    case 0x06D3: // ۓ yeh barree with hamza
        return {Hamza, 0, ArabicUnitKind::Hamza};
    default:
        return {c, 0, ArabicUnitKind::Letter};
    }
}

} // namespace

std::vector<ArabicUnit> arabicUnits(QStringView text, std::vector<qsizetype> *sources)
{
    std::vector<ArabicUnit> units;
    units.reserve(std::size_t(text.size()));
    if (sources)
        sources->clear();
    const auto add = [&](ArabicUnit unit, qsizetype from) {
        units.push_back(unit);
        if (sources)
            sources->push_back(from);
    };

    for (qsizetype i = 0; i < text.size();) {
        const char16_t base = text[i].unicode();
        // A mark with no letter before it rides on nothing.
        const bool hasBase = !ridesOnLetter(base);
        qsizetype end = hasBase ? i + 1 : i;
        while (end < text.size() && ridesOnLetter(text[end].unicode()))
            ++end;
        const QStringView marks = text.sliced(hasBase ? i + 1 : i, end - (hasBase ? i + 1 : i));

        // The base's own hamza mark; one right after a dagger alef is the
        // dagger alef's (فَٱدَّـٰرَـٰٔتُمۡ).
        bool baseHamza = false;
        bool silent = false;
        bool seen = false;
        for (qsizetype m = 0; m < marks.size(); ++m) {
            const char16_t mark = marks[m].unicode();
            if (isHamzaMark(mark) && (m == 0 || marks[m - 1].unicode() != DaggerAlefMark))
                baseHamza = true;
            silent = silent || mark == SilentCircle;
            seen = seen || mark == SmallHighSeen;
        }

        const std::size_t baseUnit = units.size();
        if (hasBase) {
            if (baseHamza && isHamzaSeat(base))
                add({Hamza, 0, ArabicUnitKind::Hamza}, i);
            else if (baseHamza && base == Alef)
                add(unitOfLetter(0x0623), i);
            else if (base != Tatweel)
                add(unitOfLetter(base), i);
        }
        const bool baseHasUnit = baseUnit < units.size();
        if (baseHasUnit && silent && units[baseUnit].kind == ArabicUnitKind::Letter)
            units[baseUnit].kind = ArabicUnitKind::Optional;
        if (baseHasUnit && seen && base == Sad)
            units[baseUnit].alternative = Seen;

        const bool endsWord = end >= text.size() || !isWordCharacter(text[end]);
        for (qsizetype m = 0; m < marks.size(); ++m) {
            const qsizetype at = (hasBase ? i + 1 : i) + m;
            switch (marks[m].unicode()) {
            case DaggerAlefMark:
                if (m + 1 < marks.size() && marks[m + 1].unicode() == HamzaAbove) {
                    // The hamza on the alef's seat (فَٱدَّـٰرَـٰٔتُمۡ, فادّارأتم),
                    // or the hamza and a long a (ٱلۡـَٰٔنَ, الآن).
                    add({Hamza, 0, ArabicUnitKind::Hamza}, at);
                    add({Alef, 0, ArabicUnitKind::Optional}, at);
                } else if (baseHasUnit && base == AlefMaksura) {
                    // عَلَىٰ ends in ى in common spelling too; inside a word
                    // common spelling writes the alef (ٱلتَّوۡرَىٰةَ).
                    if (!endsWord)
                        units[baseUnit].alternative = Alef;
                } else if (baseHasUnit && base == Waw && m == 0)
                    units[baseUnit].alternative = Alef; // the waw is the alef's seat: ٱلصَّلَوٰةَ
                else
                    add({Alef, 0, ArabicUnitKind::Optional}, at);
                break;
            case SmallWaw:
            case SmallYeh:
                // After ha the pronoun's vowel, which common spelling never
                // writes (لَهُۥ, بِهِۦ); elsewhere a letter it does (دَاوُۥدَ).
                if (base != Heh)
                    add({marks[m].unicode() == SmallWaw ? Waw : Yeh, 0, ArabicUnitKind::Optional}, at);
                break;
            case SmallHighYeh:
                add({Yeh, 0, ArabicUnitKind::Optional}, at);
                break;
            case SmallHighNoon:
                add({0x0646, 0, ArabicUnitKind::Optional}, at);
                break;
            default:
                break;
            }
        }
        i = end;
    }
    return units;
}

QString foldedArabic(QStringView text)
{
    QString folded;
    for (const ArabicUnit &unit : arabicUnits(text)) {
        if (unit.kind != ArabicUnitKind::Optional)
            folded += QChar(unit.letter);
    }
    return folded;
}

QString withoutArabicMarks(QStringView text)
{
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    QString kept;
    kept.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const char16_t c = composed[i].unicode();
        const bool carrier = c == Tatweel || c == DaggerAlefMark;
        if (carrier && i + 1 < composed.size() && composed[i + 1].unicode() == HamzaAbove) {
            kept += QChar(Hamza);
            ++i;
        } else if (!carrier && !isFoldedAwayMark(c)) {
            kept += composed[i];
        }
    }
    return kept;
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
