// A download made of line ends, as an outsider's archive may hold one: the table reader passes
// every empty line over, counted, and holds no list of one text a line.
#include "platform/FileRead.h"
#include "shared/CsvRows.h"
#include "statistics/ApplicantYearStats.h"
#include "support/AddressLimit.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
constexpr qint64 kTableLineEnds = qint64(64) << 20;
// What the same bytes as blanks on one line need (the bytes and their text), and far less than
// one text a line (24 bytes each at the least: 1.5 GB).
constexpr qint64 kTableHeadroom = qint64(768) << 20;

QString writeTable(const test::TempDir& dir, const QString& name, char c)
{
    const QString path = dir.file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QStringLiteral("公報番号,公開日,出願人\n").toUtf8());
    const QByteArray block(1 << 20, c);
    for (qint64 n = 0; n < kTableLineEnds; n += block.size()) f.write(block);
    f.write(QStringLiteral("特開2026-1,令和8年1月8日,架空電機\n\"特開2026-2,令和8年1月9日,架空\n").toUtf8());
    return path;
}
} // namespace

TEST(LineEnds, ATableOfLineEndsIsReadAtTheCostOfItsBytes)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QString lineEnds = writeTable(dir, QStringLiteral("ends.csv"), '\n');
    const QString blanks = writeTable(dir, QStringLiteral("blanks.csv"), ' ');
    ASSERT_TRUE(test::limitAddressSpace(kTableHeadroom));
    {
        const auto lines = test::readTableLines(lineEnds);
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->lines.size(), 3);
        const int last = int(kTableLineEnds) + 3;
        EXPECT_EQ(lines->lineCount, last);
        // The rows keep the file's own lines: the quote never closed is named on the last one.
        const shared::CsvTable csv = shared::readCsvRows(*lines);
        ASSERT_EQ(csv.rows.size(), 3u);
        EXPECT_EQ(csv.rows[1].line, last - 1);
        EXPECT_EQ(csv.unclosedLine, last);
    }
    statistics::ApplicantTable table;
    table.setThisYear(2026);
    EXPECT_TRUE(table.read(lineEnds));
    EXPECT_EQ(table.recordCount(), 2);
    statistics::ApplicantTable blank;
    blank.setThisYear(2026);
    EXPECT_TRUE(blank.read(blanks));
}
