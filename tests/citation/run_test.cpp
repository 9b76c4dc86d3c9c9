/*
 * Runs CitationRun end to end against a loopback HTTP server that answers for the patent web host,
 * with FakeView recording what the run shows and a test session supplying state, dialogs, clock,
 * launcher and program end. A run starts from a LoadResult and RunOptions, and start() returns how
 * it stands: ended after writing count CSVs and maybe an HTML report and launching them, waiting
 * on an owner question that answer() continues, showing a chart, or not started. Each test checks
 * the requests in arrival order, the files in the data folder, the dialog transcript and the
 * launches.
 */
#include "citation/CitationRun.h"
#include "citation/CitingPage.h"
#include "platform/Cp932.h"
#include "shared/ServiceHosts.h"
#include "support/CitingPageBuilder.h"
#include "support/LoopbackServer.h"
#include "shared/HtmlText.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::citation;

namespace {

// Records what the run asks of its window; the login answers from a list.
struct FakeView : CitationView {
    Session* session = nullptr;
    QStringList loginReplies;   // what each login leaves in PatWebReply
    QStringList repliesAtLogin; // PatWebReply when each login window opened
    // Progress, question and window calls are recorded as short strings in call order so tests can
    // search for them.
    QStringList events;
    void showFetchProgress(int i, int n, const QString& t) override
    {
        events << QStringLiteral("fetch %1/%2 %3").arg(i).arg(n).arg(t);
    }
    void hideFetchProgress() override {}
    void showReadingProgress(bool on) override { events << (on ? QStringLiteral("reading") : QStringLiteral("read")); }
    void showOwnerProgress() override {}
    void hideRunControls() override { events << QStringLiteral("hide controls"); }
    void login() override
    {
        // Records PatWebReply before replacing it, which shows whether a login window opened on a
        // previous refusal; when no replies remain, the login leaves "login window closed".
        repliesAtLogin << session->state.PatWebReply;
        EXPECT_EQ(session->state.PatWebLoginScript, QStringLiteral("patlink.pl"));
        session->state.PatWebReply =
            loginReplies.isEmpty() ? QStringLiteral("login window closed") : loginReplies.takeFirst();
    }
    void showQuestion(const QString& a, const QString& b, int n) override
    {
        events << QStringLiteral("question %1|%2|%3").arg(a, b).arg(n);
    }
    void hideQuestion() override { events << QStringLiteral("answered"); }
    // The chart's operations are kept so tests can look for its texts.
    void showChart(const std::vector<ChartOp>& ops) override { chart = ops; }
    void hideWindow() override { events << QStringLiteral("hide window"); }
    std::vector<ChartOp> chart;
};

struct RunFixture {
    test::TempDir dir;
    test::TestSession ts;
    test::LoopbackServer server;
    FakeView view;
    RunFixture()
    {
        // Requests to the patent web host are sent to the loopback server instead.
        ts.http.hostMap().insert(shared::patentWebHost(), server.hostPort());
        ts.state().DataFolder = dir.mkdir(QStringLiteral("data"));
        ts.state().ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        ts.state().VersionText = QStringLiteral("V8.342");
        // The clock is fixed so that the date in the CSV headers is known.
        ts.clock.set(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        view.session = ts.session.get();
    }
    void reply(const QString& pathAndQuery, const QString& body, int status = 200)
    {
        test::LoopbackServer::Reply r;
        r.status = status;
        // Bodies are sent as CP932 bytes, which the run must decode; replies are matched by exact
        // path and query.
        r.body = platform::cp932::encode(body);
        server.on(pathAndQuery.toLatin1(), r);
    }
    QString data(const QString& name) const { return dir.file(QStringLiteral("data/") + name); }
    // The request paths in arrival order, used to check both which requests were sent and their
    // order.
    QStringList requested() const
    {
        QStringList out;
        for (const auto& r : server.requests) out << QString::fromLatin1(r.path);
        return out;
    }
};

// The arguments are ticket, env and patnum; empty ones leave the parameter with no value, as in
// "ticket=&env=&patnum=US5123456".
const QString kPatgo = QStringLiteral("/cgi-bin/patgo.pl?ticket=%1&env=%2&patnum=%3");

// Gives n rows for one owner, all in the same year, numbered "US6" + a six-digit serial + "B1" (i
// = 7 gives US6000007B1).
std::vector<test::CitingSpec> citing(int n, const QString& owner)
{
    std::vector<test::CitingSpec> out;
    for (int i = 0; i < n; ++i)
        out.push_back({QStringLiteral("US6%1B1").arg(i, 6, 10, QLatin1Char('0')), "20010101", owner});
    return out;
}

} // namespace

TEST(CitationRun, NumberFetchLogsInFollowsLoadingAndWritesCounts)
{
    RunFixture f;
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=4711&env=cit&patnum=%1\">");
    // Trace: the first request, without a ticket, gets a login page, and the login leaves "YES
    // ticket=4711". The request is repeated with the ticket and gets a loading page whose link
    // adds env=cit, which is requested after loadingWaitMs and holds 12 citing rows. The next
    // targets are asked for with the ticket straight away.
    f.reply(kPatgo.arg(QString(), QString(), QStringLiteral("US5123456")),
            QStringLiteral("<html>Please log in</html>"));
    f.reply(kPatgo.arg(QStringLiteral("4711"), QString(), QStringLiteral("US5123456")),
            QStringLiteral("Loading MPLink ... ") + link.arg(QStringLiteral("US5123456")));
    f.reply(kPatgo.arg(QStringLiteral("4711"), QStringLiteral("cit"), QStringLiteral("US5123456")),
            link.arg(QString()) +
                test::CitationReply({QStringLiteral("US4000001")}, citing(12, QStringLiteral("Sony Corporation"))));
    f.reply(kPatgo.arg(QStringLiteral("4711"), QString(), QStringLiteral("US5234567")),
            link.arg(QString()) + test::CitationReply({}, citing(3, QStringLiteral("Xerox Corporation"))));
    f.reply(kPatgo.arg(QStringLiteral("4711"), QString(), QStringLiteral("US6345678")),
            link.arg(QString()) + test::CitationReply({}, {}, false));
    f.view.loginReplies = {QStringLiteral("YES ticket=4711")};
    LoadResult load;
    load.numberMode = true;
    load.targets = ParseTargetNumbers(QStringLiteral("5123456 5234567 6345678"), true);
    load.firstTarget = QStringLiteral("5123456");
    CitationRun run(*f.ts.session, f.view, load);
    run.loadingWaitMs = 10;
    RunOptions o;
    // countsOnly writes the -K and -KS CSVs, launches them in that order, writes no HTML report
    // and ends the program.
    o.countsOnly = true;
    o.reportName = QStringLiteral("CT5123456.htm");
    o.targetText = TargetBoxText(load.targets);
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);

    EXPECT_EQ(f.requested(),
              (QStringList{kPatgo.arg(QString(), QString(), "US5123456"), kPatgo.arg("4711", QString(), "US5123456"),
                           kPatgo.arg("4711", "cit", "US5123456"), kPatgo.arg("4711", QString(), "US5234567"),
                           kPatgo.arg("4711", QString(), "US6345678")}));
    // Only one login happened, and it opened while PatWebReply was still empty.
    EXPECT_EQ(f.view.repliesAtLogin, QStringList{QString()});
    const QStringList k = test::readLines(f.data(QStringLiteral("CT5123456-K.csv")));
    EXPECT_EQ(k.value(0), QStringLiteral("被引用回数データ（入力順） 　　 03-09-2026"));
    EXPECT_EQ(k.value(2), QStringLiteral("USP No.,被引用回数"));
    EXPECT_EQ(k.mid(3), (QStringList{"US5123456, 12", "US5234567, 3", ""}));
    EXPECT_EQ(test::readLines(f.data(QStringLiteral("CT5123456-KS.csv"))).mid(3),
              (QStringList{"US5123456, 12", "US5234567, 3", ""}));
    EXPECT_EQ(run.cited(), std::vector<QString>{QStringLiteral("US4000001")});
    EXPECT_FALSE(QFile::exists(f.data(QStringLiteral("CT5123456.htm"))));
    ASSERT_EQ(f.ts.launcher.launches.size(), 2u);
    EXPECT_TRUE(f.ts.launcher.launches[0].args.value(0).endsWith(QStringLiteral("CT5123456-K.csv")));
    EXPECT_TRUE(f.ts.launcher.launches[1].args.value(0).endsWith(QStringLiteral("CT5123456-KS.csv")));
    EXPECT_TRUE(f.ts.programEnd.ended());
}

TEST(CitationRun, RefusedLoginsEndTheRunWithAMessage)
{
    RunFixture f;
    f.reply(kPatgo.arg(QString(), QString(), QStringLiteral("US5123456")),
            QStringLiteral("<html>Please log in</html>"));
    // Three refusals are queued and exactly three logins happen; the message is dismissed with OK,
    // and no CSV is written or launched.
    f.view.loginReplies = {QStringLiteral("NO Invalid user"), QStringLiteral("NO Invalid user"),
                           QStringLiteral("NO Invalid user")};
    f.ts.dialogs.queue(QStringLiteral("OK"));
    LoadResult load;
    load.targets = ParseTargetNumbers(QStringLiteral("5123456"), true);
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.countsOnly = true;
    o.reportName = QStringLiteral("CT5123456.htm");
    o.targetText = QStringLiteral("5123456");
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);
    // The second and third login windows open on the refusal, so they show the refusal prompt.
    EXPECT_EQ(f.view.repliesAtLogin,
              (QStringList{QString(), QStringLiteral("NO Invalid user"), QStringLiteral("NO Invalid user")}));
    EXPECT_TRUE(f.ts.dialogs.messages().value(0).contains(QStringLiteral("ログインできませんでした")));
    EXPECT_FALSE(QFile::exists(f.data(QStringLiteral("CT5123456-K.csv"))));
    EXPECT_TRUE(f.ts.launcher.launches.empty());
}

// A citing page that does not come, or comes cut short, is no page: the question names the target
// and why, Retry asks again, Abort leaves nothing.
TEST(CitationRun, AFailedCitingPageAsksWithItsReasonAndAbortLeavesNothing)
{
    // silent never answers, so the short timeoutMs ends the request. cut declares a body of 900
    // bytes but sends fewer, so the body ends early.
    test::LoopbackServer::Reply silent;
    silent.silent = true;
    test::LoopbackServer::Reply cut;
    cut.raw =
        "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nContent-Length: 900\r\n\r\n<html><a href=\"/cgi-bin/patlink.pl\">";
    const struct {
        const char* name;
        test::LoopbackServer::Reply reply;
        int timeoutMs;
        QStringList answers;
        QString reason;
    } cases[] = {
        {"silent", silent, 200, {QStringLiteral("Retry"), QStringLiteral("Abort")}, QStringLiteral("時間切れ")},
        {"cut short", cut, 60000, {QStringLiteral("Abort")}, QStringLiteral("理由；応答が途中で切れました")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        f.server.onAny(c.reply);
        // The Retry case sends two requests and the Abort case one, so the request count equals
        // the number of answers.
        for (const QString& a : c.answers) f.ts.dialogs.queue(a);
        LoadResult load;
        CitationRun run(*f.ts.session, f.view, load);
        run.timeoutMs = c.timeoutMs;
        RunOptions o;
        o.html = true;
        o.reportName = QStringLiteral("CT5123456.htm");
        o.targetText = QStringLiteral("5123456");
        EXPECT_EQ(run.start(o), CitationRun::State::Ended);
        EXPECT_EQ(f.server.requests.size(), c.answers.size());
        ASSERT_EQ(f.ts.dialogs.transcript.size(), size_t(c.answers.size()));
        EXPECT_TRUE(f.ts.dialogs.transcript[0].text.contains(QStringLiteral("対象；US5123456")));
        EXPECT_TRUE(f.ts.dialogs.transcript[0].text.contains(c.reason))
            << f.ts.dialogs.transcript[0].text.toStdString();
        // Neither failure is taken for a login page, so no login window opens, and nothing is left
        // in the data folder.
        EXPECT_TRUE(f.view.repliesAtLogin.isEmpty());
        EXPECT_TRUE(QDir(f.data(QString())).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(f.ts.programEnd.ended());
    }
}

TEST(CitationRun, FullTextHtmlRunAsksAndWritesTheWholeReport)
{
    RunFixture f;
    test::SavedPageSpec spec;
    // Trace: the first two owners are similar (1999 and 2000), so the run stops at entry 2 and
    // returns Waiting; the 1961 row is skipped and the last row is a new owner.
    spec.cited = {QStringLiteral("US4000001")};
    spec.citing = {{"US6000001B1", "19990105", "Sony Corporation"},
                   {"US6000002B1", "20000105", "Sony Electronics Inc."},
                   {"US6000003B1", "19610105", "Old Works"},
                   {"US6000004B1", "20010105", "Xerox Corporation"}};
    f.ts.state().InputFileName = f.dir.writeLines(QStringLiteral("page.htm"), test::SavedCitingPage(spec));
    LoadResult load;
    load.firstTarget = QStringLiteral("US5123456");
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.fullText = true;
    o.html = true;
    o.reportName = QStringLiteral("CTUS5123456.htm");
    ASSERT_EQ(run.start(o), CitationRun::State::Waiting);
    EXPECT_TRUE(f.view.events.contains(QStringLiteral("question Sony Corp. |Sony Electronics Inc. |2")));
    // The count files are written before the owners are merged; the report only at the end.
    EXPECT_EQ(test::readLines(f.data(QStringLiteral("CTUS5123456-K.csv"))).size(), 3);
    EXPECT_FALSE(QFile::exists(f.data(QStringLiteral("CTUS5123456.htm"))));
    // Answering continues the merge to the end, then writes and launches the report followed by
    // the two CSVs.
    EXPECT_EQ(run.answer(OwnerMerger::SameNewName), CitationRun::State::Ended);

    const QString report = test::readLines(f.data(QStringLiteral("CTUS5123456.htm"))).join(QLatin1Char('\n'));
    EXPECT_TRUE(report.startsWith(QStringLiteral("<html><!--nobanner-->")));
    // The report shows the merged owner under the new name, with its second word shortened.
    EXPECT_TRUE(report.contains(QStringLiteral("<b>Sony</b></font><font size=1> Electron. Inc.")));
    EXPECT_TRUE(report.contains(QStringLiteral("target=\"_blank\">US6000001</A>")));
    EXPECT_TRUE(report.contains(QStringLiteral("Acme &amp; Sons Co.")));
    EXPECT_TRUE(report.contains(QStringLiteral("1件あります；US6000003B1")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("</body></html>")));
    // citprint.htm is written beside the report.
    EXPECT_TRUE(QFile::exists(f.data(QStringLiteral("citprint.htm"))));
    ASSERT_EQ(f.ts.launcher.launches.size(), 3u);
    EXPECT_EQ(f.ts.launcher.launches[0].args.value(0), f.data(QStringLiteral("CTUS5123456.htm")));
    EXPECT_TRUE(f.ts.launcher.launches[1].args.value(0).endsWith(QStringLiteral("-K.csv")));
    EXPECT_TRUE(f.ts.launcher.launches[2].args.value(0).endsWith(QStringLiteral("-KS.csv")));
    EXPECT_TRUE(f.view.events.contains(QStringLiteral("hide window")));
}

// A saved citing page is read in the set it declares: a browser's UTF-8 save keeps its owners'
// letters (the report writes a letter Shift-JIS lacks as its reference).
TEST(CitationRun, ASavedPageInUtf8KeepsItsOwnersLetters)
{
    RunFixture f;
    test::SavedPageSpec spec;
    spec.cited = {QStringLiteral("US4000001")};
    spec.citing = {{"US6000001B1", "19990105", "Søren Møller AG"}, {"US6000002B1", "20000105", "Jürgen Weiß KG"}};
    QStringList lines = test::SavedCitingPage(spec);
    // The charset line is put before the page and the file is written as UTF-8 bytes, so the
    // letters read back only if the declared set is used.
    lines.prepend(QStringLiteral("<meta charset=\"utf-8\">"));
    f.ts.state().InputFileName = f.dir.write(QStringLiteral("page.htm"), lines.join(QLatin1Char('\n')).toUtf8());
    LoadResult load;
    load.firstTarget = QStringLiteral("US5123456");
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.fullText = true;
    o.html = true;
    o.reportName = QStringLiteral("CTUS5123456.htm");
    run.start(o);
    // The number of owner questions is not fixed, so up to five are answered until the report
    // exists.
    for (int i = 0; i < 5 && !QFile::exists(f.data(QStringLiteral("CTUS5123456.htm"))); ++i)
        run.answer(OwnerMerger::SameNewName);
    // Numeric character references are decoded before the search, so letters the report wrote as
    // references still match.
    const QString report = shared::decodeCharacterReferences(
        test::readLines(f.data(QStringLiteral("CTUS5123456.htm"))).join(QLatin1Char('\n')));
    EXPECT_TRUE(report.contains(QStringLiteral("Søren"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Weiß"))) << report.toStdString();
}

TEST(CitationRun, ChartRunKeepsTheWindowAndWritesNoFile)
{
    RunFixture f;
    test::SavedPageSpec spec;
    spec.citing = citing(3, QStringLiteral("Sony Corporation"));
    f.ts.state().InputFileName = f.dir.writeLines(QStringLiteral("page.htm"), test::SavedCitingPage(spec));
    f.ts.dialogs.queue(QStringLiteral("OK"));
    LoadResult load;
    load.firstTarget = QStringLiteral("US5123456");
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.fullText = true;
    o.reportName = QStringLiteral("../x.htm"); // not used by the chart
    // With neither html nor countsOnly set, a full-text run shows the chart, waits for OK on
    // kAnalysisEnd and keeps the program running; the report name is never checked here.
    EXPECT_EQ(run.start(o), CitationRun::State::ChartShown);
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList{kAnalysisEnd});
    EXPECT_FALSE(f.ts.programEnd.ended());
    EXPECT_TRUE(QDir(f.data(QString())).entryList(QDir::Files).isEmpty());
    bool target = false;
    for (const auto& op : f.view.chart) target |= op.text == QStringLiteral("対象；US5123456  Acme & Sons Co.");
    EXPECT_TRUE(target);
    // A second "O K" does not start another run.
    EXPECT_EQ(run.start(o), CitationRun::State::ChartShown);
}

TEST(CitationRun, BadReportNameIsRefused)
{
    RunFixture f;
    f.ts.dialogs.queue(QStringLiteral("OK"));
    LoadResult load;
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.countsOnly = true;
    o.reportName = QStringLiteral("../CT.htm");
    // The refused name stops the run before any request is made and leaves it Idle, so the same
    // object can be started again.
    EXPECT_EQ(run.start(o), CitationRun::State::NotStarted);
    EXPECT_EQ(f.ts.dialogs.messages(), QStringList{kBadReportName});
    EXPECT_TRUE(f.server.requests.isEmpty());
    EXPECT_EQ(run.state(), CitationRun::State::Idle);

    // Full text without a saved page: the window stays for another choice.
    f.ts.dialogs.queue(QStringLiteral("OK"));
    o.reportName = QStringLiteral("CT.htm");
    o.fullText = true;
    EXPECT_EQ(run.start(o), CitationRun::State::NotStarted);
    EXPECT_TRUE(f.ts.dialogs.messages().value(1).startsWith(kNoSavedPage));
    EXPECT_FALSE(f.ts.programEnd.ended());
}

TEST(CitationRun, AFirstReplyHoldingThePageIsUsedWhateverItsFollowUpLink)
{
    RunFixture f;
    // The follow-up link holds ":" (which no follow-up request may carry); it is not needed.
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=4711&env=cit&at=10:30&patnum=US5123456\">");
    // The first reply already holds the citing table, so only one request is made and the
    // follow-up link is never used.
    f.reply(kPatgo.arg(QString(), QString(), QStringLiteral("US5123456")),
            link + test::CitationReply({}, citing(3, QStringLiteral("Xerox Corporation"))));
    LoadResult load;
    load.numberMode = true;
    load.targets = ParseTargetNumbers(QStringLiteral("5123456"), true);
    load.firstTarget = QStringLiteral("5123456");
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.html = true;
    o.reportName = QStringLiteral("CT5123456.htm");
    o.targetText = TargetBoxText(load.targets);
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);

    EXPECT_EQ(f.server.requests.size(), 1);
    EXPECT_TRUE(run.notFetched().isEmpty());
    EXPECT_EQ(test::readLines(f.data(QStringLiteral("CT5123456-K.csv"))).mid(3),
              QStringList{QStringLiteral("US5123456, 3")});
    const QString report = test::readLines(f.data(QStringLiteral("CT5123456.htm"))).join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(QStringLiteral("<b>Xerox</b></font><font size=1> Corp.")));
    EXPECT_TRUE(report.contains(QStringLiteral("target=\"_blank\">US6000002</A>")));
    EXPECT_FALSE(report.contains(kNoCitingLine));
}

TEST(CitationRun, AnUnsafeFollowUpIsNotRequestedAndItsTargetIsReportedFailed)
{
    RunFixture f;
    // The loading page's follow-up link carries a full address in its query; the run does not
    // request it and records the target as not fetched.
    const QString unsafe = QStringLiteral(
        "Loading MPLink ... <a href=\"/cgi-bin/patgo.pl?ticket=4711&u=http://evil.example/&patnum=%1\">");
    f.reply(kPatgo.arg(QString(), QString(), QStringLiteral("US5123456")), unsafe.arg(QStringLiteral("US5123456")));
    LoadResult load;
    load.numberMode = true;
    load.targets = ParseTargetNumbers(QStringLiteral("5123456"), true);
    load.firstTarget = QStringLiteral("5123456");
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.html = true;
    o.reportName = QStringLiteral("CT5123456.htm");
    o.targetText = TargetBoxText(load.targets);
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);

    EXPECT_EQ(f.requested(), QStringList{kPatgo.arg(QString(), QString(), QStringLiteral("US5123456"))});
    EXPECT_EQ(run.notFetched(), QStringList{QStringLiteral("US5123456")});
    // The count row of a target that was not fetched ends with kNotFetched instead of a count, and
    // the report gives the not-fetched line and note in place of a zero count.
    EXPECT_EQ(test::readLines(f.data(QStringLiteral("CT5123456-K.csv"))).mid(3),
              QStringList{QStringLiteral("US5123456,") + kNotFetched});
    const QString report = test::readLines(f.data(QStringLiteral("CT5123456.htm"))).join(QLatin1Char('\n'));
    EXPECT_FALSE(report.contains(QStringLiteral("０件")));
    EXPECT_TRUE(report.contains(kNotFetchedTableLine));
    EXPECT_TRUE(report.contains(NotFetchedNote({QStringLiteral("US5123456")})));
}

// Replies of every shape in one number run: each complete page keeps the count its heading
// states, a page cut inside its table keeps it too and is named with the rows it lacks, and
// "取得できず" stands only for the target whose fetch failed.
TEST(CitationRun, EveryReplyShapeKeepsItsStatedCount)
{
    RunFixture f;
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=&env=&patnum=\">");
    // Rows from first to first + n − 1 of one generated list, so the numbers run on from reply to
    // reply: rows(3, 2) are the fourth and fifth.
    auto rows = [](int first, int n) {
        std::vector<test::CitingSpec> out = test::GeneratedCiting(first + n, first + n);
        return std::vector<test::CitingSpec>(out.begin() + first, out.end());
    };
    const QString lower = test::CitationReply({}, rows(0, 3));
    QString upper = test::CitationReply({}, rows(3, 2));
    upper.replace(QStringLiteral("<tr valign=top>"), QStringLiteral("<TR>"))
        .replace(QStringLiteral("</tr>"), QStringLiteral("</TR>"))
        .replace(QStringLiteral("</table>"), QStringLiteral("</TABLE>"));
    const QString cutWhole = test::CitationReply({}, rows(5, 3));
    // Cut in the middle of its second row.
    const QString cut =
        cutWhole.left(cutWhole.indexOf(QStringLiteral("</tr>"), cutWhole.indexOf(QStringLiteral("</tr>")) + 5) - 20);
    const struct {
        const char* target;
        QString reply;
        int status;
        QString row;
    } cases[] = {
        {"US5000001", link + lower, 200, QStringLiteral("US5000001, 3")},
        {"US5000002", link + upper, 200, QStringLiteral("US5000002, 2")},
        {"US5000003", link + QStringLiteral("<B>Patents Citing This One (0):</B><table border=1>\n</table>"), 200,
         QStringLiteral("US5000003, 0")},
        {"US5000004", link + test::CitationReply({}, {}, false), 200, QString()},
        {"US5000005",
         QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=&env=\"><B>Patents Citing This One (4):</B><table>"), 200,
         QString()},
        {"US5000006", QStringLiteral("Server Error"), 500, QStringLiteral("US5000006,") + kNotFetched},
        {"US5000007",
         QStringLiteral("Loading MPLink ... <a href=\"/cgi-bin/patgo.pl?ticket=&env=mp&patnum=US5000007\">"), 200,
         QStringLiteral("US5000007, 3")},
        {"US5000008", link + cut, 200, QStringLiteral("US5000008, 3")},
    };
    QStringList targets;
    for (const auto& c : cases) {
        f.reply(kPatgo.arg(QString(), QString(), QLatin1String(c.target)), c.reply, c.status);
        // The targets are given without their "US" prefix.
        targets << QLatin1String(c.target).mid(2);
    }
    f.reply(kPatgo.arg(QString(), QStringLiteral("mp"), QStringLiteral("US5000007")), link + lower);
    f.ts.dialogs.queue(QStringLiteral("Ignore"));
    LoadResult load;
    load.numberMode = true;
    load.targets = ParseTargetNumbers(targets.join(QLatin1Char(' ')), true);
    load.firstTarget = targets.first();
    CitationRun run(*f.ts.session, f.view, load);
    run.loadingWaitMs = 10;
    RunOptions o;
    o.html = true;
    o.reportName = QStringLiteral("CT.htm");
    o.targetText = TargetBoxText(load.targets);
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);

    const QStringList written = test::readLines(f.data(QStringLiteral("CT-K.csv"))).mid(3);
    ASSERT_EQ(written.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(written[qsizetype(i)].toStdString(), cases[i].row.toStdString());
    EXPECT_EQ(run.notFetched(), QStringList{QStringLiteral("US5000006")});
    ASSERT_EQ(run.cutPages().size(), 1u);
    EXPECT_EQ(run.cutPages()[0].target, QStringLiteral("US5000008"));
    // The cut page keeps its stated count of 3, but only one row was read, so the report lists it
    // with 2 missing.
    EXPECT_EQ(run.cutPages()[0].read, 1);
    const QString report = test::readLines(f.data(QStringLiteral("CT.htm"))).join(QLatin1Char('\n'));
    EXPECT_TRUE(report.contains(NotFetchedNote({QStringLiteral("US5000006")})));
    EXPECT_TRUE(report.contains(QStringLiteral("US5000008（3件中2件が不足）")));
    // The owners of the upper-case rows and of the cut page's whole row are counted.
    for (int i : {3, 4, 5}) EXPECT_TRUE(report.contains(QStringLiteral("US%1").arg(6000000 + i))) << i;
    EXPECT_FALSE(report.contains(QStringLiteral("US6000006")));
}

// Today's numbers as a user pastes them: eight-digit patents and a reissue, with kind codes and
// commas, are fetched and counted; the addresses carry the whole number. A published
// application is named at the load and never asked for.
TEST(CitationRun, EightDigitPatentsAndReissuesAreTargets)
{
    RunFixture f;
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=&env=&patnum=\">");
    const QStringList targets{QStringLiteral("US10987654"), QStringLiteral("US7654321"), QStringLiteral("USRE48765")};
    // Target i gets i + 1 citing rows, so the counts run 1, 2 and 3 in input order.
    for (int i = 0; i < targets.size(); ++i)
        f.reply(kPatgo.arg(QString(), QString(), targets[i]),
                link + test::CitationReply({}, citing(i + 1, QStringLiteral("Acme Inc."))));
    f.ts.dialogs.queue(QStringLiteral("OK"));
    // Commas, blanks and kind codes are removed from the input and a bare RE number is read as a
    // reissue. The published application is named in a message, dismissed with OK, and left out of
    // the targets.
    const LoadResult load =
        LoadCitationInput(*f.ts.session, QStringLiteral("US10,987,654 B2, US7654321 B1, RE48765, US20240098765 A1"));
    ASSERT_EQ(f.ts.dialogs.messages().size(), 1);
    EXPECT_TRUE(f.ts.dialogs.messages()[0].startsWith(QStringLiteral("次の番号は対象にしていません；20240098765\r\n")));
    EXPECT_EQ(TargetBoxText(load.targets), QStringLiteral("10987654 7654321 RE48765  合計 3件"));
    // The report name is "CT" plus the first target without its prefix.
    EXPECT_EQ(ReportFileName(*load.firstTarget), QStringLiteral("CT10987654.htm"));

    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.html = true;
    o.reportName = ReportFileName(*load.firstTarget);
    o.targetText = TargetBoxText(load.targets);
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);
    EXPECT_EQ(f.ts.dialogs.messages().size(), 1); // the box held targets only: nothing more to say

    QStringList asked;
    for (const QString& t : targets) asked << kPatgo.arg(QString(), QString(), t);
    EXPECT_EQ(f.requested(), asked);
    EXPECT_EQ(test::readLines(f.data(QStringLiteral("CT10987654-K.csv"))).mid(3),
              (QStringList{"US10987654, 1", "US7654321, 2", "USRE48765, 3"}));
    const QString report = test::readLines(f.data(QStringLiteral("CT10987654.htm"))).join(QLatin1Char('\n'));
    // The report's links carry the whole number: the eight-digit patent and the reissue are
    // written without the "US" prefix.
    EXPECT_TRUE(report.contains(
        QStringLiteral("s1='10987654'.WKU.&OS=PN/10987654&RS=PN/10987654\" target=\"_blank\">US10987654</A>")));
    EXPECT_TRUE(report.contains(QStringLiteral("s1='RE48765'.WKU.")));
    EXPECT_TRUE(report.contains(QStringLiteral("<b>Acme</b>")));
}

// Numbers typed into the target box that are no target are named before anything is fetched:
// Cancel leaves the window for mending the box, OK goes on with the targets.
TEST(CitationRun, NumbersOfTheBoxThatAreNoTargetAreNamedFirst)
{
    RunFixture f;
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=&env=&patnum=\">");
    f.reply(kPatgo.arg(QString(), QString(), QStringLiteral("US10987654")),
            link + test::CitationReply({}, citing(2, QStringLiteral("Acme Inc."))));
    LoadResult load;
    load.numberMode = true;
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.countsOnly = true;
    o.reportName = QStringLiteral("CT.htm");
    // The text holds one target, one published application and a lower-case reissue; the last two
    // are named as no targets, in the forms the message shows.
    o.targetText = QStringLiteral("US10987654 B2\nUS 2024/0098765 A1\nre48765");
    f.ts.dialogs.queue(QStringLiteral("Cancel"));
    // Cancel leaves the run not started and sends no request, so the box can be corrected and
    // start() called again.
    EXPECT_EQ(run.start(o), CitationRun::State::NotStarted);
    ASSERT_EQ(f.ts.dialogs.transcript.size(), 1u);
    EXPECT_TRUE(f.ts.dialogs.transcript[0].text.startsWith(
        QStringLiteral("次の番号は対象にしていません；2024/0098765 48765\r\n")));
    EXPECT_TRUE(f.ts.dialogs.transcript[0].text.endsWith(QStringLiteral("このまま分析しますか？")));
    EXPECT_TRUE(f.server.requests.isEmpty());

    f.ts.dialogs.queue(QStringLiteral("OK"));
    // OK goes on with only the one target that was accepted.
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);
    EXPECT_EQ(f.requested(), QStringList{kPatgo.arg(QString(), QString(), QStringLiteral("US10987654"))});
    EXPECT_EQ(test::readLines(f.data(QStringLiteral("CT-K.csv"))).mid(3), QStringList{QStringLiteral("US10987654, 2")});
}

// A citing page in upper case keeps its owners; a table read whole is whole without its
// "</table>"; a count of thousands is read with its commas; a table whose rows cannot all be
// read is named with what it lacks.
TEST(CitationRun, CitingTablesInAnyCaseKeepTheirOwners)
{
    RunFixture f;
    const QString link = QStringLiteral("<a href=\"/cgi-bin/patgo.pl?ticket=&env=&patnum=\">");
    const std::vector<test::CitingSpec> all = test::GeneratedCiting(7, 7);
    auto rows = [&](int first, int n) {
        return std::vector<test::CitingSpec>(all.begin() + first, all.begin() + first + n);
    };
    // The service's upper case: tags, attributes and the row marks.
    QString upper = test::CitationReply({}, rows(0, 2));
    // Every row mark, tag and entity is turned to upper case, so the rows must be read in either
    // case.
    for (const char* mark :
         {"<tr valign=top>", "<td>", "</td>", "</tr>", "<a href", "<img src", "border=0></a>", "&nbsp;", "</table>"})
        upper.replace(QLatin1String(mark), QString::fromLatin1(mark).toUpper());
    // Three rows, the page ends after its last row without "</table>".
    QString open = test::CitationReply({}, rows(2, 3));
    // The page ends right after its last row; all three rows are still counted, and the page is
    // not reported as cut.
    open.truncate(open.indexOf(QStringLiteral("</table>")));
    // Today's lower case with quoted attributes, a count written with commas, two rows of it.
    QString today = test::CitationReply({}, rows(5, 2));
    today.replace(QStringLiteral("border=0"), QStringLiteral("border=\"0\""))
        .replace(QStringLiteral("<B>Patents Citing This One (2)"),
                 QStringLiteral("<b>Patents Citing This One (1,234)"));
    const QString replies[] = {upper, open, today};
    for (int i = 0; i < 3; ++i)
        f.reply(kPatgo.arg(QString(), QString(), QStringLiteral("US500000%1").arg(i + 1)), link + replies[i]);
    LoadResult load;
    load.numberMode = true;
    load.targets = ParseTargetNumbers(QStringLiteral("5000001 5000002 5000003"), true);
    load.firstTarget = load.targets.numbers.front();
    CitationRun run(*f.ts.session, f.view, load);
    RunOptions o;
    o.html = true;
    o.reportName = QStringLiteral("CT.htm");
    o.targetText = TargetBoxText(load.targets);
    EXPECT_EQ(run.start(o), CitationRun::State::Ended);

    EXPECT_EQ(test::readLines(f.data(QStringLiteral("CT-K.csv"))).mid(3),
              (QStringList{"US5000001, 2", "US5000002, 3", "US5000003, 1234"}));
    // The last page is listed as short, not cut: it was read whole, but 2 of its stated 1234 rows
    // gives 1232 missing.
    ASSERT_EQ(run.cutPages().size(), 1u);
    EXPECT_EQ(run.cutPages()[0].target, QStringLiteral("US5000003"));
    EXPECT_FALSE(run.cutPages()[0].cut);
    const QString report = test::readLines(f.data(QStringLiteral("CT.htm"))).join(QLatin1Char('\n'));
    for (const auto& c : all) {
        SCOPED_TRACE(c.owner.toStdString());
        // Each owner's first word must appear in bold, which shows that every page's rows reached
        // the report.
        EXPECT_TRUE(
            report.contains(QStringLiteral("<b>") + c.owner.section(QLatin1Char(' '), 0, 0) + QStringLiteral("</b>")));
    }
    EXPECT_FALSE(report.contains(QStringLiteral("途中で切れていた")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("※引用ページの表を一部読み取れなかったため，引用特許の一部が分析に含まれていない対象特許；"
                       "US5000003（1234件中1232件が不足）")));
}
