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
