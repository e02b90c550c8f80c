#include "IntegerValue.h"

#include "Cp1252.h"

#include <algorithm>
#include <stdexcept>

int integerValue(QStringView text)
{
    const bool hasSign = !text.isEmpty() && (text.front() == u'+' || text.front() == u'-');
    const QStringView digits = text.sliced(hasSign ? 1 : 0);
    const bool decimal =
        !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (decimal) {
        bool fits = false;
        const int value = text.toInt(&fits, 10);
        if (fits)
            return value;
    }
    // A failure's message is Windows-1252 text; a character the code page
    // lacks (only a paste can bring one in) shows as a question mark.
    throw std::invalid_argument(
        Cp1252::fromUnicodeLossy(QStringLiteral("'%1' is not a valid integer value").arg(text)));
}
