#include "Translations.h"

namespace {

TranslationLanguage &current()
{
    static TranslationLanguage language = englishTranslation();
    return language;
}

} // namespace

const TranslationLanguage &currentTranslation()
{
    return current();
}

void setCurrentTranslation(const TranslationLanguage &language)
{
    current() = language;
}

QString foldedForSearch(QString text, const TranslationLanguage &language)
{
    const bool turkish = QLatin1StringView(language.code) == QLatin1StringView("tr");
    for (QChar &c : text) {
        if (turkish && c == u'I')
            c = QChar(0x0131);
        else if (turkish && c == QChar(0x0130))
            c = u'i';
        else
            c = c.toCaseFolded();
    }
    return text;
}
