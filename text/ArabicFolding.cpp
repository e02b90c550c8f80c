#include "ArabicFolding.h"

namespace {

bool isDroppedMark(char16_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x06D6 && c <= 0x06ED) || c == 0x0640;
}

char16_t foldedLetter(char16_t c)
{
    switch (c) {
    case 0x0623: // أ
    case 0x0625: // إ
    case 0x0622: // آ
    case 0x0671: // ٱ
        return 0x0627; // ا
    case 0x0649: // ى
    case 0x0626: // ئ
        return 0x064A; // ي
    case 0x0629: // ة
        return 0x0647; // ه
    case 0x0624: // ؤ
        return 0x0648; // و
    default:
        return c;
    }
}

} // namespace

QString foldedArabic(QStringView text, DaggerAlef daggerAlef)
{
    QString folded;
    folded.reserve(text.size());
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (isDroppedMark(c))
            continue;
        if (c == 0x0670) {
            if (daggerAlef == DaggerAlef::ReadAsAlef)
                folded += QChar(0x0627);
            continue;
        }
        folded += QChar(foldedLetter(c));
    }
    return folded;
}

bool holdsArabicLetters(QStringView text)
{
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (c >= 0x0600 && c <= 0x06FF && !isDroppedMark(c) && c != 0x0670 && character.isLetter())
            return true;
    }
    return false;
}
