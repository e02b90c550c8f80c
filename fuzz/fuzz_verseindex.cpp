// The verse index's line reader and field extraction against plain
// reference splits written another way: any difference is a failure.

#include "ResourceStore.h"
#include "VerseRecords.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines end at CR LF, CR or LF; the text ends at its first NUL.
std::vector<std::string> referenceLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string current;
    bool open = false; // a line has begun and has not ended
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current.push_back(c);
            open = true;
        }
    }
    if (open)
        lines.push_back(current);
    return lines;
}

std::vector<std::string> referenceFields(const std::string &line, char delimiter)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == delimiter)
            fields.emplace_back();
        else
            fields.back().push_back(c);
    }
    return fields;
}

[[noreturn]] void fail(const char *what, const std::string &line)
{
    std::fprintf(stderr, "%s differs for line \"%s\"\n", what, line.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::vector<std::string> lines = ResourceStore::splitLines(text);
    if (lines != referenceLines(text))
        fail("splitLines", std::string(text));

    constexpr char Delimiter = '|';
    for (const std::string &line : lines) {
        const std::vector<std::string> fields = referenceFields(line, Delimiter);
        const int count = int(fields.size());
        for (int n = -1; n <= count + 1; ++n) {
            const std::string expected = n >= 1 && n <= count ? fields[std::size_t(n - 1)] : std::string();
            if (ExtractField(line, Delimiter, n) != expected)
                fail("ExtractField", line);
        }
    }
    return 0;
}
