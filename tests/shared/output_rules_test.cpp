// The rules every test's output is checked by: each rule catches each fault of its kind, and lets
// the outputs that only look like one pass.
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "platform/Letters.h"
#include "platform/Printer.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"
#include "support/OutputRules.h"
#include "support/Text.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tovrin {
namespace {

using test::S;
using namespace test::rules;

// One case for textFault: the test only checks that the message contains the named piece, so a
// message may say more.
struct TextRow {
    const char* what;
    QString text;
    QString fault; // a part of the fault named; empty: no fault
};

// References are named by their text, control characters by their byte in hex, a lost letter as
// U+FFFD and half a letter as a lone surrogate with its code. Brackets that only look like a tag,
// such as class lines and comparisons, must pass.
TEST(OutputRules, PrintedLettersHoldNoReferenceControlLostLetterOrTag)
{
    // A letter beyond the BMP takes two UTF-16 units, so left(1) keeps only its first half and
    // mid(1) only its second.
    const std::vector<TextRow> rows{
        {"a named reference", S("出願人 A&amp;B 株式会社"), S("&amp;")},
        {"a named reference of a letter", S("Societ&eacute;"), S("&eacute;")},
        {"a decimal reference", S("&#12354;いう"), S("&#12354;")},
        {"a hexadecimal reference", S("A&#x26;B"), S("&#x26;")},
        {"a numeric reference without its end", S("&#38 B"), S("&#38")},
        {"a control character", S("要約\x1A"), S("0x1a")},
        {"a tab", S("請求項\t1"), S("0x09")},
        {"a NUL", QStringLiteral("X") + QChar(0) + QStringLiteral("Y"), S("0x00")},
        {"a letter lost in decoding", S("特許\xEF\xBF\xBD"), S("U+FFFD")},
        {"a letter cut after its first half", S("𠮷村").left(1) + S("村"), S("lone surrogate U+D842")},
        {"a letter cut before its second half", S("𠮷").mid(1), S("lone surrogate U+DFB7")},
        {"a letter beyond the BMP whole", S("𠮷村 ☃"), {}},
        {"an opening tag", S("<b>発明の名称</b>"), S("<b>")},
        {"a closing tag", S("名称</font>"), S("</font>")},
        {"a tag with attributes", S("<img src=\"a.gif\">"), S("<img ")},
        {"a tag closed by a slash", S("一行<br/>"), S("<br/")},
        {"a tag in upper case", S("<P>【課題】"), S("<P>")},
        {"a class line", S("<H02P 6/00>"), {}},
        {"a class line without blank", S("<H01L21/00>"), {}},
        {"an ampersand in a name", S("AT&T"), {}},
        {"an ampersand and a blank", S("A & B;"), {}},
        {"a comparison", S("a < b かつ c > d"), {}},
        {"a lone bracket", S("〈特開2020-123456〉"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString fault = textFault(row.text);
        // An expected pass still prints the message, so a wrong fault shows what the rule saw.
        if (row.fault.isEmpty()) EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else EXPECT_TRUE(fault.contains(row.fault)) << fault.toStdString();
    }
}

TEST(OutputRules, PrintedTextLiesInsideThePrintableArea)
{
    // The page size and the text measures come from the same Printer and font the rows use, so the
    // edge rows land exactly on the limits.
    platform::Printer a4;
    const double width = a4.pageWidth(), height = a4.pageHeight();
    platform::PrintFont font;
    font.size = 10.5;
    a4.setFont(font);
    const QString number = S("特開2020-123456");
    const double numberWidth = a4.textWidth(number);
    struct Row {
        const char* what;
        PrintedText printed;
        QString fault;
    };
    // A PrintedText is text, x, y, page and font. An x of the width less the text's width ends the
    // line on the edge and passes, one unit more fails; trailing blanks may run past, a line one
    // line height above the bottom fits, and a reference inside the area fails by the letter rule.
    const std::vector<Row> rows{
        {"a number line past the right edge",
         {number, width - numberWidth + 1.0, 20, 3, font},
         S("past the printable width")},
        {"ending on the edge", {number, width - numberWidth, 20, 1, font}, {}},
        {"trailing blanks past the edge", {number + S("　　　　"), width - numberWidth, 20, 1, font}, {}},
        {"a line below the page", {number, 10, height - 1.0, 2, font}, S("past the printable height")},
        {"the last line of a page", {number, 10, height - a4.textHeight(), 2, font}, {}},
        {"left of the area", {number, -2.0, 20, 1, font}, S("outside the printable area")},
        {"above the area", {number, 10, -2.0, 1, font}, S("outside the printable area")},
        {"a reference inside the area", {S("A&amp;B"), 10, 20, 4, font}, S("&amp;")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString fault = printedFault(row.printed, width, height);
        if (row.fault.isEmpty()) {
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
            continue;
        }
        EXPECT_TRUE(fault.contains(row.fault)) << fault.toStdString();
        // The fault names the text, its place and its page.
        EXPECT_TRUE(fault.contains(row.printed.text)) << fault.toStdString();
        // x is matched with two decimals, as arg(x, 0, 'f', 2) writes it.
        EXPECT_TRUE(fault.contains(QStringLiteral("x=%1").arg(row.printed.x, 0, 'f', 2))) << fault.toStdString();
        EXPECT_TRUE(fault.contains(QStringLiteral("page %1").arg(row.printed.page))) << fault.toStdString();
    }
}

TEST(OutputRules, NoTextMeetsAPictureButTheNamedMark)
{
    platform::PrintFont font;
    font.size = 9;
    const QString classes = S("H01L 21/00 G06F 3/01");
    platform::Printer a4;
    a4.setFont(font);
    const double width = a4.textWidth(classes);
    // The drawing spans x 139 to 196 and y 18 to 93: a class line from x 130 runs into it, one
    // ending half a unit short of 139 passes.
    const QRectF drawing(139, 18, 57, 75);
    platform::PrintFont mark;
    mark.size = 15;
    mark.bold = true;
    struct Row {
        const char* what;
        PrintedText printed;
        bool fault;
    };
    // The mark's exemption needs both its letter and its place: the letter elsewhere or another
    // letter there both fault. Blanks have no ink and pass even on the drawing.
    const std::vector<Row> rows{
        {"a class line running under the drawing", {classes, 130, 17.5, 1, font}, true},
        {"ending before the drawing's left edge", {classes, 139 - width - 0.5, 17.5, 1, font}, false},
        // The line's height reaches the drawing, its letters do not: the type's top is blank.
        {"a line whose ink ends above the drawing",
         {classes, 130, 18 - inkBox({classes, 130, 0, 1, font}).bottom() - 0.1, 1, font},
         false},
        {"the registered mark beside a large drawing", {S("登"), 194, 24, 1, mark}, false},
        {"the mark's letter elsewhere", {S("登"), 150, 24, 1, mark}, true},
        {"another letter at the mark's place", {S("特"), 194, 24, 1, mark}, true},
        {"blanks on the drawing", {S("　 "), 150, 30, 1, font}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString fault = overPictureFault(row.printed, drawing);
        EXPECT_EQ(!fault.isEmpty(), row.fault) << fault.toStdString();
        // The message names the picture's left edge, 139.00, whatever x the text starts at.
        if (row.fault) EXPECT_TRUE(fault.contains(S("meets the picture at x=139.00"))) << fault.toStdString();
    }
    // The ink is the letters' extent: lower and narrower than the line's box.
    const QRectF ink = inkBox({classes, 20, 10, 1, font});
    EXPECT_GT(ink.top(), 10.0);
    EXPECT_LT(ink.bottom(), 10 + a4.textHeight());
    EXPECT_LE(ink.right(), 20 + width + 0.01);
}

QByteArray page(const QByteArray& head, const QByteArray& body)
{
    // A minimal page whose head takes any meta line before the title; pageFault reads the
    // declaration from it.
    return "<html><head>" + head + "<title>t</title></head><body>" + body + "</body></html>\r\n";
}

TEST(OutputRules, APageIsBytesOfTheSetItDeclares)
{
    const QByteArray utf8 = S("特許 日本語").toUtf8();
    const QByteArray sjis = platform::cp932::encode(S("特許 日本語"));
    QStringEncoder toEuc("EUC-JP");
    const QByteArray euc = toEuc(S("特許 日本語"));
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray metaSjis = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";
    const QByteArray metaUtf8 = "<meta charset=\"UTF-8\">";
    const QByteArray metaEuc = "<meta charset=\"EUC-JP\">";
    struct Row {
        const char* what;
        QByteArray bytes;
        QString fault;
    };
    // A byte order mark means UTF-8: alone it passes, beside a Shift_JIS declaration it faults.
    // With neither mark nor meta the bytes are checked as Shift_JIS, so undeclared UTF-8 or stray
    // bytes fault; an unknown set is named in the fault, and a well-declared page still faults for
    // a lost letter.
    const std::vector<Row> rows{
        {"Shift_JIS declared, UTF-8 with its mark written", bom + page(metaSjis, utf8), S("byte order mark")},
        {"Shift_JIS declared, UTF-8 written", page(metaSjis, utf8), S("reads it as UTF-8")},
        {"none declared, UTF-8 with its mark written", bom + page({}, utf8), {}},
        {"UTF-8 declared, Shift-JIS written", page(metaUtf8, sjis), S("are not UTF-8")},
        {"EUC-JP declared, Shift-JIS written", page(metaEuc, sjis), S("are not EUC-JP")},
        {"none declared, UTF-8 written", page({}, utf8), S("reads it as UTF-8")},
        {"none declared, bytes of no set", page({}, "\x81\x20\xFF"), S("are not Shift_JIS")},
        {"a set no browser here reads", page("<meta charset=\"x-unknown-set\">", "abc"), S("x-unknown-set")},
        {"UTF-8 holding a lost letter", page(metaUtf8, S("特許\xEF\xBF\xBD").toUtf8()), S("U+FFFD")},
        {"Shift_JIS declared and written", page(metaSjis, sjis), {}},
        {"UTF-8 declared and written", page(metaUtf8, utf8), {}},
        {"UTF-8 by its mark and meta", bom + page(metaUtf8, utf8), {}},
        {"EUC-JP declared and written", page(metaEuc, euc), {}},
        {"none declared, Shift-JIS written", page({}, sjis), {}},
        {"none declared, ASCII", page({}, "Patent"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString fault = pageFault(row.bytes);
        if (row.fault.isEmpty()) EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else EXPECT_TRUE(fault.contains(row.fault)) << fault.toStdString();
    }
}

TEST(OutputRules, ATableReadsBackAndAListHoldsOnlyLineEnds)
{
    struct Row {
        const char* what;
        // Each row picks its rule by function pointer, so the table and list checks share one
        // loop.
        QString (*rule)(const QByteArray&);
        QByteArray bytes;
        QString fault;
    };
    // A QByteArray made from a plain literal stops at its first NUL, so rows holding one pass a
    // length. A table fails on NUL, bad Shift-JIS or U+FFFD, while tableFileBytes output passes
    // whether or not its letters fit Shift-JIS; a list fails on control bytes other than CR and
    // LF, and both line ends pass.
    const std::vector<Row> rows{
        {"a table with a NUL", &tableFault, QByteArray("a,b\r\n1,\0\r\n", 10), S("0x00")},
        {"a table of broken Shift-JIS", &tableFault, QByteArray("a,\x81\r\n"), S("not Shift-JIS")},
        {"a table holding a lost letter", &tableFault, S("\xEF\xBB\xBF名,\xEF\xBF\xBD\r\n").toUtf8(), S("U+FFFD")},
        {"a table as the program writes it",
         &tableFault,
         shared::tableFileBytes({S("出願人,件数"), S("特許株式会社,3")}),
         {}},
        {"a table in UTF-8", &tableFault, shared::tableFileBytes({S("出願人,件数"), S("Müller,3")}), {}},
        {"a list ending in an end-of-file mark", &textListFault, QByteArray("2020-123456\r\n\x1A"), S("0x1a")},
        {"a list with a NUL", &textListFault, QByteArray("2020-123456\0\r\n", 14), S("0x00")},
        {"a list with a tab", &textListFault, QByteArray("2020\t123456\r\n"), S("0x09")},
        {"a list of CR LF lines", &textListFault, platform::cp932::encode(S("特開2020-123456\r\n特開2021-1\r\n")), {}},
        {"a list of LF lines", &textListFault, QByteArray("a\nb\n"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QString fault = row.rule(row.bytes);
        if (row.fault.isEmpty()) EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        else EXPECT_TRUE(fault.contains(row.fault)) << fault.toStdString();
    }
}

// What a test's printer and writer do, in functions of their own for the failure checks.
void printOverAPicture(bool pictureFirst)
{
    // These helpers stand outside the tests because EXPECT_NONFATAL_FAILURE cannot use a test
    // body's local variables; each call must raise exactly one failure holding the expected text.
    platform::Printer printer;
    // The same picture can be drawn before or after the text, so both orders of the overlap check
    // are reached.
    const auto picture = [&] { printer.picture(QImage(), 100, 50, 40, 40); };
    if (pictureFirst) picture();
    printer.moveTo(90, 60);
    printer.print(S("特開2020-123456"));
    if (!pictureFirst) picture();
    // The next page and the next document start clear.
    printer.newPage();
    // The prints on the new page and in the next document must raise nothing, since the wrapped
    // check expects exactly one failure.
    printer.moveTo(90, 60);
    printer.print(S("特開2020-654321"));
    printer.endDoc();
    printer.picture(QImage(), 100, 50, 40, 40);
    printer.moveTo(20, 60);
    printer.print(S("特開2020-000001"));
}

void printPastTheEdge()
{
    platform::Printer printer;
    // One unit left of the right edge, the number must run past the printable width.
    printer.moveTo(printer.pageWidth() - 1.0, 10);
    printer.print(S("特開2020-123456"));
}

void writeListWithEndMark()
{
    // The fault must come from the write itself, since the directory and its file are removed when
    // the function returns; the trailing 0x1A is the fault.
    QTemporaryDir dir;
    platform::atomicWrite(dir.filePath(QStringLiteral("list.txt")), "2020-123456\r\n\x1A");
}

void writeListLosingALetter()
{
    QTemporaryDir dir;
    // The expected failure names the lost «ä» and quotes the whole line.
    platform::writeTextLines(dir.filePath(QStringLiteral("kiroku.txt")), {S("No.3 Kälteanlage 𠮷")});
}

// A name cut by UTF-16 units ends in half a letter.
const QString kHalfLetterName = S("さくら光学精機工業𠮷村").left(10);

void writeTableWithAHalfLetter()
{
    QTemporaryDir dir;
    // The same half-letter name goes to a table, a page, a list and the printer, and each must
    // report the lone high half U+D842.
    shared::writeTableFile(dir.filePath(QStringLiteral("SC260101.csv")), {kHalfLetterName + S(", 1")});
}

void writePageWithAHalfLetter()
{
    QTemporaryDir dir;
    // The name passes through reference conversion and file encoding first, and the half letter
    // must still be reported.
    platform::atomicWrite(dir.filePath(QStringLiteral("list.htm")),
                          platform::encodeForFile(platform::cp932::withCharacterReferences(kHalfLetterName)));
}

void writeListWithAHalfLetter()
{
    QTemporaryDir dir;
    platform::writeTextLines(dir.filePath(QStringLiteral("kiroku.txt")), {kHalfLetterName});
}

void printAHalfLetter()
{
    platform::Printer printer;
    printer.moveTo(20, 20);
    printer.print(kHalfLetterName);
}

void writeManyPagesOneWrong()
{
    QTemporaryDir dir;
    // Two pages go through one ReplaceMany and are committed by sync; only b.htm, undeclared
    // UTF-8, faults.
    platform::ReplaceMany many;
    many.write(dir.filePath(QStringLiteral("a.htm")), page({}, "ok"));
    many.write(dir.filePath(QStringLiteral("b.htm")), page({}, S("特許").toUtf8()));
    many.sync();
}

TEST(OutputRules, EveryPrinterAndWriterOfATestIsChecked)
{
    EXPECT_NONFATAL_FAILURE(printPastTheEdge(), "past the printable width");
    EXPECT_NONFATAL_FAILURE(writeListWithEndMark(), "list.txt: the list holds the control byte 0x1a");
    // The all-threads form counts a failure raised on any thread, wherever ReplaceMany reports it.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(writeManyPagesOneWrong(), "b.htm: the page declares no set");
    EXPECT_NONFATAL_FAILURE(writeListLosingALetter(), "lost the letter «ä» (U+00E4) of «No.3 Kälteanlage 𠮷»");
    // Half a letter fails the test whichever writer takes it, and on paper.
    EXPECT_NONFATAL_FAILURE(writeTableWithAHalfLetter(), "holds a lone surrogate U+D842");
    EXPECT_NONFATAL_FAILURE(writePageWithAHalfLetter(), "holds a lone surrogate U+D842");
    EXPECT_NONFATAL_FAILURE(writeListWithAHalfLetter(), "holds a lone surrogate U+D842");
    EXPECT_NONFATAL_FAILURE(printAHalfLetter(), "holds a lone surrogate U+D842");
    // Named where it is printed or written, the same output passes.
    {
        // While AllowPrinted lives the named text passes the printing rules; after it the same
        // call fails again, naming page 1.
        const AllowPrinted allowed(S("特開2020-123456"));
        printPastTheEdge();
    }
    {
        // AllowWritten names the file by the end of its path, as each QTemporaryDir gets a new
        // directory.
        const AllowWritten allowed(QStringLiteral("/list.txt"));
        writeListWithEndMark();
    }
    EXPECT_NONFATAL_FAILURE(printPastTheEdge(), "page 1");
    // A text meets a picture printed before it or after it.
    EXPECT_NONFATAL_FAILURE(printOverAPicture(true), "meets the picture at x=100.00");
    EXPECT_NONFATAL_FAILURE(printOverAPicture(false), "«特開2020-123456» at x=90.00");
    {
        const AllowPrinted allowed(S("特開2020-123456"));
        printOverAPicture(false);
    }
}

TEST(OutputRules, AChildRunsPrintLogIsCheckedForTextOnPictures)
{
    // printLogFaults reads one JSON record a line: a picture with its box, texts with font and
    // place, and an end closing a document.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("print.jsonl"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each text record's tail: font fields and the place 120,60, inside the picture's box from
    // 100,50 to 140,90.
    const QByteArray text = R"(,"font":"ＭＳ 明朝","size":9,"bold":false,"underline":false,"x":120,"y":60})";
    f.write(QByteArray(R"({"page":1,"op":"picture","x":100,"y":50,"width":40,"height":40})") + "\n");
    f.write(R"({"page":1,"op":"text","text":"ABC")" + text + "\n");
    f.write(QByteArray(R"({"page":1,"op":"end"})") + "\n");
    // The next document's page 1 holds no picture.
    f.write(R"({"page":1,"op":"text","text":"DEF")" + text + "\n");
    // The log keeps half a letter as its escape.
    f.write(R"({"page":1,"op":"text","text":"GH\ud842")" + text + "\n");
    f.close();
    const QString faults = printLogFaults(log);
    // ABC lies on the picture and faults; DEF, after the end record, is on a page with no picture
    // and passes; GH's escaped half letter faults by the letter rule.
    EXPECT_TRUE(faults.contains(S("lone surrogate U+D842"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(S("«ABC» at x=120.00"))) << faults.toStdString();
    EXPECT_FALSE(faults.contains(S("DEF"))) << faults.toStdString();
}

// A drive run in a child process logs what it wrote; the test checks the files and the letters.
TEST(OutputRules, AChildRunsWriteLogIsCheckedByTheSameRules)
{
    // writeLogFaults checks the files a child run logged with the page rules and the logged texts
    // with the letter rules, one fault a line in log order.
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.htm"));
    const QString bad = dir.filePath(QStringLiteral("bad.htm"));
    {
        // Undeclared Shift-JIS passes; the same letters as undeclared UTF-8 in bad.htm fault.
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(page({}, platform::cp932::encode(S("特許"))));
    }
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(page({}, S("特許").toUtf8()));
    }
    const QString log = dir.filePath(QStringLiteral("written.jsonl"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each log line is a one-key object: written with a path, lost with a text that lost a letter,
    // lone with a text. gone.htm is never written and must add no fault; left(5) of the last text
    // ends after the first half of 𠮷.
    for (const auto& [key, value] :
         {std::pair{"written", good}, std::pair{"written", bad}, std::pair{"lost", S("Straße")},
          std::pair{"written", dir.filePath("gone.htm")}, std::pair{"lone", S("開発部 𠮷岡").left(5)}})
        f.write(QJsonDocument(QJsonObject{{QLatin1String(key), value}}).toJson(QJsonDocument::Compact) + '\n');
    f.close();
    const QStringList faults = writeLogFaults(log).split(u'\n');
    // Three faults: bad.htm, the lost ß and the lone half; good.htm and gone.htm add none.
    ASSERT_EQ(faults.size(), 3) << faults.join(u'\n').toStdString();
    // A written fault begins with its key and the path.
    EXPECT_TRUE(faults[0].startsWith(S("written ") + bad + S(": the page declares no set"))) << faults[0].toStdString();
    EXPECT_TRUE(faults[1].contains(S("lost the letter «ß» (U+00DF) of «Straße»"))) << faults[1].toStdString();
    EXPECT_TRUE(faults[2].contains(S("lone surrogate U+D842"))) << faults[2].toStdString();
    {
        // AllowWritten also covers a logged file, leaving the two letter faults.
        const AllowWritten allowed(QStringLiteral("/bad.htm"));
        EXPECT_EQ(writeLogFaults(log).split(u'\n').size(), 2);
    }
}

} // namespace
} // namespace tovrin
