// Pages an outsider shapes into many short lines: every reader of a whole saved page, walked the
// way a user reaches it, costs what the page's content costs. Each reader reads a page holding
// 16 MB of line ends, of "x" lines and of " " lines beside the same bytes as blanks on one line,
// in a child whose address space is bounded from what the blanks took: one text a line (24 bytes
// at the least, 16 M of them) does not fit, and each shape must give what the blanks gave.
#include "citation/CitationRun.h"
#include "citation/FamilyRun.h"
#include "keywords/HitPage.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileJob.h"
#include "patentweb/PatWebPrintJob.h"
#include "patentweb/PatentWebLogin.h"
#include "patentweb/TranslationHandOff.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "patentweb/SavedPages.h"
#include "searchweb/WebFullPrintJob.h"
#include "support/AddressLimit.h"
#include "support/LineShapes.h"
#include "support/CitingPageBuilder.h"
#include "support/FamilyReportPage.h"
#include "support/PatentWebPage.h"
#include "support/QuietCitationViews.h"
#include "support/QuietJobView.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <functional>

using namespace tovrin;

namespace {

using namespace test::line_shapes;

QByteArray cp932(const QString& text) { return platform::cp932::encode(text); }

// A saved Patent Web page of one record, `shape` between its contents list and the record.
QString patentWebPage(const test::TempDir& dir, Shape shape, qint64 bytes = kShapeBytes)
{
    test::PatentWebPageRecord record;
    record.clip.clear(); // nothing to fetch
    const QByteArray page = test::PatentWebPage({record});
    const qsizetype at = page.indexOf("<B>Record ");
    const qsizetype lineStart = page.lastIndexOf('\n', at) + 1;
    return writeShaped(dir, QStringLiteral("pw-%1.htm").arg(int(shape)), page.left(lineStart), shape,
                       page.mid(lineStart), bytes);
}

// A Patent Web printer run on the page: what it printed, its end message among them. With a
// `source` folder, the translation there (JPN.txt) is merged.
QString printPatentWeb(const patentweb::PatWebWindowSpec& spec, const QString& page, const QString& source = {})
{
    test::TempDir dir;
    platform::SystemClock clock; // events run once a slice of time, as a user's run has them
    test::TestSession ts(&clock);
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    s.SourceFolder = source.isEmpty() ? dir.mkdir(QStringLiteral("src")) : source;
    s.TranslationFlag = source.isEmpty() ? 0 : 1;
    s.ProductTitle = QStringLiteral("Tovrin");
    s.InputFileName = page;
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("text:")});
    test::QuietJobView view;
    patentweb::PatWebPrintJob job(*ts.session, spec, view);
    job.run();
    QStringList texts = ts.printedTexts();
    for (const auto& prompt : ts.dialogs.transcript) texts << prompt.text;
    return texts.join(QLatin1Char('\n'));
}

// The family run on this month's saved `page`, in the folder `name` of `dir`, as its window starts
// it: the ledger watches EP0512345, last month's page had it alone. What the user was told, then
// every file of the report folder by name and text, the folder named "F"; empty when the run did
// not finish.
QString familyRunOf(const test::TempDir& dir, const QString& name, const QString& page)
{
    test::TestSession ts;
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(name + QStringLiteral("/prog"));
    s.ProductTitle = QStringLiteral("Tovrin");
    s.InputFileName = page;
    dir.writeLines(name + QStringLiteral("/prog/QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("ファミリー=0")});
    ts.clock.set(QDateTime(QDate(2026, 2, 3), QTime(10, 0, 0)));
    const citation::FamilyFields fields{
        dir.writeLines(name + QStringLiteral("/daicho.csv"), {QStringLiteral("1,EP0512345,分光器")}),
        dir.writeLines(name + QStringLiteral("/fam0101.htm"), test::familyPage({{{QStringLiteral("EP0512345")}}})),
        dir.file(name + QStringLiteral("/fam0201.htm")), QStringLiteral("知財部")};
    ts.dialogs.queue({QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    test::QuietFamilyView view;
    if (citation::runFamilyMonitoring(*ts.session, view, fields) != citation::FamilyRunEnd::Finished) return {};
    // This month's page is kept byte for byte.
    if (QFileInfo(fields.currentDataFile).size() != QFileInfo(page).size()) return {};
    const QString folder = fields.currentDataFile.chopped(4);
    QStringList out = ts.dialogs.messages();
    for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name))
        out << file << platform::readTextFile(folder + QLatin1Char('/') + file).value_or(QString());
    return out.join(u'\n').replace(folder, QStringLiteral("F"));
}

// A saved Morvel result page of two records without drawings, `shape` between its head and them.
QString morvelPage(const test::TempDir& dir, Shape shape)
{
    QString records;
    for (int n = 1; n <= 2; ++n)
        records +=
            QStringLiteral("<A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-00000%1 3頁 2クレーム<BR>株式会社試験<BR>"
                           "Ｇ０６Ｆ  １／００<BR><B>装置%1</B></NOBR><BR>【要約】試験の装置。<BR><BR>"
                           "<A HREF=\"x\">全文</A><HR>0123456789abcdef\r\n")
                .arg(n);
    return writeShaped(dir, QStringLiteral("morvel-%1.htm").arg(int(shape)), "<HTML>\r\n", shape,
                       cp932(records + QStringLiteral("</HTML>\r\n")));
}

// The web result page printers (QzpWeb3 three blocks a page, QzpWeb1 a document a page) on the
// page: what each printed and said.
QString printMorvelPage(const QString& page)
{
    struct : searchweb::WebFullJobView {
        void clearSurface() override {}
        void writeLine(const QString&) override {}
        void showProgress(const QString&) override {}
        void setFrameVisible(bool) override {}
    } view;
    QStringList out;
    for (const QString& code : {QStringLiteral("1"), QStringLiteral("41")}) {
        test::TempDir dir;
        platform::SystemClock clock; // events run once a slice of time, as a user's run has them
        test::TestSession ts(&clock);
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.SourceFolder = dir.mkdir(QStringLiteral("src"));
        s.ServerAddress = QStringLiteral("morvel.test");
        s.FigureSize = QStringLiteral("1");
        s.ProductTitle = QStringLiteral("Tovrin");
        s.OutputModeCode = code;
        s.InputFileName = page;
        ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        if (code == QLatin1String("1")) searchweb::WebPrintJob(*ts.session, view).run();
        else searchweb::WebFullPrintJob(*ts.session, view).run();
        if (s.ItemCount != 2) return {};
        out << ts.printedTexts() << ts.dialogs.messages();
    }
    return out.join(u'\n');
}

// The keyword analysis's hit page of the documents "AA01" and "AA02" of `source`, as its window
// writes it: the page's lines but those of the filler (empty, "x" or " " lines, a line of
// blanks); empty when the page was not written or lacks the filler.
QString hitPageOf(const QString& source, const QString& data)
{
    const keywords::HitPageRequest request{QStringLiteral("装置 (2)"), QStringLiteral("AA01,AA02,"), source,
                                           QStringLiteral("srv.example"), false};
    const QString path = keywords::WriteHitPage(data, request);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() < kShapeBytes - kMB) return {};
    // The page's own lines are short: a line's first 4 KB are kept, none of a filler line.
    QStringList kept;
    QByteArray line;
    bool filler = true;
    const auto take = [&] {
        if (!filler) kept << QString::fromUtf8(line);
        line.clear();
        filler = true;
    };
    while (!file.atEnd()) {
        const QByteArray block = file.read(kMB);
        for (const char c : block) {
            if (c == '\n') {
                take();
            } else if (c != '\r') {
                filler = filler && (c == 'x' || c == ' ');
                if (line.size() < 4096) line += c;
            }
        }
    }
    take();
    return kept.join(u'\n').replace(source, QStringLiteral("source"));
}

} // namespace

// A document page whose lines end at CR (a lone LF ends none in this reader) gives the hit page
// the blanks give, written as it is made.
TEST(PageLineShapes, KeywordHitPageWalksEachDocumentAtTheCostOfItsContent)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QByteArray head = cp932(QStringLiteral("<A HREF=p>前の抄録</A> <A HREF=n>次の抄録</A><B>装置</B>\r\n"));
    const QByteArray tail = cp932(QStringLiteral("\r\n<NOBR>特開2001-1</NOBR><BR>光学装置\r\n"));
    const qint64 bytes = kShapeBytes - kMB; // within the document page's bound
    walkShapes(
        [&](Shape s) {
            const QString source = QStringLiteral("shape%1/batch12").arg(int(s));
            dir.mkdir(source + QStringLiteral("/AA01"));
            const QString page = writeShaped(dir, source + QStringLiteral("/AA01/sel.htm"), head, s, tail, bytes);
            QFile f(page);
            if (!f.open(QIODevice::ReadWrite)) return QString();
            // The filler's LF as CR, in place.
            for (qint64 at = head.size(); at < head.size() + bytes; at += kMB) {
                f.seek(at);
                QByteArray block = f.read(kMB);
                block.replace('\n', '\r');
                f.seek(at);
                f.write(block);
            }
            f.close();
            dir.write(source + QStringLiteral("/AA02/sel.htm"), head + tail);
            dir.mkdir(source + QStringLiteral("/data"));
            return dir.file(source);
        },
        [](const QString& source) { return hitPageOf(source, source + QStringLiteral("/data")); }, bytes);
}

TEST(PageLineShapes, WebResultPagePrintersReadThePageAtTheCostOfItsContent)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    walkShapes([&](Shape s) { return morvelPage(dir, s); },
               [](const QString& page) {
                   const QString printed = printMorvelPage(page);
                   return printed.count(QStringLiteral("特開2001-000002")) == 2 ? printed : QString();
               });
}

TEST(PageLineShapes, PatentWebPrintReadsThePageAtTheCostOfItsContent)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    walkShapes([&](Shape s) { return patentWebPage(dir, s); },
               [](const QString& page) {
                   const QString printed = printPatentWeb(patentweb::patWeb3Spec(), page);
                   return printed.contains(QStringLiteral("Laminated sheet material")) ? printed : QString();
               });
}

// PatWeb1 ("1件/頁") on one record after 48 MB of "x" lines prints the record as after blanks.
TEST(PageLineShapes, OnePerPagePrintsTheRecordAfterManyShortLines)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const qint64 bytes = 48 * kMB;
    const QString blanks = patentWebPage(dir, Shape::Blanks, bytes);
    const QString xLines = patentWebPage(dir, Shape::XLines, bytes);
    const qint64 before = test::addressSpaceNow();
    const QString want = printPatentWeb(patentweb::patWeb1Spec(), blanks);
    ASSERT_TRUE(want.contains(QStringLiteral("Laminated sheet material"))) << want.toStdString();
    const qint64 peak = std::max<qint64>(0, addressSpacePeak() - before);
    const qint64 headroom = peak + peak / 2 + 96 * kMB;
    ASSERT_LT(headroom, textPerLineCost(Shape::XLines, bytes));
    ASSERT_TRUE(test::limitAddressSpace(headroom));
    EXPECT_EQ(printPatentWeb(patentweb::patWeb1Spec(), xLines), want);
}

namespace {

// A folder of its own in `dir` holding JPN.txt: the translation of the record US6000001, then
// `more` and `filler` to 16 MB (in blocks of `unit`).
QString translationFolder(const test::TempDir& dir, const QString& name, const QString& more, const QByteArray& unit)
{
    const QString folder = dir.mkdir(name);
    QFile f(dir.file(name + QStringLiteral("/JPN.txt")));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(
        cp932(QStringLiteral("US6000001 , - 1/ 1-\r\n:TI： 積層シート材料\r\nAB：【抄録】二層のシート。\r\nED：\r\n") +
              more));
    const QByteArray block = unit.repeated(kMB / unit.size());
    for (qint64 n = 0; n < kShapeBytes; n += block.size()) f.write(block);
    return folder;
}

QString printTranslated(const QString& page, const QString& source)
{
    const QString printed = printPatentWeb(patentweb::patWeb1Spec(), page, source);
    return printed.contains(QStringLiteral("積層シート材料")) && printed.contains(QStringLiteral("二層のシート"))
               ? printed
               : QString();
}

QString translatedPage(const test::TempDir& dir)
{
    test::PatentWebPageRecord record;
    record.clip.clear();
    record.number = QStringLiteral("US6000001 B1");
    return dir.write(QStringLiteral("translated.htm"), test::PatentWebPage({record}));
}

} // namespace

// The translation merged into the print takes its lines one at a time: the list of a lead-in
// ("以下を含む：") that no "。" closes, of many short lines, costs their text.
TEST(PageLineShapes, TheTranslationsLinesCostTheirText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QString page = translatedPage(dir);
    walkShapes(
        [&](Shape s) {
            return translationFolder(dir, QStringLiteral("jpn-%1").arg(int(s)),
                                     QStringLiteral("本装置は、以下を含む：\r\n"), filler(s, 2));
        },
        [&](const QString& source) { return printTranslated(page, source); });
}

// Entries of a translation ("ED:" ends one) are walked where they stand in its text: 16 MB of
// "ED:" lines, an entry each, print what as many blanks on one line print.
TEST(PageLineShapes, TheTranslationsEntriesCostTheirText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QString page = translatedPage(dir);
    const QString blanks = translationFolder(dir, QStringLiteral("jpn-blanks"), {}, " ");
    const QString entries = translationFolder(dir, QStringLiteral("jpn-entries"), {}, "ED:\n");
    const qint64 before = test::addressSpaceNow();
    const QString want = printTranslated(page, blanks);
    ASSERT_FALSE(want.isEmpty());
    const qint64 peak = std::max<qint64>(0, addressSpacePeak() - before);
    // An entry a text: 4 M entries of a list entry (24 bytes) and a block (32 bytes) each.
    const qint64 headroom = peak + peak / 2 + 32 * kMB;
    ASSERT_LT(headroom, kShapeBytes / 4 * (24 + 32)) << "blanks took " << peak;
    ASSERT_TRUE(test::limitAddressSpace(headroom));
    EXPECT_EQ(printTranslated(page, entries), want);
}

TEST(PageLineShapes, ProcessedFileOfAUtf16PageCountsItsRecordsFromItsText)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    walkShapes(
        [&](Shape s) {
            // The same page in UTF-16 with its byte order mark: every byte of the filler doubled.
            const QString path = patentWebPage(dir, s, kShapeBytes / 2);
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) return QString();
            const QString text = QString::fromLatin1(f.readAll());
            f.close();
            const QString utf16 = dir.file(QStringLiteral("pw16-%1.htm").arg(int(s)));
            QFile out(utf16);
            if (!out.open(QIODevice::WriteOnly)) return QString();
            out.write("\xFF\xFE");
            out.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            return utf16;
        },
        [&](const QString& page) {
            platform::SystemClock clock;
            test::TestSession ts(&clock);
            auto& s = ts.state();
            s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
            s.SourceFolder = dir.mkdir(QStringLiteral("out"));
            s.OutputFileName = QStringLiteral("processed.htm");
            s.ProductTitle = QStringLiteral("Tovrin");
            s.InputFileName = page;
            ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
            test::QuietJobView view;
            patentweb::HtmlFileJob job(*ts.session, view);
            job.run();
            QFile written(platform::joinPath(s.SourceFolder, s.OutputFileName));
            if (s.ItemCount != 1 || !written.open(QIODevice::ReadOnly)) return QString();
            const QString text = platform::cp932::decode(written.readAll());
            return text.endsWith(QStringLiteral("</HTML>\r\n")) ? QString::number(s.ItemCount) : QString();
        });
}

TEST(PageLineShapes, ClaimsDownloadAndTranslationHandOffReadThePageAtTheCostOfItsContent)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    // A European record, which asks the claims service nothing: the whole page is gone over.
    const QStringList lines = test::savedPage({test::threeRecords().at(2)});
    const qsizetype toc = lines.indexOf(QStringLiteral("</PRE>")) + 1;
    const QByteArray head = cp932(lines.mid(0, toc).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QByteArray tail = cp932(lines.mid(toc).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    walkShapes([&](Shape s) { return writeShaped(dir, QStringLiteral("claims-%1.htm").arg(int(s)), head, s, tail); },
               [](const QString& page) {
                   platform::SystemClock clock;
                   test::TestSession ts(&clock);
                   ts.state().InputFileName = page;
                   ts.state().ProductTitle = QStringLiteral("Tovrin");
                   ts.dialogs.queue(
                       {QStringLiteral("text:1"), QStringLiteral("Yes"), QStringLiteral("OK"), QStringLiteral("OK")});
                   struct : patentweb::ClaimsDownloadView {
                       void showRunLook() override {}
                       void showProgress(const QString&, const QColor&) override {}
                       void showFinal(const QString&) override {}
                       void beep() override {}
                   } claimsView;
                   patentweb::ClaimsDownload claims(*ts.session, claimsView);
                   claims.run();
                   struct : patentweb::HandOffView {
                       void showProgress(const QString&) override {}
                       void hideProgress() override {}
                   } handOffView;
                   patentweb::TranslationHandOff handOff(*ts.session, handOffView);
                   if (!handOff.run()) return QString();
                   const QString clip = ts.clipboard.text();
                   return clip.contains(QStringLiteral("Brake unit")) ? ts.dialogs.messages().join(u'\n') + clip
                                                                      : QString();
               });
}

TEST(PageLineShapes, FamilyAndCitationReadersReadThePageAtTheCostOfItsContent)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    const QStringList family = test::familyPage({{{QStringLiteral("EP0512345")}, {QStringLiteral("US5123456")}}});
    const QByteArray familyHead = cp932(family.mid(0, 2).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QByteArray familyTail = cp932(family.mid(2).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // A saved citing page of two owners, the shape before its title.
    test::SavedPageSpec citing;
    citing.cited = {QStringLiteral("US4000001")};
    citing.citing = {{"US6000001B1", "19990105", "Aoba Optics KK"}, {"US6000002B1", "20000105", "Zeta Works"}};
    QStringList citingLines = test::SavedCitingPage(citing);
    citingLines[0].remove(QStringLiteral("<HTML><HEAD>"));
    const QByteArray citingTail = cp932(citingLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QString program = dir.mkdir(QStringLiteral("prog"));
    walkShapes(
        [&](Shape s) {
            const QString n = QString::number(int(s));
            writeShaped(dir, QStringLiteral("family-%1.htm").arg(n), familyHead, s, familyTail);
            writeShaped(dir, QStringLiteral("citing-%1.htm").arg(n), "<HTML><HEAD>\r\n", s, citingTail);
            return n;
        },
        [&](const QString& n) {
            QStringList out;
            // The family run on this month's page: the new member reported as with the blanks.
            const QString family =
                familyRunOf(dir, QStringLiteral("run-%1").arg(n), dir.file(QStringLiteral("family-%1.htm").arg(n)));
            if (!family.contains(QStringLiteral("US5123456_A"))) return QString();
            out << family;
            // The citation window's load: the first target from the saved page's title.
            test::TestSession ts;
            ts.state().ProgramFolder = program;
            ts.state().InputFileName = dir.file(QStringLiteral("citing-%1.htm").arg(n));
            const citation::LoadResult load = citation::LoadCitationInput(*ts.session, QString());
            out << load.firstTarget.value_or(QStringLiteral("none"));
            // The citation run on the saved page: its report.
            ts.state().DataFolder = dir.mkdir(QStringLiteral("data-") + n);
            test::QuietCitationView citationView;
            citation::CitationRun run(*ts.session, citationView, load);
            citation::RunOptions options;
            options.fullText = true;
            options.html = true;
            options.reportName = QStringLiteral("CTUS5123456.htm");
            if (run.start(options) != citation::CitationRun::State::Ended) return QString();
            const QString report =
                platform::readTextFile(dir.file(QStringLiteral("data-%1/CTUS5123456.htm").arg(n))).value_or(QString());
            if (!report.contains(QStringLiteral(">US6000002</A>"))) return QString();
            out << report;
            return out.join(u'\n');
        });
}

TEST(PageLineShapes, TheLoginFileGivesItsFirstLineWhateverFollows)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    test::TempDir dir;
    walkShapes(
        [&](Shape s) {
            const QString folder = dir.mkdir(QStringLiteral("prog-%1").arg(int(s)));
            writeShaped(dir, QStringLiteral("prog-%1/%2").arg(int(s)).arg(patentweb::kLoginFileName), "pat-user,\r\n",
                        s, "");
            return folder;
        },
        [](const QString& folder) {
            const auto login = patentweb::ReadLoginFile(folder);
            return login ? login->id : QString();
        });
}
