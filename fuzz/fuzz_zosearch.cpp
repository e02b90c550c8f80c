// The search's matcher against a plain scan. The input is a pattern, then a
// text of lines; one matcher, as the search dialog keeps it, is given the
// pattern once and each line in turn, and must report the same matches, in
// order and without overlap, as the scan; any difference is a failure.
//
// Input: first byte = pattern length, the pattern, then the lines ('\n').

#include "ZoSearch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

char foldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view pattern)
{
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (foldAscii(text[at + k]) != foldAscii(pattern[k]))
            return false;
    }
    return true;
}

// 1-based starts of the non-overlapping matches, found left to right.
std::vector<std::int32_t> plainScan(std::string_view text, std::string_view pattern)
{
    std::vector<std::int32_t> starts;
    if (pattern.empty())
        return starts;
    for (std::size_t at = 0; at + pattern.size() <= text.size();) {
        if (matchesAt(text, at, pattern)) {
            starts.push_back(std::int32_t(at + 1));
            at += pattern.size();
        } else {
            ++at;
        }
    }
    return starts;
}

[[noreturn]] void fail(const char *what, std::string_view pattern, std::string_view text)
{
    std::fprintf(stderr, "%s: pattern \"%.*s\", text \"%.*s\"\n", what, int(pattern.size()), pattern.data(),
                 int(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t patternLength = std::min<std::size_t>(data[0], input.size());
    const std::string_view pattern = input.substr(0, patternLength);
    std::string_view rest = input.substr(patternLength);

    TTZoSearch searcher;
    searcher.SetPattern(pattern);
    for (;;) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);

        const std::vector<std::int32_t> expected = plainScan(line, pattern);
        std::vector<std::int32_t> found;
        for (std::int32_t at = searcher.SetText(line); at != 0; at = searcher.FindNext()) {
            found.push_back(at);
            if (found.size() > line.size() + 1)
                fail("matcher does not end", pattern, line);
        }
        if (found != expected)
            fail("matches differ", pattern, line);
        if (searcher.Found() != !expected.empty())
            fail("Found() differs", pattern, line);
        if (searcher.FindNext() != 0)
            fail("a match after the last", pattern, line);
        if (!searcher.AtEnd())
            fail("not at the end after the last match", pattern, line);

        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return 0;
}
