#include "ArabicSearch.h"

#include "ArabicMatching.h"
#include "ResourceStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>

namespace {

int numberOf(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether the character is one that belongs to the letter before it.
bool isMarkOrTatweel(QChar character)
{
    return character.unicode() == DaggerAlefMark || isFoldedAwayMark(character.unicode());
}

} // namespace

std::vector<ArabicIndexEntry> readArabicSearchIndex()
{
    const QByteArray text = ResourceStore::load(ResourceStore::RT_HTML, "arabic");
    return arabicSearchIndexOf(std::string_view(text.constData(), std::size_t(text.size())));
}

std::vector<ArabicIndexEntry> arabicSearchIndexOf(std::string_view text)
{
    std::vector<ArabicIndexEntry> index;
    for (const std::string &line : ResourceStore::splitLines(text)) {
        const std::size_t first = line.find('|');
        const std::size_t second = line.find('|', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string_view view(line);
        const std::string_view arabic = view.substr(second + 1);
        index.push_back({numberOf(view.substr(0, first)), numberOf(view.substr(first + 1, second - first - 1)),
                         arabicUnits(QString::fromUtf8(arabic.data(), qsizetype(arabic.size())))});
    }
    return index;
}

QString uthmaniSpelling(QStringView typed)
{
    // Marks, the dagger alef among them, may be typed after any letter.
    static const QString Marks = arabicMarkClass(u"\u0670") + u'*';
    static const QRegularExpression Vocative(QStringLiteral("(^|\\s)(\\x{064A}%1\\x{0627}%1)\\s+").arg(Marks));
    QString spelled = typed.toString();
    spelled.replace(Vocative, QStringLiteral("\\1\\2"));
    return spelled;
}

std::vector<QString> arabicSearchKeys(QStringView typed)
{
    std::vector<QString> keys;
    for (const QString &spelling : {typed.toString(), uthmaniSpelling(typed)}) {
        const QString key = foldedArabic(spelling).simplified();
        if (!key.isEmpty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

bool arabicEntryHolds(const ArabicIndexEntry &entry, const std::vector<QString> &keys, WordMatch matching)
{
    return std::any_of(keys.begin(), keys.end(),
                       [&](const QString &key) { return findArabicMatch(entry.units, 0, key, matching).has_value(); });
}

std::vector<const ArabicIndexEntry *> arabicHits(const std::vector<ArabicIndexEntry> &index, QStringView typed,
                                                 int chapter, WordMatch matching)
{
    std::vector<const ArabicIndexEntry *> hits;
    const std::vector<QString> keys = arabicSearchKeys(typed);
    if (keys.empty())
        return hits;
    for (const ArabicIndexEntry &entry : index) {
        if (chapter > 0 && entry.chapter != chapter)
            continue;
        if (arabicEntryHolds(entry, keys, matching))
            hits.push_back(&entry);
    }
    return hits;
}

std::vector<bool> arabicMatchedCharacters(QStringView verseArabic, QStringView typed, WordMatch matching)
{
    std::vector<bool> matched(std::size_t(verseArabic.size()), false);
    std::vector<qsizetype> sources;
    const std::vector<ArabicUnit> units = arabicUnits(verseArabic, &sources);
    for (const QString &key : arabicSearchKeys(typed)) {
        std::size_t from = 0;
        while (const std::optional<ArabicMatch> match = findArabicMatch(units, from, key, matching)) {
            // A match that starts at a mark (a dagger alef read as alef)
            // starts with the letter the mark sits on.
            qsizetype first = sources[match->first];
            while (first > 0 && isMarkOrTatweel(verseArabic[first]))
                --first;
            qsizetype end = sources[match->end - 1] + 1;
            while (end < verseArabic.size() && isMarkOrTatweel(verseArabic[end]))
                ++end;
            std::fill(matched.begin() + first, matched.begin() + end, true);
            from = match->end;
        }
    }
    return matched;
}
