#include "ArabicSearch.h"

#include "ArabicFolding.h"
#include "ResourceStore.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <charconv>

namespace {

int numberOf(std::string_view text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Whether the character is one the folding leaves out, whatever it makes of
// the dagger alef: a mark belongs to the letter before it.
bool isMarkOrTatweel(QChar character)
{
    return character.unicode() == 0x0670 || isFoldedAwayMark(character.unicode());
}

// Marks in matched every character of verseArabic that a match of the
// folded key covers, in either folded copy of the verse.
void markMatches(std::vector<bool> &matched, QStringView verseArabic, const QString &key)
{
    for (const DaggerAlef daggerAlef : {DaggerAlef::Dropped, DaggerAlef::ReadAsAlef}) {
        // The verse folded, each folded character with the place of the one
        // it came from.
        std::vector<qsizetype> source;
        const QString folded = foldedArabic(verseArabic, daggerAlef, source);
        for (qsizetype at = folded.indexOf(key); at >= 0; at = folded.indexOf(key, at + key.size())) {
            // A match that starts at a dagger alef read as alef starts with
            // the letter the mark sits on.
            qsizetype first = source[std::size_t(at)];
            while (first > 0 && isMarkOrTatweel(verseArabic[first]))
                --first;
            qsizetype end = source[std::size_t(at + key.size() - 1)] + 1;
            while (end < verseArabic.size() && isMarkOrTatweel(verseArabic[end]))
                ++end;
            std::fill(matched.begin() + first, matched.begin() + end, true);
        }
    }
}

} // namespace

std::vector<ArabicIndexEntry> readArabicSearchIndex()
{
    const QByteArray text = ResourceStore::load(ResourceStore::RT_HTML, "search_ar");
    return arabicSearchIndexOf(std::string_view(text.constData(), std::size_t(text.size())));
}

std::vector<ArabicIndexEntry> arabicSearchIndexOf(std::string_view text)
{
    std::vector<ArabicIndexEntry> index;
    for (const std::string &line : ResourceStore::splitLines(text)) {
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

QString uthmaniSpelling(QStringView typed)
{
    // Marks, the dagger alef among them, may be typed after any letter.
    static const QString Marks = arabicMarkClass(u"\u0670") + u'*';
    static const QRegularExpression AlefMadda(QStringLiteral("\\x{0622}"));
    static const QRegularExpression AlefTaMarbutaAtWordEnd(
        QStringLiteral("\\x{0627}(%1)\\x{0629}(?=%1(\\s|$))").arg(Marks));
    static const QRegularExpression Vocative(QStringLiteral("(^|\\s)(\\x{064A}%1\\x{0627}%1)\\s+").arg(Marks));
    QString spelled = typed.toString();
    spelled.replace(AlefMadda, QStringLiteral("\u0621\u0627"));
    spelled.replace(AlefTaMarbutaAtWordEnd, QStringLiteral("\u0648\\1\u0629"));
    spelled.replace(Vocative, QStringLiteral("\\1\\2"));
    return spelled;
}

std::vector<std::string> arabicSearchKeys(QStringView typed)
{
    std::vector<std::string> keys;
    for (const QString &spelling : {typed.toString(), uthmaniSpelling(typed)}) {
        const std::string key = foldedArabic(spelling).trimmed().toUtf8().toStdString();
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

bool arabicEntryHolds(const ArabicIndexEntry &entry, const std::vector<std::string> &keys)
{
    for (const std::string &key : keys) {
        if (entry.folded.find(key) != std::string::npos || entry.foldedWithAlef.find(key) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<const ArabicIndexEntry *> arabicHits(const std::vector<ArabicIndexEntry> &index, QStringView typed,
                                                 int chapter)
{
    std::vector<const ArabicIndexEntry *> hits;
    const std::vector<std::string> keys = arabicSearchKeys(typed);
    if (keys.empty())
        return hits;
    for (const ArabicIndexEntry &entry : index) {
        if (chapter > 0 && entry.chapter != chapter)
            continue;
        if (arabicEntryHolds(entry, keys))
            hits.push_back(&entry);
    }
    return hits;
}

std::vector<bool> arabicMatchedCharacters(QStringView verseArabic, QStringView typed)
{
    std::vector<bool> matched(std::size_t(verseArabic.size()), false);
    for (const std::string &key : arabicSearchKeys(typed))
        markMatches(matched, verseArabic, QString::fromStdString(key));
    return matched;
}
