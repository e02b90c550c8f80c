#include "ArabicSearch.h"

#include "ArabicFolding.h"
#include "ResourceStore.h"

#include <charconv>
#include <string_view>

namespace {

int numberOf(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

std::vector<ArabicIndexEntry> readArabicSearchIndex()
{
    std::vector<ArabicIndexEntry> index;
    for (const std::string &line : ResourceStore::readLines("search_ar")) {
        const std::size_t first = line.find('|');
        const std::size_t second = line.find('|', first + 1);
        const std::size_t third = line.find('|', second + 1);
        if (first == std::string::npos || second == std::string::npos || third == std::string::npos)
            continue;
        const std::string_view view(line);
        index.push_back({numberOf(view.substr(0, first)), numberOf(view.substr(first + 1, second - first - 1)),
                         line.substr(second + 1, third - second - 1), line.substr(third + 1)});
    }
    return index;
}

std::vector<const ArabicIndexEntry *> arabicHits(const std::vector<ArabicIndexEntry> &index, QStringView typed,
                                                 int chapter)
{
    std::vector<const ArabicIndexEntry *> hits;
    const std::string wanted = foldedArabic(typed).trimmed().toUtf8().toStdString();
    if (wanted.empty())
        return hits;
    for (const ArabicIndexEntry &entry : index) {
        if (chapter > 0 && entry.chapter != chapter)
            continue;
        if (entry.folded.find(wanted) != std::string::npos || entry.foldedWithAlef.find(wanted) != std::string::npos)
            hits.push_back(&entry);
    }
    return hits;
}
