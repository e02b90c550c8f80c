// A translation's stored page filled with the Arabic, on arbitrary bytes,
// against a plain reference filling written another way: every well-formed
// placeholder of a verse the book has becomes that verse's Arabic, any other
// placeholder nothing, and the bytes around them stay as they are. Any
// difference is a failure.

#include "BookShape.h"
#include "TranslatedPage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A positive number written as the generator writes it: digits, no sign,
// no leading zero.
bool readNumber(const QByteArray &text, int &number)
{
    if (text.isEmpty() || text.size() > 9 || text[0] == '0')
        return false;
    number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

QByteArray referenceArabic(const QByteArray &reference)
{
    const qsizetype colon = reference.indexOf(':');
    int chapter = 0;
    int verse = 0;
    if (colon < 0 || !readNumber(reference.left(colon), chapter) || !readNumber(reference.mid(colon + 1), verse))
        return {};
    return arabicOfVerse(chapter, verse).toUtf8();
}

QByteArray referenceFilling(const QByteArray &stored)
{
    static const QByteArray Start("<!--arabic:");
    static const QByteArray End("-->");
    QByteArray page;
    qsizetype i = 0;
    while (i < stored.size()) {
        if (stored.mid(i, Start.size()) == Start) {
            const qsizetype end = stored.indexOf(End, i + Start.size());
            if (end >= 0) {
                page += referenceArabic(stored.mid(i + Start.size(), end - i - Start.size()));
                i = end + End.size();
                continue;
            }
        }
        page += stored[i];
        ++i;
    }
    return page;
}

[[noreturn]] void fail(const char *what, const QByteArray &page)
{
    std::fprintf(stderr, "%s for \"%s\"\n", what, page.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray stored(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray page = withArabic(stored);
    if (!stored.contains("<!--arabic:") && page != stored)
        fail("a page without a placeholder changed", stored);
    if (page != referenceFilling(stored))
        fail("the filling differs from a plain one", stored);

    // Every verse the book may have, and none beyond it.
    if (size >= 2) {
        const int chapter = data[0] - 8;
        const int verse = int(data[1]) * 2 - 16;
        const QString arabic = arabicOfVerse(chapter, verse);
        if (!arabic.isEmpty() && (chapter < 1 || chapter > LastChapter || verse < 1 || verse > LastVerse))
            fail("a verse the book does not have", stored.left(2));
    }
    return 0;
}
