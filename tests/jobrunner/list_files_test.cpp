/*
 * Tests the list files a job writes: the plain-text list, the full-text list, the HTML list in its
 * line and table forms, and the column helpers those lists share. Each test builds document
 * folders through Job, sets options on the shared state from job.ts.state(), and runs the job
 * under an output code. It then reads the file back from the data folder through listLines, which
 * also checks the CP932 bytes and CR LF line ends. Here codes 6 and 7 are read back as text lists
 * and code 8 as HTML. Two tests bypass Job::run and drive the output object themselves, calling
 * begin, document for each folder, and then finish or abort, as the runner does.
 */
#include "outputs_support.h"
#include "support/TempDir.h"

#include "jobrunner/ListFiles.h"
#include "jobrunner/SortPass.h"
#include "platform/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::test::outputs;

namespace {

// The list's lines: CP932 with CR LF, nothing else.
QStringList listLines(const QString& path)
{
    const QByteArray bytes = test::readAll(path);
    // An empty file would pass the encoding checks below without proving anything, so emptiness
    // fails on its own, with the path in the message.
    EXPECT_FALSE(bytes.isEmpty()) << path.toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Every LF must belong to a CR LF pair: when the two counts are equal, no bare LF is left
    // anywhere in the file.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    QString text = platform::cp932::decode(bytes);
    // The final CR LF is dropped before splitting so the result has no trailing empty element; for
    // "a\r\nb\r\n" the split gives {"a", "b"}.
    text.chop(2);
    // Setting DUMP prints the decoded list to stderr, for reading a failing layout by eye.
    if (qEnvironmentVariableIsSet("DUMP")) fprintf(stderr, "%s\n", qPrintable(text));
    return text.split(QStringLiteral("\r\n"));
}

// Two published documents and one registered document; the second published one carries mark "1",
// which the selection test expects to be left out.
std::vector<DocFolderBuilder> threeFolders()
{
    return {publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置")),
            publishedDoc(QStringLiteral("AA98123457"), U(u"特開平１０－１２３４５７"), U(u"印刷装置"))
                .mark(QStringLiteral("1")),
            registeredDoc(QStringLiteral("PP01234567"), U(u"特許第１２３４５６７号"))};
}

} // namespace

TEST(ListFiles, TextListWithSelection)
{
    Job job;
    job.add(threeFolders());
    auto& s = job.ts.state();
    s.PrintSelection = 2;
    s.OutputFileName = QStringLiteral("SL040315.TXT");
    s.HeaderText = U(u"社内用");
    ASSERT_TRUE(job.run(QStringLiteral("7"))) << job.error.toStdString();
    const QString path = s.DataFolder + QStringLiteral("/SL040315.TXT");
    const QStringList lines = listLines(path);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], U(u"特許リスト 　( 2件) 番号（古い順） (不要除き) SL040315.TXT  (社内用)  "));
    EXPECT_EQ(lines[1], U(u"　注．２行目は，題名；分野（または要約，手段）が書かれています。"));
    EXPECT_EQ(lines[2], QString());
    // The applicant cell is 22 characters wide: 4 for the name plus 18 ideographic spaces.
    EXPECT_EQ(lines[3], U(u"001 東西電機") + QString(18, QChar(0x3000)) + U(u"*特開平10-123456  B65H 5/06     "));
    EXPECT_EQ(lines[4], U(u"紙送り装置；半導体装置の製造方法。"));
    EXPECT_EQ(lines[5], QString());
    // The registered document keeps sequence 003 although only two records are written, so
    // numbering follows folder order, not the count written.
    EXPECT_TRUE(lines[6].startsWith(U(u"003 南北工業")));
    EXPECT_TRUE(lines[6].contains(U(u"*特許1234567 ")));
    EXPECT_EQ(lines[7], U(u"紙送りローラ；用紙を送る紙送りローラ。"));
    EXPECT_EQ(lines.last(), QStringLiteral("--- End of Data ---     TovrinEx"));
    // Exactly one blank line comes before the end line.
    EXPECT_EQ(lines[lines.size() - 2], QString());
    EXPECT_FALSE(lines.join(QString()).contains(U(u"印刷装置")));

    // A table form left from an HTML list asks nothing of the text list: each record keeps its
    // second line.
    s.ListFileKind = 2;
    ASSERT_TRUE(job.run(QStringLiteral("7")));
    // Comparing with the whole earlier list also shows that the rerun replaced the file rather
    // than appending to it.
    EXPECT_EQ(listLines(path), lines);
}

TEST(ListFiles, FullTextListDocumentBlocks)
{
    Job job;
    job.add(threeFolders());
    job.ts.state().OutputFileName = QStringLiteral("ST.TXT");
    ASSERT_TRUE(job.run(QStringLiteral("6")));
    const QStringList lines = listLines(job.ts.state().DataFolder + QStringLiteral("/ST.TXT"));
    // Each document block opens with a separator line that carries its sequence number and is
    // preceded by two blank lines. It is followed by the number line, the applicants, the IPC, the
    // title and the field paragraph, in that order.
    const qsizetype first = lines.indexOf(QStringLiteral("- 1 -     -Morvel-"));
    ASSERT_GE(first, 2);
    EXPECT_EQ(lines[first - 1], QString());
    EXPECT_EQ(lines[first - 2], QString());
    EXPECT_TRUE(lines[first + 1].startsWith(QStringLiteral("特開平10-123456 平成10年5月6日 ")));
    EXPECT_EQ(lines[first + 2], U(u"東西電機　　　発明者　山川　一郎"));
    EXPECT_EQ(lines[first + 3], QStringLiteral("B65H 5/06;G03G 15/00"));
    EXPECT_EQ(lines[first + 4], U(u"紙送り装置"));
    EXPECT_EQ(lines[first + 5], U(u"●【分野】【０００１】本発明は、半導体装置の製造方法に関する。"));
    // No selection is set, so all three folders are written and the registered one gets block 3.
    EXPECT_TRUE(lines.contains(QStringLiteral("- 3 -     -Morvel-")));
    EXPECT_TRUE(lines.contains(U(u"●【手段】本発明は、Ａ層とＢ層とを有する。")));
    EXPECT_EQ(lines.last(), QStringLiteral("--- End of Data ---     TovrinEx"));
}

// Server choice 0 shows both servers, choice 1 only the first and choice 2 only the second;
// numberLink is the link the number itself carries when a single server is chosen.
TEST(ListFiles, HtmlListServersAndLinks)
{
    const QString link1 = QStringLiteral("http://srv1.example.test/pat_www/document?AA98123456/sel.htm-*OFFLINE");
    const QString link2 = QStringLiteral("http://srv2.example.test/pat_www/document?AA98123456/sel.htm-*OFFLINE");
    struct Case {
        int choice;
        bool iServer, kServer;
        QString numberLink;
    } cases[] = {
        {0, true, true, QString()},
        {1, true, false, link1},
        {2, false, true, link2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Job job;
        job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置")),
                 registeredDoc(QStringLiteral("PP01234567"), U(u"特許第１２３４５６７号"))});
        auto& s = job.ts.state();
        s.ServerChoice = c.choice;
        s.OutputFileName = QStringLiteral("SB.HTM");
        ASSERT_TRUE(job.run(QStringLiteral("8")));
        const QStringList lines = listLines(s.DataFolder + QStringLiteral("/SB.HTM"));
        ASSERT_GE(lines.size(), 9);
        // The first eight lines are a fixed HTML head whose Shift_JIS charset matches the CP932
        // bytes that listLines decodes.
        EXPECT_EQ(
            lines.mid(0, 8),
            (QStringList{QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"),
                         QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">"),
                         U(u"<TITLE>特許リスト</TITLE>"), QStringLiteral("</HEAD>"),
                         QStringLiteral("<BODY BGCOLOR=\"#FFFFFFFF\" >"), QStringLiteral("<FONT SIZE=3>"),
                         QStringLiteral("<TT>")}));
        const QString header = lines[8];
        EXPECT_TRUE(header.startsWith(U(u"特許リスト 　( 2件) ")));
        EXPECT_EQ(header.contains(U(u"/pat_www/logoff\">Iサーバ</A> ")), c.iServer);
        EXPECT_EQ(header.contains(U(u"/pat_www/logoff\">Kサーバ</a>")), c.kServer);
        EXPECT_TRUE(header.endsWith(U(u"】")));
        const QString all = lines.join(QLatin1Char('\n'));
        if (c.choice == 0) {
            EXPECT_TRUE(all.contains(QStringLiteral("<A HREF=\"") + link1 +
                                     QStringLiteral("\" target=\"_blank\">I</font></A>")));
            EXPECT_TRUE(all.contains(QStringLiteral("<A HREF=\"") + link2 +
                                     QStringLiteral("\" target=\"_blank\">K</font></A>")));
        } else {
            EXPECT_TRUE(all.contains(QStringLiteral("*<A HREF=\"") + c.numberLink +
                                     QStringLiteral("\" target=\"_blank\">") +
                                     U(u"特開平10-123456 </A> B65H 5/06     <BR>")));
            // A registered number: a leading blank and no target.
            const QString server = c.choice == 2 ? QStringLiteral("srv2") : QStringLiteral("srv1");
            EXPECT_TRUE(
                all.contains(QStringLiteral("* <A HREF=\"http://") + server +
                             U(u".example.test/pat_www/document?PP01234567/sel.htm-*OFFLINE\">特許1234567</A>")));
            // The server that is not chosen must leave no document link at all.
            EXPECT_FALSE(all.contains(c.choice == 2 ? QStringLiteral("srv1.example.test/pat_www/document")
                                                    : QStringLiteral("srv2.example.test/pat_www/document")));
        }
        // The title is bold, followed by the field text, and a <BR> starts the next line.
        EXPECT_TRUE(all.contains(U(u"<B>紙送り装置</B>；半導体装置の製造方法。\n<BR>")));
        EXPECT_EQ(lines.last(), QStringLiteral("</BODY></HTML>"));
        EXPECT_TRUE(lines[lines.size() - 2].startsWith(
            U(u"<BR><BR>　--- End of Data ---     TovrinEx V8.342　【Morvelログオフ ")));
    }
}

// A server without an address: its links are left out (never "http:///…") and the user is told
// once which links the file holds.
TEST(ListFiles, HtmlListWithoutAServerAddressLeavesItsLinksOut)
{
    // kLeftOut is the notice for the second server's address missing while the first's is present;
    // iLeftOut is the reverse.
    const QString kLeftOut = jobrunner::kOneServerAddressMissing.arg(QStringLiteral("Kｻｰﾊﾞ"), QStringLiteral("Kサーバ"),
                                                                     QStringLiteral("Iサーバ"));
    const QString iLeftOut = jobrunner::kOneServerAddressMissing.arg(QStringLiteral("Iｻｰﾊﾞ"), QStringLiteral("Iサーバ"),
                                                                     QStringLiteral("Kサーバ"));
    struct Case {
        int choice;
        bool address1, address2;
        QString notice; // "" : none
    } cases[] = {{1, false, true, jobrunner::kNoServerAddress},
                 {2, true, false, jobrunner::kNoServerAddress},
                 {0, true, false, kLeftOut},
                 {0, false, true, iLeftOut},
                 {0, false, false, jobrunner::kNoServerAddress},
                 {1, true, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.choice).arg(c.address1).arg(c.address2).toStdString());
        Job job;
        job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置")),
                 registeredDoc(QStringLiteral("PP01234567"), U(u"特許第１２３４５６７号"))});
        auto& s = job.ts.state();
        s.ServerChoice = c.choice;
        // Clearing an address models a server without one; the defaults give both servers an
        // address, as the srv1 and srv2 links above show.
        if (!c.address1) s.ServerAddress.clear();
        if (!c.address2) s.ServerAddress2.clear();
        s.OutputFileName = QStringLiteral("SB.HTM");
        ASSERT_TRUE(job.run(QStringLiteral("8")));
        const QString all = listLines(s.DataFolder + QStringLiteral("/SB.HTM")).join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QStringLiteral("http:///")));
        EXPECT_TRUE(all.contains(U(u"特開平10-123456")));
        EXPECT_TRUE(all.contains(U(u"特許1234567")));
        // A server with its address keeps its links.
        const bool first = c.choice != 2 && c.address1, second = c.choice != 1 && c.address2;
        EXPECT_EQ(all.contains(QStringLiteral("http://srv1.example.test/pat_www/document?")), first);
        EXPECT_EQ(all.contains(QStringLiteral("http://srv2.example.test/pat_www/document?")), second);
        const QStringList said = job.ts.dialogs.messages();
        // The last case uses only server 1, which has its address, so the missing second address
        // must not be mentioned.
        if (c.notice.isEmpty()) {
            EXPECT_EQ(said.count(jobrunner::kNoServerAddress) + said.count(kLeftOut) + said.count(iLeftOut), 0);
        } else {
            // A count of exactly 1 shows that the notice is not repeated for each document.
            EXPECT_EQ(said.count(c.notice), 1);
            // It says no links only when the file holds none.
            EXPECT_EQ(c.notice == jobrunner::kNoServerAddress, !first && !second);
        }
    }
}

TEST(ListFiles, HtmlTableHeaderAndRows)
{
    struct Case {
        int kind;
        QString toc;
        int choice;
        QString header;
        QString rowTail;
    } cases[] = {
        {2, QStringLiteral("1"), 1,
         U(u"<tr><td width=\"10%\">　番号<td width=\"50%\">　発明の名称<td width=\"3%\">頁<td width=\"20%\">　出願人<td width=\"10%\">ＩＰＣ<td width=\"15%\">発行日</tr>"),
         U(u"<td width=\"3%\">8<td width=\"20%\">東西電機<td width=\"10%\">B65H 5/06     <td width=\"15%\">H10.5.6</tr>")},
        {3, QStringLiteral("2"), 1,
         U(u"<tr><td width=\"10%\">　番号<td width=\"25%\">　発明の名称<td width=\"10%\">ＩＰＣ<td width=\"15%\">　出願人<td width=\"3%\">頁<td width=\"35%\">　　分　野</tr>"),
         U(u"<td width=\"10%\">B65H 5/06     <td width=\"15%\">東西電機<td width=\"3%\">8<td width=\"35%\">半導体装置の製造方法。</tr>")},
        {3, QStringLiteral("1"), 0,
         U(u"<tr><td width=\"10%\">　番号<th colspan=\"2\"><font size=\"2\">Svr</font></th><td width=\"25%\">　発明の名称<td width=\"3%\">頁<td width=\"15%\">　出願人<td width=\"10%\">ＩＰＣ<td width=\"35%\">　　分　野</tr>"),
         U(u"<td width=\"35%\">半導体装置の製造方法。</tr>")},
    };
    for (const auto& c : cases) {
        // kind * 10 + toc gives 21, 32 and 31, a distinct trace for each case.
        SCOPED_TRACE(c.kind * 10 + c.toc.toInt());
        Job job;
        job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置"))});
        auto& s = job.ts.state();
        s.ListFileKind = c.kind;
        s.TocOrder = c.toc;
        s.ServerChoice = c.choice;
        s.OutputFileName = QStringLiteral("SB.HTM");
        ASSERT_TRUE(job.run(QStringLiteral("8")));
        const QStringList lines = listLines(s.DataFolder + QStringLiteral("/SB.HTM"));
        // The header's column order and widths follow kind and TocOrder; choice 0 adds a
        // two-column server heading after the number.
        EXPECT_TRUE(lines.contains(c.header));
        // The text list's note about the second line is absent from every table form.
        EXPECT_FALSE(lines.join(QString()).contains(U(u"注．２行目")));
        const qsizetype table = lines.indexOf(QStringLiteral("<table border=1>"));
        ASSERT_GE(table, 0);
        // The document row sits two lines below the table start, after the header row, and with
        // one document the table closes on the next line.
        const QString row = lines[table + 2];
        EXPECT_TRUE(row.startsWith(QStringLiteral("<tr><td width=\"12%\">"))) << row.toStdString();
        EXPECT_TRUE(row.contains(U(u"紙送り装置<td width=")));
        EXPECT_TRUE(row.endsWith(c.rowTail)) << row.toStdString();
        EXPECT_EQ(lines[table + 3], QStringLiteral("</table>"));
    }
}

TEST(ListFiles, ColumnsOfTheListLines)
{
    jobrunner::BibliographicRecord r;
    r.IssueDate = QStringLiteral("発行平成10年5月6日");
    // The 平成 era shortens to H and the issue-date prefix is dropped: 平成10年5月6日 gives "H10.5.6".
    EXPECT_EQ(jobrunner::DateColumn(r), QStringLiteral("H10.5.6"));
    r.IssueDate.clear();
    // With no issue date the publication date is used, and a Western year keeps its digits.
    r.PublicationDate = QStringLiteral("2001年12月3日");
    EXPECT_EQ(jobrunner::DateColumn(r), QStringLiteral("2001.12.3"));
    r.PublicationDate = QStringLiteral("令和3年1月7日");
    EXPECT_EQ(jobrunner::DateColumn(r), QStringLiteral("R3.1.7"));
    // An issue date wins over a publication date that is still set; a first year (元) stays as
    // written.
    r.IssueDate = QStringLiteral("発行令和元年5月9日");
    EXPECT_EQ(jobrunner::DateColumn(r), QStringLiteral("R元.5.9"));
    r.IssueDate = QStringLiteral("発行平成元年1月8日");
    EXPECT_EQ(jobrunner::DateColumn(r), QStringLiteral("H元.1.8"));
    // 昭和 is not shortened.
    r.IssueDate = QStringLiteral("発行昭和63年12月1日");
    EXPECT_EQ(jobrunner::DateColumn(r), QStringLiteral("昭和63.12.1"));

    // Applicants are joined with a full-width semicolon and padded with ideographic spaces to 22
    // characters: 11 characters plus 11 spaces.
    EXPECT_EQ(jobrunner::ApplicantColumn(U(u"東西電機甲;南北工業乙")),
              U(u"東西電機甲；南北工業乙") + QString(11, QChar(0x3000)));
    EXPECT_EQ(jobrunner::ApplicantColumn(QStringLiteral("AB  CD")), U(u"AB　CD") + QString(17, QChar(0x3000)));
    // Longer text is cut to the same 22 characters.
    EXPECT_EQ(jobrunner::ApplicantColumn(QString(40, QChar(0x7532))).size(), 22);

    struct Ipc {
        QString text, column;
    } ipcs[] = {
        {QStringLiteral("B41J 2/01;B65H 5/06"), QStringLiteral("B41J 2/01     ")},
        {QStringLiteral("G06F 17/30;G06F 15/00"), QStringLiteral("G06F 17/30     ")},
        {QStringLiteral("B41J 2/01"), QStringLiteral("B41J 2/01")},
        {QStringLiteral("B41J 2/01 B65H"), QStringLiteral("B41J 2/01")},
        {QStringLiteral("B41J;B65H"), QStringLiteral("B41J")},
    };
    // Only the first code is kept. In these cases five trailing blanks appear only when a
    // semicolon follows a code that has a subgroup; a bare class or a tail after a blank gets
    // none.
    for (const auto& c : ipcs) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(jobrunner::IpcColumn(c.text), c.column);
    }
    // Sequence numbers have three digits, so 1000 wraps to "000".
    EXPECT_EQ(jobrunner::SequenceText(7), QStringLiteral("007"));
    EXPECT_EQ(jobrunner::SequenceText(1000), QStringLiteral("000"));
    // For a Word list an upper-case ".TXT" becomes ".doc" and a relative name goes under the data
    // folder; a lower-case ".txt" stays.
    EXPECT_EQ(jobrunner::ListOutputPath(QStringLiteral("L.TXT"), QStringLiteral("/d"), jobrunner::ListKind::Word),
              QStringLiteral("/d/L.doc"));
    EXPECT_EQ(jobrunner::ListOutputPath(QStringLiteral("L.txt"), QStringLiteral("/d"), jobrunner::ListKind::Word),
              QStringLiteral("/d/L.txt"));
    // An absolute name is kept as given.
    EXPECT_EQ(jobrunner::ListOutputPath(QStringLiteral("/x/L.TXT"), QStringLiteral("/d"), jobrunner::ListKind::Rows),
              QStringLiteral("/x/L.TXT"));
    // The Morvel pages' lists: under the data folder whatever the name holds.
    const auto inData = jobrunner::ListPlacement::InDataFolder;
    EXPECT_EQ(
        jobrunner::ListOutputPath(QStringLiteral("/x/L.TXT"), QStringLiteral("/d"), jobrunner::ListKind::Rows, inData),
        QStringLiteral("/d/L.TXT"));
    // With InDataFolder, "../L.HTM" also lands in the data folder: only the file name part is
    // used.
    EXPECT_EQ(
        jobrunner::ListOutputPath(QStringLiteral("../L.HTM"), QStringLiteral("/d"), jobrunner::ListKind::Html, inData),
        QStringLiteral("/d/L.HTM"));
    EXPECT_EQ(
        jobrunner::ListOutputPath(QStringLiteral("L.TXT"), QStringLiteral("/d"), jobrunner::ListKind::Text, inData),
        QStringLiteral("/d/L.TXT"));
}

TEST(ListFiles, TitleMarkupFromTheFolderShowsAsText)
{
    Job job;
    job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), QStringLiteral("<b>X&Y</b>"))});
    auto& s = job.ts.state();
    s.OutputFileName = QStringLiteral("SB.HTM");
    ASSERT_TRUE(job.run(QStringLiteral("8")));
    const QString all = listLines(s.DataFolder + QStringLiteral("/SB.HTM")).join(QLatin1Char('\n'));
    // Angle brackets and ampersands in a folder's title are escaped, so they show as text inside
    // the list's own bold tags.
    EXPECT_TRUE(all.contains(QStringLiteral("<B>&lt;b&gt;X&amp;Y&lt;/b&gt;</B>")));
    EXPECT_FALSE(all.contains(QStringLiteral("<b>X")));

    // The table form escapes the same title inside its cell.
    s.ListFileKind = 2;
    ASSERT_TRUE(job.run(QStringLiteral("8")));
    EXPECT_TRUE(listLines(s.DataFolder + QStringLiteral("/SB.HTM"))
                    .join(QString())
                    .contains(QStringLiteral(">&lt;b&gt;X&amp;Y&lt;/b&gt;<td")));
}

TEST(ListFiles, ListThatCannotBeCreatedStopsTheJobAndAbortLeavesNothing)
{
    Job job;
    job.add(threeFolders());
    auto& s = job.ts.state();
    // A name under folders that do not exist makes creation fail for each of codes 6, 7 and 8, and
    // the error ends with that name.
    s.OutputFileName = job.dir.file(QStringLiteral("no/such/folder/L.TXT"));
    for (const char* code : {"6", "7", "8"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(job.run(QString::fromLatin1(code)));
        EXPECT_TRUE(job.error.startsWith(jobrunner::kListCreateError));
        EXPECT_TRUE(job.error.endsWith(s.OutputFileName));
    }

    // An aborted job leaves neither a new list nor a half-written one over an old one.
    s.OutputFileName = QStringLiteral("L.TXT");
    const QString path = s.DataFolder + QStringLiteral("/L.TXT");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old list\r\n");
    old.close();
    // Drives the output directly so the job can be cut off after one document, before finish.
    auto out = runnerOutput(*job.ts.session, QStringLiteral("7"));
    ASSERT_TRUE(out->begin(runnerCounts(s)));
    out->document(job.folders[0]);
    out->abort();
    // The old list's bytes are unchanged, and the data folder holds no other file, so nothing
    // half-written is left beside it.
    EXPECT_EQ(test::readAll(path), QByteArray("old list\r\n"));
    EXPECT_EQ(QDir(s.DataFolder).entryList(QDir::Files), QStringList{QStringLiteral("L.TXT")});
}

// A batch of today in the table list: 令和 dates in their short form, a WO number with a
// four-digit year linked under its server key.
TEST(ListFiles, TodaysNumbersAndDatesInTheTableList)
{
    Job job;
    job.add({DocFolderBuilder(QStringLiteral("AA21001234"))
                 .tag(U(u"公開番号"), U(u"特開２０２１－００１２３４（Ｐ２０２１－１２３４Ａ）"))
                 .tag(U(u"公開日"), U(u"令和３年（２０２１）１月７日"))
                 .applicant(U(u"株式会社東西電機"))
                 .title(U(u"紙送り装置")),
             DocFolderBuilder(QStringLiteral("PP07000001"))
                 .tag(U(u"特許番号"), U(u"特許第７０００００１号"))
                 .tag(U(u"発行日"), U(u"令和元年５月９日（２０１９．５．９）"))
                 .applicant(U(u"南北工業株式会社"), U(u"特許権者"))
                 .title(U(u"紙送りローラ")),
             DocFolderBuilder(QStringLiteral("OO05012345"))
                 .tag(U(u"国際公開番号"), U(u"ＷＯ２００５／０１２３４５"))
                 .tag(U(u"国際公開日"), U(u"平成１７年１月２０日"))
                 .applicant(U(u"北斗電機"))
                 .title(U(u"印刷装置"))});
    auto& s = job.ts.state();
    s.ListFileKind = 2;
    s.ServerChoice = 1;
    s.OutputFileName = QStringLiteral("SB.HTM");
    ASSERT_TRUE(job.run(QStringLiteral("8")));
    const QStringList lines = listLines(s.DataFolder + QStringLiteral("/SB.HTM"));
    const qsizetype table = lines.indexOf(QStringLiteral("<table border=1>"));
    ASSERT_GE(table, 0);
    // Rows follow folder order, one line each after the header row.
    const QString reiwa = lines[table + 2], registered = lines[table + 3], wo = lines[table + 4];
    EXPECT_TRUE(reiwa.endsWith(U(u"<td width=\"15%\">R3.1.7</tr>"))) << reiwa.toStdString();
    EXPECT_TRUE(registered.endsWith(U(u"<td width=\"15%\">R元.5.9</tr>"))) << registered.toStdString();
    // The WO row links under its folder name as the key and prints the number with its four-digit
    // year.
    EXPECT_TRUE(wo.contains(QStringLiteral("/pat_www/document?OO05012345/sel.htm-*OFFLINE"))) << wo.toStdString();
    EXPECT_TRUE(wo.contains(QStringLiteral("WO2005/012345")));
    // No number that joins the folder prefix to the year appears anywhere in the list.
    EXPECT_FALSE(lines.join(QString()).contains(QStringLiteral("OO20012345")));
}

// Order "出願人（昇順）" over registered and multi-applicant documents: the list comes out in
// the order of the applicant column it prints.
TEST(ListFiles, ApplicantOrderIsTheOrderOfThePrintedApplicantColumn)
{
    Job job;
    auto published = [](const QString& name, const QString& number, const QStringList& applicants) {
        DocFolderBuilder d(name);
        d.tag(U(u"公開番号"), number).tag(U(u"公開日"), U(u"平成１３年（２００１）１月１日"));
        for (const QString& a : applicants) d.applicant(a);
        return d.title(U(u"紙送り装置"));
    };
    job.add({published(QStringLiteral("AA01000001"), U(u"特開２００１－１"),
                       {U(u"株式会社緑川化成"), U(u"青葉光学株式会社")}),
             DocFolderBuilder(QStringLiteral("PP03000002"))
                 .tag(U(u"特許番号"), U(u"特許第３００００２号"))
                 .applicant(U(u"北斗電機株式会社"), U(u"特許権者"))
                 .title(U(u"紙送りローラ")),
             published(QStringLiteral("AA01000003"), U(u"特開２００１－３"), {U(u"青葉光学")}),
             DocFolderBuilder(QStringLiteral("QQ03000004"))
                 .tag(U(u"登録番号"), U(u"実用新案登録第３００００４号"))
                 .applicant(U(u"赤城工業"), U(u"実用新案権者"))
                 .title(U(u"紙送り具"))});
    auto& s = job.ts.state();
    s.ListFileKind = 2;
    s.OutputFileName = QStringLiteral("SB.HTM");
    // These OutputOrder and SortMode values are the settings under which this test expects
    // ascending applicant order.
    s.OutputOrder = 7;
    s.SortMode = 1;
    // The sort pass writes the sort file that SortFile::open reads back; without written there is
    // nothing to list.
    ASSERT_TRUE(jobrunner::RunSortPass(*job.ts.session).written);
    // The runner's loop over the sort file.
    const auto sorted = jobrunner::SortFile::open(s);
    ASSERT_EQ(sorted.recordCount(), 4);
    s.OutputModeCode = QStringLiteral("8");
    auto out = runnerOutput(*job.ts.session, s.OutputModeCode);
    ASSERT_TRUE(out && out->begin(runnerCounts(s)));
    // Records in the sort file are numbered from 1 while CurItemIndex counts from 0, hence r - 1.
    for (int r = 1; r <= sorted.recordCount(); ++r) {
        s.CurItemIndex = r - 1;
        out->document(sorted.folder(r));
    }
    // AtLastItem is set before finish, as the runner does for the last item.
    s.AtLastItem = 1;
    ASSERT_TRUE(out->finish());

    QStringList printed;
    for (const QString& line : listLines(s.DataFolder + QStringLiteral("/SB.HTM"))) {
        const QString cell = QStringLiteral("<td width=\"20%\">");
        const qsizetype at = line.indexOf(cell);
        if (!line.startsWith(QStringLiteral("<tr><td width=\"12%\">")) || at < 0) continue;
        // Takes the text after the applicant cell's tag, cuts it at the next tag and at the first
        // full-width semicolon, and keeps the first printed applicant of each row.
        printed << line.mid(at + cell.size()).section(QLatin1Char('<'), 0, 0).section(QChar(0xFF1B), 0, 0);
    }
    // The company-form words the folders carry are absent from the printed names, and the rows
    // follow the printed names, not the raw applicant text.
    EXPECT_EQ(printed, (QStringList{U(u"北斗電機"), U(u"緑川化成"), U(u"赤城工業"), U(u"青葉光学")}));
    QStringList ascending = printed;
    // std::sort on QString compares UTF-16 code units, so the list must already be in code-unit
    // order.
    std::sort(ascending.begin(), ascending.end());
    EXPECT_EQ(printed, ascending);
}
