/*
 * Runs the Patent Web HTML file job on pages written into a temporary folder and checks what it
 * writes, together with the helpers it uses: the full-text and image links, the record renderer,
 * the number and title table, the translation text and index, and the processed-file reader. Job
 * fills a test session's state with folders, a page at data/PW.htm and an output name, copies a
 * resource page into the program folder and, when given, writes JPN.txt beside the page. A test
 * builds a Job, changes its state, then calls run, which queues one dialog answer and runs an
 * HtmlFileJob against a NullView. NullView keeps the written lines and progress texts, and its
 * progress callback lets a test act inside the run, as the abort case does. Afterwards the test
 * reads the output file, the launcher's launches and the message boxes of the dialog transcript.
 */
#include "support/FullRecordPage.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileJob.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "support/BrowserSavedPage.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;
namespace hf = tovrin::patentweb::htmlfile;
namespace pf = tovrin::patentweb::processed;

namespace {

// Keeps what the job shows instead of drawing it; onProgress runs after the text is stored, so a
// callback sees a count that already includes the current progress.
class NullView : public patentweb::PatWebSurfaceView {
public:
    // Only the written lines are cleared; the progress texts add up over the whole run, which the
    // abort case counts on.
    void clearSurface() override { lines.clear(); }
    void writeLine(const QString& text) override { lines << text; }
    void showProgress(const QString& text) override
    {
        progress << text;
        if (onProgress) onProgress();
    }
    void setFrameVisible(bool) override {}
    QStringList lines;
    QStringList progress;
    std::function<void()> onProgress;
};

// The members are built in the order they stand, so the temporary folder exists before the session
// state is pointed into it.
struct Job {
    test::TempDir dir;
    test::TestSession t;
    NullView view;
    QString out;

    // Only InputFileName is a full path; OutputFileName is relative to SourceFolder, as the
    // unwritable case shows by resolving "missing/PW-out.htm" to data/missing/PW-out.htm.
    explicit Job(const QStringList& page, const QStringList& jpn = {})
    {
        auto& s = t.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.SourceFolder = dir.mkdir(QStringLiteral("data"));
        s.InputFileName = dir.writeLines(QStringLiteral("data/PW.htm"), page);
        s.OutputFileName = QStringLiteral("PW-out.htm");
        s.InputKind = shared::kPatentWebInput; // the HTML file job of a Patent Web page
        s.OutputModeCode = QStringLiteral("8");
        s.HeaderText = QStringLiteral("Team A");
        s.ProductTitle = QStringLiteral("TovrinEx");
        s.VersionText = QStringLiteral("V8.342");
        s.OpenAfterCreate = 1;
        // Copies from the Qt resource path, so the program folder holds qzsjava.htm before any
        // run.
        QFile::copy(QStringLiteral(":/program/qzsjava.htm"), dir.file(QStringLiteral("prog/qzsjava.htm")));
        // JPN.txt is written only for a non-empty list, so tests without translation lines have no
        // such file.
        if (!jpn.isEmpty()) dir.writeLines(QStringLiteral("data/JPN.txt"), jpn);
        // The full path the checks read, derived from the relative name above; a test that changes
        // OutputFileName must use its own path.
        out = dir.file(QStringLiteral("data/PW-out.htm"));
    }
    // The answer is queued before the job starts, so the job's first question receives it;
    // "text:Y" is the default answer.
    void run(const QString& answer = QStringLiteral("text:Y"))
    {
        t.dialogs.queue(answer);
        patentweb::HtmlFileJob job(*t.session, view);
        // The callback captures the job by reference and is wrapped only when a test has set
        // onProgress; otherwise the view gets an empty function and showProgress calls nothing.
        view.onProgress = onProgress ? [&job, this] { onProgress(job); } : std::function<void()>();
        job.run();
    }
    std::function<void(patentweb::HtmlFileJob&)> onProgress;
    // Keeps only the message boxes, in transcript order; the queued text answers are other kinds
    // of entry and are left out.
    QStringList messages() const
    {
        QStringList m;
        for (const auto& e : t.dialogs.transcript)
            if (e.kind == QLatin1String("msgbox")) m << e.text;
        return m;
    }
};

} // namespace

// Each case gives an anchor, the number RecordNumber makes of it and a fragment its full-text link
// must hold; the last case shows "<>" in a number coming out as "&lt;&gt;" inside the link.
TEST(HtmlFileLinks, FullTextLinksByCountry)
{
    struct Case {
        const char* anchor;
        const char* number;
        const char* part;
    } cases[] = {
        {"US5123456B1", "US5123456", "s1='5123456'.WKU.&OS=PN/5123456&RS=PN/5123456"},
        {"US20030012345A1", "US20030012345", "'.PGNR.&OS=DN/20030012345"},
        {"JP10123A", "JP10000123", "PN=JP10000123&CY=ep&LG=en&DB=EPD"},
        {"JP10123456A", "JP10123456", "/dips/viewer?PN=JP10123456&"},
        {"EP1234567A1", "EP1234567", "/dips/viewer?PN=EP1234567&CY=ep"},
        {"DE19912345A1", "DE19912345", ">[Full/EPO]</A> "},
        {"GB2123456A", "GB2123456", "&nbsp;&nbsp;[Full/Text] "},
        {"US51<>2A", "US51<>2", "s1='51&lt;&gt;2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        const QString n = hf::RecordNumber(QString::fromUtf8(c.anchor));
        EXPECT_EQ(n, QString::fromUtf8(c.number));
        EXPECT_TRUE(hf::FullTextLink(n).contains(QString::fromUtf8(c.part))) << hf::FullTextLink(n).toStdString();
    }
    // A GB number gets no link at all, only the plain "[Full/Text]" text after two spaces.
    EXPECT_EQ(hf::FullTextLink(QStringLiteral("GB2123456")), QStringLiteral("&nbsp;&nbsp;[Full/Text] "));
    const hf::LinkHosts hosts = hf::LinkHosts::current();
    // The table sends DE to the full-text server and takes 11 characters as a publication.
    EXPECT_TRUE(
        hf::TableFullTextCell(QStringLiteral("DE19912345A1"), hosts).contains(QStringLiteral("'.WKU.&OS=PN/19912345")));
    EXPECT_TRUE(hf::TableFullTextCell(QStringLiteral("US20030012345A1"), hosts).contains(QStringLiteral("'.PGNR.")));
    EXPECT_TRUE(hf::TableFullTextCell(QStringLiteral("US5123456B1"), hosts).endsWith(QStringLiteral(">FT</A></font>")));
    // The table cell keeps the short JP number as the anchor holds it ("JP10123"), while
    // RecordNumber turns the same anchor into "JP10000123" for the record's link.
    EXPECT_TRUE(hf::TableFullTextCell(QStringLiteral("JP10123A"), hosts).contains(QStringLiteral("PN=JP10123&")));
    // With an empty CGI server the image link is plain text, not a link.
    EXPECT_EQ(hf::ImageLink({}, QStringLiteral("US1")), QStringLiteral("&nbsp;&nbsp;[Full/Image]"));
    EXPECT_EQ(hf::NormaliseCgiServer(QStringLiteral("cgi.example/img?pn=")),
              QStringLiteral("http://cgi.example/img?pn="));
    EXPECT_EQ(hf::NormaliseCgiServer(QStringLiteral("http://c/x")), QStringLiteral("http://c/x="));
}

TEST(HtmlFileRender, BreaksImagesAndClassBlocks)
{
    // The break count falls as the value grows: 1949 gives nine, 1950 eight, 3093 one and 3094
    // none.
    EXPECT_EQ(hf::TrailingBreaks(1949).count(QStringLiteral("<BR>"), Qt::CaseInsensitive), 9);
    EXPECT_EQ(hf::TrailingBreaks(1950).count(QStringLiteral("<BR>"), Qt::CaseInsensitive), 8);
    EXPECT_EQ(hf::TrailingBreaks(3093), QStringLiteral("<BR>"));
    EXPECT_TRUE(hf::TrailingBreaks(3094).isEmpty());

    hf::RecordContext c;
    QString number = QStringLiteral("US5123456B1");
    // An address without a picture extension keeps its image; a piece without its own anchor too.
    QString r = hf::RenderRecord(QStringLiteral("<IMG SRC=\"/clips/x\"> <IMG SRC=\"/y.png\">"), number, c);
    EXPECT_FALSE(r.contains(QStringLiteral("GETCLIP_")));
    c.hasAnchor = false;
    r = hf::RenderRecord(QStringLiteral("<IMG SRC=\"/y.png\">"), number, c);
    EXPECT_FALSE(r.contains(QStringLiteral("GETCLIP_")));
    c.hasAnchor = true;
    // The unquoted SRC of the first image is replaced by the Align and NAME attributes, while the
    // second image is left as written.
    r = hf::RenderRecord(QStringLiteral("<IMG SRC=/y.png> <IMG SRC=\"/z.png\">"), number, c);
    EXPECT_TRUE(r.startsWith(QStringLiteral("<IMG Align = \"left\" NAME=\"GETCLIP_US5123456\"> <IMG SRC=\"/z.png\">")));
    // The first image's own extension names it, though a ".png" link follows.
    for (const char* ext : {".GIF", ".gif"}) {
        // The number is set again before every call, so each extension starts from the same
        // anchor.
        number = QStringLiteral("US5123456B1");
        r = hf::RenderRecord(
            QStringLiteral("<IMAGE WIDTH=300 SRC=\"/clips/US5123456%1\"> <A HREF=\"/pdf/x.png\">PDF</A>")
                .arg(QLatin1String(ext)),
            number, c);
        EXPECT_TRUE(r.startsWith(
            QStringLiteral("<IMAGE WIDTH=300 Align = \"left\" NAME=\"GETCLIP_US5123456\"> <A HREF=\"/pdf/x.png\">")))
            << r.toStdString();
    }

    // Class blocks move into the issue line; without one they stay.
    auto f = hf::FramePiece(QStringLiteral("<HR><A NAME=\"US1A\"></A><B>Issued</B> 2001<P><B>US.Class:</B> 318<P>x"));
    EXPECT_EQ(f.anchorName, QStringLiteral("US1A"));
    EXPECT_TRUE(f.text.contains(QStringLiteral("2001<center><B>US.Class:</B> 318</center><P>x")));
    f = hf::FramePiece(QStringLiteral("<HR><A NAME=\"US1A\"></A><B>Granted</B> 2001<P><B>US.Class:</B> 318<P>x"));
    EXPECT_TRUE(f.text.contains(QStringLiteral("2001<P><B>US.Class:</B> 318<P>x")));
    number = QStringLiteral("US5123456B1");
    // The scripted link is dropped together with its text and the image's onerror handler goes, so
    // the rendered record starts at "x" and the image's Align is written without spaces.
    r = hf::RenderRecord(QStringLiteral("<a href=# onClick=\"go()\">PDF</a>x<IMG onerror=\"z()\" SRC=\"/c.png\">"),
                         number, c);
    EXPECT_TRUE(r.startsWith(QStringLiteral("x<IMG Align=\"left\" NAME=\"GETCLIP_US5123456\">"))) << r.toStdString();
}

TEST(PatWebF, ProcessedFileOfThreeRecords)
{
    Job j(test::fullRecordPage(test::threeFullRecords()));
    j.t.state().PatentWebCgiServer = QStringLiteral("cgi.example/img?pn");
    j.run();
    const QByteArray bytes = test::readAll(j.out);
    ASSERT_FALSE(bytes.isEmpty());
    // Every line ends in CR LF and no CR is doubled, so the whole file is written with one kind of
    // line end.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_FALSE(bytes.contains("\r\r"));
    const QStringList lines = test::readLines(j.out);
    const QStringList head = pf::HeadLines(QStringLiteral("Team A"));
    ASSERT_GT(lines.size(), 20);
    // The head lines, the policy after "<HEAD>": the loader's script and its load handler by their
    // hashes, nothing else.
    EXPECT_EQ(lines[0], head[0]);
    // The second line holds the policy with exactly two script hashes, for the loader's script and
    // its load handler, and no other script source.
    EXPECT_TRUE(lines[1].startsWith(
        QStringLiteral("<HEAD><META http-equiv=\"Content-Security-Policy\" content=\"script-src 'sha256-")));
    EXPECT_EQ(lines[1].count(QStringLiteral("'sha256-")), 2);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("'unsafe-hashes'")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("object-src 'none'; base-uri 'none'")));
    // Apart from the policy line, the first twelve lines are the head lines HeadLines gives for
    // the header text.
    EXPECT_EQ(lines.mid(2, 10), head.mid(2, 10));
    EXPECT_EQ(lines[3], QStringLiteral("<!Tovrin>"));
    EXPECT_EQ(lines[12], QStringLiteral("<style>"));
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("function runGetClips()")));
    EXPECT_EQ(all.count(QStringLiteral("[Next]")), 3);
    // The contents line: every listed title indented and followed by a break, the links kept.
    EXPECT_EQ(all.count(QStringLiteral("Inc  <br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<B>")), 3);
    EXPECT_TRUE(all.contains(QStringLiteral("<B>Sensor housing</B><br>   3. <A HREF=\"#DE19912345A1\">")));
    EXPECT_FALSE(all.contains(QStringLiteral("logo.gif")));
    EXPECT_TRUE(all.contains(
        QStringLiteral("<B>1/3<FONT SIZE=4> [Back] <A HREF=\"#US20030012345A1\">[Next]</A></font></b><font size=3>")));
    EXPECT_TRUE(
        all.contains(QStringLiteral("<B>3/3<FONT SIZE=4> <A HREF=\"#US20030012345A1\">[Back]</A> [Next]</font></b>")));
    EXPECT_TRUE(all.contains(QStringLiteral("Align = \"left\" NAME=\"GETCLIP_US5123456\"")));
    EXPECT_TRUE(all.contains(
        QStringLiteral("<A Href=\"http://cgi.example/img?pn=US5123456\" target=\"_blank\">[Full/Image]</A>")));
    EXPECT_TRUE(all.contains(QStringLiteral("<IMG SRC=\"/icons/pdf.gif\">")));
    // Only one script element stays in the whole file, the clip loader's; the page's own scripts
    // are gone.
    EXPECT_EQ(all.count(QStringLiteral("<script"), Qt::CaseInsensitive), 1); // the clip loader's own
    EXPECT_FALSE(all.contains(QStringLiteral("alert(")));
    EXPECT_FALSE(all.contains(QStringLiteral("steal(")));
    EXPECT_FALSE(all.contains(QStringLiteral("US Patents Cited")));
    EXPECT_FALSE(all.contains(QStringLiteral("<!TITL>")));
    EXPECT_TRUE(all.contains(QStringLiteral("<center><B>US.Class:</B> 318254<B>Int'l Class:</B> H02P 6/00</center>")));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("--- End of data arranged by TovrinEx V8.342 ---"));
    EXPECT_EQ(lines.last(), QStringLiteral("<BR></BODY></HTML>"));
    EXPECT_EQ(j.t.state().ItemCount, 3);
    // OpenAfterCreate is 1, so the output is launched once; the check accepts the output path as
    // the program or among the arguments.
    ASSERT_EQ(j.t.launcher.launches.size(), 1u);
    EXPECT_TRUE(j.t.launcher.launches[0].args.contains(j.out) || j.t.launcher.launches[0].program == j.out ||
                j.t.launcher.launches[0].args.join(QLatin1Char(' ')).contains(j.out));
    EXPECT_EQ(j.messages(), QStringList{patentweb::kHtmlFileEnd});
    // The data folder holds only the page and the output.
    EXPECT_EQ(QDir(j.dir.file(QStringLiteral("data"))).entryList(QDir::Files).size(), 2); // no temporary file left

    // Read back: the records, their numbers and drawings.
    pf::Reader reader(lines);
    int n = 0;
    while (auto r = reader.next()) {
        ++n;
        if (n == 1) {
            EXPECT_EQ(r->number, QStringLiteral("US5123456B1"));
            EXPECT_EQ(r->title, QStringLiteral("Motor control device"));
            EXPECT_EQ(r->clipId, QStringLiteral("US5123456"));
        }
        if (n == 3) EXPECT_EQ(r->number, QStringLiteral("DE19912345A1"));
    }
    // The page's foot after its last "<HR>" is kept in the file, and is no record.
    EXPECT_TRUE(all.contains(QStringLiteral("<HR><font size=-1>End</font>")));
    // The foot kept after the last "<HR>" is not counted as a record, so the count stays three.
    EXPECT_EQ(n, 3);
}

TEST(PatWebF, NumberAndTitleTable)
{
    Job j(test::fullRecordPage(test::threeFullRecords()));
    // ListFileKind 2 makes the number and title table in place of the processed file.
    j.t.state().ListFileKind = 2;
    j.run();
    const QStringList lines = test::readLines(j.out);
    ASSERT_GT(lines.size(), 12);
    // The table runs no script.
    EXPECT_EQ(lines.mid(0, 12),
              pf::HeadLines(QStringLiteral("Team A"),
                            QStringLiteral("<META http-equiv=\"Content-Security-Policy\" content=\"script-src "
                                           "'none'; object-src 'none'; base-uri 'none'; form-action 'none'\">")));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "<tr><td>　<td>特許番号<td><font size=\"1\">全文</font><td>題名<td>出願人<td>発行日<td>担当<td>コメント")));
    // indexOf gives -1 when the row is missing, which the next assertion rejects before the
    // following lines are indexed.
    const int row = int(lines.indexOf(QStringLiteral("  1<td VALIGN=\"TOP\">US5123456B1")));
    ASSERT_GT(row, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[row + 1].contains(QStringLiteral("'.WKU.&OS=PN/5123456")));
    EXPECT_EQ(lines[row + 2], QStringLiteral("<td VALIGN=\"TOP\">Motor control device<td VALIGN=TOP>Acme Motors Inc"));
    EXPECT_EQ(lines[row + 3], QStringLiteral("<td VALIGN=\"TOP\">20010105"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  3<td VALIGN=\"TOP\">DE19912345A1")));
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{QStringLiteral("</table>"), QStringLiteral("<BR></BODY></HTML>")}));
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("[Next]")));

    // An entry without a proper link gets empty number and full-text cells, not the entry's before.
    const QStringList rows =
        hf::TableRows(QStringLiteral("<PRE> 1. <A HREF=\"#US5123456B1\">US5123456 B1</A>          20010105   Acme  "
                                     "<B>One</B>  2. <A HREF=x>y</A>          20020202   Beta  <B>Two</B></PRE>"),
                      QStringLiteral("http://cgi/img?pn="));
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[1],
              QStringLiteral(
                  "  1<td VALIGN=\"TOP\"><A HREF=\"http://cgi/img?pn=US5123456B1\" target=\"_blank\">US5123456B1</A>"));
    EXPECT_EQ(rows[7], QStringLiteral("  2<td VALIGN=\"TOP\">"));
    EXPECT_EQ(rows[8], QStringLiteral("<td VALIGN=\"TOP\" ALIGN=\"left\"></A>"));
    EXPECT_EQ(rows[10], QStringLiteral("<td VALIGN=\"TOP\">20020202"));
}

TEST(PatWebF, TranslationMarksAndShortFieldSentences)
{
    // Only record 1 has a translation entry; the abstract begins with the field and holds one
    // sentence of six characters.
    const QStringList jpn{
        QStringLiteral("US5123456 B1"), QStringLiteral("TI：本発明のモータ制御装置"),
        QStringLiteral(
            "AB：フィールド：本発明は、モータに関する。短い文です。このモータ制御装置は回転速度を精密に制御する。"),
        QStringLiteral("【抄録】モータを制御する。"), QStringLiteral("ED：")};
    Job j(test::fullRecordPage(test::threeFullRecords()), jpn);
    j.t.state().TranslationFlag = 1;
    j.run();
    const QString all = test::readLines(j.out).join(QLatin1Char('\n'));
    EXPECT_EQ(all.count(QStringLiteral("<!TITL><CENTER><B>")), 3);
    EXPECT_EQ(all.count(QStringLiteral("</B><!/TITL>")), 3);
    // The phrase repairs leave the translated title alone.
    EXPECT_TRUE(all.contains(
        QStringLiteral("<center><FONT COLOR=\"#800000\">本発明のモータ制御装置</FONT><FONT SIZE=3></center><!TITL>"
                       "<CENTER><B>Motor control device</B><!/TITL>")));
    // Records not in the translation: an empty title and an empty "#800000" block.
    EXPECT_TRUE(all.contains(QStringLiteral(
        "<center><FONT COLOR=\"#800000\"></FONT><FONT SIZE=3></center><!TITL><CENTER><B>Sensor housing")));
    // The records missing from JPN.txt still get their title and abstract blocks, empty.
    EXPECT_TRUE(all.contains(QStringLiteral("<FONT COLOR=\"#800000\"></FONT><FONT SIZE=3></FONT><BR><B>Abstract:")));
    // The field: the stock phrases and the sentences of 15 characters or fewer are gone.
    EXPECT_TRUE(all.contains(QStringLiteral("<B>【分野】</B>このモータ制御装置は回転速度を精密に制御する。")));
    EXPECT_FALSE(all.contains(QStringLiteral("短い文です")));
    EXPECT_TRUE(all.contains(QStringLiteral("<B>【抄録】</B>モータを制御する。")));

    // The processed-file reader takes the translated title and text out again.
    pf::Reader reader(test::readLines(j.out));
    const auto r = reader.next();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->translatedTitle, QStringLiteral("本発明のモータ制御装置"));
    EXPECT_TRUE(pf::TakeProcessedTranslation(r->text).text.contains(QStringLiteral("モータを制御する。")));
}

TEST(PatWebF, RefusedUnwritableAndAbortedRunsLeaveTheEarlierFile)
{
    {
        // With "text:N" as the answer, the earlier output is kept, nothing is launched, the end
        // message still shows and the program ends.
        Job j(test::fullRecordPage(test::threeFullRecords()));
        j.dir.write(QStringLiteral("data/PW-out.htm"), "earlier");
        j.run(QStringLiteral("text:N"));
        EXPECT_EQ(test::readAll(j.out), QByteArray("earlier"));
        EXPECT_EQ(j.messages(), QStringList{patentweb::kHtmlFileEnd});
        EXPECT_TRUE(j.t.launcher.launches.empty());
        EXPECT_TRUE(j.t.programEnd.ended());
    }
    {
        // The page itself named as the output: refused, the page kept.
        Job j(test::fullRecordPage(test::threeFullRecords()));
        j.t.state().OutputFileName = QStringLiteral("PW.htm");
        const QByteArray page = test::readAll(j.t.state().InputFileName);
        j.run();
        EXPECT_EQ(test::readAll(j.t.state().InputFileName), page);
        EXPECT_EQ(j.messages().value(0), patentweb::kHtmlFileIsInput + j.dir.file(QStringLiteral("data/PW.htm")));
    }
    {
        // A folder that does not exist makes the write fail: one message naming the full path,
        // then the end message, and no launch.
        Job j(test::fullRecordPage(test::threeFullRecords()));
        j.t.state().OutputFileName = QStringLiteral("missing/PW-out.htm");
        j.run();
        const QStringList m = j.messages();
        ASSERT_EQ(m.size(), 2);
        EXPECT_TRUE(
            m[0].startsWith(patentweb::kHtmlFileNotWritten + j.dir.file(QStringLiteral("data/missing/PW-out.htm"))));
        EXPECT_EQ(m[1], patentweb::kHtmlFileEnd);
        EXPECT_TRUE(j.t.launcher.launches.empty());
    }
    {
        Job j(test::fullRecordPage(test::threeFullRecords()));
        j.dir.write(QStringLiteral("data/PW-out.htm"), "earlier");
        // The third progress text marks the second record; the "Yes" for the confirmation is
        // queued before abortClicked so that the question finds its answer.
        j.onProgress = [&j](patentweb::HtmlFileJob& job) {
            if (j.view.progress.size() == 3) { // the second record
                j.t.dialogs.queue(QStringLiteral("Yes"));
                job.abortClicked();
            }
        };
        j.run();
        EXPECT_TRUE(j.t.programEnd.ended());
        EXPECT_EQ(test::readAll(j.out), QByteArray("earlier"));
        // The earlier output survives the abort and no temporary file is left beside it, so the
        // folder still holds only two files.
        EXPECT_EQ(QDir(j.dir.file(QStringLiteral("data"))).entryList(QDir::Files).size(), 2);
        EXPECT_TRUE(j.t.launcher.launches.empty());
        EXPECT_FALSE(j.messages().contains(patentweb::kHtmlFileEnd));
    }
}

TEST(TranslationIndex, FindsTheEntryTheLinearLookupFinds)
{
    // The lines hold a longer number, an indented line, a number joined to its kind code and a
    // number with a space, so each head below tests one of these against the linear lookup.
    const QString text = QStringLiteral("US51234567 B1TI：x\n  US5123456 B1TI：a\nUS5123456B2TI：b\nUS 6000001TI：c\n");
    const patentweb::TranslationIndex index(text);
    for (const char* head : {"US5123456", "US51234567", "US512345", "US 6000001", "US", "JP1", ""}) {
        SCOPED_TRACE(head);
        EXPECT_EQ(index.entry(QString::fromUtf8(head)), patentweb::TranslationEntry(text, QString::fromUtf8(head)));
    }
    // The first line starts with "US51234567", yet "US5123456" finds the indented line: a longer
    // number is not taken as a match for a shorter one.
    EXPECT_EQ(index.entry(QStringLiteral("US5123456")), QStringLiteral("  US5123456 B1TI：a"));
}

TEST(HtmlFileTranslation, LeadInLinesBreaksAndEntries)
{
    // Traced: "アブストラクト" becomes "抄録", the lead-in "以下を含む：" takes the next line's list, giving
    // "モータとセンサを含む。", a break is put in only before "1234.", and "ED：" ends the entry with a line
    // end.
    const QString t = patentweb::BuildTranslationText(
        {QStringLiteral("US1 B1"), QStringLiteral("AB：アブストラクト：本装置は、以下を含む："),
         QStringLiteral("モータとセンサ。残り"), QStringLiteral("12."), QStringLiteral("1234."), QStringLiteral("1.2."),
         QStringLiteral("ED："), QStringLiteral("US2 B1"), QStringLiteral("本装置は、以下を包含する：")},
        patentweb::TranslationReading{true});
    // The lead-in still held at the end of the file is written.
    EXPECT_EQ(
        t,
        QStringLiteral(
            "US1 B1AB：抄録：本装置は、モータとセンサを含む。残り12.<BR>1234.1.2.ED：\nUS2 B1本装置は、以下を包含する："));
}

TEST(PatWebF, TranslatedListAndBrokenRecordMarks)
{
    // The abstract's list runs over four lines; the marks of records 2 and 3 are broken over a
    // line end.
    const QStringList jpn{QStringLiteral("US5123456 B1 , - 1/ 3-"),
                          QStringLiteral("、：TI：モータ制御装置"),
                          QStringLiteral("AB：本装置は、以下を含む："),
                          QStringLiteral("第１のモータ、"),
                          QStringLiteral("第２のモータ、"),
                          QStringLiteral("センサ、"),
                          QStringLiteral("及び制御回路。"),
                          QStringLiteral("\\| ED：\\|"),
                          QStringLiteral("DE19912345 , - 3/ 3-"),
                          QStringLiteral("、：TI：ブレーキ"),
                          QStringLiteral("\\| AB：\\| 本装置は、以下を包含する："),
                          QStringLiteral("\\| ED：\\|")};
    // The "Record 2" and "Record 3" marks are split over two lines, the second with its space
    // moved after the "<B>", while every other line stays as the server wrote it.
    QStringList page;
    for (const QString& line : test::fullRecordPage(test::threeFullRecords())) {
        if (line.startsWith(QStringLiteral("<B>Record 2</B>")))
            page << QStringLiteral("<B>Record") << QStringLiteral("2</B><BR><BR>");
        else if (line.startsWith(QStringLiteral("<B>Record 3</B>")))
            page << QStringLiteral("<B>") << QStringLiteral(" Record 3</B><BR><BR>");
        else page << line;
    }
    Job j(page, jpn);
    j.t.state().TranslationFlag = 1;
    j.run();
    // All three records are still found though two of their marks are broken.
    EXPECT_EQ(j.t.state().ItemCount, 3);
    const QString all = test::readLines(j.out).join(QLatin1Char('\n'));
    // Every record's header was rebuilt.
    for (const char* head : {"<B>1/3<FONT SIZE=4>", "<B>2/3<FONT SIZE=4>", "<B>3/3<FONT SIZE=4>"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(head))) << head;
    EXPECT_TRUE(all.contains(QStringLiteral("#800000\">モータ制御装置</FONT>")));
    // The four list lines are joined into the lead-in's sentence, ending in "を含む。".
    EXPECT_TRUE(all.contains(QStringLiteral("本装置は、第１のモータ、第２のモータ、センサ、及び制御回路を含む。")));
    // A lead-in still held when its entry ends is written.
    EXPECT_TRUE(all.contains(QStringLiteral("本装置は、以下を包含する：")));
}

// A page saved by today's browsers (every tag in lower case, values quoted) gives the file the
// server's page gives, but for the case and quotes of the tags carried over from the page: the
// contents links, the anchors, the class blocks moved into the issue line, the drawing's name,
// the translation by the anchor's number, the number and title table from the "<PRE>" list;
// and the split of the file into individual files.
TEST(PatWebF, APageSavedTodayGivesTheServersFile)
{
    QStringList page = test::fullRecordPage(test::threeFullRecords());
    // The drawing's size in the case the split reads it in.
    page.replaceInStrings(QStringLiteral("WIDTH=300 HEIGHT=200"), QStringLiteral("width=300 height=200"));
    // Saved today; and with the end of every paragraph written, as a browser writes it.
    QStringList saved[2];
    // saved[0] is the page as a browser saves it; saved[1] also closes every paragraph, by writing
    // "</p>" before each "<p>".
    for (const QString& line : page) {
        saved[0] << test::AsSavedByBrowser(line);
        saved[1] << QString(saved[0].last()).replace(QStringLiteral("<p>"), QStringLiteral("</p><p>"));
    }
    const QStringList jpn{QStringLiteral("US5123456 B1 , - 1/ 3-"), QStringLiteral("、：TI：モータ制御装置"),
                          QStringLiteral("AB：本装置はモータを制御する。"), QStringLiteral("\\| ED：\\|")};
    // Kind 0 writes the processed file and kind 2 the number and title table, each from all three
    // forms of the page.
    for (const int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        QString files[3];
        QStringList split[3]; // the individual files of the split
        // Index 0 is the server's page, 1 the saved page and 2 the saved page with closed
        // paragraphs.
        for (int lower = 0; lower < 3; ++lower) {
            Job j(lower ? saved[lower - 1] : page, jpn);
            j.t.state().ListFileKind = kind;
            j.t.state().TranslationFlag = 1;
            j.t.state().PatentWebCgiServer = QStringLiteral("cgi.example/img?pn");
            j.run();
            const QStringList lines = test::readLines(j.out);
            files[lower] = lines.join(QLatin1Char('\n'));
            pf::Reader reader(lines);
            // Only records with a number are split into individual files; the table yields none,
            // as the size check below expects.
            while (auto r = reader.next())
                if (!r->number.isEmpty())
                    split[lower] << patentweb::IndividualFileText(r->text, r->number, QStringLiteral("pw.example"));
        }
        const QString& server = files[0];
        if (kind == 0) {
            for (const char* part : {"<B>1/3<FONT SIZE=4> [Back] <A HREF=\"#US20030012345A1\">[Next]</A>",
                                     "<center><B>US.Class:</B> 318254<B>Int'l Class:</B> H02P 6/00</center>",
                                     "NAME=\"GETCLIP_US5123456\"", "#800000\">モータ制御装置</FONT>"})
                EXPECT_TRUE(server.contains(QString::fromUtf8(part))) << part;
            EXPECT_FALSE(server.contains(QStringLiteral("MicroPatent Full Record")));
        } else {
            EXPECT_EQ(server.count(QStringLiteral("<tr><td VALIGN=\"TOP\" ALIGN=\"left\">")), 3);
            EXPECT_TRUE(server.contains(
                QStringLiteral("<td VALIGN=\"TOP\">Motor control device<td VALIGN=TOP>Acme Motors Inc")));
            EXPECT_TRUE(server.contains(
                QStringLiteral("  3<td VALIGN=\"TOP\"><A HREF=\"http://cgi.example/img?pn=DE19912345A1\"")));
        }
        EXPECT_EQ(split[0].size(), kind == 0 ? 3 : 0);
        for (int lower = 1; lower < 3; ++lower) {
            // The files are compared after RewriteTags has put every tag into one case and quote
            // style, so case and quotes are the only differences allowed.
            EXPECT_EQ(test::RewriteTags(files[lower], false, QLatin1Char('"')),
                      test::RewriteTags(server, false, QLatin1Char('"')))
                << lower;
            ASSERT_EQ(split[lower].size(), split[0].size());
            for (qsizetype i = 0; i < split[0].size(); ++i)
                EXPECT_EQ(test::RewriteTags(split[lower][i], false, QLatin1Char('"')),
                          test::RewriteTags(split[0][i], false, QLatin1Char('"')))
                    << lower << " " << i;
        }
    }
}
