#include "ArabicMends.h"

#include <QChar>

#include <stdexcept>

namespace {

bool isMark(QChar c)
{
    return c.category() == QChar::Mark_NonSpacing;
}

// Whether only an alef, an alef maksura, marks and signs (the place of
// prostration ۩) follow text[at] up to the end of its word, as they follow a
// tanween.
bool endsWord(QStringView text, qsizetype at)
{
    for (qsizetype i = at + 1; i < text.size() && text[i] != u' '; ++i) {
        if (text[i].isLetter() && text[i] != u'\u0627' && text[i] != u'\u0649')
            return false;
    }
    return true;
}

} // namespace

QString printedArabic(QStringView arabic, const std::string &where)
{
    QString printed;
    printed.reserve(arabic.size());
    for (qsizetype i = 0; i < arabic.size(); ++i) {
        const QChar c = arabic[i];
        const auto fail = [&](const char *what) {
            throw std::runtime_error(where + ": " + what + " at character " + std::to_string(i + 1)
                                     + " where the print's mark is not known");
        };
        switch (c.unicode()) {
        case 0x065E:
        case 0x0657:
        case 0x0656:
            if (!endsWord(arabic, i))
                fail("a tanween's code point not ending a word");
            printed += c.unicode() == 0x065E ? QChar(0x08F1) : c.unicode() == 0x0657 ? QChar(0x08F0) : QChar(0x08F2);
            break;
        case 0x2009:
            if (i + 1 == arabic.size() || !isMark(arabic[i + 1]))
                fail("a thin space carrying no mark");
            printed += QChar(0x0640);
            break;
        default:
            if (c.isSpace() && c != u' ')
                fail("a blank other than U+0020");
            printed += c;
        }
    }
    return printed;
}
