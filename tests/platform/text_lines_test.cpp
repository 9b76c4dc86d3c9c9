#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
QStringList pulled(const QString& path)
{
    platform::TextLineReader r;
    EXPECT_TRUE(r.open(path));
    QStringList out;
    while (auto l = r.next()) out << *l;
    EXPECT_FALSE(r.failed());
    return out;
}
} // namespace

// Line by line, and whole, the file gives the lines of its decoded text: every line end form, an
// empty line, a CR LF split across the reader's blocks, a last line without its end, a lead byte
// cut off by a line end.
TEST(TextLineReader, SameLinesAsTheWholeFile)
{
    test::TempDir dir;
    const QByteArray longLine((1 << 20) - 1, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"mixed ends", platform::cp932::encode(QStringLiteral("特許\r\nb\nc\rd"))},
        {"empty lines", QByteArray("\r\n\r\n\n\ra")},
        {"CR LF across blocks", longLine + "\r\ny\r\n"},
        {"CR at a block end", longLine + "\rz"},
        {"lead byte before a line end", QByteArray("a\x93\r\n\x93\nb\x93")},
        {"nothing", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("t.txt"), c.bytes);
        const QStringList whole = platform::readTextLines(path).value();
        EXPECT_EQ(whole, platform::cp932::splitLines(platform::cp932::decode(c.bytes)));
        EXPECT_EQ(pulled(path), whole);
        QStringList pushed;
        EXPECT_TRUE(platform::forEachTextLine(path, [&pushed](const QString& l) {
            pushed << l;
            return true;
        }));
        EXPECT_EQ(pushed, whole);
    }
    EXPECT_EQ(pulled(dir.write(QStringLiteral("m.txt"), QByteArray("a\r\nb"))), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    platform::TextLineReader missing;
    EXPECT_FALSE(missing.open(dir.file(QStringLiteral("none.txt"))));
    EXPECT_FALSE(missing.next());
}
