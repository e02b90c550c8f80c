#include "MnemonicText.h"

QString withoutMnemonicMarks(const QString &caption)
{
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 == caption.size())
                break;
            ++i;
        }
        read += caption[i];
    }
    return read.trimmed();
}
