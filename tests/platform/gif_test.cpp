#include "platform/GiflibWriter.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace tovrin::platform;

TEST(GiflibWriter, RoundTripsATwoColourPictureExactly)
{
    tovrin::test::TempDir dir;
    QImage png(40, 20, QImage::Format_RGB32);
    png.fill(Qt::white);
    for (int x = 0; x < 40; ++x) png.setPixel(x, x / 2, qRgb(0, 0, 128));
    const QString gif = dir.file(QStringLiteral("US1.gif"));
    GiflibWriter w;
    ASSERT_TRUE(w.write(png, gif));
    QImage back(gif);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), png.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), png);
    EXPECT_FALSE(QFile::exists(gif + QStringLiteral(".part")));
}

TEST(GiflibWriter, ManyColoursStillGiveAGifAndAFailureLeavesNoFile)
{
    tovrin::test::TempDir dir;
    QImage rich(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) rich.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    GiflibWriter w;
    const QString gif = dir.file(QStringLiteral("rich.gif"));
    ASSERT_TRUE(w.write(rich, gif));
    EXPECT_EQ(QImage(gif).size(), rich.size());
    const QString bad = dir.file(QStringLiteral("no/such/folder/x.gif"));
    EXPECT_FALSE(w.write(rich, bad));
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_FALSE(w.write(QImage(), dir.file(QStringLiteral("empty.gif"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("empty.gif"))));
}
