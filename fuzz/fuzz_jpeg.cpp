// The emblem's JPEG decoder on arbitrary bytes: it never throws, and a
// picture it decodes is whole. A stream that declares a picture too big to
// hold must be refused, not allocated (libFuzzer's malloc limit reports it).

#include "JpegImage.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Larger than any picture the program shows, so that the decoder itself
    // is explored, and far below what would reach the malloc limit.
    const QSize largest(1024, 1024);
    const QImage image = decodeJpeg(QByteArrayView(data, qsizetype(size)), largest);
    if (!image.isNull()
        && (image.width() <= 0 || image.height() <= 0 || image.width() > largest.width()
            || image.height() > largest.height() || image.constBits() == nullptr))
        std::abort();
    return 0;
}
