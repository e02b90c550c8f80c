// The Arabic folding and the search over it, on arbitrary text: the folding
// is idempotent and says where each folded character comes from; the keys a
// typed text gives are folded already; a verse the index holds a key in is
// one whose folded text a plain scan finds the key in, and one the viewer
// marks characters in. Any difference is a failure.
//
// Input (UTF-8): the typed text, a line end, then the verse's Arabic.

#include "ArabicFolding.h"
#include "ArabicSearch.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, const QString &typed, const QString &verse)
{
    std::fprintf(stderr, "%s: typed \"%s\", verse \"%s\"\n", what, typed.toUtf8().constData(),
                 verse.toUtf8().constData());
    std::abort();
}

void checkFolding(const QString &text, DaggerAlef daggerAlef, const QString &typed, const QString &verse)
{
    std::vector<qsizetype> sources;
    const QString folded = foldedArabic(text, daggerAlef, sources);
    if (folded != foldedArabic(text, daggerAlef))
        fail("the two foldings differ", typed, verse);
    if (foldedArabic(folded, daggerAlef) != folded)
        fail("folding twice changes the text", typed, verse);
    if (sources.size() != std::size_t(folded.size()))
        fail("a folded character without its source", typed, verse);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (sources[k] < 0 || sources[k] >= text.size() || (k > 0 && sources[k] <= sources[k - 1]))
            fail("sources out of order or out of range", typed, verse);
        // A character folds to what it folds to alone, but for the dagger
        // alef, which its neighbour may make a hamza.
        const QChar source = text[sources[k]];
        if (source.unicode() != 0x0670 && foldedArabic(QStringView(&source, 1), daggerAlef) != folded.at(qsizetype(k)))
            fail("a folded character is not its source folded", typed, verse);
    }
    if (holdsArabicLetters(text) && !holdsArabicLetters(folded))
        fail("folding loses the letters", typed, verse);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString typed = lineEnd < 0 ? input : input.left(lineEnd);
    const QString verse = lineEnd < 0 ? QString() : input.mid(lineEnd + 1);

    for (const DaggerAlef daggerAlef : {DaggerAlef::Dropped, DaggerAlef::ReadAsAlef}) {
        checkFolding(typed, daggerAlef, typed, verse);
        checkFolding(verse, daggerAlef, typed, verse);
    }

    const std::vector<std::string> keys = arabicSearchKeys(typed);
    for (const std::string &key : keys) {
        const QString text = QString::fromStdString(key);
        if (text.isEmpty() || text != text.trimmed() || foldedArabic(text) != text)
            fail("a key is not folded and trimmed", typed, verse);
        if (std::count(keys.begin(), keys.end(), key) != 1)
            fail("a key twice", typed, verse);
    }
    if (keys.empty() != foldedArabic(typed).trimmed().isEmpty())
        fail("no key for a text that folds to letters", typed, verse);

    // The verse as the index holds it, searched through the index and by a
    // plain scan of its folded copies.
    const ArabicIndexEntry entry{1, 1, foldedArabic(verse).toStdString(),
                                 foldedArabic(verse, DaggerAlef::ReadAsAlef).toStdString()};
    const bool held = arabicEntryHolds(entry, keys);
    bool scanned = false;
    for (const std::string &key : keys) {
        const QString text = QString::fromStdString(key);
        scanned =
            scanned || foldedArabic(verse).contains(text) || foldedArabic(verse, DaggerAlef::ReadAsAlef).contains(text);
    }
    if (held != scanned)
        fail("the index and a plain scan differ", typed, verse);
    if (arabicHits({entry}, typed).empty() == held)
        fail("the hits differ from the index", typed, verse);

    const std::vector<bool> matched = arabicMatchedCharacters(verse, typed);
    if (matched.size() != std::size_t(verse.size()))
        fail("matched characters are not the verse's", typed, verse);
    const bool marked = std::find(matched.begin(), matched.end(), true) != matched.end();
    if (marked != held)
        fail("the viewer marks otherwise than the index finds", typed, verse);
    return 0;
}
