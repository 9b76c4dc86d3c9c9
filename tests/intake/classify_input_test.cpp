/*
 * Tests input-kind detection: classifyInputLines on lines of text and ClassifyInputFile on a file,
 * together with FindIndividualFiles, isUsDocumentFolder and unreadableInputMessage. In these
 * tables, kind 1 covers plain lists and unreadable input, 3 is kPatentWebInput, and 4 is the other
 * titled page. processed tells whether the program's marker line was seen. One test checks that
 * classifyClipboard and the line classifier agree on every page the clipboard intake saves as
 * Patent Web.
 */
#include "intake/ClipboardIntake.h"
#include "intake/InputChoice.h"
#include "intake/InputClassifier.h"
#include "support/InputForms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::intake;

namespace {
// Builds a QStringList from UTF-8 literals so the table can write lines inline.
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
    // Title tags match in either case. The marker is read only on lines after the title line, and
    // nothing after a Patent Web line is read. The marker alone gives kind 1 but still marks the
    // input processed, and the comment form "<!--Tovrin-->" also counts.
    const Case cases[] = {
        {"empty file", {}, 1, false},
        {"plain text list", L({"JP2004-123456", "JP2004-234567"}), 1, false},
        {"patent web title", L({"<HTML>", "<TITLE>MicroPatent PatSearch</TITLE>"}), 3, false},
        {"patent web sign anywhere in a line", L({"x <TITLE>PatSearch y"}), 3, false},
        {"full-text sign", L({"PatSearch FullTex"}), 3, false},
        {"morvel title then patent web line", L({"<TITLE>特許検索ＷＷＷ</TITLE>", "a", "<font>MicroPatent</font>"}), 3,
         false},
        {"lower-case patent web title", L({"<title>MicroPatent</title>"}), 3, false},
        {"lower-case patent web title of today's saves", L({"<html>", "<title>PatSearch - result</title>"}), 3, false},
        {"lower-case morvel title", L({"<html><head>", "<title>特許検索ＷＷＷ 結果</title>", "<p>"}), 4, false},
        {"lower-case program marker", L({"<title>特許検索ＷＷＷ</title>", "<!tovrin>"}), 4, true},
        {"morvel web page", L({"<TITLE>特許検索ＷＷＷ 結果</TITLE>", "<p>"}), 4, false},
        {"morvel web page with marker", L({"<TITLE>特許検索ＷＷＷ</TITLE>", "<!Tovrin>"}), 4, true},
        {"marker on the morvel title line is not seen", L({"<TITLE>特許検索ＷＷＷ</TITLE><!Tovrin>"}), 4, false},
        {"processed patent web file", L({"<HTML>", "<!Tovrin>", "<!--<font>MicroPatent</font>-->"}), 3, true},
        {"marker after the patent web line is never read", L({"<TITLE>MicroPatent", "<!Tovrin>"}), 3, false},
        {"marker alone", L({"<!Tovrin>"}), 1, true},
        {"processed file a browser saved again",
         L({"<html><head>", "<!--Tovrin-->", "<!--<font>MicroPatent</font>-->"}), 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kind and processed are checked separately, so a case can fail on either alone.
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
        // The page is preceded by an "<HTML>" line, as a saved file would be.
        EXPECT_EQ(classifyInputLines({QStringLiteral("<HTML>"), text}).inputKind, kPatentWebInput);
    }
    EXPECT_EQ(classifyInputLines({QStringLiteral("<title>Patent Web</title>")}).inputKind, kPatentWebInput);
    EXPECT_EQ(classifyClipboard(QStringLiteral("<title>Patent Web</title>")), ClipboardClass::PatentWeb);
}

// Pages saved by today's browsers: LF line ends, UTF-8 (by its meta element or a byte order
// mark), the title in lower case.
TEST(ClassifyInput, PagesSavedTodayAreKnownByTheirMarks)
{
    test::TempDir dir;
    // The meta element or the byte order mark lets the file be decoded as UTF-8 before its title
    // is matched.
    const struct {
        const char* name;
        QByteArray bytes;
        int kind;
    } cases[] = {
        {"morvel, utf-8 meta, LF",
         QByteArray("<html><head><meta charset=\"utf-8\">\n<title>") + QStringLiteral("特許検索ＷＷＷ").toUtf8() +
             "</title></head>\n<body></body></html>\n",
         4},
        {"morvel, byte order mark",
         QByteArray("\xEF\xBB\xBF<title>") + QStringLiteral("特許検索ＷＷＷ").toUtf8() + "</title>\n", 4},
        {"patent web, LF", QByteArray("<html>\n<head>\n<title>PatSearch Full Record</title>\n"), 3},
        {"text of numbers", QByteArray("JP2004-123456\nJP2004-234567\n"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same page.htm.
        EXPECT_EQ(ClassifyInputFile(dir.write(QStringLiteral("page.htm"), c.bytes)).inputKind, c.kind);
    }
}

TEST(ClassifyInput, FileThatCannotBeReadIsBatchInput)
{
    test::TempDir dir;
    // An empty path, a folder path ending in a slash, and a missing file all fall back to kind 1.
    EXPECT_EQ(ClassifyInputFile(QString()).inputKind, 1);
    EXPECT_EQ(ClassifyInputFile(dir.path() + QStringLiteral("/")).inputKind, 1); // a batch folder
    EXPECT_EQ(ClassifyInputFile(dir.file(QStringLiteral("gone.htm"))).inputKind, 1);
    const QString page =
        dir.writeLines(QStringLiteral("p.htm"), {QStringLiteral("<TITLE>特許検索ＷＷＷ"), QStringLiteral("<!Tovrin>")});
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

    // In each call here, the second argument is the index of the last entry, which is the folder.
    std::vector<QString> files(5);
    files = {late, ok, folder};
    // late's marker is too far down, but ok has it within ten lines, so the search succeeds.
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
    // A folder counts only when it holds USBIJ and no bij; an empty path is refused.
    EXPECT_TRUE(isUsDocumentFolder(dir.file(QStringLiteral("us/00000001"))));
    EXPECT_FALSE(isUsDocumentFolder(dir.file(QStringLiteral("both/00000001"))));
    EXPECT_FALSE(isUsDocumentFolder(dir.file(QStringLiteral("jp/00000001"))));
    EXPECT_FALSE(isUsDocumentFolder(QString()));
}

// A single-file save of a Patent Web page is no page any job reads: the start window names it,
// with what to do, and the classifier does not take it for a Patent Web page.
TEST(ClassifyInput, ASingleFileSaveIsNamedAndNotClassed)
{
    test::TempDir dir;
    const QByteArray html =
        "<html><head><title>MicroPatent PatSearch</title></head><body><b>Record 1 of 1</b></body></html>";
    const QString mhtml = dir.write(QStringLiteral("page.mhtml"),
                                    test::forms::singleFileSave(QStringLiteral("http://x.test/"), html, {}));
    const QString plain = dir.write(QStringLiteral("page.htm"), html);
    // The same HTML saved plainly is Patent Web; wrapped as MHTML it gets the default InputClass
    // kind.
    EXPECT_EQ(ClassifyInputFile(plain).inputKind, kPatentWebInput);
    EXPECT_EQ(ClassifyInputFile(mhtml).inputKind, InputClass{}.inputKind);
    EXPECT_TRUE(unreadableInputMessage(plain).isEmpty());
    // The message starts with a star and the path, then a blank line made of CR LF pairs, then the
    // advice.
    EXPECT_EQ(unreadableInputMessage(mhtml), QStringLiteral("★") + mhtml +
                                                 QStringLiteral("\r\n\r\nは１ファイル保存（MHTML）の頁です。「ウェブペ"
                                                                "ージ，完全」か「HTMLのみ」で保存し直してください。"));
}
