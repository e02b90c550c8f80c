#include "SearchFolding.h"

QString foldedForSearch(QString text, CaseFolding rule)
{
    const bool turkish = rule == CaseFolding::Turkish;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar &c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A letter beyond the first plane (Deseret, Osage, Adlam) is
            // two units, folded as one letter; what it folds to lies in its
            // own plane, two units again.
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
            if (QChar::requiresSurrogates(folded)) {
                c = QChar(QChar::highSurrogate(folded));
                text[i + 1] = QChar(QChar::lowSurrogate(folded));
            }
            ++i;
        } else if (turkish && c == u'I')
            c = QChar(0x0131);
        else if (turkish && c == QChar(0x0130))
            c = u'i';
        else
            c = c.toCaseFolded();
    }
    return text;
}
