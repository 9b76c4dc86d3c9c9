#include "shared/CsvRows.h"
#include "support/Text.h"

#include <gtest/gtest.h>

using namespace tovrin::shared;
using tovrin::test::S;

namespace {
struct Row {
    int line;
    QStringList fields;
};
} // namespace

// The rows of every form a spreadsheet, an editor or the download writes; the download's own
// form (every field quoted, an empty one as "") gives the fields its quotes enclose.
TEST(CsvRows, ReadsEveryFormOfATable)
{
    const struct {
        const char* name;
        QStringList lines;
        char separator;
        std::vector<Row> rows;
        int unclosed = 0;
    } cases[] = {
        {"the download's own form",
         {S("\"番号\",\"日付\",\"出願人\""), S("\"特開1\",\"\",\"架空電機\"")},
         ',',
         {{1, {S("番号"), S("日付"), S("出願人")}}, {2, {S("特開1"), QString(), S("架空電機")}}}},
        {"text cells quoted, empty and number cells bare",
         {S("\"a\",\"b\",\"c\",\"d\""), S("\"x\",,20260105,\"y\"")},
         ',',
         {{1, {"a", "b", "c", "d"}}, {2, {"x", "", "20260105", "y"}}}},
        {"quotes only where needed: a comma and a quote inside",
         {"a,b,c", S("架空,\"1,2\",\"say \"\"hi\"\"\"")},
         ',',
         {{1, {"a", "b", "c"}}, {2, {S("架空"), "1,2", "say \"hi\""}}}},
        {"tabs between fields, a comma inside one",
         {"a\tb\tc", "1,2\t\"x\ty\"\t"},
         '\t',
         {{1, {"a", "b", "c"}}, {2, {"1,2", "x\ty", ""}}}},
        {"blank first lines and blank lines between",
         {"", "  ", "a,b", "", "1,2", "\t"},
         ',',
         {{3, {"a", "b"}}, {5, {"1", "2"}}}},
        {"a line end inside quotes joined with nothing between",
         {"\"a\",\"b\",\"c\"", S("\"1\",\"二行の"), S("名称\",\"令和8年\""), "\"2\",\"x\",\"y\""},
         ',',
         {{1, {"a", "b", "c"}}, {2, {"1", S("二行の名称"), S("令和8年")}}, {4, {"2", "x", "y"}}}},
        {"blanks beside the quotes passed over, inside kept",
         {"a,b,c", "  \"x \" , \" y\",z "},
         ',',
         {{1, {"a", "b", "c"}}, {2, {"x ", " y", "z "}}}},
        {"rows of empty cells passed over",
         {"a,b,c", ",,,", "1,2,3", " , ,"},
         ',',
         {{1, {"a", "b", "c"}}, {3, {"1", "2", "3"}}}},
        {"a quote inside an unquoted field is text",
         {"a,b", "5\" disk,x"},
         ',',
         {{1, {"a", "b"}}, {2, {"5\" disk", "x"}}}},
        {"text after a closing quote kept",
         {"a,b", "\"Cutter\" note ,x"},
         ',',
         {{1, {"a", "b"}}, {2, {"Cutter note", "x"}}}},
        {"a quote never closed runs to the end",
         {"a,b", "1,\"open", "2,3"},
         ',',
         {{1, {"a", "b"}}, {2, {"1", "open2,3"}}},
         2},
        {"semicolons between fields (a spreadsheet of a comma-decimal locale), a comma and ';' inside",
         {S("\"番号\";\"出願人\";\"備考\""), S("\"特開1\";架空電機;\"1,5; 2\""), "x;;3,5"},
         ';',
         {{1, {S("番号"), S("出願人"), S("備考")}}, {2, {S("特開1"), S("架空電機"), "1,5; 2"}}, {3, {"x", "", "3,5"}}}},
        {"a semicolon beside a comma in the header: the comma separates",
         {"a;b,c", "1;2,3"},
         ',',
         {{1, {"a;b", "c"}}, {2, {"1;2", "3"}}}},
        {"semicolons only inside quotes: one field", {"\"a;b\"", "\"1;2\""}, ',', {{1, {"a;b"}}, {2, {"1;2"}}}},
        {"nothing but blank lines", {"", " "}, ',', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CsvTable t = readCsvRows(c.lines);
        EXPECT_EQ(t.separator, QLatin1Char(c.separator));
        EXPECT_EQ(t.unclosedLine, c.unclosed);
        ASSERT_EQ(t.rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(t.rows[i].line, c.rows[i].line) << i;
            EXPECT_EQ(t.rows[i].fields, c.rows[i].fields) << i;
            EXPECT_EQ(t.rows[i].fieldLines.size(), t.rows[i].fields.size()) << i;
        }
    }
    // A field that begins on a continued line says so.
    const CsvTable joined = readCsvRows({"a,b,c", S("\"一行目"), S("二行目\",\"令和8年\",x")});
    ASSERT_EQ(joined.rows.size(), 2u);
    EXPECT_EQ(joined.rows[1].fieldLines, (QList<int>{2, 3, 3}));
    EXPECT_EQ(unclosedQuoteText(12),
              S("12行目の「\"」が閉じられていないため，そこからファイルの終わりまでを一つの項目として読みました。"));
}

// A row keeps its first kMaxFields fields, empty ones included, and only counts the rest: a row
// of millions of empty fields costs what its bytes cost. A row whose only text lies past them is
// still a row; one of nothing but empty fields is still passed over.
TEST(CsvRows, KeepsAFixedNumberOfFieldsARow)
{
    constexpr int kMax = CsvRow::kMaxFields;
    const QString commas = QString(kMax + 9, QLatin1Char(','));
    const CsvTable t =
        readCsvRows({QStringLiteral("a,b,c") + QString(kMax - 3, QLatin1Char(',')), QStringLiteral("1,2") + commas,
                     commas + QStringLiteral("x"), commas, QStringLiteral("3,,")});
    ASSERT_EQ(t.rows.size(), 4u);
    const struct {
        int line;
        QString first;
        qint64 passed;
    } rows[] = {
        {1, QStringLiteral("a"), 0}, {2, QStringLiteral("1"), 11}, {3, QString(), 10}, {5, QStringLiteral("3"), 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const CsvRow& r = t.rows[i];
        EXPECT_EQ(r.line, rows[i].line);
        EXPECT_EQ(r.fields.value(0), rows[i].first);
        EXPECT_EQ(r.fieldsPassed, rows[i].passed);
        EXPECT_EQ(r.fieldLines.size(), r.fields.size());
    }
    // The header's fields exactly as many as a row keeps; a short row keeps its empty last fields.
    EXPECT_EQ(t.rows[0].fields.size(), kMax);
    EXPECT_EQ(t.rows[0].fields.last(), QString());
    EXPECT_EQ(t.rows[1].fields.size(), kMax);
    EXPECT_EQ(t.rows[1].fields.value(1), QStringLiteral("2"));
    EXPECT_EQ(t.rows[3].fields, (QStringList{QStringLiteral("3"), QString(), QString()}));
}
