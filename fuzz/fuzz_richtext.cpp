// The RTF reader on arbitrary bytes: it must read every stream without a
// crash, an overflow or undefined behaviour, however malformed or deeply
// nested, and read the same from a device as from memory.

#include "OffscreenApplication.h"
#include "RichText.h"

#include <QBuffer>
#include <QTextDocument>

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    QTextDocument fromMemory;
    loadRichText(fromMemory, bytes);

    QByteArray copy(bytes.data(), qsizetype(bytes.size()));
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    QTextDocument fromDevice;
    loadRichText(fromDevice, device);
    if (fromDevice.toPlainText() != fromMemory.toPlainText())
        std::abort();
    return 0;
}
