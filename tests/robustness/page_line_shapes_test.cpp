// Pages an outsider shapes into many short lines: every reader of a whole saved page, walked the
// way a user reaches it, costs what the page's content costs. Each reader reads a page holding
// 16 MB of line ends, of "x" lines and of " " lines beside the same bytes as blanks on one line,
// in a child whose address space is bounded from what the blanks took: one text a line (24 bytes
// at the least, 16 M of them) does not fit, and each shape must give what the blanks gave.
#include "citation/CitationRun.h"
#include "citation/FamilyRun.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileJob.h"
#include "patentweb/PatWebPrintJob.h"
#include "patentweb/PatentWebLogin.h"
#include "patentweb/TranslationHandOff.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "patentweb/SavedPages.h"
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

// A Patent Web printer run on the page: what it printed, its end message among them.
QString printPatentWeb(const patentweb::PatWebWindowSpec& spec, const QString& page)
{
    test::TempDir dir;
    platform::SystemClock clock; // events run once a slice of time, as a user's run has them
    test::TestSession ts(&clock);
    auto& s = ts.state();
    s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    s.SourceFolder = dir.mkdir(QStringLiteral("src"));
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
    dir.writeLines(name + QStringLiteral("/prog/QZsrk.INF"), {QStringLiteral("[QZsrk.INF]"), QStringLiteral("ファミリー=0")});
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

} // namespace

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
    walkShapes(
        [&](Shape s) { return writeShaped(dir, QStringLiteral("claims-%1.htm").arg(int(s)), head, s, tail); },
        [](const QString& page) {
            platform::SystemClock clock;
            test::TestSession ts(&clock);
            ts.state().InputFileName = page;
            ts.state().ProductTitle = QStringLiteral("Tovrin");
            ts.dialogs.queue({QStringLiteral("text:1"), QStringLiteral("Yes"), QStringLiteral("OK"), QStringLiteral("OK")});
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
            return clip.contains(QStringLiteral("Brake unit")) ? ts.dialogs.messages().join(u'\n') + clip : QString();
        });
}

TEST(PageLineShapes, FamilyCitationAndBrowsingReadersReadThePageAtTheCostOfItsContent)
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
            const QString family = familyRunOf(dir, QStringLiteral("run-%1").arg(n), dir.file(QStringLiteral("family-%1.htm").arg(n)));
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
            const QString report = platform::readTextFile(dir.file(QStringLiteral("data-%1/CTUS5123456.htm").arg(n))).value_or(QString());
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
            writeShaped(dir, QStringLiteral("prog-%1/%2").arg(int(s)).arg(patentweb::kLoginFileName), "pat-user,\r\n", s, "");
            return folder;
        },
        [](const QString& folder) {
            const auto login = patentweb::ReadLoginFile(folder);
            return login ? login->id : QString();
        });
}
