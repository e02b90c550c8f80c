// The GUID reader against a plain check of the form: it reads exactly the
// texts "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of hex digits in either case,
// and what it reads writes back as the same text, upper-cased.

#include "ComObj.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool wellFormed(QStringView text)
{
    if (text.size() != 38 || text.front() != u'{' || text.back() != u'}')
        return false;
    for (qsizetype i = 1; i < 37; ++i) {
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        if (hyphen ? text[i] != u'-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

void check(const QString &text)
{
    const std::optional<TGUID> guid = TGUID::fromString(text);
    if (guid.has_value() != wellFormed(text)) {
        std::fprintf(stderr, "read %s: \"%s\"\n", guid ? "a malformed GUID" : "no GUID", qPrintable(text));
        std::abort();
    }
    if (!guid)
        return;
    const QString written = guid->toString();
    if (written != text.toUpper() || TGUID::fromString(written) != guid) {
        std::fprintf(stderr, "\"%s\" writes back as \"%s\"\n", qPrintable(text), qPrintable(written));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    check(QString::fromLatin1(bytes, qsizetype(size)));
    check(QString::fromUtf8(bytes, qsizetype(size)));
    return 0;
}
