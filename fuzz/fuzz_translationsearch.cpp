// A translation's verse index searched as the search dialog searches it, on
// arbitrary text: each verse's text and the search text folded for the
// language, one character for one, a second folding changing nothing; a
// verse is a hit when its folded text holds the folded search text, which
// must be where a case-insensitive scan of its own finds it, and the viewer
// must mark it. Any difference is a failure.
//
// Input: first byte = the language (its place in TranslationLanguages), the
// search text (UTF-8), a line end, then the lines of the verse index.

#include "ResourceStore.h"
#include "Translations.h"
#include "VerseRecords.h"
#include "VerseViewerDocument.h"

#include <QString>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// Where the search text is in the text, both compared as Qt compares text
// without regard to case; Turkish writes the capitals of ı and i as I and İ.
bool scanFinds(QString text, QString searchText, const TranslationLanguage &language)
{
    if (QLatin1StringView(language.code) == QLatin1StringView("tr")) {
        for (QString *s : {&text, &searchText})
            s->replace(u'I', QChar(0x0131)).replace(QChar(0x0130), u'i');
    }
    return text.contains(searchText, Qt::CaseInsensitive);
}

[[noreturn]] void fail(const char *what, const TranslationLanguage &language, const QString &searchText,
                       const QString &text)
{
    std::fprintf(stderr, "%s (%s): search text \"%s\", verse \"%s\"\n", what, language.code,
                 searchText.toUtf8().constData(), text.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const TranslationLanguage &language = TranslationLanguages[data[0] % std::size(TranslationLanguages)];
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const QString searchText = QString::fromUtf8(input.data(), qsizetype(lineEnd));
    const QString foldedSearchText = foldedForSearch(searchText, language);
    if (foldedSearchText.isEmpty())
        return 0;

    for (const std::string &line : ResourceStore::splitLines(input.substr(std::min(lineEnd + 1, input.size())))) {
        const QString text = QString::fromStdString(ExtractField(line, '|', 3));
        const QString folded = foldedForSearch(text, language);
        if (folded.size() != text.size())
            fail("folding changes the length", language, searchText, text);
        if (foldedForSearch(folded, language) != folded)
            fail("folding twice changes the text", language, searchText, text);
        const bool hit = folded.contains(foldedSearchText);
        if (hit != scanFinds(text, searchText, language))
            fail("the search and a case-insensitive scan differ", language, searchText, text);
        // The viewer's document differs from the one for no search text
        // by the red alone.
        if (hit == (translatedVerseDocument(text, searchText, language) == translatedVerseDocument(text, {}, language)))
            fail("the viewer marks otherwise than the search finds", language, searchText, text);
    }
    return 0;
}
