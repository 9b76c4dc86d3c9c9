#include "ImageDrawingConverter.h"
#include "FileRead.h"

#include "FileReplace.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace tovrin::platform {

namespace {

}

bool ImageDrawingConverter::convert(const QString& sourcePath, const QString& target)
{
    auto source = readFileBytes(sourcePath, readBound(FileKind::DrawingFile));
    if (!source) return false;
    QBuffer in(&*source);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    reader.setAutoDetectImageFormat(true);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) return false;
    // Indexed pictures (the fax drawings are 1 bit) are written as they are; anything with
    // alpha is laid on white, as BMP readers show no transparency.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setDotsPerMeterX(image.dotsPerMeterX());
        flat.setDotsPerMeterY(image.dotsPerMeterY());
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    return writer.write(image) && atomicWrite(target, bytes);
}

} // namespace tovrin::platform
