#include "patentweb/ActiveContent.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/ProcessedRecord.h"
#include "patentweb/RecordPrinting.h"
#include "support/RecordingPrinter.h"
#include "support/ProcessedPatentWebFile.h"
#include "support/TempDir.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QHash>

#include <gtest/gtest.h>

#include <optional>

using namespace tovrin;
using namespace tovrin::patentweb;
using platform::PrintOp;

namespace {
// The normalised text of record `index` (from 0) of a fixture file.
QString recordText(const QList<test::ProcessedFileRecord>& records, int index)
{
    const QString all = test::ProcessedFileLines(records).join(QLatin1Char(' '));
    qsizetype at = all.indexOf(QStringLiteral("<HR>"));
    for (int i = 0; i < index; ++i) at = all.indexOf(QStringLiteral("<HR>"), at + 10);
    qsizetype end = all.indexOf(QStringLiteral("<HR>"), at + 10);
    if (end < 0) end = all.indexOf(QStringLiteral("--- End of data"));
    return processed::NormaliseRecordText(all.mid(at, end - at));
}

std::vector<const PrintOp*> textOps(const test::RecordingPrinter& p)
{
    std::vector<const PrintOp*> out;
    for (const auto& op : p.ops())
        if (op.kind == PrintOp::Kind::Text && !op.text.isEmpty()) out.push_back(&op);
    return out;
}
} // namespace

TEST(ProcessedRecord, FieldsNumberPastTheUnneededMarkAndClip)
{
    auto records = test::NumberedProcessedRecords(2);
    records[1].unneeded = true;
    records[1].clip = QStringLiteral("5123452");
    QString text = recordText(records, 0);
    const auto r = ParseProcessedRecord(text);
    EXPECT_EQ(r.ClipName, QStringLiteral("US5123451.png"));
    EXPECT_EQ(r.NumberText, QStringLiteral("US5123451 B1"));
    EXPECT_EQ(r.PatentNo, QStringLiteral("US5123451B1"));
    EXPECT_EQ(r.NumberHead, QStringLiteral("US5123451"));
    EXPECT_EQ(r.Title, QStringLiteral("Laminated sheet material number 1"));
    EXPECT_EQ(r.Assignee, QStringLiteral("Acme Sheet Works"));
    EXPECT_EQ(r.ApplicationNo, QStringLiteral("07/123456"));
    EXPECT_EQ(r.FiledDate, QStringLiteral("1999.03.12"));
    EXPECT_EQ(r.IssueDate, QStringLiteral("2001.01.05"));
    EXPECT_TRUE(r.AbstractBlock.startsWith(QStringLiteral("<B>Abstract:</B> A sheet of two layers")));
    EXPECT_FALSE(r.AbstractBlock.contains(QStringLiteral("US.Class")));
    EXPECT_EQ(r.USClass, QStringLiteral("428/212 428/213 "));
    EXPECT_EQ(r.IntlClass, QStringLiteral("B32B 27/00"));

    // The marked record: the number after the mark; a clip name beginning with a digit gets "US".
    QString marked = recordText(records, 1);
    const auto m = ParseProcessedRecord(marked);
    EXPECT_EQ(m.NumberText, QStringLiteral("US5123452 B1"));
    EXPECT_EQ(m.Title, QStringLiteral("Laminated sheet material number 2"));
    EXPECT_EQ(m.ClipName, QStringLiteral("US5123452.png"));

    EXPECT_EQ(ProcessedClipFileName(QStringLiteral("EP1234567")), QStringLiteral("EP1234567.png"));
    EXPECT_TRUE(ProcessedClipFileName(QString()).isEmpty());
}

// The US classes wherever the record holds them: moved by the HTML file job into the centred issue
// line before the abstract (the international classes or the line's end after them), or after
// the abstract up to its "<P>"; the issue line ends where the classes begin, so the abstract and
// the priority after it are found (the next record's frame, with its "</CENTER>", ends the text).
TEST(ProcessedRecord, UsClassesWhereverTheRecordHoldsThem)
{
    const QString head =
        QStringLiteral("<HR> <B>1/1<FONT SIZE=4> [Back] [Next]</font></b> <CENTER><B>US 6000001 B1</B></CENTER> "
                       "<CENTER><B>Sheet</B></CENTER> <CENTER>Acme</CENTER> <CENTER><B>Application No.: </B>"
                       "07/123456, <B>Filed</B> 19990312, <B>Issued</B> 20010105");
    const struct {
        const char* name;
        QString beforeAbstract, afterAbstract;
        QString us, intl;
    } cases[] = {
        {"moved with the international classes",
         QStringLiteral("<center><B>US.Class:</B> 428212 428213<B>Int'l Class:</B> B32B 27/00;</center><P>"),
         {},
         QStringLiteral("428/212 428/213 "),
         QStringLiteral("B32B 27/00")},
        {"moved alone",
         QStringLiteral("<center><B>US.Class:</B> 428212</center><P>"),
         {},
         QStringLiteral("428/212 "),
         {}},
        {"after the abstract",
         QStringLiteral("<P>"),
         QStringLiteral("<B>US.Class:</B> 428212<P>"),
         QStringLiteral("428/212 "),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text =
            head + c.beforeAbstract + QStringLiteral(" <B>Abstract:</B> A sheet.<P>") + c.afterAbstract +
            QStringLiteral(
                " <br><B>Priority: </B>JP 10-123456 19980610<P> </B></B></I></I></FONT><FONT SIZE=3></CENTER>");
        const auto r = ParseProcessedRecord(text);
        EXPECT_EQ(r.USClass, c.us);
        EXPECT_EQ(r.IntlClass, c.intl);
        // The issue line ends before the classes: the abstract and the priority after it are found.
        EXPECT_EQ(r.IssueDate, QStringLiteral("2001.01.05"));
        EXPECT_TRUE(r.AbstractBlock.startsWith(QStringLiteral("<B>Abstract:</B> A sheet.")))
            << r.AbstractBlock.toStdString();
        EXPECT_EQ(r.Priority, QStringLiteral("JP 10-123456 19980610"));
    }
}

TEST(ProcessedRecord, TranslationAndMemoCleanedForPrinting)
{
    test::ProcessedFileRecord rec;
    rec.translatedTitle = QStringLiteral("積層シート材");
    rec.translatedText = QStringLiteral("<B>【分野】</B>本発明は、シートに関する。<B>【抄録】</B>二層のシート。");
    rec.memo = QStringLiteral("要確認<br>次回");
    const auto t = PrintedTranslation(recordText({rec}, 0));
    // The field phrases are repaired ("本発明は、", "関する。", "に。"); the memo loses its tags.
    EXPECT_EQ(t.text, QStringLiteral("【分野】シート。【抄録】二層のシート。 "));
    EXPECT_EQ(t.memo, QStringLiteral("【メモ】 要確認次回"));
}

TEST(IndividualFiles, DocumentOfARecord)
{
    test::ProcessedFileRecord rec;
    rec.unneeded = true;
    const QString text = recordText({rec}, 0);
    const QString doc = IndividualFileText(text, QStringLiteral("US5123456B1"), QStringLiteral("pw.example.com"));
    const QStringList lines = doc.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"));
    // The META line, with the policy that lets the page run no script.
    EXPECT_EQ(lines[1], QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">") +
                            contentSecurityPolicyMeta({}));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("script-src 'none'")));
    EXPECT_EQ(lines[2], QStringLiteral("<TITLE>US5123456B1</TITLE>"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("<BODY>")));
    EXPECT_TRUE(doc.endsWith(QStringLiteral("</BODY></HTML>\r\n\r\n")));
    // The navigation head is gone; the mark, one memo block and the clip request stay.
    EXPECT_FALSE(doc.contains(QStringLiteral("[Next]")));
    EXPECT_FALSE(doc.contains(QStringLiteral("[Back]")));
    EXPECT_TRUE(doc.contains(QStringLiteral("<B>■不要■</B>")));
    EXPECT_EQ(doc.count(QStringLiteral("<!■メモ>")), 1);
    EXPECT_TRUE(
        doc.contains(QStringLiteral("\r\n<!■メモ><font color=#dd0099>【メモ】 </font><!■><br>\r\n<B>Abstract:")));
    EXPECT_TRUE(doc.contains(QStringLiteral(
        "<IMAGE width=120 height=90 Align=\"left\" src=\"http://pw.example.com:80/cgi-bin/getclip?ticket=&patent=US5123456B1\">")))
        << doc.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("\r\n<A HREF=\"http://example.com/US5123456\">")));
    EXPECT_TRUE(doc.contains(QStringLiteral("\r\n<CENTER><B>")));

    // A memo block of the join is kept and no second one is added.
    rec.memo = QStringLiteral("要確認");
    const QString withMemo =
        IndividualFileText(recordText({rec}, 0), QStringLiteral("US5123456B1"), QStringLiteral("h"));
    EXPECT_EQ(withMemo.count(QStringLiteral("<!■メモ>")), 1);
    EXPECT_TRUE(withMemo.contains(QStringLiteral("【メモ】 要確認")));
    // Width and height are the image tag's own, not another tag's.
    rec.imageAttributes = QStringLiteral("Border=0");
    const QString noSize = IndividualFileText(recordText({rec}, 0) + QStringLiteral("<TABLE width=90%>"),
                                              QStringLiteral("N1"), QStringLiteral("h"));
    EXPECT_TRUE(noSize.contains(
        QStringLiteral("<IMAGE Align=\"left\" src=\"http://h:80/cgi-bin/getclip?ticket=&patent=N1\">")));
    // A drawing that the page spelt "<IMG " keeps its clip tag too.
    const QString img = IndividualFileText(
        QStringLiteral("<HR><CENTER><B>US1 B1</B></CENTER><IMG SRC=\"/icon.gif\"> <IMG width=300 Align = \"left\" "
                       "NAME=\"GETCLIP_US1\"><B>Abstract:</B> x"),
        QStringLiteral("US1B1"), QStringLiteral("h"));
    EXPECT_TRUE(img.contains(QStringLiteral(
        "<IMG SRC=\"/icon.gif\"> <IMAGE width=300 Align=\"left\" src=\"http://h:80/cgi-bin/getclip?ticket=&patent=US1B1\">")))
        << img.toStdString();
    // An "<IMG " without a name of its own is no clip tag: the text after it stays.
    const QString icon = IndividualFileText(QStringLiteral("<HR><IMG SRC=\"/icon.gif\"> kept text <A NAME=\"x\"></A>"),
                                            QStringLiteral("US1B1"), QStringLiteral("h"));
    EXPECT_TRUE(icon.contains(QStringLiteral("<IMG SRC=\"/icon.gif\"> kept text")));
    EXPECT_FALSE(icon.contains(QStringLiteral("getclip")));
    // A script or handler of the record does not reach the file.
    const QString hostile =
        IndividualFileText(QStringLiteral("<HR><CENTER><B>US1 B1</B></CENTER><script>steal()</script>"
                                          "<B onclick=\"x()\">Abstract:</B> <img src=a.png onerror=y()>"),
                           QStringLiteral("US1B1"), QStringLiteral("h"));
    EXPECT_FALSE(hostile.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_FALSE(hostile.contains(QStringLiteral("steal(")));
    EXPECT_FALSE(hostile.contains(QStringLiteral("onclick"), Qt::CaseInsensitive));
    EXPECT_FALSE(hostile.contains(QStringLiteral("onerror"), Qt::CaseInsensitive));
}

TEST(IndividualFiles, RelativeFolderIsBesideTheInput)
{
    EXPECT_EQ(KobFolderPath(QStringLiteral("result-KOB"), QStringLiteral("/d/x/result.htm")),
              QStringLiteral("/d/x/result-KOB"));
    EXPECT_EQ(KobFolderPath(QStringLiteral("../k/a-KOB"), QStringLiteral("/d/x/result.htm")),
              QStringLiteral("/d/k/a-KOB"));
    EXPECT_EQ(KobFolderPath(QStringLiteral("/abs/a-KOB"), QStringLiteral("/d/x/result.htm")),
              QStringLiteral("/abs/a-KOB"));
}

TEST(IndividualFiles, FolderAndFileNames)
{
    EXPECT_EQ(DefaultKobFolder(QStringLiteral("/d/result.htm")), QStringLiteral("/d/result-KOB"));
    EXPECT_EQ(DefaultKobFolder(QStringLiteral("/d.x/result")), QStringLiteral("/d.x/result-KOB"));
    for (const char* ok : {"US5123456B1", "JP10-123_A.1"}) EXPECT_TRUE(IsPlainFileName(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"../x", "a/b", ".hidden", "", "US 1", "特許1"})
        EXPECT_FALSE(IsPlainFileName(QString::fromUtf8(bad))) << bad;
}

TEST(ProcessedTexts, TitleOverflowMovesTheAbstractAndEndsTheSecondTime)
{
    test::RecordingPrinter p;
    p.setScaleHeight(286.77);
    ProcessedTexts t;
    t.abstractBlock = QStringLiteral("<B>Abstract:</B> Short text.");
    QStringList words;
    for (int i = 0; i < 160; ++i) words << QStringLiteral("Sheet%1").arg(i);
    t.title = words.join(QLatin1Char(' '));
    int n = 3;
    PrintProcessedTexts(p, t, 92, n);
    // Once past line 19 the title goes on at line 1; the abstract stands at x 107.
    const auto ops = textOps(p);
    ASSERT_FALSE(ops.empty());
    const PrintOp* abstract = ops.back();
    EXPECT_TRUE(abstract->text.startsWith(QStringLiteral("Abstract:")));
    EXPECT_DOUBLE_EQ(abstract->x, 107);
    EXPECT_EQ(ops.front()->font.name, QStringLiteral("Century"));
    EXPECT_TRUE(ops.front()->font.bold);

    // A title of more than two block heights ends the record's texts: no abstract.
    test::RecordingPrinter q;
    for (int i = 160; i < 400; ++i) words << QStringLiteral("Sheet%1").arg(i);
    t.title = words.join(QLatin1Char(' '));
    n = 3;
    PrintProcessedTexts(q, t, 0, n);
    for (const auto* op : textOps(q))
        EXPECT_FALSE(op->text.contains(QStringLiteral("Abstract"))) << op->text.toStdString();
}

TEST(ProcessedTexts, WidenedLinesLongWordsAndTheLastLine)
{
    test::RecordingPrinter p;
    ProcessedTexts t;
    // A title word wider than the column is cut at its width; the line after it is printed.
    t.title = QString(80, QLatin1Char('W')) + QStringLiteral(" end");
    QStringList words;
    for (int i = 0; i < 400; ++i) words << QStringLiteral("word%1").arg(i);
    t.abstractBlock = QStringLiteral("<B>Abstract:</B> ") + words.join(QLatin1Char(' '));
    int n = 2;
    PrintProcessedTexts(p, t, 0, n);
    const auto ops = textOps(p);
    ASSERT_GE(ops.size(), 3u);
    p.setFont(ops[0]->font);
    EXPECT_LE(p.textWidth(ops[0]->text), 110.0);
    EXPECT_TRUE(ops[0]->text.startsWith(QStringLiteral("WWW")));
    EXPECT_EQ(n, 22);
    // Full abstract lines are widened just past 110 mm; line 21 ends in "+".
    const auto first = std::find_if(ops.begin(), ops.end(), [](const PrintOp* op) { return op->font.size == 9.5; });
    ASSERT_NE(first, ops.end());
    const PrintOp* full = *first;
    EXPECT_TRUE(full->text.startsWith(QStringLiteral("Abstract:  "))) << full->text.toStdString();
    p.setFont(full->font);
    EXPECT_GT(p.textWidth(full->text), 110.0);
    EXPECT_TRUE(full->text.contains(QStringLiteral("  ")));
    EXPECT_TRUE(ops.back()->text.endsWith(QLatin1Char('+')));
    EXPECT_NEAR(ops.back()->y, 5 + 4.1 * 21, 1e-9);

    // A long word after a short line is hyphenated after 8 characters.
    test::RecordingPrinter h;
    t.title = QStringLiteral("T");
    t.abstractBlock = QStringLiteral("Short Polytetrafluoroethylene Polytetrafluoroethylenecopolymerisation");
    n = 0;
    PrintProcessedTexts(h, t, 0, n);
    const auto hops = textOps(h);
    ASSERT_EQ(hops.size(), 3u);
    h.setFont(hops[1]->font);
    ASSERT_LT(h.textWidth(QStringLiteral("Short Polytetrafluoroethylene")), 94);
    EXPECT_TRUE(hops[1]->text.endsWith(QStringLiteral(" Polytetr-"))) << hops[1]->text.toStdString();
    EXPECT_EQ(hops[2]->text, QStringLiteral("afluoroethylenecopolymerisation"));
    // A word beginning with a digit is not hyphenated.
    test::RecordingPrinter d;
    t.abstractBlock = QStringLiteral("Short 1234567890123456789012345678901234567890123456789012345678901234567890");
    n = 0;
    PrintProcessedTexts(d, t, 0, n);
    EXPECT_EQ(textOps(d)[1]->text, QStringLiteral("Short"));
}

TEST(ProcessedTexts, TranslatedTextThenTheMemoInMincho)
{
    test::RecordingPrinter p;
    ProcessedTexts t;
    t.title = QStringLiteral("Laminated sheet");
    t.patentNo = QStringLiteral("US5123456B1");
    t.translatedTitle = QStringLiteral("積層シート");
    t.translatedText = QStringLiteral("【抄録】二層のシート。");
    t.memo = QStringLiteral("【メモ】 要確認");
    t.abstractBlock = QStringLiteral("Abstract: Two layers.");
    int n = 2;
    PrintProcessedTexts(p, t, 0, n);
    const auto ops = textOps(p);
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0]->font.name, QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_DOUBLE_EQ(ops[0]->font.size, 9.5);
    EXPECT_EQ(ops[1]->text, QStringLiteral("積層シート"));
    EXPECT_EQ(ops[1]->font.name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(ops[2]->text, QStringLiteral("【抄録】二層のシート。"));
    EXPECT_EQ(ops[3]->text, QStringLiteral("【メモ】 要確認"));
    for (const auto* op : {ops[2], ops[3]}) {
        EXPECT_EQ(op->font.name, QStringLiteral("ＭＳ 明朝"));
        EXPECT_DOUBLE_EQ(op->font.size, 10);
        EXPECT_FALSE(op->font.bold);
    }
    EXPECT_NEAR(ops[3]->y, 5.2 + 4.1 * 6, 1e-9);
    EXPECT_EQ(ops[4]->text, QStringLiteral("Abstract: Two layers."));
}

TEST(ProcessedBlock, ClassLineShortening)
{
    test::RecordingPrinter measure;
    measure.setFont({QStringLiteral("Century"), 10, false});
    // Words of `unit` until the text is at least `mm` wide.
    const auto wide = [&measure](const QString& unit, double mm) {
        QString t;
        while (measure.textWidth(t) < mm) t += unit;
        return t;
    };
    struct Case {
        const char* name;
        QString us, intl;
        bool usCut, intlCut;
    };
    const QList<Case> cases{
        {"both wide", wide(QStringLiteral("428/212 "), 90), wide(QStringLiteral("B32B27/00 "), 90), true, true},
        {"international wide", wide(QStringLiteral("428/212 "), 60), wide(QStringLiteral("B32B27/00 "), 120), false,
         true},
        {"US wide", wide(QStringLiteral("428/212 "), 120), wide(QStringLiteral("B32B27/00 "), 60), true, false},
        {"no blank to cut at", QStringLiteral("428/212 "), wide(QStringLiteral("B32B27/00;"), 170), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingPrinter p;
        PatentWebRecord r;
        r.USClass = c.us;
        r.IntlClass = c.intl;
        int line = 0;
        PrintRecordBlock(p, kBlock3, r, 1, 1, 1, line);
        const auto ops = textOps(p);
        const PrintOp* classes = ops.back();
        const qsizetype open = classes->text.indexOf(QStringLiteral("  <"));
        ASSERT_GE(open, 0) << classes->text.toStdString();
        const QString us = classes->text.left(open);
        const QString intl = classes->text.mid(open + 3).chopped(1);
        EXPECT_EQ(us.endsWith(QStringLiteral(" +")), c.usCut) << us.toStdString();
        EXPECT_EQ(intl.endsWith(QStringLiteral(" +")), c.intlCut) << intl.toStdString();
        measure.setFont(classes->font);
        if (c.usCut && c.intlCut) {
            EXPECT_LT(measure.textWidth(us.chopped(2)), 83);
            EXPECT_LT(measure.textWidth(intl.chopped(2)), 83);
        } else if (c.intlCut && QString(c.name) != QLatin1String("no blank to cut at")) {
            EXPECT_LT(measure.textWidth(us + intl.chopped(2)), 166);
        }
    }
    // Only an international class: no angle brackets.
    test::RecordingPrinter p;
    PatentWebRecord r;
    r.IntlClass = QStringLiteral("B32B 27/00");
    int line = 0;
    PrintRecordBlock(p, kBlock3, r, 1, 1, 1, line);
    EXPECT_EQ(textOps(p).back()->text, QStringLiteral("B32B 27/00"));
}

namespace {
// The records of a processed file split into `folder` as the job splits them: the lines it
// reports; `notWritten` gets the count of records without a file.
QStringList splitRecords(const QList<test::ProcessedFileRecord>& records, platform::ReplaceMany& files,
                         const QString& folder, int* notWritten = nullptr)
{
    QStringList lines;
    IndividualFileWriter writer(files, folder, QStringLiteral("h"), [&lines](const QString& line) { lines << line; });
    processed::Reader reader(test::ProcessedFileLines(records));
    for (int no = 1; auto t = reader.nextText(); ++no) {
        writer.add(t->text, no);
        if (t->last) break;
    }
    writer.finish();
    if (notWritten) *notWritten = writer.notWritten();
    return lines;
}
} // namespace

// The split's writer makes the pages on worker threads, yet writes and reports in record order,
// over many batches; each file is the record's individual file, and a name it cannot take leaves no
// temporary file behind.
TEST(IndividualFileWriter, FilesAndLinesInRecordOrder)
{
    auto records = test::NumberedProcessedRecords(150);
    for (int i = 0; i < records.size(); ++i) {
        if (i % 7 == 3) records[i].number.clear();
        if (i % 11 == 5) records[i].number = QStringLiteral("../x%1").arg(i);
    }
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("KOB"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("US512345100B1.htm"))); // record 100's name is a folder's

    // What each record should come to, read one by one as the job reads them.
    QStringList expectedLines;
    QHash<QString, QString> expectedFiles;
    processed::Reader plain(test::ProcessedFileLines(records));
    for (int no = 1; auto r = plain.next(); ++no) {
        const QString head = QString::number(no) + QStringLiteral("件目：");
        const QString path = folder + QLatin1Char('/') + r->number + QStringLiteral(".htm");
        if (r->number.isEmpty())
            expectedLines << head + QStringLiteral("番号がないので個別ファイルを作りませんでした。");
        else if (!IsPlainFileName(r->number))
            expectedLines << head + QStringLiteral("番号「") + r->number +
                                 QStringLiteral("」はファイル名にできないので個別ファイルを作りませんでした。");
        else if (no == 100) expectedLines << head + kNotWritten + path;
        else
            expectedFiles.insert(r->number + QStringLiteral(".htm"),
                                 IndividualFileText(r->text, r->number, QStringLiteral("h")));
        if (r->last) break;
    }
    ASSERT_GT(expectedLines.size(), 30);

    platform::ReplaceMany files;
    int notWritten = 0;
    EXPECT_EQ(splitRecords(records, files, folder, &notWritten), expectedLines);
    EXPECT_EQ(notWritten, expectedLines.size());
    EXPECT_TRUE(files.sync());
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    QStringList expectedNames = expectedFiles.keys();
    expectedNames.sort();
    EXPECT_EQ(names, expectedNames);
    for (const QString& name : names)
        EXPECT_EQ(platform::cp932::decode(test::readAll(folder + QLatin1Char('/') + name)), expectedFiles.value(name))
            << name.toStdString();
}

// One number in records far apart (in batches of different workers) among records of very
// different sizes: its file is the later record's, and every run writes the same bytes.
TEST(IndividualFileWriter, LaterRecordOfANumberWinsEveryRun)
{
    auto records = test::NumberedProcessedRecords(300);
    for (int i = 0; i < records.size(); i += 7) records[i].abstract = QString(40000, QLatin1Char('x'));
    records[3].abstract = QString(400000, QLatin1Char('o')) + QStringLiteral("older record");
    records[290].number = records[3].number;
    records[290].anchor = records[3].anchor;
    records[290].abstract = QStringLiteral("later record");
    const QString name = QString(records[3].number).remove(QLatin1Char(' ')) + QStringLiteral(".htm");

    test::TempDir dir;
    std::optional<QHash<QString, QByteArray>> first;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        const QString folder = dir.mkdir(QStringLiteral("KOB%1").arg(run));
        platform::ReplaceMany files;
        int notWritten = -1;
        const QStringList lines = splitRecords(records, files, folder, &notWritten);
        EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(notWritten, 0);
        QHash<QString, QByteArray> made;
        for (const QString& file : QDir(folder).entryList(QDir::Files))
            made.insert(file, test::readAll(folder + QLatin1Char('/') + file));
        ASSERT_EQ(made.size(), 299);
        const QString kept = platform::cp932::decode(made.value(name));
        EXPECT_TRUE(kept.contains(QStringLiteral("later record")));
        EXPECT_FALSE(kept.contains(QStringLiteral("older record")));
        if (!first) first = made;
        else EXPECT_TRUE(made == *first);
    }
}

// A joined page a browser saved again is read by its own tags: in the server's form from its
// marker on, so that the print finds every field as in the page untouched. A record without the
// marker, and the join's header line, are read as they stand.
TEST(ProcessedRecord, AJoinedPageSavedAgainIsReadByItsOwnTags)
{
    const QStringList header{
        QStringLiteral("<HR>"),
        QStringLiteral("  <A NAME=\"US6000001B1\"></A><B> 1/1 <FONT SIZE=4>[Back]　[Next] </font></B>")};
    const QStringList untouched{
        QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
        QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
        QStringLiteral("<TITLE>US6000001B1</TITLE>"),
        QStringLiteral("<center></center>"),
        QStringLiteral("<CENTER><B>US6000001 B1</B> <B>Sheet feeder</B></CENTER>"),
        QStringLiteral("<CENTER>Acme <I>Sheet</I> Works</CENTER>"),
        QStringLiteral(
            "<CENTER><B>Application No.: </B>07/123456, <B>Filed</B> 19990312, <B>Granted</B> 20010105</CENTER>"),
        QStringLiteral("<B>Abstract:</B> A sheet of two layers."),
        QStringLiteral("<B>US.Class:</B> 428212 428213<P><B>Int'l Class:</B> B32B 27/00;</center>"),
        QStringLiteral("<IMAGE widh=\"500\" Align = \"left\" NAME=\"GETCLIP_US6000001B1\">")};
    // As Chromium's complete save writes it back, under the line that save puts first.
    const QStringList savedAgain{
        QStringLiteral("<!-- saved from url=(0031)file:///k-KOB/US6000001B1.htm -->"),
        QStringLiteral("<html><!--個別ファイル，Tovrin，Patent Web--><head><meta http-equiv=\"Content-Type\" "
                       "content=\"text/html; charset=Shift_JIS\">"),
        QStringLiteral("<title>US6000001B1</title>"),
        QStringLiteral("<center></center>"),
        QStringLiteral("<center><b>US6000001 B1</b> <b>Sheet feeder</b></center>"),
        QStringLiteral("<center>Acme <i>Sheet</i> Works</center>"),
        QStringLiteral(
            "<center><b>Application No.: </b>07/123456, <b>Filed</b> 19990312, <b>Granted</b> 20010105</center>"),
        QStringLiteral("<b>Abstract:</b> A sheet of two layers."),
        QStringLiteral(
            "<b>US.Class:</b> 428212 428213</font><p><font size=\"3\"> <b>Int'l Class:</b> B32B 27/00;  </font>"),
        QStringLiteral("<IMAGE widh=\"500\" Align = \"left\" NAME=\"GETCLIP_US6000001B1\">")};
    const auto read = [&header](const QStringList& page) {
        processed::Reader reader(header + page);
        auto record = reader.nextText();
        return record ? record->text : QString();
    };
    const auto fields = [](QString text) {
        text = processed::NormaliseRecordText(text);
        const PatentWebRecord r = ParseProcessedRecord(text);
        return QStringList{r.NumberText, r.Title,   r.Assignee,  r.ApplicationNo, r.FiledDate,
                           r.IssueDate,  r.USClass, r.IntlClass, r.AbstractBlock, r.ClipName};
    };
    const QStringList expected = fields(read(untouched));
    EXPECT_EQ(
        expected,
        (QStringList{QStringLiteral("US6000001 B1"), QStringLiteral("Sheet feeder"), QStringLiteral("Acme Sheet Works"),
                     QStringLiteral("07/123456"), QStringLiteral("1999.03.12"), QStringLiteral("2001.01.05"),
                     QStringLiteral("428/212 428/213 "), QStringLiteral("B32B 27/00"),
                     QStringLiteral("<B>Abstract:</B> A sheet of two layers. "), QStringLiteral("US6000001B1.png")}));
    const QString saved = read(savedAgain);
    EXPECT_EQ(fields(saved), expected);
    // The join's header line and what the page holds before its marker stand as written.
    EXPECT_TRUE(saved.startsWith((header + savedAgain.mid(0, 1)).join(QLatin1Char(' ')) + QStringLiteral(" <html>")))
        << saved.toStdString();

    // The program's own pages and a record without the marker are read as the file holds them.
    EXPECT_EQ(read(untouched), (header + untouched).join(QLatin1Char(' ')));
    const QStringList unmarked = savedAgain.mid(2);
    EXPECT_EQ(read(unmarked), (header + unmarked).join(QLatin1Char(' ')));
}
