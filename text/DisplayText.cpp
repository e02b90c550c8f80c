/*
 * Swaps soft hyphens for visible ones in its own copy.
 */
#include "DisplayText.h"

QString withVisibleSoftHyphens(QString text)
{
    return text.replace(QChar(0x00AD), QChar(u'-'));
}
