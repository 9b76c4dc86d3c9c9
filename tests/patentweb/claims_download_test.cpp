#include "patentweb/ClaimsDownload.h"
#include "support/Text.h"
#include "patentweb/ActiveContent.h"
#include "patentweb/ProcessedFile.h"
#include "support/FullRecordPage.h"
#include "SavedPages.h"
#include "patentweb/HtmlFileJob.h"
#include "platform/Cp932.h"
#include "support/BrowserSavedPage.h"
#include "support/QuietJobView.h"
#include "support/Gzip.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::patentweb;

namespace {

using tovrin::test::S;

const QByteArray kParser = "/netacgi/nph-Parser";

QByteArray claimsReply(const char* claims, const char* extra = "")
{
    return QByteArray("<HTML><BODY><HR>") + extra +
           "<BR><BR>The present invention relates to  motors.<BR><BR><HR>"
           "<CENTER><B><I>Claims</I></B></CENTER><HR>What is claimed is:<BR><BR>" +
           claims + "<HR><CENTER>Description</CENTER></BODY></HTML>";
}

struct RecordingView : ClaimsDownloadView {
    void showRunLook() override { runLook = true; }
    void showProgress(const QString& caption, const QColor& colour) override
    {
        captions << caption;
        colours << colour;
    }
    void showFinal(const QString& caption) override { final = caption; }
    void beep() override { ++beeps; }
    bool runLook = false;
    QStringList captions;
    QList<QColor> colours;
    QString final;
    int beeps = 0;
};

class ClaimsDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.state().ProductTitle = S("TovrinEx");
        t.http.hostMap().insert(S("patft.uspto.gov"), server.hostPort());
        t.http.hostMap().insert(S("appft1.uspto.gov"), server.hostPort());
    }
    QString page(const QStringList& lines)
    {
        return t.state().InputFileName = dir.writeLines(S("data/PW030512.htm"), lines);
    }
    void run(const char* range = "2")
    {
        t.dialogs.queue({S("text:") + S(range), S("Yes")});
        ClaimsDownload(*t.session, view).run();
    }
    QString merged() { return test::readLines(dir.file(S("data/PW030512C.htm"))).join(QLatin1Char('\n')); }

    test::TempDir dir;
    test::TestSession t;
    test::LoopbackServer server;
    RecordingView view;
};

} // namespace

TEST(ClaimsReplyTest, ClaimsStartAndText)
{
    struct Case {
        const char* reply;
        int range;
        const char* claims;
    } cases[] = {
        {"<HR>We claim:<BR>1. A motor.<BR><BR><BR>2. The motor of claim 1.<HR>rest", 2,
         "<BR>1. A motor.<BR>2. The motor of claim 1."},
        {"<HR>What is claimed is:<BR>1. A motor.<BR>2. The motor.<HR>rest", 1, "<BR>1. A motor."},
        {"<HR>I claim what follows :<BR>1. A gear.<HR>", 2, "<BR>1. A gear."},
        {"<I>Claims</I><HR>1. A lever.<HR>", 2, "1. A lever."},
        // A short reply is taken whole, up to its first rule.
        {"The claim: 1. A pin.<HR>", 2, "The claim: 1. A pin."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Replies of 100 characters or more are cut at their claims start.
        QString reply = QString::fromLatin1(c.reply);
        if (reply.size() > 30) reply += QString(100, QLatin1Char('x'));
        const ClaimsReply r = readClaimsReply(reply, c.range);
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.claims, QString::fromLatin1(c.claims));
        EXPECT_TRUE(r.fieldBlock.isEmpty());
    }
    EXPECT_FALSE(readClaimsReply(S("<HTML>No part of the claimed text was found</HTML>"), 2).found);
    // A colon too far from the phrase is not the claims' start.
    EXPECT_EQ(claimsStart(S("I claim") + QString(120, QLatin1Char('x')) + S(":")), -1);
}

TEST(ClaimsReplyTest, FieldForRangeThree)
{
    const QString reply = QString::fromLatin1(claimsReply("1. A motor.<BR>2. A rotor."));
    const ClaimsReply r3 = readClaimsReply(reply, 3);
    EXPECT_EQ(r3.claims, S("<BR>1. A motor."));
    EXPECT_EQ(r3.fieldBlock, S("\r\n<BR><B>Field: </B>The present invention relates to motors.<BR>\r\n"));
    EXPECT_TRUE(readClaimsReply(reply, 4).fieldBlock.isEmpty());
}

TEST(ClaimsReplyTest, NamesRangesAndAddresses)
{
    EXPECT_EQ(claimsMergedName(S("/d/PW030512.htm")), S("/d/PW030512C.htm"));
    EXPECT_EQ(claimsMergedName(S("/d/PW.html")), S("/d/PWC.html"));
    EXPECT_EQ(claimsMergedName(S("/d.htm/page")), S("/d.htm/pageC.htm"));
    EXPECT_EQ(claimsMergedName(S("/d/PW.HTM")), S("/d/PW.HTMC.htm"));

    const int expected[] = {0, 1, 2, 3, 4, 0, 2, 0, 0};
    const char* answers[] = {"0", "1", "2", "3", "4", "5", " 2 ", "x", " 3"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rangeFromAnswer(S(answers[i])), expected[i]) << answers[i];

    EXPECT_TRUE(claimsRequestUrl(S("5123456")).contains(S("patft.uspto.gov")));
    EXPECT_TRUE(claimsRequestUrl(S("5123456")).endsWith(S("s1='5123456'.WKU.&OS=PN/5123456&RS=PN/5123456")));
    EXPECT_TRUE(claimsRequestUrl(S("20030012345")).contains(S("appft1.uspto.gov")));
    EXPECT_TRUE(claimsRequestUrl(S("20030012345")).contains(S("'.PGNR.&OS=DN/20030012345&RS=DN/20030012345")));
    EXPECT_TRUE(claimsRequestUrl(S("1&x=2")).contains(S("s1='1%26x%3D2'")));

    // Patents of up to eight digits (with or without commas), reissues and designs at the patent
    // server; eleven digits (year and seven) at the published-application server.
    const struct {
        const char* number;
        const char* asked;
        bool published;
    } kinds[] = {
        {"10987654", "10987654", false},      {"7654321", "7654321", false},
        {"10,987,654", "10987654", false},    {"7,654,321", "7654321", false},
        {"RE48765", "RE48765", false},        {"D912345", "D912345", false},
        {"20240098765", "20240098765", true}, {"2024/0098765", "20240098765", true},
        {"2024009876", "2024009876", false},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(isPublishedApplication(S(k.number)), k.published);
        const QString url = claimsRequestUrl(S(k.number));
        EXPECT_TRUE(url.contains(k.published ? S("appft1.uspto.gov") : S("patft.uspto.gov"))) << url.toStdString();
        EXPECT_TRUE(url.contains(S("s1='") + S(k.asked) + (k.published ? S("'.PGNR.") : S("'.WKU."))))
            << url.toStdString();
    }
}

TEST_F(ClaimsDownloadTest, AllClaimsOfTheUsRecordsMergedIntoTheCPage)
{
    server.on(kParser, {200, claimsReply("1. A motor.<BR><BR>2. The motor.<script>steal()</script>")});
    const QString input = page(test::savedPage(test::threeRecords()));
    run("2");

    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[0].path.contains("%275123456%27.WKU.&OS=PN/5123456") ||
                server.requests[0].path.contains("'5123456'.WKU.&OS=PN/5123456"))
        << server.requests[0].path.toStdString();
    EXPECT_TRUE(server.requests[1].path.contains(".PGNR.&OS=DN/20030012345")) << server.requests[1].path.toStdString();

    const QString out = merged();
    EXPECT_EQ(out.count(S("<B>Claim(s):</B>")), 3);
    EXPECT_EQ(out.count(S("1. A motor.")), 2);
    EXPECT_FALSE(out.contains(S("<script"), Qt::CaseInsensitive));
    // The claims stand after the abstract, before the class lines.
    const qsizetype abstract = out.indexOf(S("A housing holds"));
    const qsizetype claims = out.indexOf(S("<B>Claim(s):</B>"), abstract);
    EXPECT_LT(claims, out.indexOf(S("<B>US.Class:</B>"), abstract));
    EXPECT_FALSE(out.contains(S("Field:")));
    // The European record is not asked for; it gets the marker with empty claims.
    for (const auto& r : server.requests) EXPECT_FALSE(r.path.contains("1234567")) << r.path.toStdString();
    const qsizetype ep = out.indexOf(S("<B>EP1234567 A2</B>"));
    ASSERT_GE(ep, 0);
    EXPECT_EQ(out.indexOf(S("<B>Claim(s):</B>\n<BR><BR>\n<B>US.Class:</B>"), ep),
              out.indexOf(S("<B>Claim(s):</B>"), ep));
    EXPECT_GE(out.indexOf(S("<B>Claim(s):</B>\n<BR><BR>\n<B>US.Class:</B>"), ep), 0);

    EXPECT_EQ(t.state().InputFileName, dir.file(S("data/PW030512C.htm")));
    EXPECT_EQ(t.state().ClaimReadRange, 2);
    EXPECT_TRUE(QFileInfo::exists(input)) << "the input is kept";
    EXPECT_TRUE(view.runLook);
    EXPECT_EQ(view.final, S("読込完了,対象3件"));
    ASSERT_FALSE(view.captions.isEmpty());
    EXPECT_TRUE(view.captions.first().startsWith(S("ﾃﾞｰﾀ取込み中◇ 1/3 5123456\n")))
        << view.captions.first().toStdString();
    EXPECT_EQ(view.colours.first(), kFetchColour);
    // No work file is left beside the page.
    EXPECT_EQ(QDir(dir.file(S("data"))).entryList(QDir::Files).size(), 2);
}

// A page saved by today's browsers gives the merged page of the server's page, its marks in the
// server's form: the fields end at "<P>" and the anchors are "<A NAME=", as the printers, PatWebF
// and the translation hand-off read them from it; other tags keep the page's case.
TEST_F(ClaimsDownloadTest, APageSavedTodayGivesTheServersMergedPage)
{
    server.on(kParser, {200, claimsReply("1. A motor.")});
    const QStringList lines = test::savedPage(test::threeRecords());
    QString pages[2];
    for (int lower = 0; lower < 2; ++lower) {
        QStringList in = lines;
        if (lower)
            for (QString& line : in) line = test::AsSavedByBrowser(line);
        page(in);
        run("2");
        pages[lower] = merged();
    }
    for (const char* mark : {"<P>", "<A NAME=\"", "<B>Record ", "<B>Claim(s):</B>", "</PRE>"})
        EXPECT_EQ(pages[1].count(S(mark)), pages[0].count(S(mark))) << mark;
    EXPECT_EQ(pages[0].count(S("<P>")), 9);
    EXPECT_EQ(test::RewriteTags(pages[1], false, QLatin1Char('"')),
              test::RewriteTags(pages[0], false, QLatin1Char('"')));
}

// The claims road and the plain road to PatWebF: the page's scripted "More" links go on both
// (the claims-merged page has them cleaned, without their script), and the merged page keeps
// the page's Shift_JIS declaration under the label the page gave it.
TEST_F(ClaimsDownloadTest, ScriptedMoreLinksGoOnBothRoadsAndTheCharsetStays)
{
    server.on(kParser, {200, claimsReply("1. A motor.")});
    const QString charset = S("<META http-equiv=\"Content-Type\" content=\"text/html; charset=x-sjis\">");
    QStringList lines = test::fullRecordPage(test::threeFullRecords());
    lines.insert(1, charset);
    for (QString& line : lines) {
        line.replace(S(">[Contents]</A>"), S(">Return to Table of Contents</A>"));
        if (line.startsWith(S("<B>Abstract:</B>"))) line += S(" <a href=# onClick=\"more('x');return false\">More</a>");
    }
    const QString input = page(lines);
    run("2");
    const QString claimsPage = t.state().InputFileName;
    ASSERT_EQ(claimsPage, dir.file(S("data/PW030512C.htm")));
    const QString c = merged();
    EXPECT_TRUE(c.contains(charset)) << c.left(400).toStdString();
    EXPECT_EQ(c.count(S("<a href=#>More</a>")), 3);

    auto patWebF = [this](const QString& in, const QString& name) {
        test::TestSession f;
        auto& s = f.state();
        s.ProgramFolder = dir.mkdir(S("prog"));
        s.SourceFolder = dir.file(S("data"));
        QFile::copy(S(":/program/qzsjava.htm"), dir.file(S("prog/qzsjava.htm")));
        s.InputFileName = in;
        s.OutputFileName = name;
        f.dialogs.queue({S("text:Y"), S("OK")});
        test::QuietJobView quiet;
        HtmlFileJob job(*f.session, quiet);
        job.run();
        return platform::cp932::decode(test::readAll(job.outputPath()));
    };
    const QString plain = patWebF(input, S("PW-F.htm"));
    const QString withClaims = patWebF(claimsPage, S("PWC-F.htm"));
    ASSERT_EQ(plain.count(S("<B>Abstract:</B>")), 3);
    ASSERT_EQ(withClaims.count(S("<B>Claim(s):</B>")), 3);
    for (const QString* processed : {&plain, &withClaims}) {
        EXPECT_FALSE(processed->contains(S("More</a>"))) << processed->toStdString();
        EXPECT_FALSE(processed->contains(S("onClick"), Qt::CaseInsensitive));
    }
    // Up to the claims, the two roads give one record.
    const auto upToClaims = [](const QString& file) {
        const qsizetype a = file.indexOf(S("<B>Abstract:</B>"));
        return file.mid(a, file.indexOf(S("<BR>"), a) - a);
    };
    EXPECT_EQ(upToClaims(plain), upToClaims(withClaims));
}

TEST_F(ClaimsDownloadTest, FieldAndFirstClaimForRangeThree)
{
    server.on(kParser, {200, claimsReply("1. A motor.<BR>2. The motor.")});
    page(test::savedPage({test::threeRecords().first()}));
    run("3");
    const QString out = merged();
    EXPECT_TRUE(out.contains(S("<BR><B>Field: </B>The present invention relates to motors.<BR>\n<B>Abstract:</B>")));
    EXPECT_TRUE(out.contains(S("<B>Claim:</B>\n<BR>1. A motor.<BR><BR>\n<B>US.Class:</B>")));
    EXPECT_FALSE(out.contains(S("2. The motor.")));
}

TEST_F(ClaimsDownloadTest, BusyServerIsWaitedOutThenRetried)
{
    server.queue(kParser, {200, "<HTML>Maximum number of users exceeded</HTML>"});
    server.on(kParser, {200, claimsReply("1. A motor.")});
    page(test::savedPage(test::threeRecords()));
    run("2");

    ASSERT_EQ(server.requests.size(), 3);
    const qsizetype first = view.captions.indexOf(S("●ﾕｰｻﾞ超過。待機中 20秒● 1/3"));
    ASSERT_GE(first, 0) << view.captions.join(S(" | ")).toStdString();
    EXPECT_EQ(view.colours[first], kWaitColour);
    // The countdown steps down once a second to 1.
    for (int s = 20; s >= 1; --s) EXPECT_TRUE(view.captions.contains(S("●ﾕｰｻﾞ超過。待機中 %1秒● 1/3").arg(s))) << s;
    EXPECT_FALSE(view.captions.contains(S("●ﾕｰｻﾞ超過。待機中 0秒● 1/3")));
    EXPECT_TRUE(view.captions.last().startsWith(S("ﾃﾞｰﾀ取込み中"))) << "the retry follows";
    EXPECT_EQ(view.final, S("読込完了,対象3件"));
    EXPECT_EQ(merged().count(S("1. A motor.")), 2);
}

TEST_F(ClaimsDownloadTest, EndlessBusyAndFailedRequestsGiveTheRecordUp)
{
    server.on(kParser, {200, "<HTML>Maximum number of users exceeded</HTML>"});
    page(test::savedPage({test::threeRecords().first()}));
    run("1");
    EXPECT_EQ(server.requests.size(), 6) << "five waits, then given up";
    EXPECT_EQ(view.final, S("読込完了,対象1件 (失敗1件)"));
    EXPECT_EQ(view.beeps, 3);

    // A host that refuses: one retry after the countdown, then the record is given up.
    t.http.hostMap().insert(S("patft.uspto.gov"), S("127.0.0.1:1"));
    t.http.hostMap().insert(S("appft1.uspto.gov"), S("127.0.0.1:1"));
    RecordingView second;
    page(test::savedPage(test::threeRecords()));
    t.dialogs.queue({S("text:1"), S("Yes")});
    ClaimsDownload(*t.session, second).run();
    EXPECT_TRUE(second.captions.contains(S("●Timeout発生。再トライのため待機中 20秒● 1/3")));
    EXPECT_TRUE(second.captions.filter(S("miss data 1")).size() > 0);
    EXPECT_EQ(second.final, S("読込完了,対象3件 (失敗2件)"));
    // No record had claims: the blocks carry no marker.
    EXPECT_EQ(merged().count(S("<B>Claim")), 0);
    EXPECT_EQ(merged().count(S("<BR>\n\n<BR><BR>")), 3);
}

TEST_F(ClaimsDownloadTest, PageWithClaimsIsRefused)
{
    QStringList lines = test::savedPage(test::threeRecords());
    // Any "<B>Claim…" counts, even the mark alone.
    lines.insert(lines.indexOf(S("<B>Record 2 of 3</B>")) + 1, S("<B>Claim"));
    page(lines);
    run("2");
    EXPECT_TRUE(t.dialogs.messages().contains(kClaimsAlreadyThere));
    EXPECT_FALSE(QFileInfo::exists(dir.file(S("data/PW030512C.htm"))));
    EXPECT_EQ(t.state().InputFileName, dir.file(S("data/PW030512.htm")));
    EXPECT_EQ(view.final, S("読込完了,対象2件"));
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(ClaimsDownloadTest, RangePromptAsksAgainAndCancels)
{
    page(test::savedPage(test::threeRecords()));
    t.dialogs.queue({S("text:7"), S("text:1"), S("No"), S("text:")});
    ClaimsDownload(*t.session, view).run();
    EXPECT_FALSE(view.runLook);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file(S("data/PW030512C.htm"))));
}

TEST_F(ClaimsDownloadTest, NothingToFetchIsSaid)
{
    // A page without records, and one whose records are none of them US patents.
    QStringList noUs = test::savedPage(test::threeRecords());
    for (QString& l : noUs) l.replace(S("<CENTER><B>US"), S("<CENTER><B>DE"));
    for (const QStringList& lines : {QStringList{S("<HTML><BODY>No records</BODY></HTML>")}, noUs}) {
        t.dialogs.transcript.clear();
        page(lines);
        run("2");
        EXPECT_EQ(t.dialogs.messages().value(1), kNothingToFetch); // after the range question
        EXPECT_TRUE(server.requests.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.file(S("data/PW030512C.htm"))));
        EXPECT_EQ(t.state().InputFileName, dir.file(S("data/PW030512.htm")));
    }
}

// An element read as text to its end tag and left open in one record ends with its record:
// every record heading after it stays a heading, and the page reads the same when cleaned again.
TEST(ClaimsMergedPage, AnOpenElementEndsWithItsRecord)
{
    for (const char* open :
         {"<TEXTAREA>", "<title>", "<NOSCRIPT>", "<xmp>", "<script>", "<style>", "<!--", "<select><option>"}) {
        SCOPED_TRACE(open);
        QStringList lines = test::savedPage(test::threeRecords());
        bool put = false;
        for (QString& line : lines)
            if (!put && line.contains(S("<B>Record 2"))) {
                line += S(" note ") + S(open) + S(" unclosed");
                put = true;
            }
        ASSERT_TRUE(put);
        const QStringList page = mergedPageLines(lines);
        const QString text = page.join(S("\r\n"));
        EXPECT_EQ(text.count(S("<B>Record ")), 3) << text.toStdString();
        EXPECT_TRUE(text.contains(S("<B>Record 3")));
        EXPECT_EQ(sanitizeHtml(text), text);
    }
}

// The policy and the character set go into the head the cleaner read: a "<HEAD>" inside a
// comment, a declaration or a script before it is not the head.
TEST(ClaimsMergedPage, ThePolicyGoesIntoTheHeadAsTheCleanerReadsIt)
{
    const QString policy = contentSecurityPolicyMeta({});
    const struct {
        const char* before;
        const char* policyAfter; // what the page holds just before the policy
    } cases[] = {{"", "<HTML><HEAD>"},
                 {"<!-- saved <HEAD> copy -->", "<HTML><!-- saved <HEAD> copy --><HEAD>"},
                 {"<script>var h='<HEAD>';</script>", "<HTML><HEAD>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        QStringList lines = test::savedPage(test::threeRecords());
        ASSERT_TRUE(lines[0].startsWith(S("<HTML><HEAD>")));
        lines[0] = S("<HTML>") + S(c.before) + lines[0].mid(6);
        const QString text = mergedPageLines(lines).join(S("\r\n"));
        EXPECT_EQ(text.count(policy), 1);
        EXPECT_TRUE(text.left(text.indexOf(policy)).endsWith(S(c.policyAfter))) << text.left(400).toStdString();
    }
}

TEST_F(ClaimsDownloadTest, OrdinaryPageLinesStandAsTheyWere)
{
    server.on(kParser, {200, claimsReply("1. A motor.<BR><BR>2. The motor.")});
    const QStringList lines = test::savedPage(test::threeRecords());
    page(lines);
    run("2");
    // Every line of the page is in the merged page, unchanged and in its order; the head gains
    // the charset line and the script policy, as every page the program writes carries them.
    const QStringList out = merged().split(QLatin1Char('\n'));
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out[0], S("<HTML><HEAD>") + contentSecurityPolicyMeta({}));
    EXPECT_EQ(out[1], processed::MetaLine());
    EXPECT_EQ(out[2], lines[0].mid(12));
    qsizetype at = 3;
    for (const QString& line : lines.mid(1)) {
        const qsizetype found = out.indexOf(line, at);
        ASSERT_GE(found, 0) << line.toStdString();
        at = found + 1;
    }
}

// Today's numbers: each asked of the server its kind belongs to; a reply without claims counts
// as a failure in the end caption.
TEST_F(ClaimsDownloadTest, EightDigitPatentsAreAskedOfThePatentServer)
{
    test::LoopbackServer published;
    t.http.hostMap().insert(S("appft1.uspto.gov"), published.hostPort());
    server.on(kParser, {200, claimsReply("1. A granted motor.")});
    published.on(kParser, {200, claimsReply("1. A published motor.")});
    server.responder = [](const test::LoopbackServer::Request& q) -> std::optional<test::LoopbackServer::Reply> {
        if (!q.path.contains("10111222")) return std::nullopt;
        return test::LoopbackServer::Reply{200,
                                           "<HTML><BODY>Full text is not available for this patent.</BODY></HTML>"};
    };
    page(test::savedPage({{S("US10987654 B2"), S("Motor"), S("A motor turns.")},
                          {S("US7,654,321 B1"), S("Rotor"), S("A rotor turns.")},
                          {S("US20240098765 A1"), S("Stator"), S("A stator stands.")},
                          {S("US10111222 B2"), S("Shaft"), S("A shaft turns.")}}));
    run("2");

    QStringList asked;
    for (const auto& r : server.requests) asked << QString::fromLatin1(r.path);
    ASSERT_EQ(asked.size(), 3) << asked.join(S(" | ")).toStdString();
    EXPECT_TRUE(asked[2].contains(S("10111222")));
    EXPECT_TRUE(asked[0].contains(S("10987654%27.WKU.")) || asked[0].contains(S("10987654'.WKU.")))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(S("7654321%27.WKU.")) || asked[1].contains(S("7654321'.WKU.")))
        << asked[1].toStdString();
    ASSERT_EQ(published.requests.size(), 1);
    EXPECT_TRUE(published.requests[0].path.contains(".PGNR.&OS=DN/20240098765"));

    const QString out = merged();
    EXPECT_EQ(out.count(S("1. A granted motor.")), 2);
    EXPECT_EQ(out.count(S("1. A published motor.")), 1);
    EXPECT_EQ(view.final, S("読込完了,対象4件 (失敗1件)"));
    EXPECT_EQ(view.beeps, 3);
}

// A reply cut short is no reply: the retry comes after the countdown, and a second cut gives the
// record up; nothing of a cut reply reaches the page.
TEST_F(ClaimsDownloadTest, AReplyCutShortIsRetriedThenCountedAsFailed)
{
    QByteArray body = claimsReply("1. A cut motor.");
    body += QByteArray(600 - body.size(), ' ');
    test::LoopbackServer::Reply cut;
    cut.raw = "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nContent-Length: 600\r\nConnection: close\r\n\r\n" +
              body.left(400);
    server.queue(kParser, cut); // first record: cut twice
    server.queue(kParser, cut);
    server.queue(kParser, cut); // second record: cut, then whole
    server.queue(kParser, {200, claimsReply("1. A whole motor.")});
    page(test::savedPage({test::threeRecords()[0], test::threeRecords()[1]}));
    run("2");

    EXPECT_EQ(server.requests.size(), 4);
    EXPECT_TRUE(view.captions.contains(S("●応答が途中で切れました。再トライのため待機中 20秒● 1/2")))
        << view.captions.join(S(" | ")).toStdString();
    EXPECT_TRUE(view.captions.filter(S("miss data 1")).size() > 0);
    const QString out = merged();
    EXPECT_EQ(out.count(S("1. A whole motor.")), 1);
    EXPECT_FALSE(out.contains(S("cut motor")));
    EXPECT_FALSE(out.contains(S("The present invention")));
    EXPECT_EQ(view.final, S("読込完了,対象2件 (失敗1件)"));
}

// A compressed reply without a length closed partway through its stream is cut like any other:
// retried, then counted as failed; nothing of the claim it began reaches the page.
TEST_F(ClaimsDownloadTest, ACompressedReplyClosedMidStreamIsCut)
{
    QByteArray claims = "1. A gzipped motor";
    for (int i = 0; i < 60; ++i) claims += " with part " + QByteArray::number(i * 7919 % 1000);
    claims += ".<BR><BR>2. The gzipped motor of claim 1.";
    const QByteArray gzip = test::gzipped(claimsReply(claims.constData()));
    test::LoopbackServer::Reply cut;
    cut.raw = "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" +
              gzip.left(gzip.size() * 3 / 4);
    // Every reply is cut the same way (the library may ask again on its own when a connection
    // closes at once).
    server.on(kParser, cut);
    page(test::savedPage({test::threeRecords()[0]}));
    run("2");

    EXPECT_GE(server.requests.size(), 2);
    EXPECT_TRUE(view.captions.contains(S("●応答が途中で切れました。再トライのため待機中 20秒● 1/1")))
        << view.captions.join(S(" | ")).toStdString();
    EXPECT_FALSE(merged().contains(S("gzipped motor")));
    EXPECT_EQ(view.final, S("読込完了,対象1件 (失敗1件)"));
}

// A gzip reply in two members, the first ending inside a claim, gives the whole claim; bytes
// after the last member that are no member are passed over.
TEST_F(ClaimsDownloadTest, AGzipReplyInTwoMembersGivesTheWholeClaim)
{
    const QByteArray body = claimsReply("1. A two-member motor with a gear.<BR><BR>2. The motor of claim 1.");
    const qsizetype split = body.indexOf("with a gear");
    ASSERT_GT(split, 0);
    test::LoopbackServer::Reply reply;
    reply.raw = "HTTP/1.1 200 X\r\nContent-Type: text/html\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                test::gzipped(body.left(split)) + test::gzipped(body.mid(split)) + QByteArray("\0\0junk", 6);
    server.on(kParser, reply);
    page(test::savedPage({test::threeRecords()[0]}));
    run("2");

    const QString out = merged();
    EXPECT_EQ(out.count(S("1. A two-member motor with a gear.")), 1) << out.toStdString();
    EXPECT_EQ(out.count(S("2. The motor of claim 1.")), 1);
    EXPECT_EQ(view.final, S("読込完了,対象1件"));
}

// A reply past its cap: claims that stand whole at its start are taken; without them the record
// ends as too large, never as a time-out.
TEST_F(ClaimsDownloadTest, AReplyPastItsCapYieldsItsClaimsOrSaysSo)
{
    constexpr qint64 kHuge = qint64(20) << 20;
    test::LoopbackServer::Reply withClaims{200, claimsReply("1. A long motor.")};
    withClaims.streamBytes = kHuge;
    test::LoopbackServer::Reply without{200, "<HTML><BODY>"};
    without.streamBytes = kHuge;
    without.streamLength = false;
    server.queue(kParser, without);
    server.queue(kParser, withClaims);
    page(test::savedPage({test::threeRecords()[0], test::threeRecords()[1]}));
    run("2");

    EXPECT_EQ(server.requests.size(), 2) << "a reply too large is not asked again";
    EXPECT_EQ(merged().count(S("1. A long motor.")), 1);
    EXPECT_TRUE(view.captions.filter(S("miss data 1 応答が大きすぎます")).size() > 0)
        << view.captions.join(S(" | ")).toStdString();
    EXPECT_TRUE(view.captions.filter(S("Timeout")).isEmpty());
    EXPECT_EQ(view.final, S("読込完了,対象2件 (失敗1件)"));
}
