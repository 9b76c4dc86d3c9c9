/*
 * Runs a batch print of the documents in a sorted work file, laid out three, two or six to a page,
 * and reports its progress in a job view. run() checks the document folders, writes a summary and
 * asks for confirmation, then loops fetching one document at a time from the sort file and hands
 * each taken document to a BatchBlock. pageStart(), footer() and pageEnd() frame the pages around
 * the blocks. The counters m_taken, m_skipped and m_target, together with the m_newPageDue flag,
 * are shared across these calls. Every way out of the job goes through endOfJob(), printerFailed()
 * or missingBibliography(), and each of those ends in endJob().
 */
#include "batchprint/BatchPrintJob.h"
#include "jobrunner/DocumentFiles.h"

#include "batchprint/BatchBlock.h"
#include "batchprint/PrinterBibliography.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/SortPass.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/Paths.h"
#include "shared/NumberText.h"

#include <QFile>

namespace tovrin::batchprint {

namespace {

using platform::fonts::kMincho;

// Shown only for the three-a-page layout; there an answer of 2 chooses large type instead of Y
// (see run()).
const QString kPromptThree = QStringLiteral(
    "件数は妥当ですか？\r\n処理を実行して良いですか？\r\n\r\n●大きい文字を希望のときは2を入力してください。\r\n");
const QString kTitleThree = QStringLiteral("抄録作成");
const QString kPromptOther = QStringLiteral("処理を実行して良いですか？");

} // namespace

// The table is indexed by the integer value of the layout, so its entries must stay in the order
// of Layout's values; the entry found gives the window name, title, blocks per page and end
// messages.
const BatchWindowSpec& windowSpec(Layout layout)
{
    static const BatchWindowSpec specs[] = {
        {Layout::Three, QStringLiteral("QZAB21"), QStringLiteral("QZAB21 （Tovrin<Morvel支援ソフト>）"), 3,
         QStringLiteral(" 終了 (QZAB21-1) "), QString()},
        {Layout::Two, QStringLiteral("QZAB22"), QStringLiteral("QBAB22 （Tovrin<Morvel支援ソフト>）"), 2,
         QStringLiteral("終了 (QZAB22)"), QStringLiteral("終了 (QZAB22)")},
        {Layout::Six, QStringLiteral("QZAB212"), QStringLiteral("QZAB212　(Tovrin<Morvel支援ソフト>)"), 6,
         QStringLiteral("終了 (QZAB212-1)"), QStringLiteral("終了 (QZAB212-2)")},
    };
    return specs[int(layout)];
}

BatchPrintJob::BatchPrintJob(Session& session, Layout layout, BatchJobView& view)
    : m_s(session), m_spec(windowSpec(layout)), m_view(view)
{
}

// Month-day-year text of the session clock's date, printed in the page footer.
QString BatchPrintJob::today() const { return m_s.io.clock.today().toString(QStringLiteral("MM-dd-yyyy")); }

// Builds the lines written to the view before the confirmation prompt; notNeeded is the count of
// documents not needed, passed through to the selection counts.
QStringList BatchPrintJob::summaryLines(int notNeeded) const
{
    const auto& s = m_s.state;
    const QStringList counts =
        jobrunner::SelectionCountLines(s.ItemCount, notNeeded, s.PrintSelection, {jobrunner::kPrintMark});
    const QString header = QStringLiteral("ヘッダー＝") + s.HeaderText;
    const QString order = QStringLiteral("出力順序=") + s.OutputOrderText;
    QStringList l;
    switch (m_spec.layout) {
    case Layout::Three: {
        // A trailing comma is dropped, so FolderCounts "12,30," shows as "12,30"; with no folder
        // counts the total item count is shown instead.
        QString count = s.FolderCounts;
        if (count.endsWith(QLatin1Char(','))) count.chop(1);
        if (s.FolderCounts.isEmpty()) count = shared::numberText(s.ItemCount);
        jobrunner::CountLinesForm form{jobrunner::kPrintMark};
        form.allNumber = count;
        form.allMarkGap = QStringLiteral(" ");
        const QStringList folderCounts = jobrunner::SelectionCountLines(s.ItemCount, notNeeded, s.PrintSelection, form);
        l << QString() << inputLabel() << QString() << QStringLiteral("プリント形式；３件/頁") << QString() << header
          << QString() << folderCounts[0];
        // Counts of several folders stand on the first line alone.
        if (s.FolderCounts.isEmpty()) l << folderCounts.mid(1);
        l << QStringLiteral(" （頁数は約１／３　）") << QString();
        QString sort;
        // Only sort modes 1 and 3 add a note to the output order; any other mode adds nothing.
        if (s.SortMode == 1) sort = QStringLiteral("，順次ソート");
        else if (s.SortMode == 3) sort = QStringLiteral("，３件ごとソート");
        l << order + sort;
        break;
    }
    case Layout::Two:
        l << QString() << QStringLiteral("プリント形式；２件/頁") << QString() << header << QString() << counts
          << QStringLiteral(" （頁数は約１／２　）") << QStringLiteral("注．処理時間；１件当たり10秒前後") << QString()
          << order;
        break;
    case Layout::Six:
        l << QString() << QStringLiteral("プリント形式；６件/頁（図あり）") << QString() << header << QString()
          << counts << QStringLiteral(" （頁数は約１／６　）") << QString()
          << QStringLiteral("注．処理時間；１件当たり数秒") << QString() << order;
        break;
    }
    return l;
}

// Takes the first name off a blank-separated folder list, but only when the counts show several
// folders; for example "a b c" leaves InputFileName "a" and FolderList "b c". The item index
// restarts at 0 either way.
void BatchPrintJob::inputListStep()
{
    auto& s = m_s.state;
    s.FolderTotal = 1; // the folder in work
    const auto blank = s.FolderList.indexOf(QLatin1Char(' '));
    if (blank >= 0 && s.FolderCounts.contains(QLatin1Char(','))) {
        s.InputFileName = s.FolderList.left(blank);
        s.FolderList = s.FolderList.mid(blank + 1);
    }
    s.CurItemIndex = 0;
}

QString BatchPrintJob::inputLabel() const
{
    // Without an input name the job still prints; the batch folder of its documents names it.
    const auto& s = m_s.state;
    return s.InputFileName.isEmpty() ? shared::parentFolder(s.ItemFolders.at(1, 1)) : s.InputFileName;
}

// Page head text: output order, claim markers (three a page only), a KWIC marker (not two a page),
// the selection suffix, a gap that differs by layout, product title and version, then the header
// text in parentheses when there is one.
QString BatchPrintJob::headerText() const
{
    const auto& s = m_s.state;
    const Layout layout = m_spec.layout;
    QString t = s.OutputOrderText;
    if (layout == Layout::Three && s.InitialViewClaims == 2) t += QStringLiteral("(ク分要)");
    if (layout == Layout::Three && s.InitialViewClaims == 3) t += QStringLiteral("(分ク要)");
    if (layout != Layout::Two && s.ClaimScope == 3) t += QStringLiteral(" (KWIC)");
    t += jobrunner::SelectionSuffix(s.PrintSelection);
    t += layout == Layout::Three ? QStringLiteral("　　")
         : layout == Layout::Two ? QString(9, QLatin1Char(' '))
                                 : QStringLiteral(" 　　 ");
    t += s.ProductTitle + QLatin1Char(' ') + s.VersionText + QStringLiteral(" for Morvel");
    if (!s.HeaderText.isEmpty()) t += QStringLiteral("　(") + s.HeaderText + QLatin1Char(')');
    return t;
}

void BatchPrintJob::run()
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    auto& p = io.printer;
    const Layout layout = m_spec.layout;
    io.windows.show(m_spec.name);

    // Counted once per job and reused by the summary, each page's target and the margin counts.
    m_notNeeded = jobrunner::CountNotNeededDocuments(s);
    p.setFontName(kMincho);
    // Three a page resets the index in inputListStep(), after the folder check.
    if (layout != Layout::Three) s.CurItemIndex = 0;

    // Every document folder must end in a document number; a stray sub-folder of the batch is
    // named before anything is printed.
    if (!jobrunner::CheckFolderNumbers(s)) {
        m_view.beep();
        m_view.writeLine();
        m_view.writeLine(jobrunner::FolderNumberErrorText(s));
        jobrunner::SayFolderNumberError(m_s);
        endOfJob(false);
        return;
    }
    io.windows.hide(QStringLiteral("KEISIKI"));
    io.windows.hide(QStringLiteral("QZAB2"));
    // Three a page takes the first entry of the input list before the summary, which shows it.
    if (layout == Layout::Three) inputListStep();
    for (const QString& line : summaryLines(m_notNeeded)) m_view.writeLine(line);

    const bool three = layout == Layout::Three;
    const auto answer = io.dialogs.input(platform::InputBox{three ? kPromptThree : kPromptOther,
                                                            three ? kTitleThree : QStringLiteral("　"),
                                                            QStringLiteral("Y"), QPoint(three ? 4500 : 2500, 4500)});
    // Large type can only be chosen in the three-a-page layout, with either an ASCII or a
    // full-width 2.
    const bool large = three && answer && (*answer == QLatin1String("2") || *answer == QStringLiteral("２"));
    // A cancelled box or any other answer ends the job unprinted; endOfJob(false) does not close a
    // print document.
    if (!answer || (*answer != QLatin1String("Y") && !large)) {
        endOfJob(false);
        return;
    }
    if (large) s.PrintFontMode = 2;
    // PrintFontMode 2 set just above is one input to isLargeType, which decides m_large for the
    // blocks and the page geometry.
    m_large = isLargeType(layout, s.PrintFontMode);
    if (three || layout == Layout::Six) m_view.setFrameVisible(true);

    // Opened once; every document the loop handles is fetched from it in sorted order.
    const auto sortFile = jobrunner::SortFile::open(s);

    BatchBlock block(m_s, layout, m_large);
    int blockIndex = 0;
    // False means the job has already ended, either with nothing to print or because the printer
    // failed.
    if (!pageStart()) return;
    // The progress box: its count of the documents taken less those skipped, and the frame.
    auto progress = [&] {
        ++m_taken;
        const int done = m_taken - m_skipped;
        if (three)
            m_view.showProgress(inputLabel() + QStringLiteral("　　文字サイズ＝") +
                                (m_large ? QStringLiteral("大") : QStringLiteral("普通")) + QLatin1Char('\n') +
                                QStringLiteral("　　プリント処理中  ") + QString::number(done) + QLatin1Char('/') +
                                QString::number(m_target));
        else
            m_view.showProgress(jobrunner::ProgressText(
                done, m_target,
                layout == Layout::Two ? jobrunner::kProgressLabel : QStringLiteral("　　プリント処理中  ")));
        m_view.setFrameVisible(true);
    };
    for (;;) {
        if (layout == Layout::Two) progress(); // two a page shows it before the event pump
        io.events.pump();
        if (io.programEnd.ended()) return; // aborted
        // blockIndex is the position on the current page; a skipped document gives its position
        // back below.
        ++blockIndex;
        const QString folder = jobrunner::FetchSortedDocument(s, sortFile);
        if (layout != Layout::Two) progress();
        // A record past the end of the sort file stops the job under every selection.
        if (folder.isEmpty()) {
            missingBibliography(folder);
            return;
        }
        // Missing files are gathered across the whole job and named when it ends.
        m_unread += jobrunner::UnreadDocumentFiles(folder);

        if (!jobrunner::SelectionTakes(s.PrintSelection, folder)) {
            --blockIndex;
            ++m_skipped;
        } else {
            const auto record = ReadPrinterBibliography(layout, folder);
            if (!record) {
                missingBibliography(folder);
                return;
            }
            // The block is given its position on the page, the running count of printed documents,
            // the target and how far the head reaches down.
            block.print(folder, *record, blockIndex, m_taken - m_skipped, m_target, m_headBelow);
            if (!block.drawingPassedOver().isEmpty()) m_unread << block.drawingPassedOver();
            m_lastLine = block.lineNo();
            m_drawingBottom = block.drawingBottom();
        }

        // The index advances for skipped documents too, so reaching ItemCount always ends the job,
        // printing the last page's footer.
        ++s.CurItemIndex;
        if (s.CurItemIndex >= s.ItemCount) {
            s.AtLastItem = 1;
            pageEnd(true);
            return;
        }
        // For example, six a page reaches 6 after its sixth printed block; the page is then closed
        // and the next one started.
        if (blockIndex < m_spec.blocksPerPage) continue;
        blockIndex = 0;
        pageEnd(false);
        if (io.programEnd.ended()) return;
        if (!pageStart()) return;
    }
}

bool BatchPrintJob::pageStart()
{
    auto& s = m_s.state;
    auto& p = m_s.io.printer;
    // The target is recomputed at each page start; for example, 10 items with 4 excluded give a
    // target of 6, so once 6 are printed no further page is started and the job ends as printed.
    m_target = s.ItemCount - jobrunner::ExcludedTotalFor(s.PrintSelection, s.ItemCount, m_notNeeded);
    if (m_taken - m_skipped >= m_target) {
        endOfJob(true);
        return false;
    }
    // The printer (or the PDF file) that cannot be opened is named before a document is read; a
    // job with nothing to print opens none.
    if (!p.open()) {
        printerFailed();
        return false;
    }
    if (m_newPageDue) p.newPage(); // only now, so that no empty sheet comes out
    m_newPageDue = false;
    const PageFrame frame = pageFrame(m_spec.layout);
    p.setFontSize(frame.openingSize);
    ++s.PageNo;
    // The first output on the page; the failure check right after it catches a printer that will
    // not take output.
    p.printInline(QStringLiteral("　"));
    if (p.failed()) {
        printerFailed();
        return false;
    }
    const BlockGeometry g = blockGeometry(m_spec.layout, m_large);
    p.setFontSize(g.headSize);
    // A long header text goes on under the head, on two lines at most; what stands under the head
    // (the rule and the first block, six a page the grid) moves down by the second line.
    const auto head = jobrunner::printWithinPaper(p, g.pageLeft, 0, headerText(), 0, jobrunner::kPageHeadLines);
    m_headBelow = head.below();
    if (m_spec.layout == Layout::Six) {
        // The grid: a rule above each row and below the last, a line between the columns.
        const int rows = g.perPage / g.gridColumns;
        const double top = jobrunner::ruleUnderHead(g.ruleBelow, head);
        const double right = g.pageLeft + g.columnPitch * g.gridColumns, bottom = g.gridTop(rows + 1) + top;
        for (int row = 1; row <= rows + 1; ++row)
            p.line(g.pageLeft, g.gridTop(row) + top, right, g.gridTop(row) + top, Qt::black);
        for (int c = 1; c < g.gridColumns; ++c)
            p.line(g.pageLeft + g.columnPitch * c, top, g.pageLeft + g.columnPitch * c, bottom, Qt::black);
        // Six a page prints its footer when the page starts, so pageEnd() skips it for this
        // layout.
        footer();
    } else {
        const double rule = jobrunner::ruleUnderHead(g.ruleBelow, head);
        p.line(g.pageLeft, rule, p.pageWidth() - frame.ruleRightMargin, rule, Qt::black);
    }
    // Margin counts are printed on every page when the selection is by mark.
    if (jobrunner::SelectionByMark(s.PrintSelection)) jobrunner::PrintMarginCounts(p, s.ItemCount, m_notNeeded);
    return true;
}

// Page number, followed by the date. Three a page moves the number aside when the last drawing
// reached low on a page with few lines, puts it at the left under sort mode 3, and prints the date
// only for edition code QZ.
void BatchPrintJob::footer()
{
    auto& s = m_s.state;
    auto& p = m_s.io.printer;
    const QString number = QStringLiteral("  -") + shared::printedNumber(s.PageNo);
    const PageFrame f = pageFrame(m_spec.layout);
    const double bottom = p.pageHeight() - f.footRise;
    if (m_spec.layout == Layout::Three) {
        double x = f.footX, y = bottom;
        if (m_drawingBottom && *m_drawingBottom > f.drawingClearY && m_lastLine < f.drawingClearLines) x = f.footAsideX;
        if (s.SortMode == 3) {
            x = 0;
            y = f.sortedFootY;
        }
        p.setFontSize(f.numberSize);
        p.moveTo(x, y);
        p.printInline(number + f.numberTail);
        if (s.EditionCode == QLatin1String("QZ")) {
            if (s.SortMode == 3) {
                p.setFontSize(f.sortedDateSize);
                p.moveTo(0, bottom);
            }
            p.print(today());
        }
        return;
    }
    p.moveTo(f.footX, bottom);
    p.setFontSize(f.numberSize);
    p.printInline(number + f.numberTail);
    p.setFontSize(f.dateSize);
    p.print(today());
}

void BatchPrintJob::pageEnd(bool last)
{
    // The footer is printed here for three and two a page; six a page already has it from
    // pageStart().
    if (m_spec.layout != Layout::Six) footer();
    if (last) {
        endOfJob(true);
        return;
    }
    // The next pageStart() starts a new sheet; deferring it means no blank sheet is printed when
    // the job ends without another page.
    m_newPageDue = true;
}

// The single end path: it builds the end spec with events not pumped; deleteWorkFiles decides
// whether the sort and drawing files are removed.
void BatchPrintJob::endJob(const QString& message, bool deleteWorkFiles, platform::Icon icon)
{
    jobrunner::EndJobSpec spec;
    spec.message = message;
    spec.deleteSortFile = spec.deleteDrawingFiles = deleteWorkFiles;
    spec.icon = icon;
    spec.endReason = m_spec.name;
    spec.pumpEvents = false;
    jobrunner::EndJob(m_s, spec);
}

void BatchPrintJob::endOfJob(bool printed)
{
    auto& io = m_s.io;
    QString message = m_spec.endMessage;
    // A print document left open is closed here; if that fails, the printer's error text replaces
    // the end message.
    if (printed && io.printer.inDocument() && !io.printer.endDoc()) message = kPrintFailed + io.printer.errorText();
    // The files passed over as missing are named with the end.
    if (!m_unread.isEmpty()) message += QStringLiteral("\n\n") + jobrunner::UnreadFilesText(m_unread);
    if (m_spec.layout == Layout::Two) {
        m_view.writeLine();
        m_view.writeLine();
    }
    if (m_spec.layout == Layout::Six) {
        m_view.writeLine();
        m_view.writeLine();
    }
    m_view.beep();
    m_view.setFrameVisible(false);
    // Work files are deleted on a normal end, whether or not anything was printed.
    endJob(message, true);
}

void BatchPrintJob::printerFailed()
{
    // The printer (or the PDF file) cannot take the job: say which, print nothing more and end
    // without the end message; the sort file stays for a later run.
    auto& io = m_s.io;
    m_view.beep();
    m_view.setFrameVisible(false);
    const QString message = io.printer.errorText();
    io.printer.abort();
    // Passing false keeps the work files.
    endJob(message, false, platform::Icon::Exclamation);
}

// Also reached when the sort file runs out before ItemCount documents are read (the folder is then
// empty); three a page beeps twice before the message.
void BatchPrintJob::missingBibliography(const QString& folder)
{
    auto& io = m_s.io;
    if (m_spec.layout == Layout::Three) {
        m_view.beep();
        m_view.beep();
    }
    io.dialogs.inform(jobrunner::MissingBibliographyMessage(m_s.state, folder), m_s.state.ProductTitle);
    // The pages already printed still come out; a print that could not be made is said first.
    if (io.printer.inDocument() && !io.printer.endDoc())
        io.dialogs.inform(kPrintFailed + io.printer.errorText(), m_s.state.ProductTitle, platform::Icon::Exclamation);
    // Ends with the layout's own missing-record message and deletes the work files.
    endJob(m_spec.missingBijEnd, true);
}

} // namespace tovrin::batchprint
