#include "JpegImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h uses FILE without declaring it

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return; it jumps back to the decoding step that was running. The steps
// below hold no object with a destructor in their frames, so the jump skips
// nothing that needs cleaning up.
struct DecoderErrors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
    bool corruptData = false;
};

DecoderErrors &errorsOf(j_common_ptr decoder)
{
    // manager is the first member, and libjpeg hands back the pointer it
    // was given.
    return *reinterpret_cast<DecoderErrors *>(decoder->err);
}

void jumpOnError(j_common_ptr decoder)
{
    std::longjmp(errorsOf(decoder).failed, 1);
}

void noteWarning(j_common_ptr decoder, int level)
{
    // Level -1 is a warning about the data itself; higher levels only trace.
    if (level < 0)
        errorsOf(decoder).corruptData = true;
}

void printNothing(j_common_ptr) { }

bool readHeader(jpeg_decompress_struct *decoder, DecoderErrors *errors, const unsigned char *data, unsigned long size)
{
    if (setjmp(errors->failed))
        return false;
    jpeg_create_decompress(decoder);
    jpeg_mem_src(decoder, data, size);
    if (jpeg_read_header(decoder, TRUE) != JPEG_HEADER_OK)
        return false;
    decoder->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(decoder);
    return decoder->out_color_components == 3;
}

bool readPixels(jpeg_decompress_struct *decoder, DecoderErrors *errors, unsigned char *bits, long bytesPerLine)
{
    if (setjmp(errors->failed))
        return false;
    jpeg_start_decompress(decoder);
    while (decoder->output_scanline < decoder->output_height) {
        JSAMPROW row = bits + long(decoder->output_scanline) * bytesPerLine;
        jpeg_read_scanlines(decoder, &row, 1);
    }
    jpeg_finish_decompress(decoder);
    return true;
}

} // namespace

QImage decodeJpeg(QByteArrayView data, QSize largest)
{
    if (data.isEmpty())
        return {};
    jpeg_decompress_struct decoder{};
    DecoderErrors errors;
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.emit_message = noteWarning;
    errors.manager.output_message = printNothing;

    QImage image;
    if (readHeader(&decoder, &errors, reinterpret_cast<const unsigned char *>(data.data()),
                   static_cast<unsigned long>(data.size()))
        && !errors.corruptData && decoder.output_width <= JDIMENSION(std::max(largest.width(), 0))
        && decoder.output_height <= JDIMENSION(std::max(largest.height(), 0))) {
        image = QImage(int(decoder.output_width), int(decoder.output_height), QImage::Format_RGB888);
        if (image.isNull() || !readPixels(&decoder, &errors, image.bits(), long(image.bytesPerLine()))
            || errors.corruptData)
            image = QImage();
    }
    // Safe whether or not the decoder got as far as being created.
    jpeg_destroy_decompress(&decoder);
    return image;
}
