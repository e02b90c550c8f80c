// The Arabic search index's reader on arbitrary text, against a plain
// reference split written another way, and the search over what it read
// against a scan of every entry. Any difference is a failure.
//
// Input: first byte = the chapter searched (as a signed byte: 0 and below
// the whole book), the typed text (UTF-8), a line end, then the index.

#include "ArabicSearch.h"
#include "ResourceStore.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A number as the index writes one: an optional minus and decimal digits,
// read as far as they go; 0 for none, or for one an int cannot hold.
int referenceNumber(std::string_view field)
{
    std::size_t i = 0;
    const bool negative = !field.empty() && field[0] == '-';
    if (negative)
        i = 1;
    long long value = 0;
    bool any = false;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        any = true;
        value = value * 10 + (field[i] - '0');
        if (value > 1LL + INT_MAX)
            return 0;
    }
    if (!any)
        return 0;
    value = negative ? -value : value;
    return value < INT_MIN || value > INT_MAX ? 0 : int(value);
}

std::vector<ArabicIndexEntry> referenceIndex(std::string_view text)
{
    std::vector<ArabicIndexEntry> index;
    for (const std::string &line : ResourceStore::splitLines(text)) {
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == '|' && fields.size() < 3)
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        if (fields.size() == 3)
            index.push_back({referenceNumber(fields[0]), referenceNumber(fields[1]),
                             arabicUnits(QString::fromStdString(fields[2]))});
    }
    return index;
}

bool sameUnits(const std::vector<ArabicUnit> &a, const std::vector<ArabicUnit> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ArabicUnit &x, const ArabicUnit &y) {
        return x.letter == y.letter && x.alternative == y.alternative && x.kind == y.kind;
    });
}

[[noreturn]] void fail(const char *what, std::string_view input)
{
    std::fprintf(stderr, "%s for \"%.*s\"\n", what, int(input.size()), input.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int chapter = std::int8_t(data[0]);
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const QString typed = QString::fromUtf8(input.data(), qsizetype(lineEnd));
    const std::string_view text = input.substr(std::min(lineEnd + 1, input.size()));

    const std::vector<ArabicIndexEntry> index = arabicSearchIndexOf(text);
    const std::vector<ArabicIndexEntry> expected = referenceIndex(text);
    if (index.size() != expected.size())
        fail("the number of entries differs", input);
    for (std::size_t k = 0; k < index.size(); ++k) {
        if (index[k].chapter != expected[k].chapter || index[k].verse != expected[k].verse
            || !sameUnits(index[k].units, expected[k].units))
            fail("an entry differs", input);
    }

    const std::vector<QString> keys = arabicSearchKeys(typed);
    std::vector<const ArabicIndexEntry *> scanned;
    if (!keys.empty()) {
        for (const ArabicIndexEntry &entry : index) {
            if (chapter > 0 && entry.chapter != chapter)
                continue;
            if (arabicEntryHolds(entry, keys))
                scanned.push_back(&entry);
        }
    }
    if (arabicHits(index, typed, chapter) != scanned)
        fail("the hits differ from a plain scan", input);
    return 0;
}
