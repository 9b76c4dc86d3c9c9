// A page made of line ends, as an outsider's archive may hold one: the start window's
// classification streams it, at the cost of its bytes, never a list of one text a line.
#include "intake/InputClassifier.h"
#include "platform/PageText.h"
#include "support/AddressLimit.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
constexpr qint64 kLineEndBytes = qint64(64) << 20;
// What the same bytes as blanks on one line need (the line and its text, twice over), and far
// less than one text a line (24 bytes each at the least: 1.5 GB).
constexpr qint64 kLineEndHeadroom = qint64(768) << 20;

QString writeRepeated(const test::TempDir& dir, const QString& name, const QByteArray& head, char c,
                      const QByteArray& tail)
{
    const QString path = dir.file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(head);
    const QByteArray block(1 << 20, c);
    for (qint64 n = 0; n < kLineEndBytes; n += block.size()) f.write(block);
    f.write(tail);
    return path;
}
} // namespace

TEST(LineEnds, APageOfLineEndsIsClassifiedAtTheCostOfItsBytes)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QByteArray morvel = QStringLiteral("<HTML><HEAD><TITLE>特許検索ＷＷＷ(抄録)</TITLE></HEAD>\r\n").toUtf8();
    // A Morvel title, then line ends; a Patent Web sign after them still decides the kind.
    const QString lineEnds = writeRepeated(dir, QStringLiteral("ends.htm"), morvel, '\n', "<TITLE>PatSearch</TITLE>\n");
    const QString crLf = writeRepeated(dir, QStringLiteral("crlf.htm"), morvel, '\r', "\n");
    const QString blanks = writeRepeated(dir, QStringLiteral("blanks.htm"), morvel, ' ', "<TITLE>PatSearch</TITLE>\n");
    ASSERT_TRUE(test::limitAddressSpace(kLineEndHeadroom));
    EXPECT_EQ(platform::pageTrouble(lineEnds), platform::PageTrouble::None);
    EXPECT_EQ(intake::ClassifyInputFile(lineEnds).inputKind, intake::kPatentWebInput);
    EXPECT_EQ(intake::ClassifyInputFile(crLf).inputKind, intake::kMorvelWebInput);
    EXPECT_EQ(intake::ClassifyInputFile(blanks).inputKind, intake::kPatentWebInput);
}
