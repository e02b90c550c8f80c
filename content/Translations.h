#pragma once

// The translations a reader may choose, in the order the Options menu lists
// them: English, the data's nine other translations, and its English
// transliteration. English is the stored pages and verse index; each other
// one has pages and a verse index of its own, written by the content
// generator from the data file named here, under the same names with
// "_<CODE>" added (S2_FR, SEARCH_FR).

#include "SearchFolding.h"

#include <QString>

#include <iterator>
#include <optional>
#include <utility>

struct TranslationLanguage {
    // The setting's value, and in upper case the resources' suffix.
    const char *code;
    // The language's name in its own script, and in English.
    const char16_t *nativeName;
    const char *englishName;
    // The data file and the key each verse holds the text under.
    const char *dataFile;
    const char *verseKey;
    // The BCP 47 tag the pages give the text, so that the page engine picks
    // the script's own font and rules.
    const char *languageTag;
    bool rightToLeft;
};

inline constexpr TranslationLanguage TranslationLanguages[] = {
    {"en", u"English", "English", "quran_en.json", "translation", "en", false},
    {"bn", u"বাংলা", "Bengali", "quran_bn.json", "translation", "bn", false},
    {"zh", u"中文", "Chinese", "quran_zh.json", "translation", "zh-Hans", false},
    {"fr", u"Français", "French", "quran_fr.json", "translation", "fr", false},
    {"id", u"Bahasa Indonesia", "Indonesian", "quran_id.json", "translation", "id", false},
    {"ru", u"Русский", "Russian", "quran_ru.json", "translation", "ru", false},
    {"es", u"Español", "Spanish", "quran_es.json", "translation", "es", false},
    {"sv", u"Svenska", "Swedish", "quran_sv.json", "translation", "sv", false},
    {"tr", u"Türkçe", "Turkish", "quran_tr.json", "translation", "tr", false},
    {"ur", u"اردو", "Urdu", "quran_ur.json", "translation", "ur", true},
    {"tl", u"Transliteration", "Transliteration", "quran_transliteration.json", "transliteration", "en-Latn", false},
};

inline const TranslationLanguage &englishTranslation()
{
    return TranslationLanguages[0];
}

// The language of a setting's value, or nothing for a value that names none.
inline std::optional<TranslationLanguage> translationOfCode(const QString &code)
{
    for (const TranslationLanguage &language : TranslationLanguages) {
        if (code == QLatin1StringView(language.code))
            return language;
    }
    return std::nullopt;
}

// What a resource's name gains for this language: nothing for English.
inline QString translationSuffix(const TranslationLanguage &language)
{
    if (QLatin1StringView(language.code) == QLatin1StringView(englishTranslation().code))
        return {};
    return u'_' + QString::fromLatin1(language.code).toUpper();
}

// The name the menu shows: "Français (French)"; a name that is English
// already stands alone.
inline QString translationMenuName(const TranslationLanguage &language)
{
    const QString native = QString::fromUtf16(language.nativeName);
    const QString english = QString::fromLatin1(language.englishName);
    return native == english ? native : QStringLiteral("%1 (%2)").arg(native, english);
}

// The verse index of a translation, as the search reads it.
inline QString verseIndexName(const TranslationLanguage &language)
{
    return QStringLiteral("search") + translationSuffix(language).toLower();
}

// Text as the search compares it in a translation (text/SearchFolding.h):
// Turkish folds I to dotless i and İ to i, as its readers write them.
inline QString foldedForSearch(QString text, const TranslationLanguage &language)
{
    const bool turkish = QLatin1StringView(language.code) == QLatin1StringView("tr");
    return foldedForSearch(std::move(text), turkish ? CaseFolding::Turkish : CaseFolding::Simple);
}
