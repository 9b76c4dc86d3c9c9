/*
 * Drives the citation program end to end through a scripted runner. Each test builds a clipboard
 * input (a saved citing page or typed numbers), sometimes starts a loopback server that answers as
 * the patent host, and runs a script of window actions. It then checks the JSON-lines log, the
 * saved state, the report and count files, the launched programs and any printed PDF. DriveSession
 * wraps one run in its own temporary folder and reads its results back. PatentWebHost and
 * numberRoad supply a login-aware server and the matching script for the login tests.
 */
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/BrowserSavedPage.h"
#include "support/CitingPageBuilder.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Holds one temporary folder and the results read back after the last run. The log, state and PDF
// path are empty until run() fills them, so every helper below is only meaningful after a run.
struct DriveSession {
    test::TempDir dir;
    // One JSON object per log line, in the order the runner wrote them; launches() and lastDump()
    // scan it front to back.
    QList<QJsonObject> log;
    // The state file's top-level object; dataFile() reads its DataFolder entry.
    QJsonObject state;
    // Set by run() to the path the runner prints to; the file exists only when the script printed
    // something.
    QString pdf;

    // Log, state and PDF files are named after the run name, so two runs with different names in
    // one session keep separate files. A failing run is reported through EXPECT with the runner's
    // error text, so the message shows even when the caller wraps the call in ASSERT.
    bool run(const QStringList& body, const QString& name)
    {
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(name + QStringLiteral(".jsonl"));
        options.statePath = dir.file(name + QStringLiteral("-state.json"));
        options.pdfPath = pdf = dir.file(name + QStringLiteral(".pdf"));
        // Every script starts by fixing the program folder, the data root and the current day. The
        // test's own commands are appended after this prefix, so they always see these settings.
        QStringList script{QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
                           QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
                           QStringLiteral("today 2026-03-09")};
        script << body;
        bool ok = false;
        {
            drive::ScriptRunner runner(options);
            ok = runner.run(script, name);
            EXPECT_TRUE(ok) << runner.error().toStdString();
        }
        // The log and state are read even after a failed run, so assertions can still inspect
        // whatever was written.
        log = test::logEntries(options.logPath);
        // A missing or malformed state file makes fromJson return a null document whose object()
        // is empty; DataFolder then reads as empty text and QDir resolves against the current
        // directory.
        state = QJsonDocument::fromJson(test::readAll(options.statePath)).object();
        return ok;
    }
    // Resolves a file name inside the data folder the program recorded in its state, for example
    // the report or a count file.
    QString dataFile(const QString& name) const
    {
        return QDir(state.value(QStringLiteral("DataFolder")).toString()).filePath(name);
    }
    // Launched programs' first arguments (or the program for the desktop opener), in order.
    QStringList launches() const
    {
        // Only log entries with a "launch" key count. An entry with an empty args array
        // contributes its launch value itself; otherwise the first argument is used.
        QStringList out;
        for (const auto& e : log)
            if (e.contains(QStringLiteral("launch")))
                out << (e.value(QStringLiteral("args")).toArray().isEmpty()
                            ? e.value(QStringLiteral("launch")).toString()
                            : e.value(QStringLiteral("args")).toArray().first().toString());
        return out;
    }
    // Returns the last log entry whose control matches, so a control dumped twice reports its
    // final state. When nothing matches it returns an empty object, whose values read as empty
    // text or false.
    QJsonObject lastDump(const QString& control) const
    {
        QJsonObject out;
        for (const auto& e : log)
            if (e.value(QStringLiteral("control")).toString() == control) out = e;
        return out;
    }
};

// Writes the sample saved page, joined with CRLF and encoded as UTF-8, into page.htm in the given
// folder and returns its path.
QString savedPage(const test::TempDir& dir)
{
    return dir.write(QStringLiteral("page.htm"),
                     test::SavedCitingPage(test::SampleSavedPage()).join(QStringLiteral("\r\n")).toUtf8());
}

} // namespace

// A copied citing page is saved, the job runner hands it to the analysis, which reads it,
// asks about a similar owner, writes the report and opens it and the count files.
TEST(CitationDrive, CopiedPageToHtmlReport)
{
    DriveSession s;
    // The saved page reaches the program as a clipboard file. "answer OK" supplies the reply to a
    // dialog raised later in the run, and "expect-end" requires the program to finish when the
    // script runs out.
    ASSERT_TRUE(s.run({QStringLiteral("clipboard-file ") + savedPage(s.dir), QStringLiteral("answer OK"),
                       QStringLiteral("open FileSel"), QStringLiteral("click FileSel.Command6"),
                       QStringLiteral("dump PWCit.Text1"), QStringLiteral("dump PWCit.Option4"),
                       QStringLiteral("click PWCit.Command2"), QStringLiteral("dump PWCit.Frame2"),
                       QStringLiteral("dump PWCit.Text3"), QStringLiteral("click PWCit.Command5"),
                       QStringLiteral("expect-end")},
                      QStringLiteral("fulltext")));
    // The report name is built from the target number: the page's target becomes CTUS5123456.htm.
    EXPECT_EQ(s.lastDump(QStringLiteral("PWCit.Text1")).value(QStringLiteral("text")).toString(),
              QStringLiteral("CTUS5123456.htm"));
    // Option4 is checked when the input was read as a saved page; the long-list test below checks
    // that it stays unchecked in number mode.
    EXPECT_TRUE(s.lastDump(QStringLiteral("PWCit.Option4")).value(QStringLiteral("checked")).toBool());
    EXPECT_TRUE(s.lastDump(QStringLiteral("PWCit.Frame2")).value(QStringLiteral("visible")).toBool());
    // Text3 shows the other name in the similar-owner question, with a trailing blank.
    EXPECT_EQ(s.lastDump(QStringLiteral("PWCit.Text3")).value(QStringLiteral("text")).toString(),
              QStringLiteral("Sony Electronics Inc. "));
    const QString report = s.dataFile(QStringLiteral("CTUS5123456.htm"));
    // The report is written in CP932, so its bytes are decoded before any text is searched.
    const QString html = platform::cp932::decode(test::readAll(report));
    // In the report, an owner's first word is bold at size 2 and the rest follows at size 1 in
    // shortened form, for example "Electronics" becomes "Electron.". A hyphenated word keeps a
    // blank after its hyphen.
    EXPECT_TRUE(html.contains(QStringLiteral("引用特許分析</font>　")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Xerox</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Sony</b></font><font size=1> Electron. Inc.")));
    EXPECT_TRUE(html.contains(QStringLiteral("<font size=2><b>Hewlett- Packard</b></font><font size=1> Co.")));
    // A separate print copy of the report is written next to it.
    EXPECT_TRUE(QFile::exists(s.dataFile(QStringLiteral("citprint.htm"))));
    // Launch order is the report first, then the two count files (-K and -KS) for the same target.
    EXPECT_EQ(s.launches(), (QStringList{report, s.dataFile(QStringLiteral("CTUS5123456-K.csv")),
                                         s.dataFile(QStringLiteral("CTUS5123456-KS.csv"))}));
}

// Numbers copied to the clipboard reach the analysis through the work-selection screen; the
// counts-only run fetches each citing page and hands the count files to the spreadsheet.
TEST(CitationDrive, CopiedNumbersToCountsOnly)
{
    // onAny answers every request with the same page, so each target is credited with the same
    // twelve citing patents.
    test::LoopbackServer server;
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=&env=cit&patnum=US5123456\">");
    std::vector<test::CitingSpec> citing;
    // The citing numbers are zero-padded to two digits: i = 3 gives US6000003, and i = 11 gives
    // US6000011.
    for (int i = 0; i < 12; ++i)
        citing.push_back({QStringLiteral("US60000%1").arg(i, 2, 10, QLatin1Char('0')), "20010101", "Acme Inc."});
    test::LoopbackServer::Reply page;
    page.body = (link + test::CitationReply({}, citing)).toLatin1();
    server.onAny(page);
    DriveSession s;
    // The clipboard holds two numbers, the second in lower case. Command13 sends them to the
    // analysis as numbers, and Check2 = 1 selects the counts-only run.
    ASSERT_TRUE(s.run({QStringLiteral("host patentweb.example.com ") + server.hostPort(),
                       QStringLiteral("clipboard \"US5123456, us5234567\""), QStringLiteral("open FileSel"),
                       QStringLiteral("click FileSel.Command6"), QStringLiteral("click FileSel.Command13"),
                       QStringLiteral("dump PWCit.Text6"), QStringLiteral("set PWCit.Check2 1"),
                       QStringLiteral("click PWCit.Command2"), QStringLiteral("expect-end")},
                      QStringLiteral("numbers")));
    // The number box drops the US prefix and normalises case. Two blanks then separate the list
    // from the total, "合計 2件".
    EXPECT_EQ(s.lastDump(QStringLiteral("PWCit.Text6")).value(QStringLiteral("text")).toString(),
              QStringLiteral("5123456 5234567  合計 2件"));
    // Count files in number mode are named after the first target without its prefix
    // (CT5123456-K.csv). mid(2) skips the two lines above the column header.
    const QStringList k = test::readLines(s.dataFile(QStringLiteral("CT5123456-K.csv")));
    EXPECT_EQ(k.mid(2), (QStringList{QStringLiteral("USP No.,被引用回数"), "US5123456, 12", "US5234567, 12"}));
    EXPECT_EQ(s.launches(), (QStringList{s.dataFile(QStringLiteral("CT5123456-K.csv")),
                                         s.dataFile(QStringLiteral("CT5123456-KS.csv"))}));
    // The counts-only run writes no HTML report.
    EXPECT_FALSE(QFile::exists(s.dataFile(QStringLiteral("CT5123456.htm"))));
}

// Today's numbers on the number road, as people write them: eight-digit patents and reissues
// with their kind codes (after a blank, joined, "RE49,012 E") are fetched, each under its whole
// number, once, and counted; a published application, or a patent written again in another form,
// is named when the window opens.
TEST(CitationDrive, TodaysNumbersOnTheNumberRoad)
{
    test::LoopbackServer server;
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=&env=&patnum=\">");
    std::vector<test::CitingSpec> citing;
    // Three citing patents per page, so every target's count row reads 3.
    for (int i = 0; i < 3; ++i) citing.push_back({QStringLiteral("US1100000%1").arg(i), "20220101", "Acme Inc."});
    test::LoopbackServer::Reply page;
    page.body = (link + test::CitationReply({}, citing)).toLatin1();
    server.onAny(page);
    // Each case pairs a clipboard text with the targets it must fetch, in order, and the start of
    // the single message shown when the window opens.
    const struct {
        const char* clipboard;
        QStringList targets; // as fetched
        QString message;     // the word when the window opens
    } cases[] = {
        {"US10987654 B2, US7654321 B1, RE48765, US20240098765 A1",
         {"US10987654", "US7654321", "USRE48765"},
         QStringLiteral("次の番号は対象にしていません；20240098765")},
        {"US10987654 B2 USRE49012E1 US11765432 US 10,987,654 B2",
         {"US10987654", "USRE49012", "US11765432"},
         QStringLiteral("次の番号は重複しているため，１回だけ分析します；10987654")},
    };
    // The server is shared across cases, so its request list is cleared first, leaving only this
    // case's fetches to compare.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        server.requests.clear();
        // A fresh session per case gives each run its own folder, even though both runs use the
        // name "numbers".
        DriveSession s;
        // "answer OK" dismisses the one message box that names the skipped or repeated numbers.
        ASSERT_TRUE(s.run({QStringLiteral("host patentweb.example.com ") + server.hostPort(),
                           QStringLiteral("clipboard \"") + QLatin1String(c.clipboard) + QLatin1Char('"'),
                           QStringLiteral("open FileSel"), QStringLiteral("click FileSel.Command6"),
                           QStringLiteral("answer OK"), QStringLiteral("click FileSel.Command13"),
                           QStringLiteral("dump PWCit.Text6"), QStringLiteral("dump PWCit.Text1"),
                           QStringLiteral("set PWCit.Check2 1"), QStringLiteral("click PWCit.Command2"),
                           QStringLiteral("expect-end")},
                          QStringLiteral("numbers")));
        // Expectations come from the targets. The box shows each target without its first two
        // letters (USRE48765 becomes RE48765), the request path carries the whole target, and each
        // count row reads "<target>, 3".
        QStringList box, paths, rows;
        for (const QString& t : c.targets) {
            box << t.mid(2);
            paths << QStringLiteral("/cgi-bin/patgo.pl?ticket=&env=&patnum=") + t;
            rows << t + QStringLiteral(", 3");
        }
        EXPECT_EQ(s.lastDump(QStringLiteral("PWCit.Text6")).value(QStringLiteral("text")).toString(),
                  box.join(QLatin1Char(' ')) + QStringLiteral("  合計 3件"));
        // The report name comes from the first target in both cases.
        EXPECT_EQ(s.lastDump(QStringLiteral("PWCit.Text1")).value(QStringLiteral("text")).toString(),
                  QStringLiteral("CT10987654.htm"));
        QStringList prompts;
        for (const auto& e : s.log)
            if (e.value(QStringLiteral("dialog")).toString() == QLatin1String("msgbox"))
                prompts << e.value(QStringLiteral("text")).toString();
        // Exactly one message box appears; a second one would mean a number was reported twice or
        // in a separate box.
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts.front().startsWith(c.message)) << prompts.front().toStdString();
        QStringList requested;
        for (const auto& r : server.requests) requested << QString::fromLatin1(r.path);
        // Comparing the full list, in order, shows each target was fetched once under its whole
        // number and nothing else was requested.
        EXPECT_EQ(requested, paths);
        // mid(3) skips the three lines above the per-target rows.
        EXPECT_EQ(test::readLines(s.dataFile(QStringLiteral("CT10987654-K.csv"))).mid(3), rows);
    }
}

// A long list of targets with their kinds written apart, as a sheet's column or a patent's
// reference list holds them ("US 9,812,406 B1" one a line), in half and full width: the window
// opens in number mode with every target.
TEST(CitationDrive, ALongListWithItsKindsApartOpensAsNumbers)
{
    QStringList lines;
    // Builds 120 numbers written with grouping commas and a separate kind code. i = 0 gives "US
    // 9,812,406 B2", i = 1 gives "US 9,813,406 B1", and from i = 100 the leading group becomes 10
    // ("US 10,812,406 B2").
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("US %1,%2,%3 %4")
                     .arg(9 + i / 100)
                     .arg(812 + i % 100, 3, 10, QLatin1Char('0'))
                     .arg(406)
                     .arg(i % 2 ? QStringLiteral("B1") : QStringLiteral("B2"));
    const QString half = lines.join(QStringLiteral("\r\n"));
    QString wide = half;
    // Printable ASCII above the blank moves by 0xFEE0 into the Unicode full-width forms block, so
    // '9' (U+0039) becomes U+FF19. Blanks and line breaks stay as they are.
    for (QChar& c : wide)
        if (c > QLatin1Char(' ') && c.unicode() < 0x7F) c = QChar(c.unicode() + 0xFEE0);
    for (const auto& [name, text] : {std::pair{"half width", half}, std::pair{"full width", wide}}) {
        SCOPED_TRACE(name);
        // Keeps the input above 2000 characters in both widths, so the case stays a long list.
        ASSERT_GT(text.size(), 2000);
        DriveSession s;
        const QString list = s.dir.write(QStringLiteral("list.txt"), text.toUtf8());
        ASSERT_TRUE(s.run({QStringLiteral("clipboard-file ") + list, QStringLiteral("open FileSel"),
                           QStringLiteral("click FileSel.Command6"), QStringLiteral("click FileSel.Command13"),
                           QStringLiteral("dump PWCit.Text6"), QStringLiteral("dump PWCit.Option4"),
                           QStringLiteral("click PWCit.Command3"), QStringLiteral("expect-end")},
                          QStringLiteral("long")));
        const QString box = s.lastDump(QStringLiteral("PWCit.Text6")).value(QStringLiteral("text")).toString();
        // The box starts with the numbers for i = 0 and i = 1, joined without commas or kind
        // codes, and ends with the total for all 120.
        EXPECT_TRUE(box.startsWith(QStringLiteral("9812406 9813406 "))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(QStringLiteral(" 合計 120件"))) << box.toStdString();
        // Option4 stays unchecked, so the long text is not taken for a saved page.
        EXPECT_FALSE(s.lastDump(QStringLiteral("PWCit.Option4")).value(QStringLiteral("checked")).toBool());
    }
}

// Owners whose names hold letters Shift-JIS lacks, as the service writes them ("&#0252;") and
// as a browser copies them (the letter itself): the report, read as a browser reads it, names
// every owner with its letters.
TEST(CitationDrive, OwnersKeepTheirLettersInTheReport)
{
    DriveSession s;
    // The first two owners are written with numeric character references and the third with the
    // letters themselves, covering both ways an owner can arrive.
    test::SavedPageSpec spec;
    spec.citing = {{"US6000001B1", "19990105", "M&#0252;ller GmbH"},
                   {"US6000002B1", "20000105", "Bj&#0246;rk AB"},
                   {"US6000003B1", "20010105", QStringLiteral("Gödel Straße Corporation")},
                   {"US6000004B1", "20010105", "M&#0252;ller AG"}};
    // The filler entries make the page long enough to be read as a saved page.
    for (test::CitingSpec& c : test::FillerCiting()) spec.citing.push_back(std::move(c));
    const QString path =
        s.dir.write(QStringLiteral("page.htm"), test::SavedCitingPage(spec).join(QStringLiteral("\r\n")).toUtf8());
    ASSERT_TRUE(
        s.run({QStringLiteral("clipboard-file ") + path, QStringLiteral("answer OK"), QStringLiteral("open FileSel"),
               QStringLiteral("click FileSel.Command6"), QStringLiteral("click PWCit.Command2"),
               QStringLiteral("dump PWCit.Text2"), QStringLiteral("dump PWCit.Text3"),
               QStringLiteral("click PWCit.Command6"), QStringLiteral("expect-end")},
              QStringLiteral("letters")));
    // The similar-owner question names both with their letters.
    EXPECT_EQ(s.lastDump(QStringLiteral("PWCit.Text2")).value(QStringLiteral("text")).toString(),
              QStringLiteral("Müller GmbH "));
    EXPECT_EQ(s.lastDump(QStringLiteral("PWCit.Text3")).value(QStringLiteral("text")).toString(),
              QStringLiteral("Müller AG "));
    const QByteArray bytes = test::readAll(s.dataFile(QStringLiteral("CTUS5123456.htm")));
    // Decoding CP932 and then rendering the HTML to plain text turns character references back
    // into letters, as a browser would show them.
    const QString shown = QTextDocumentFragment::fromHtml(platform::cp932::decode(bytes)).toPlainText();
    // "Corporation" appears shortened to "Corp." in the rendered report.
    for (const QString& owner : {QStringLiteral("Müller GmbH"), QStringLiteral("Müller AG"), QStringLiteral("Björk AB"),
                                 QStringLiteral("Gödel Straße Corp.")})
        EXPECT_TRUE(shown.contains(owner)) << owner.toStdString() << "\n" << shown.toStdString();
}

// A saved citing page in upper case, as the service wrote its pages: every owner reaches the
// report.
TEST(CitationDrive, UpperCaseSavedPageKeepsItsOwners)
{
    DriveSession s;
    test::SavedPageSpec spec;
    spec.citing = {{"US6000001B1", "19990105", "Xerox Corporation"}, {"US6000002B1", "20000105", "Motorola, Inc."}};
    // A page long enough to be read as the saved page (not as numbers).
    for (test::CitingSpec& c : test::FillerCiting()) spec.citing.push_back(std::move(c));
    QString page = test::SavedCitingPage(spec).join(QStringLiteral("\r\n"));
    // Only these tag fragments are upper-cased; owner names and numbers keep their case.
    for (const char* mark :
         {"<tr valign=top>", "<td>", "</td>", "</tr>", "<a href", "<img src", "border=0></a>", "</table>"})
        page.replace(QLatin1String(mark), QString::fromLatin1(mark).toUpper());
    const QString path = s.dir.write(QStringLiteral("page.htm"), page.toUtf8());
    ASSERT_TRUE(s.run({QStringLiteral("clipboard-file ") + path, QStringLiteral("answer OK"),
                       QStringLiteral("open FileSel"), QStringLiteral("click FileSel.Command6"),
                       QStringLiteral("click PWCit.Command2"), QStringLiteral("expect-end")},
                      QStringLiteral("upper")));
    const QString html = platform::cp932::decode(test::readAll(s.dataFile(QStringLiteral("CTUS5123456.htm"))));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Xerox</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Motorola,</b>"))) << html.toStdString();
    // Links in the report close with an upper-case </A> after the number.
    EXPECT_TRUE(html.contains(QStringLiteral("target=\"_blank\">US6000002</A>")));
    // The report must not contain the word 不足 (shortage).
    EXPECT_FALSE(html.contains(QStringLiteral("不足")));
}

// A citation page saved by today's browser (UTF-8, every tag in lower case, values quoted):
// its cited list, its head and every owner reach the report.
TEST(CitationDrive, PageSavedByTodaysBrowserKeepsItsListsAndOwners)
{
    DriveSession s;
    test::SavedPageSpec spec;
    spec.title = QStringLiteral("Widget holder 改良");
    spec.cited = {QStringLiteral("US4000001"), QStringLiteral("US4000002")};
    spec.citing = {{"US6000001B1", "19990105", "Xerox Corporation"}, {"US6000002B1", "20000105", "Motorola, Inc."}};
    for (test::CitingSpec& c : test::FillerCiting()) spec.citing.push_back(std::move(c));
    // The page is rewritten into the form a current browser saves, with lower-case tags and quoted
    // attribute values.
    const QString page = test::AsSavedByBrowser(test::SavedCitingPage(spec).join(QStringLiteral("\r\n")));
    // Confirms that the rewrite produced the markers this test relies on before the run starts.
    ASSERT_TRUE(page.contains(QStringLiteral("Cited:</b>")) && page.contains(QStringLiteral("border=\"0\"></a>")));
    const QString path = s.dir.write(QStringLiteral("page.htm"), page.toUtf8());
    ASSERT_TRUE(s.run({QStringLiteral("clipboard-file ") + path, QStringLiteral("answer OK"),
                       QStringLiteral("open FileSel"), QStringLiteral("click FileSel.Command6"),
                       QStringLiteral("click PWCit.Command2"), QStringLiteral("expect-end")},
                      QStringLiteral("today")));
    const QString html = platform::cp932::decode(test::readAll(s.dataFile(QStringLiteral("CTUS5123456.htm"))));
    // The cited-patent line runs from "/Cited Patent " to the next "</font><br>". Both cited
    // numbers must appear as links inside that span.
    const qsizetype cited = html.indexOf(QStringLiteral("/Cited Patent "));
    ASSERT_GE(cited, 0) << html.toStdString();
    const QString citedLine = html.mid(cited, html.indexOf(QStringLiteral("</font><br>"), cited) - cited);
    EXPECT_TRUE(citedLine.contains(QStringLiteral("target=\"_blank\">US4000001</A>"))) << citedLine.toStdString();
    EXPECT_TRUE(citedLine.contains(QStringLiteral("target=\"_blank\">US4000002</A>"))) << citedLine.toStdString();
    // The head line shows the target's owner with & escaped as &amp;, a full-width blank, then the
    // title.
    EXPECT_TRUE(html.contains(QStringLiteral("Acme &amp; Sons Co.　Widget holder 改良"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Xerox</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Motorola,</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("target=\"_blank\">US6000002</A>")));
    // No navigation text from the saved page is carried into the report, in any letter case.
    EXPECT_FALSE(html.contains(QStringLiteral("Back to top"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("不足")));
}

// The chart stays on the window; "Print" prints it, closing the window ends the program.
TEST(CitationDrive, ChartPrintedAndClosed)
{
    DriveSession s;
    // Option1 = 1 keeps the chart on the window. After the run, Command7 and its OK and then
    // Command4 are clicked, the window is grabbed, Command1 prints, and closing the window ends
    // the program.
    ASSERT_TRUE(s.run(
        {QStringLiteral("clipboard-file ") + savedPage(s.dir), QStringLiteral("answer OK"),
         QStringLiteral("open FileSel"), QStringLiteral("click FileSel.Command6"),
         QStringLiteral("set PWCit.Option1 1"), QStringLiteral("click PWCit.Command2"),
         QStringLiteral("click PWCit.Command7"), QStringLiteral("answer OK"), QStringLiteral("click PWCit.Command4"),
         QStringLiteral("dump PWCit.Command1"), QStringLiteral("grab PWCit ") + s.dir.file(QStringLiteral("chart.png")),
         QStringLiteral("click PWCit.Command1"), QStringLiteral("close PWCit"), QStringLiteral("expect-end")},
        QStringLiteral("chart")));
    EXPECT_TRUE(s.lastDump(QStringLiteral("PWCit.Command1")).value(QStringLiteral("visible")).toBool());
    // Scans every message box, because the closing message need not be the last entry in the log.
    bool ended = false;
    for (const auto& e : s.log)
        if (e.value(QStringLiteral("dialog")).toString() == QLatin1String("msgbox"))
            ended |= e.value(QStringLiteral("text")).toString() == QStringLiteral("引例分析終わり");
    EXPECT_TRUE(ended);
    // The printed PDF carries the report title and a citing number from the sample page.
    const QString text = test::pdfText(s.pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("引用特許分析"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("US6100000"))) << text.toStdString();
    // The chart run writes no count files.
    EXPECT_FALSE(QFile::exists(s.dataFile(QStringLiteral("CTUS5123456-K.csv"))));
}

// A target cited once a year for 37 years, and eleven times in one: the chart goes on over a
// second page, each year printed once inside the frame, the first page holding the oldest.
TEST(CitationDrive, AChartOfManyYearsPrintsEverySheet)
{
    DriveSession s;
    test::SavedPageSpec spec = test::SampleSavedPage();
    // One citing patent per year from 1985 to 2021, all with the same owner, numbered US6500000 to
    // US6500036.
    for (int year = 1985; year <= 2021; ++year)
        spec.citing.push_back({QStringLiteral("US65%1B1").arg(year - 1985, 5, 10, QLatin1Char('0')),
                               QString::number(year) + QStringLiteral("0105"), QStringLiteral("Xerox Corporation")});
    const QString page =
        s.dir.write(QStringLiteral("page.htm"), test::SavedCitingPage(spec).join(QStringLiteral("\r\n")).toUtf8());
    ASSERT_TRUE(
        s.run({QStringLiteral("clipboard-file ") + page, QStringLiteral("answer OK"), QStringLiteral("open FileSel"),
               QStringLiteral("click FileSel.Command6"), QStringLiteral("set PWCit.Option1 1"),
               QStringLiteral("click PWCit.Command2"), QStringLiteral("click PWCit.Command7"),
               QStringLiteral("answer OK"), QStringLiteral("click PWCit.Command4"),
               QStringLiteral("click PWCit.Command1"), QStringLiteral("close PWCit"), QStringLiteral("expect-end")},
              QStringLiteral("chart-years")));
    // Setting TOVRIN_KEEP_GRABS keeps a copy of the printed chart for inspection.
    if (qEnvironmentVariableIsSet("TOVRIN_KEEP_GRABS"))
        QFile::copy(s.pdf, QStringLiteral("/tmp/pwcit-chart-years.pdf"));
    QMap<QString, QList<test::PdfWord>> years;
    int pages = 0;
    for (const test::PdfWord& w : test::pdfWords(s.pdf)) {
        pages = std::max(pages, w.page);
        // Only four-digit words inside the cited year range are collected, grouped by their text.
        if (w.text.size() == 4 && w.text.toInt() >= 1985 && w.text.toInt() <= 2021) years[w.text] << w;
    }
    EXPECT_EQ(pages, 2);
    // All 37 years are printed, and each appears exactly once.
    ASSERT_EQ(years.size(), 37);
    int lastPage = 1;
    for (auto it = years.cbegin(); it != years.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_EQ(it->size(), 1);
        const test::PdfWord& w = it->first();
        // The frame's top and the band base, 5 mm inside the paper's edge.
        EXPECT_GE(w.yMin, 15);
        EXPECT_LE(w.yMax, 135);
        // QMap iterates its keys in sorted order, so years are visited oldest first and their
        // pages must never decrease.
        EXPECT_GE(w.page, lastPage);
        lastPage = w.page;
    }
    // The newest year ends up on the second page.
    EXPECT_EQ(lastPage, 2);
}

namespace {

// A Patent Web host that asks for a login, answers the login and serves the citation page
// after one "Loading MPLink ..." reply.
struct PatentWebHost {
    test::LoopbackServer server;
    // Each reply is registered for one request path; bodies are sent as Latin-1.
    PatentWebHost()
    {
        reply("/cgi-bin/patgo.pl", QStringLiteral("<html>Please log in</html>"));
        // A login request without the accepted credentials is refused with a NO reply.
        reply("/cgi-bin/patlink.pl", QStringLiteral("NO Invalid user"));
        reply("/cgi-bin/patlink.pl?loginname=alice&password=k-9", QStringLiteral("YES ticket=4711"));
        const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=4711&env=cit&patnum=US5123456\">");
        // The first ticketed fetch answers with a loading reply that carries the link to the
        // citation page.
        reply("/cgi-bin/patgo.pl?ticket=4711&env=&patnum=US5123456", QStringLiteral("Loading MPLink ... ") + link);
        std::vector<test::CitingSpec> citing;
        for (int i = 0; i < 12; ++i)
            citing.push_back({QStringLiteral("US60000%1").arg(i, 2, 10, QLatin1Char('0')), "20010101", "Acme Inc."});
        // The citation page lists twelve citing patents, so the count row for the target reads 12.
        reply("/cgi-bin/patgo.pl?ticket=4711&env=cit&patnum=US5123456", link + test::CitationReply({}, citing));
    }
    void reply(const QByteArray& path, const QString& body)
    {
        test::LoopbackServer::Reply r;
        r.body = body.toLatin1();
        server.on(path, r);
    }
    // Request paths in the order the server received them.
    QStringList paths() const
    {
        QStringList out;
        for (const auto& r : server.requests) out << QString::fromLatin1(r.path);
        return out;
    }
};

QStringList numberRoad(const QString& hostPort)
{
    // The on-show lines register actions that run when the login window appears: dump its prompt,
    // fill the user and password boxes, then press Command1. They are registered before Command2
    // because the window opens during that click.
    return {QStringLiteral("host patentweb.example.com ") + hostPort,
            QStringLiteral("clipboard US5123456"),
            QStringLiteral("open FileSel"),
            QStringLiteral("click FileSel.Command6"),
            QStringLiteral("click FileSel.Command13"),
            QStringLiteral("set PWCit.Check2 1"),
            QStringLiteral("on-show PatWebIdPasswd dump PatWebIdPasswd.Label4"),
            QStringLiteral("on-show PatWebIdPasswd set PatWebIdPasswd.Text1 alice"),
            QStringLiteral("on-show PatWebIdPasswd set PatWebIdPasswd.Text2 k-9"),
            QStringLiteral("on-show PatWebIdPasswd click PatWebIdPasswd.Command1"),
            QStringLiteral("click PWCit.Command2"),
            QStringLiteral("expect-end")};
}

} // namespace

// The number road with a login: the first request asks for one, the login window answers with
// the ticket, which the next request carries; one "Loading MPLink ..." reply is followed up.
TEST(CitationDrive, NumbersWithLogin)
{
    PatentWebHost host;
    DriveSession s;
    ASSERT_TRUE(s.run(numberRoad(host.server.hostPort()), QStringLiteral("login")));
    // Four requests in order: the unticketed fetch, the login, the ticketed fetch, and the
    // follow-up of the loading reply's link.
    EXPECT_EQ(host.paths(), (QStringList{"/cgi-bin/patgo.pl?ticket=&env=&patnum=US5123456",
                                         "/cgi-bin/patlink.pl?loginname=alice&password=k-9",
                                         "/cgi-bin/patgo.pl?ticket=4711&env=&patnum=US5123456",
                                         "/cgi-bin/patgo.pl?ticket=4711&env=cit&patnum=US5123456"}));
    EXPECT_EQ(s.lastDump(QStringLiteral("PatWebIdPasswd.Label4")).value(QStringLiteral("caption")).toString(),
              QStringLiteral("ユーザＩＤとパスワード入力してください。"));
    EXPECT_EQ(test::readLines(s.dataFile(QStringLiteral("CT5123456-K.csv"))).value(3), QStringLiteral("US5123456, 12"));
    // The password typed into the login window never reaches the run's log.
    EXPECT_FALSE(test::readAll(s.dir.file(QStringLiteral("login.jsonl"))).contains("k-9"));
}

// A saved login that the host refuses: the login window comes back with its refusal prompt.
TEST(CitationDrive, RefusedSavedLoginAsksAgain)
{
    PatentWebHost host;
    DriveSession s;
    // A saved login with the wrong password in the program folder is tried first.
    s.dir.write(QStringLiteral("prog/patweb.txt"), "alice,wrong\r\n");
    ASSERT_TRUE(s.run(numberRoad(host.server.hostPort()), QStringLiteral("refused")));
    // Requests two and three are the refused saved login and then the login typed into the window.
    EXPECT_EQ(host.paths().mid(1, 2), (QStringList{"/cgi-bin/patlink.pl?loginname=alice&password=wrong",
                                                   "/cgi-bin/patlink.pl?loginname=alice&password=k-9"}));
    // The window reopens with its refusal prompt rather than the first-time prompt, and the counts
    // are still written once the typed login is accepted.
    EXPECT_EQ(s.lastDump(QStringLiteral("PatWebIdPasswd.Label4")).value(QStringLiteral("caption")).toString(),
              QStringLiteral("ユーザＩＤかパスワードが間違っています。再入力してください。"));
    EXPECT_EQ(test::readLines(s.dataFile(QStringLiteral("CT5123456-K.csv"))).value(3), QStringLiteral("US5123456, 12"));
}
