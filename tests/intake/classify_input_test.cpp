#include "intake/ClipboardIntake.h"
#include "intake/InputClassifier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;

namespace {
QStringList L(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines) out << QString::fromUtf8(l);
    return out;
}
} // namespace

TEST(ClassifyInput, LinesGiveKindAndMarker)
{
    struct Case {
        const char* name;
        QStringList lines;
        int kind;
        bool processed;
    };
    const Case cases[] = {
        {"empty file", {}, 1, false},
        {"plain text list", L({"JP2004-123456", "JP2004-234567"}), 1, false},
        {"patent web title", L({"<HTML>", "<TITLE>MicroPatent PatSearch</TITLE>"}), 3, false},
        {"patent web sign anywhere in a line", L({"x <TITLE>PatSearch y"}), 3, false},
        {"full-text sign", L({"PatSearch FullTex"}), 3, false},
        {"morvel title then patent web line", L({"<TITLE>特許検索ＷＷＷ</TITLE>", "a", "<font>MicroPatent</font>"}), 3,
         false},
        {"lower-case title tag is not recognised", L({"<title>MicroPatent</title>"}), 1, false},
        {"morvel web page", L({"<TITLE>特許検索ＷＷＷ 結果</TITLE>", "<p>"}), 4, false},
        {"morvel web page with marker", L({"<TITLE>特許検索ＷＷＷ</TITLE>", "<!Tovrin>"}), 4, true},
        {"marker on the morvel title line is not seen", L({"<TITLE>特許検索ＷＷＷ</TITLE><!Tovrin>"}), 4, false},
        {"processed patent web file", L({"<HTML>", "<!Tovrin>", "<!--<font>MicroPatent</font>-->"}), 3, true},
        {"marker after the patent web line is never read", L({"<TITLE>MicroPatent", "<!Tovrin>"}), 3, false},
        {"marker alone", L({"<!Tovrin>"}), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InputClass r = classifyInputLines(c.lines);
        EXPECT_EQ(r.inputKind, c.kind);
        EXPECT_EQ(r.processed, c.processed);
    }
}

TEST(ClassifyInput, ClipboardAndOptionsWindowAgreeOnPatentWebPages)
{
    // A page the clipboard intake saves as Patent Web must come back as Patent Web.
    const char* pages[] = {"<TITLE>Patent Web - 架空</TITLE>", "<TITLE>MicroPatent</TITLE>", "<TITLE>PatSearch x",
                           "<font>MicroPatent</font>", "PatSearch FullTex"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        const QString text = QString::fromUtf8(page);
        EXPECT_EQ(classifyClipboard(text), ClipboardClass::PatentWeb);
        EXPECT_EQ(classifyInputLines({QStringLiteral("<HTML>"), text}).inputKind, kPatentWebInput);
    }
    EXPECT_EQ(classifyInputLines({QStringLiteral("<title>Patent Web</title>")}).inputKind, kBatchInput);
}

TEST(ClassifyInput, FileThatCannotBeReadIsBatchInput)
{
    test::TempDir dir;
    EXPECT_EQ(ClassifyInputFile(QString()).inputKind, 1);
    EXPECT_EQ(ClassifyInputFile(dir.path() + QStringLiteral("/")).inputKind, 1); // a batch folder
    EXPECT_EQ(ClassifyInputFile(dir.file(QStringLiteral("gone.htm"))).inputKind, 1);
    const QString page = dir.writeLines(QStringLiteral("p.htm"), {QStringLiteral("<TITLE>特許検索ＷＷＷ"),
                                                                  QStringLiteral("<!Tovrin>")});
    const InputClass c = ClassifyInputFile(page);
    EXPECT_EQ(c.inputKind, 4);
    EXPECT_TRUE(c.processed);
}

TEST(ClassifyInput, IndividualFilesNeedTheMarkerInTheFirstTenLines)
{
    test::TempDir dir;
    QStringList eleventh(10, QStringLiteral("<p>"));
    eleventh << QStringLiteral("<!個別ファイル，JP2004-000001>");
    QStringList tenth(9, QStringLiteral("<p>"));
    tenth << QStringLiteral("<!個別ファイル，JP2004-000001>");
    const QString late = dir.writeLines(QStringLiteral("a/late.htm"), eleventh);
    const QString ok = dir.writeLines(QStringLiteral("a/ok.htm"), tenth);
    const QString folder = dir.file(QStringLiteral("a"));

    std::vector<QString> files(5);
    files = {late, ok, folder};
    EXPECT_TRUE(FindIndividualFiles(files, 2));
    files = {late, folder};
    EXPECT_FALSE(FindIndividualFiles(files, 1));
    // The first entry that cannot be read ends the scan.
    files = {dir.file(QStringLiteral("a/missing.htm")), ok, folder};
    EXPECT_FALSE(FindIndividualFiles(files, 2));
    // A single chosen file: entry 0 holds no file.
    files = {QString(), ok};
    EXPECT_FALSE(FindIndividualFiles(files, 0));
}

TEST(ClassifyInput, UsDocumentFolderHoldsUsbijWithoutBij)
{
    test::TempDir dir;
    dir.write(QStringLiteral("us/00000001/USBIJ"), "x");
    dir.write(QStringLiteral("both/00000001/usbij"), "x");
    dir.write(QStringLiteral("both/00000001/bij"), "x");
    dir.write(QStringLiteral("jp/00000001/bij"), "x");
    EXPECT_TRUE(isUsDocumentFolder(dir.file(QStringLiteral("us/00000001"))));
    EXPECT_FALSE(isUsDocumentFolder(dir.file(QStringLiteral("both/00000001"))));
    EXPECT_FALSE(isUsDocumentFolder(dir.file(QStringLiteral("jp/00000001"))));
    EXPECT_FALSE(isUsDocumentFolder(QString()));
}
