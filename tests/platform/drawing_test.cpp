#include "platform/ImageDrawingConverter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

using tovrin::platform::ImageDrawingConverter;
using tovrin::test::TempDir;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(TOVRIN_TEST_DATA "/jobrunner/outputs/") + QLatin1String(name);
}

// The value of a short tag in the first directory of a little-endian TIFF; -1 when absent.
int tiffTag(const QByteArray& tiff, quint16 tag)
{
    if (!tiff.startsWith("II*")) return -1;
    const auto* d = reinterpret_cast<const uchar*>(tiff.constData());
    const quint32 ifd = qFromLittleEndian<quint32>(d + 4);
    const quint16 n = qFromLittleEndian<quint16>(d + ifd);
    for (quint16 i = 0; i < n; ++i) {
        const uchar* e = d + ifd + 2 + 12 * i;
        if (qFromLittleEndian<quint16>(e) == tag) return qFromLittleEndian<quint16>(e + 8);
    }
    return -1;
}

bool isBlack(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

} // namespace

TEST(DrawingConverter, Group4TiffWithoutExtensionBecomesBitmap)
{
    QFile f(fixture("drawing_g4.tif"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tiff = f.readAll();
    ASSERT_EQ(tiffTag(tiff, 259), 4) << "the fixture must be CCITT group 4";

    TempDir dir;
    const QString source = dir.write(QStringLiteral("doc/000002"), tiff);
    const QString target = dir.file(QStringLiteral("tokkyo.bmp"));
    ImageDrawingConverter converter;
    ASSERT_TRUE(converter.convert(source, target));

    QFile bmp(target);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bmp.read(2) == "BM");
    const QImage img(target, "BMP");
    ASSERT_EQ(img.size(), QSize(200, 120));
    // White paper (photometric: white is zero), a box at 40-69 x 40-79, a frame at x 10.
    EXPECT_FALSE(isBlack(img, 5, 5));
    EXPECT_TRUE(isBlack(img, 50, 60));
    EXPECT_TRUE(isBlack(img, 10, 50));
    EXPECT_FALSE(isBlack(img, 11, 50));
    EXPECT_FALSE(isBlack(img, 100, 60)); // the ring's centre
}

TEST(DrawingConverter, TransparentPictureIsLaidOnWhite)
{
    TempDir dir;
    QImage png(20, 10, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    QPainter(&png).fillRect(0, 0, 5, 10, Qt::black);
    const QString source = dir.file(QStringLiteral("000002"));
    ASSERT_TRUE(png.save(source, "PNG"));
    const QString target = dir.file(QStringLiteral("out.bmp"));
    ASSERT_TRUE(ImageDrawingConverter().convert(source, target));
    const QImage img(target, "BMP");
    EXPECT_TRUE(isBlack(img, 2, 5));
    EXPECT_EQ(img.pixel(15, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(DrawingConverter, UnreadableDrawingWritesNothing)
{
    TempDir dir;
    const QString target = dir.file(QStringLiteral("tokkyo.bmp"));
    ImageDrawingConverter converter;
    struct Case {
        const char* name;
        QString source;
    } cases[] = {
        {"missing file", dir.file(QStringLiteral("none"))},
        {"not a picture", dir.write(QStringLiteral("text"), "this is not a drawing")},
        {"truncated tiff", dir.write(QStringLiteral("cut"), QByteArray("II*\0\x08\0\0\0\x05\0", 10))},
        {"empty file", dir.write(QStringLiteral("empty"), QByteArray())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(converter.convert(c.source, target));
        EXPECT_FALSE(QFile::exists(target));
    }
}
