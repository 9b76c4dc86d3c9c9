#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tovrin::test {

// A white picture of `width` × `height` pixels in a file format ("PNG", "TIFF"…), as a drawing
// server sends it or a document folder keeps it.
inline QByteArray WhitePicture(int width, int height, const char* format = "PNG")
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

} // namespace tovrin::test
