#include "ArabicMatching.h"

namespace {

constexpr std::size_t NoMatch = std::size_t(-1);

bool accepts(const ArabicUnit &unit, char16_t typed)
{
    return unit.letter == typed || (unit.alternative != 0 && unit.alternative == typed);
}

// Units stand for letters and what is between them, never for marks.
bool isWordUnit(const ArabicUnit &unit)
{
    return isWordCharacter(QChar(unit.letter));
}

// Whether the units before first, back to the start of their word, are
// joined prefixes; the print's optional letters and a hamza the reader need
// not type do not count (ءَامَنُواْ, وَءَاتُواْ).
bool startsWord(const std::vector<ArabicUnit> &units, std::size_t first)
{
    std::size_t start = first;
    while (start > 0 && isWordUnit(units[start - 1]))
        --start;
    QString prefix;
    for (std::size_t u = start; u < first; ++u) {
        if (units[u].kind == ArabicUnitKind::Letter)
            prefix += QChar(units[u].letter);
    }
    return isJoinedPrefix(prefix);
}

bool endsWord(const std::vector<ArabicUnit> &units, std::size_t end)
{
    while (end < units.size() && units[end].kind == ArabicUnitKind::Optional)
        ++end;
    return end >= units.size() || !isWordUnit(units[end]);
}

// Where a match of key[k...] that continues at unit u ends, or NoMatch.
std::size_t matchEnd(const std::vector<ArabicUnit> &units, std::size_t u, QStringView key, qsizetype k,
                     WordMatch matching)
{
    if (k == key.size())
        return matching == WordMatch::Anywhere || endsWord(units, u) ? u : NoMatch;
    if (u == units.size())
        return NoMatch;
    const ArabicUnit &unit = units[u];
    if (accepts(unit, key[k].unicode())) {
        const std::size_t end = matchEnd(units, u + 1, key, k + 1, matching);
        if (end != NoMatch)
            return end;
    }
    if (unit.kind != ArabicUnitKind::Letter)
        return matchEnd(units, u + 1, key, k, matching);
    return NoMatch;
}

} // namespace

bool isJoinedPrefix(QStringView letters)
{
    QStringView rest = letters;
    const auto take = [&rest](QStringView part) {
        if (!rest.startsWith(part))
            return false;
        rest = rest.sliced(part.size());
        return true;
    };
    if (!take(u"\u0648"))
        take(u"\u0641");
    // لل is ل before ال, whose alef it drops.
    if (take(u"\u0644\u0644"))
        return rest.isEmpty();
    if (!take(u"\u0628") && !take(u"\u0643"))
        take(u"\u0644");
    take(u"\u0627\u0644");
    return rest.isEmpty();
}

std::optional<ArabicMatch> findArabicMatch(const std::vector<ArabicUnit> &units, std::size_t from, QStringView key,
                                           WordMatch matching)
{
    if (key.isEmpty())
        return std::nullopt;
    const char16_t first = key[0].unicode();
    for (std::size_t u = from; u < units.size(); ++u) {
        if (!accepts(units[u], first))
            continue;
        if (matching == WordMatch::WholeWords && !startsWord(units, u))
            continue;
        const std::size_t end = matchEnd(units, u, key, 0, matching);
        if (end != NoMatch)
            return ArabicMatch{u, end};
    }
    return std::nullopt;
}
