#pragma once
// Files an outsider shapes into many short lines: 16 MB of line ends, of "x" lines or of " "
// lines beside the same bytes as blanks on one line. walkShapes() has a reader walk each shape in
// a child whose address space is bounded from what the blanks took, so that one text a line
// (24 bytes at the least, 16 M of them) does not fit, and each shape must give what the blanks gave.
#include "support/AddressLimit.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tovrin::test::line_shapes {

constexpr qint64 kMB = qint64(1) << 20;
constexpr qint64 kShapeBytes = 16 * kMB;

enum class Shape { Blanks, LineEnds, XLines, BlankLines };
inline const char* shapeName(Shape s)
{
    switch (s) {
    case Shape::Blanks: return "blanks on one line";
    case Shape::LineEnds: return "line ends";
    case Shape::XLines: return "\"x\" lines";
    case Shape::BlankLines: return "\" \" lines";
    }
    return "";
}

// The least a text a line costs on the shape's bytes: a list entry each (24 bytes), and a block of
// its own (32 bytes) for a line that holds a letter.
inline qint64 textPerLineCost(Shape s, qint64 bytes)
{
    return s == Shape::LineEnds ? bytes * 24 : bytes / 2 * (24 + 32);
}

inline QByteArray filler(Shape s, qint64 bytes)
{
    QByteArray block;
    const QByteArray unit = s == Shape::Blanks     ? QByteArray(" ")
                            : s == Shape::LineEnds ? QByteArray("\n")
                            : s == Shape::XLines   ? QByteArray("x\n")
                                                   : QByteArray(" \n");
    return unit.repeated(bytes / unit.size());
}

// The page: `head`, the shape's filler, `tail`, written in blocks.
inline QString writeShaped(const TempDir& dir, const QString& name, const QByteArray& head, Shape shape,
                           const QByteArray& tail, qint64 bytes = kShapeBytes)
{
    const QString path = dir.file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(head);
    const QByteArray block = filler(shape, kMB);
    for (qint64 n = 0; n < bytes; n += kMB) f.write(block);
    f.write(tail);
    return path;
}

// The address space this process has held at its most (VmPeak), in bytes.
inline qint64 addressSpacePeak()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmPeak:")) return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

inline const std::vector<Shape> kShortLineShapes{Shape::LineEnds, Shape::XLines, Shape::BlankLines};

// Writes the page of each shape (make: the shape's page path in `dir`), walks the blanks' page
// with `walk`, bounds the address space from what that took, then walks each of `shapes` (every
// other shape unless told): each must give what the blanks gave. In a child of the test's
// executable. A long walk takes a shape a test, so that the shapes run in shards of their own.
inline void walkShapes(const std::function<QString(Shape)>& make, const std::function<QString(const QString&)>& walk,
                       qint64 bytes = kShapeBytes, const std::vector<Shape>& shapes = kShortLineShapes)
{
    const QString blanks = make(Shape::Blanks);
    std::vector<QString> paths;
    for (Shape s : shapes) paths.push_back(make(s));
    const qint64 before = addressSpaceNow();
    const QString want = walk(blanks);
    ASSERT_FALSE(want.isEmpty());
    const qint64 peak = std::max<qint64>(0, addressSpacePeak() - before);
    // Half as much again as the blanks took, and room for the walk's own set-up.
    const qint64 headroom = peak + peak / 2 + 96 * kMB;
    for (Shape s : shapes) ASSERT_LT(headroom, textPerLineCost(s, bytes)) << shapeName(s) << ": blanks took " << peak;
    ASSERT_TRUE(limitAddressSpace(headroom));
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(shapeName(shapes[i]));
        EXPECT_EQ(walk(paths[i]), want);
    }
}

} // namespace tovrin::test::line_shapes
