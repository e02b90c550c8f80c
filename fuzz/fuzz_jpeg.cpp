// The emblem's JPEG decoder on arbitrary bytes: it never throws, and a
// picture it decodes is whole. A stream that declares a picture too big to
// hold must be refused, not allocated (libFuzzer's malloc limit reports it).

#include "JpegImage.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QImage image = decodeJpeg(QByteArrayView(data, qsizetype(size)));
    if (!image.isNull() && (image.width() <= 0 || image.height() <= 0 || image.constBits() == nullptr))
        std::abort();
    return 0;
}
