// Patent Web pages saved by today's browsers (lower-case tags, quoted attributes, LF line ends,
// UTF-8), from the start window through the options window to PatWebF, on the plain road and
// through the claims download ("データ読込").
#include "support/FullRecordPage.h"
#include "support/Text.h"
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "platform/FontMap.h"
#include "support/LoopbackServer.h"
#include "support/BrowserSavedPage.h"
#include "support/Chromium.h"
#include "support/PatentWebPage.h"
#include "support/TempDir.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QUrl>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

using tovrin::test::S;

// The em dash as the written page holds it: its Windows twin's code, read back as that twin.
const QString kDash = platform::cp932::decode(platform::cp932::encode(QString::fromUtf8("—")));

const QString kMoreLink = S(" <a href=# onClick=\"more('x');return false\" title=\"more of the abstract\">More</a>");

// Three US records; record 2's abstract leaves a "<TEXTAREA>" open; every abstract has a
// scripted "More" link with an attribute after its handler; record 1's abstract holds letters
// Shift-JIS lacks. Saved today: lower case, quoted, LF, UTF-8.
QByteArray savedPage(const QString& headScript = {})
{
    const QList<test::FullRecord> records{
        {S("US5000001 B1"), S("Fishing reel"), S("Angelgeräte — Müller® reel.")},
        {S("US5000002 B1"), S("Sensor housing"), S("A housing holds a sensor. <TEXTAREA>note")},
        {S("US5000003 B1"), S("Brake unit"), S("A brake unit stops it.")},
    };
    QStringList lines = test::fullRecordPage(records);
    lines.insert(1, S("<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"));
    if (!headScript.isEmpty()) lines.insert(1, headScript);
    for (QString& line : lines) {
        line.replace(S(">[Contents]</A>"), S(">Return to Table of Contents</A>"));
        if (line.startsWith(S("<B>Abstract:</B>"))) line.replace(S("<P>"), kMoreLink + S("<P>"));
    }
    return test::AsSavedByBrowser(lines.join(S("\n")) + S("\n")).toUtf8();
}

struct DriveRun {
    bool ok = false;
    QString error;
    QStringList messages;
};

// Start window → "ＯＫ" on data/page.htm → the options window; with `claims` the claims download
// first; then "ﾌｧｲﾙ作成" with the abstracts list into `output`.
DriveRun run(const test::TempDir& dir, const test::LoopbackServer& server, bool claims, const QString& output,
             bool records = true, bool printed = false, const QString& pdf = {}, bool table = false)
{
    QStringList script{S("program-folder ") + dir.file(S("prog")),
                       S("data-root ") + dir.file(S("home")),
                       S("host patft.uspto.gov ") + server.hostPort(),
                       S("host appft1.uspto.gov ") + server.hostPort(),
                       S("open FileSel"),
                       S("set FileSel.Dir1 ") + dir.file(S("data")),
                       S("set FileSel.File1 page.htm"),
                       S("click FileSel.Command1")};
    if (claims)
        script << S("click KEISIKI.Option3") << S("answer text:2") << S("answer Yes") << S("click KEISIKI.Command12");
    if (printed) script << S("click KEISIKI.Option1"); // three a page: PatWeb3
    else
        script << S("click KEISIKI.Option5") << S(table ? "click KEISIKI.Option37" : "click KEISIKI.Option21")
               << S("answer text:") + output;
    if (records) script << S("answer text:Y");
    script << S("answer OK") << S("click KEISIKI.Command1") << S("expect-end");
    drive::ScriptRunner::Options options;
    options.logPath = dir.file(S("log.jsonl"));
    options.pdfPath = pdf;
    DriveRun r;
    {
        drive::ScriptRunner runner(options);
        r.ok = runner.run(script, S("saved"));
        r.error = runner.error();
    }
    for (const auto& e : test::logEntries(options.logPath))
        if (e.contains(S("dialog"))) r.messages << e.value(S("text")).toString();
    return r;
}

// The claims of a number, as the patent server's full-text page gives them.
std::optional<test::LoopbackServer::Reply> claimsByNumber(const test::LoopbackServer::Request& q)
{
    const QRegularExpression number(S("PN/(\\d+)"));
    const auto m = number.match(QString::fromLatin1(q.path));
    if (!m.hasMatch()) return std::nullopt;
    const QByteArray n = m.captured(1).toLatin1();
    return test::LoopbackServer::Reply{
        200,
        "<HTML><BODY><HR><CENTER><B><I>Claims</I></B></CENTER><HR>What is claimed is:<BR><BR>1. The device of " + n +
            ".<HR><CENTER>Description</CENTER></BODY></HTML>",
        "text/html"};
}

QString processedFile(const test::TempDir& dir, const QString& name)
{
    return platform::cp932::decode(test::readAll(dir.file(S("data/") + name)));
}

} // namespace

// The plain road: every record of the lower-case page, its letters kept, its "More" links gone.
TEST(SavedTodayDrive, PatWebFWritesEveryRecordOfAPageSavedToday)
{
    test::TempDir dir;
    test::LoopbackServer server;
    dir.write(S("data/page.htm"), savedPage());
    const DriveRun r = run(dir, server, false, S("page-F.htm"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(r.messages.isEmpty());
    EXPECT_EQ(r.messages.last(), S("終了 (PatWebF)"));
    const QString out = processedFile(dir, S("page-F.htm"));
    for (const char* heading : {"<B>1/3", "<B>2/3", "<B>3/3"}) EXPECT_TRUE(out.contains(S(heading))) << heading;
    EXPECT_TRUE(out.contains(S("A brake unit stops it.")));
    // Letters Shift-JIS lacks are references, which a browser shows as the letters.
    EXPECT_TRUE(out.contains(S("Angelger&#228;te ") + kDash + S(" M&#252;ller&#174; reel."))) << out.toStdString();
    EXPECT_FALSE(out.contains(S("More</a>"), Qt::CaseInsensitive));
    EXPECT_FALSE(out.contains(S("onclick"), Qt::CaseInsensitive));
    EXPECT_TRUE(server.requests.isEmpty());
    // The classes end where the server's "<P>" ends them and move into the issue line; the
    // contents links and the anchors lead from record to record; the drawing is named for the
    // page's script.
    EXPECT_EQ(out.count(S("<center><B>US.Class:</B> 318254<B>Int'l Class:</B> H02P 6/00</center>")), 3)
        << out.toStdString();
    EXPECT_TRUE(
        out.contains(S("<B>2/3<FONT SIZE=4> <A HREF=\"#US5000001B1\">[Back]</A> <A HREF=\"#US5000003B1\">[Next]</A>")));
    EXPECT_TRUE(out.contains(S("NAME=\"GETCLIP_US5000003\"")));
}

// A UTF-8 page whose meta stands after 11 KB of head script (a page's trackers and settings):
// PatWebF keeps every letter.
TEST(SavedTodayDrive, PatWebFKeepsTheLettersOfAPageDeclaredAfterALongHeadScript)
{
    QString script = S("<SCRIPT>var settings = {\n");
    while (script.size() < 11 * 1024) script += S("  \"tracker\": \"<B>x</B>\", \"charset\": \"iso-8859-1\",\n");
    script += S("};</SCRIPT>");
    test::TempDir dir;
    test::LoopbackServer server;
    dir.write(S("data/page.htm"), savedPage(script));
    const DriveRun r = run(dir, server, false, S("page-F.htm"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(r.messages.isEmpty());
    EXPECT_EQ(r.messages.last(), S("終了 (PatWebF)"));
    const QString out = processedFile(dir, S("page-F.htm"));
    EXPECT_TRUE(out.contains(S("Angelger&#228;te ") + kDash + S(" M&#252;ller&#174; reel."))) << out.toStdString();
    for (const char* heading : {"<B>1/3", "<B>2/3", "<B>3/3"}) EXPECT_TRUE(out.contains(S(heading))) << heading;
}

// Three records without clips, with priority and designated states, in the server's form.
QStringList fieldsPage()
{
    auto records = test::NumberedPatentWebRecords(3);
    for (auto& rec : records) {
        rec.clip.clear();
        rec.priority = S("JP 10-123456 19980610");
        rec.designatedStates = S("DE FR GB");
        rec.euroPct = S("EP 1000001 A1");
    }
    return test::PatentWebPageLines(records);
}

// The printed road: PatWeb3 prints every record's classes, priority and designated states from
// a page saved today (lower case, quoted, LF, UTF-8).
TEST(SavedTodayDrive, PatWeb3PrintsTheFieldsOfAPageSavedToday)
{
    test::TempDir dir;
    test::LoopbackServer server;
    QStringList lines = fieldsPage();
    lines.insert(1, S("<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"));
    dir.write(S("data/page.htm"), test::AsSavedByBrowser(lines.join(S("\n")) + S("\n")).toUtf8());
    const QString pdf = dir.file(S("out.pdf"));
    const DriveRun r = run(dir, server, false, QString(), true, true, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(server.requests.isEmpty());
    if (QStandardPaths::findExecutable(S("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = test::pdfText(pdf);
    for (const char* part : {"428/212 <B32B 27/00>", "優先;JP 10-123456+", "指定国;DE FR GB", "EuroPCT;EP 1000001 A1"})
        EXPECT_EQ(text.count(S(part)), 3) << part << "\n" << text.toStdString();
}

// An assignee's name holding "𠮷" (U+20BB7), which the IPA faces lack, on a page saved today:
// PatWeb3 prints it from IPAmj Mincho, embedded as a subset (the whole face is 46 MB), and every
// other letter of every page stands where it stands when the name holds "吉". (Qt's PDF writer
// gives a letter past U+FFFF no text, so pdftotext reads the name without it.)
TEST(SavedTodayDrive, PatWeb3PrintsALetterTheIpaFacesLackFromTheFallbackFace)
{
    if (!QFontDatabase::families().contains(platform::fonts::kFallbackFace))
        GTEST_SKIP() << "IPAmj Mincho is not installed (fonts-ipamj-mincho, which scripts/setup installs)";
    if (QStandardPaths::findExecutable(S("pdffonts")).isEmpty()) GTEST_SKIP() << "pdffonts is not installed";
    const char32_t lacked = 0x20BB7;
    const QString yoshi = QString::fromUcs4(&lacked, 1);
    QList<test::PdfWord> words[2];
    QString fonts[2];
    qint64 size[2] = {};
    for (int i = 0; i < 2; ++i) {
        test::TempDir dir;
        test::LoopbackServer server;
        auto records = test::NumberedPatentWebRecords(3);
        for (auto& rec : records) {
            rec.clip.clear();
            rec.assignee = (i == 0 ? S("吉") : yoshi) + S("田製作所");
        }
        QStringList lines = test::PatentWebPageLines(records);
        lines.insert(1, S("<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"));
        dir.write(S("data/page.htm"), test::AsSavedByBrowser(lines.join(S("\n")) + S("\n")).toUtf8());
        const QString pdf = dir.file(S("out.pdf"));
        const DriveRun r = run(dir, server, false, QString(), true, true, pdf);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        words[i] = test::pdfWords(pdf);
        size[i] = QFileInfo(pdf).size();
        QProcess proc;
        proc.start(S("pdffonts"), {pdf});
        ASSERT_TRUE(proc.waitForFinished(30000));
        fonts[i] = QString::fromUtf8(proc.readAllStandardOutput());
    }
    // The face's name (a subset's tag before it, where a writer gives one), embedded.
    const QRegularExpression embedded(S(R"(^([A-Z]{6}\+)?IPAmjMincho\s+CID TrueType\s+\S+\s+yes\s)"),
                                      QRegularExpression::MultilineOption);
    EXPECT_FALSE(fonts[0].contains(S("IPAmjMincho"))) << fonts[0].toStdString();
    EXPECT_TRUE(embedded.match(fonts[1]).hasMatch()) << fonts[1].toStdString();
    EXPECT_LT(size[1] - size[0], 100 * 1024);
    ASSERT_EQ(words[0].size(), words[1].size());
    int names = 0;
    for (qsizetype w = 0; w < words[0].size(); ++w) {
        const test::PdfWord &plain = words[0][w], &lacking = words[1][w];
        SCOPED_TRACE(lacking.text.toStdString());
        EXPECT_EQ(QString(lacking.text).remove(yoshi), QString(plain.text).remove(S("吉")));
        EXPECT_EQ(lacking.page, plain.page);
        EXPECT_NEAR(lacking.xMax, plain.xMax, 0.05);
        EXPECT_NEAR(lacking.yMin, plain.yMin, 0.05);
        if (plain.text.contains(S("吉田製作所"))) ++names;
    }
    EXPECT_EQ(names, 3);
}

// What PatWeb3 prints of the page `lines` as the server wrote it and as Chromium wrote it back.
void printServerAndChromiumPages(const QStringList& lines, QString (&printed)[2])
{
    test::TempDir source;
    const QString server = source.writeLines(S("server.htm"), lines);
    const QByteArray dom = test::chromiumDom(server);
    ASSERT_TRUE(dom.contains("</p><p>")) << dom.toStdString();
    for (int written = 0; written < 2; ++written) {
        test::TempDir dir;
        test::LoopbackServer loopback;
        dir.write(S("data/page.htm"), written ? dom : test::readAll(server));
        const QString pdf = dir.file(S("out.pdf"));
        const DriveRun r = run(dir, loopback, false, QString(), true, true, pdf);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        printed[written] = test::pdfText(pdf);
    }
}

bool chromiumAndPdftotext() { return test::hasChromium() && !QStandardPaths::findExecutable(S("pdftotext")).isEmpty(); }

const QString kNoscript =
    S("<NOSCRIPT><B>Please enable JavaScript</B> to see the <A HREF=\"/help\">drawings</A>.<P></NOSCRIPT>");

// The page as a browser writes it back from its parsed form (headless Chromium's DOM: lower
// case, the end of every paragraph written) prints as the server's page, on the same road.
TEST(SavedTodayDrive, PatWeb3PrintsAPageAsChromiumWritesItAsTheServersPage)
{
    if (!chromiumAndPdftotext()) GTEST_SKIP() << "chromium or pdftotext is not installed (scripts/setup installs them)";
    QString printed[2];
    printServerAndChromiumPages(fieldsPage(), printed);
    EXPECT_EQ(printed[0].count(S("428/212 <B32B 27/00>")), 3) << printed[0].toStdString();
    EXPECT_EQ(printed[1], printed[0]);
}

// A "<noscript>" whose text keeps the server's upper-case tags on a page Chromium saved: the page
// is still read as a browser's, so PatWeb3 prints every record's classes and priority as for the
// server's page, PatWebF's number-and-title table lists every record and its processed file
// keeps its links and drawing names.
TEST(SavedTodayDrive, AnUpperCaseTagInANoscriptLeavesAChromiumPageABrowsersPage)
{
    if (!chromiumAndPdftotext()) GTEST_SKIP() << "chromium or pdftotext is not installed (scripts/setup installs them)";
    QStringList fields = fieldsPage();
    fields[0] += kNoscript;
    QString printed[2];
    printServerAndChromiumPages(fields, printed);
    for (const char* part : {"428/212 <B32B 27/00>", "優先;JP 10-123456+", "指定国;DE FR GB"})
        EXPECT_EQ(printed[1].count(S(part)), 3) << part << "\n" << printed[1].toStdString();
    EXPECT_EQ(printed[1], printed[0]);

    // The contents page, its scripts left out (Chromium would run them).
    QStringList contents;
    for (const QString& line : test::fullRecordPage(test::threeFullRecords()))
        if (!line.contains(S("script"), Qt::CaseInsensitive)) contents << line;
    contents[0] += S("</HEAD><BODY>") + kNoscript;
    test::TempDir source;
    const QByteArray dom = test::chromiumDom(source.writeLines(S("server.htm"), contents));
    ASSERT_TRUE(dom.contains("<noscript><B>Please enable JavaScript</B>")) << dom.toStdString();
    test::TempDir dir;
    test::LoopbackServer server;
    dir.write(S("data/page.htm"), dom);
    const DriveRun r = run(dir, server, false, S("page-T.htm"), true, false, {}, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(r.messages.isEmpty());
    EXPECT_EQ(r.messages.last(), S("終了 (PatWebF)"));
    const QString table = processedFile(dir, S("page-T.htm"));
    for (const auto& rec : test::threeFullRecords()) {
        SCOPED_TRACE(test::anchorName(rec).toStdString());
        EXPECT_TRUE(table.contains(S("<td VALIGN=\"TOP\">") + test::anchorName(rec))) << table.toStdString();
        EXPECT_TRUE(table.contains(rec.title));
    }
    // The processed file keeps its links from record to record and its drawing names.
    const DriveRun f = run(dir, server, false, S("page-F.htm"));
    ASSERT_TRUE(f.ok) << f.error.toStdString();
    const QString out = processedFile(dir, S("page-F.htm"));
    EXPECT_TRUE(
        out.contains(S("<B>2/3<FONT SIZE=4> <A HREF=\"#US5123456B1\">[Back]</A> <A HREF=\"#DE19912345A1\">[Next]</A>")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(S(">[Full/Text]</A>")));
    EXPECT_EQ(out.count(S("NAME=\"GETCLIP_")), 3);
}

// The claims road: the claims-merged page keeps every record (record 2's open "<TEXTAREA>" ends
// with its record), carries the charset and policy lines, and PatWebF on it gives three records
// with the third record's claims, no "More" link and no cited list.
TEST(SavedTodayDrive, TheClaimsRoadKeepsEveryRecord)
{
    test::TempDir dir;
    test::LoopbackServer server;
    server.responder = claimsByNumber;
    dir.write(S("data/page.htm"), savedPage());
    const DriveRun r = run(dir, server, true, S("pageC-F.htm"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(server.requests.size(), 3);

    const QStringList merged = test::readLines(dir.file(S("data/pageC.htm")));
    const QString m = merged.join(S("\n"));
    EXPECT_EQ(m.count(S("<B>Record ")), 3) << m.toStdString();
    // Record 2's claims stand inside its open "<TEXTAREA>", as its text; the others as claims.
    EXPECT_EQ(m.count(S("Claim(s):")), 3) << m.toStdString();
    EXPECT_GE(m.indexOf(S("<B>Claim(s):</B>"), m.indexOf(S("<B>Record 3"))), 0);
    EXPECT_TRUE(merged.contains(S("<META http-equiv=\"Content-Type\" content=\"text/html\" charset=\"Shift_JIS\">")));
    EXPECT_EQ(m.count(S("Content-Security-Policy")), 1);
    EXPECT_TRUE(m.contains(S("script-src 'none'")) || m.contains(S("script-src")));
    EXPECT_TRUE(m.contains(S("Angelger&#228;te ") + kDash + S(" M&#252;ller&#174;"))) << m.toStdString();

    ASSERT_FALSE(r.messages.isEmpty());
    EXPECT_EQ(r.messages.last(), S("終了 (PatWebF)"));
    const QString out = processedFile(dir, S("pageC-F.htm"));
    for (const char* heading : {"<B>1/3", "<B>2/3", "<B>3/3"}) EXPECT_TRUE(out.contains(S(heading))) << heading;
    const qsizetype third = out.indexOf(S("<B>3/3"));
    ASSERT_GE(third, 0);
    EXPECT_GT(out.indexOf(S("1. The device of 5000003."), third), third) << out.mid(third).toStdString();
    EXPECT_FALSE(out.contains(S("More</a>"), Qt::CaseInsensitive));
    // The claims stay, the cited list goes (record 2 reads as text from its open "<TEXTAREA>" on,
    // on both roads).
    const QString first = out.mid(out.indexOf(S("<B>1/3")), out.indexOf(S("<B>2/3")) - out.indexOf(S("<B>1/3")));
    EXPECT_TRUE(first.contains(S("1. The device of 5000001.")));
    for (const QString& record : {first, out.mid(third)})
        EXPECT_FALSE(record.contains(S("US Patents Cited"))) << record.toStdString();
}

// A page that yields no record says so, in place of the plain end message.
TEST(SavedTodayDrive, APageWithoutRecordsSaysSo)
{
    test::TempDir dir;
    test::LoopbackServer server;
    dir.write(S("data/page.htm"),
              "<html><head><title>PatSearch</title></head>\n<body>no records today</body></html>\n");
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "PatWeb3" : "PatWebF");
        const DriveRun r = run(dir, server, false, S("page-F.htm"), false, printed);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_FALSE(r.messages.isEmpty());
        EXPECT_EQ(r.messages.last(), S("★Patent Webの記録（Record）が見つかりません：") + dir.file(S("data/page.htm")));
        EXPECT_FALSE(QFileInfo::exists(dir.file(S("data/page-F.htm"))));
    }
}
