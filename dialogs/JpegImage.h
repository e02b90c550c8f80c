#pragma once

// JPEG (JFIF) pictures decoded with libjpeg, as the pictures stored with the
// window layouts are.

#include <QByteArrayView>
#include <QImage>

// The picture in data, in 24-bit RGB. A null image when data is not a whole,
// sound JPEG: libjpeg's errors count, and so do its warnings about corrupt
// data (a stream cut short, a damaged scan), so a damaged picture is never
// shown half decoded. A null image too when the picture is wider or taller
// than largest, known from its header before anything of its size is
// allocated: a few bytes can claim 65535 x 65535 pixels, some 12 GB. Never
// throws.
QImage decodeJpeg(QByteArrayView data, QSize largest);
