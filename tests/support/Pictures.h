#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tovrin::test {

// A white PNG picture of `width` × `height` pixels, as a drawing server sends it.
inline QByteArray WhitePng(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

} // namespace tovrin::test
