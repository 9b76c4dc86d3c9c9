/*
 * Writes a picture as a GIF file. write() flattens the image onto white, reduces it to at most 256
 * colours in indexed(), encodes it with giflib into memory in encodeGif(), and only then passes
 * the whole bytes to atomicWrite, so a failed encoding leaves any old file untouched.
 */
#include "GiflibWriter.h"

#include "FileReplace.h"

#include <QHash>
#include <QPainter>

#include <gif_lib.h>

#include <vector>

namespace tovrin::platform {

namespace {

// The picture as 8-bit indexes and a palette of at most 256 colours.
bool indexed(const QImage& source, QImage& out, QList<QRgb>& palette)
{
    // Painting onto white RGB32 drops transparency: transparent parts come out white.
    QImage flat(source.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, source);
    }
    QHash<QRgb, int> index;
    // Colours are counted only up to a 257th: key 256 marks too many, and the inner break and the
    // outer condition then end the scan.
    for (int y = 0; y < flat.height() && index.size() <= 256; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const QRgb c = line[x] | 0xff000000u;
            if (!index.contains(c)) {
                if (index.size() == 256) {
                    index.insert(c, 256);
                    break;
                }
                index.insert(c, int(index.size()));
            }
        }
    }
    // With 256 colours or fewer, each pixel's index is the order in which its colour first
    // appeared; with more, Qt picks the palette and dithers by threshold.
    if (index.size() <= 256) {
        palette = QList<QRgb>(index.size());
        for (auto it = index.constBegin(); it != index.constEnd(); ++it) palette[it.value()] = it.key();
        out = QImage(flat.size(), QImage::Format_Indexed8);
        out.setColorTable(palette);
        for (int y = 0; y < flat.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
            uchar* dst = out.scanLine(y);
            for (int x = 0; x < flat.width(); ++x) dst[x] = uchar(index.value(src[x] | 0xff000000u));
        }
    } else {
        out = flat.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        palette = out.colorTable();
    }
    return !out.isNull() && !palette.isEmpty();
}

// giflib's output function: appends to the QByteArray in the file's user data.
int appendBytes(GifFileType* gif, const GifByteType* data, int count)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), count);
    return count;
}

bool encodeGif(const QImage& pixels, const QList<QRgb>& palette, QByteArray& out)
{
    // bits is the smallest count, at least 1, with 2^bits entries covering the palette: 5 colours
    // give 3 bits and an 8-entry map whose entries 5 to 7 are black.
    int bits = 1;
    while ((1 << bits) < palette.size()) ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) return false;
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    int error = 0;
    // Every byte giflib writes reaches out through appendBytes, which finds it in UserData.
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    // The screen's background is index 0, and the image is not interlaced and uses the screen's
    // colour map.
    bool ok = EGifPutScreenDesc(gif, pixels.width(), pixels.height(), bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, pixels.width(), pixels.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(size_t(pixels.width()));
    for (int y = 0; ok && y < pixels.height(); ++y) {
        const uchar* src = pixels.constScanLine(y);
        std::copy(src, src + pixels.width(), line.begin());
        ok = EGifPutLine(gif, line.data(), pixels.width()) == GIF_OK;
    }
    // The file is closed even after a failed line, so the giflib handle is released.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    GifFreeMapObject(map);
    return ok;
}

} // namespace

bool GiflibWriter::write(const QImage& image, const QString& path)
{
    if (image.isNull() || path.isEmpty()) return false;
    QImage pixels;
    QList<QRgb> palette;
    if (!indexed(image, pixels, palette)) return false;
    QByteArray bytes;
    return encodeGif(pixels, palette, bytes) && atomicWrite(path, bytes);
}

} // namespace tovrin::platform
