// The reading of Arabic and the matcher over it, on arbitrary text: each
// unit comes from a place of the text, in order; the letters a typed text
// searches for read the same read again; the keys are those letters
// trimmed; the matcher finds a key where a regular expression over the
// verse's units, written another way, finds it; and the viewer marks
// characters in just the verses the matcher finds. Any difference is a
// failure.
//
// Input (UTF-8): the typed text, a line end, then the verse's Arabic.

#include "ArabicFolding.h"
#include "ArabicMatching.h"
#include "ArabicSearch.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, const QString &typed, const QString &verse)
{
    std::fprintf(stderr, "%s: typed \"%s\", verse \"%s\"\n", what, typed.toUtf8().constData(),
                 verse.toUtf8().constData());
    std::abort();
}

void checkReading(const QString &text, const QString &typed, const QString &verse)
{
    std::vector<qsizetype> sources;
    const std::vector<ArabicUnit> units = arabicUnits(text, &sources);
    if (sources.size() != units.size())
        fail("a unit without its source", typed, verse);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (sources[k] < 0 || sources[k] >= text.size() || (k > 0 && sources[k] < sources[k - 1]))
            fail("sources out of order or out of range", typed, verse);
    }
    const QString folded = foldedArabic(text);
    if (foldedArabic(folded) != folded)
        fail("reading the letters again changes them", typed, verse);
    if (holdsArabicLetters(text) && !holdsArabicLetters(withoutArabicMarks(text)))
        fail("the field's filter loses the letters", typed, verse);
}

// A UTF-16 unit as four hex digits: the regular expression below then
// reads plain ASCII, whatever the text holds (a lone surrogate is no
// character to it).
QString hexOf(char16_t c)
{
    return QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// The units as text, nine characters a unit: the letter, the alternative
// or ----, and the kind as a digit.
QString unitText(const std::vector<ArabicUnit> &units)
{
    QString text;
    for (const ArabicUnit &unit : units)
        text += hexOf(unit.letter) + (unit.alternative != 0 ? hexOf(unit.alternative) : QStringLiteral("----"))
            + QChar(u'0' + char16_t(unit.kind));
    return text;
}

// Whether the units hold key, by a regular expression: each letter of key
// taken by a unit whose letter or alternative it is, any Optional or Hamza
// unit passed over between two of them.
bool regexHolds(const std::vector<ArabicUnit> &units, const QString &key)
{
    QString pattern = QStringLiteral("^(?:.{9})*?");
    for (qsizetype k = 0; k < key.size(); ++k) {
        const QString letter = hexOf(key[k].unicode());
        if (k > 0)
            pattern += QStringLiteral("(?:.{8}[12])*?");
        pattern += QStringLiteral("(?:%1.{4}[012]|.{4}%1[012])").arg(letter);
    }
    return QRegularExpression(pattern).match(unitText(units)).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString typed = lineEnd < 0 ? input : input.left(lineEnd);
    const QString verse = lineEnd < 0 ? QString() : input.mid(lineEnd + 1);
    if (typed.size() > 64)
        return 0;

    checkReading(typed, typed, verse);
    checkReading(verse, typed, verse);

    const std::vector<QString> keys = arabicSearchKeys(typed);
    for (const QString &key : keys) {
        if (key.isEmpty() || key != key.simplified())
            fail("a key is not trimmed", typed, verse);
        if (std::count(keys.begin(), keys.end(), key) != 1)
            fail("a key twice", typed, verse);
    }
    if (keys.empty() != foldedArabic(typed).trimmed().isEmpty())
        fail("no key for a text that folds to letters", typed, verse);

    const ArabicIndexEntry entry{1, 1, arabicUnits(verse)};
    const bool held = arabicEntryHolds(entry, keys);
    const bool scanned =
        std::any_of(keys.begin(), keys.end(), [&](const QString &key) { return regexHolds(entry.units, key); });
    if (held != scanned)
        fail("the matcher and the regular expression differ", typed, verse);
    if (arabicHits({entry}, typed).empty() == held)
        fail("the hits differ from the index", typed, verse);
    // A whole-word match is a match.
    if (arabicEntryHolds(entry, keys, WordMatch::WholeWords) && !held)
        fail("a whole word found where nothing is", typed, verse);

    const std::vector<bool> matched = arabicMatchedCharacters(verse, typed);
    if (matched.size() != std::size_t(verse.size()))
        fail("matched characters are not the verse's", typed, verse);
    const bool marked = std::find(matched.begin(), matched.end(), true) != matched.end();
    if (marked != held)
        fail("the viewer marks otherwise than the index finds", typed, verse);
    return 0;
}
