#include "TranslatedPage.h"

#include "ResourceStore.h"

#include <QHash>

#include <charconv>

namespace {

constexpr std::string_view PlaceholderStart = "<!--arabic:";
constexpr std::string_view PlaceholderEnd = "-->";

// "c:v" of each verse to its Arabic, read once.
const QHash<QByteArray, QByteArray> &arabicOfVerses()
{
    static const QHash<QByteArray, QByteArray> Verses = [] {
        QHash<QByteArray, QByteArray> read;
        for (const std::string &line : ResourceStore::readLines("arabic")) {
            const std::size_t first = line.find('|');
            const std::size_t second = line.find('|', first + 1);
            if (first == std::string::npos || second == std::string::npos)
                continue;
            read.insert(
                QByteArray::fromStdString(line.substr(0, first) + ':' + line.substr(first + 1, second - first - 1)),
                QByteArray::fromStdString(line.substr(second + 1)));
        }
        return read;
    }();
    return Verses;
}

} // namespace

QByteArray withArabic(const QByteArray &storedPage)
{
    if (!storedPage.contains(PlaceholderStart.data()))
        return storedPage;
    const QHash<QByteArray, QByteArray> &verses = arabicOfVerses();
    QByteArray page;
    page.reserve(storedPage.size() * 2);
    qsizetype from = 0;
    for (qsizetype at = storedPage.indexOf(PlaceholderStart.data()); at >= 0;
         at = storedPage.indexOf(PlaceholderStart.data(), from)) {
        const qsizetype end = storedPage.indexOf(PlaceholderEnd.data(), at);
        if (end < 0)
            break;
        page += storedPage.mid(from, at - from);
        const QByteArray verse =
            storedPage.mid(at + qsizetype(PlaceholderStart.size()), end - at - qsizetype(PlaceholderStart.size()));
        page += verses.value(verse);
        from = end + qsizetype(PlaceholderEnd.size());
    }
    page += storedPage.mid(from);
    return page;
}

QString arabicOfVerse(int chapter, int verse)
{
    return QString::fromUtf8(arabicOfVerses().value(QByteArray::number(chapter) + ':' + QByteArray::number(verse)));
}
