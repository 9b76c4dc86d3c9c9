/*
 * Frames a batch job around its document table: it reads each folder's check.txt mark to decide
 * whether a job's PrintSelection takes the document, builds the count and summary lines shown
 * before the run, checks that document folders end in their number, asks the start and abort
 * questions, prints the page head and foot, and ends the job. NotNeededMarks reads every mark of
 * the table once, with a few threads for a large table, and answers later lookups from its sets. A
 * folder outside the table falls back to IsNotNeeded. ConfirmAbort and EndJob finish by calling
 * programEnd.end, so their callers return at once.
 */
#include "jobrunner/JobRoutines.h"
#include "jobrunner/DocumentFiles.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/WorkFiles.h"

#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/Paths.h"
#include "shared/RegisteredMark.h"
#include "shared/NumberText.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tovrin::jobrunner {

namespace {

using platform::fonts::kGothic;
using platform::fonts::kMincho;
// SelectionSuffix appends these after the order text in heads and list titles, and the leading
// blank separates them from it.
const QString kLeavesOutNotNeeded = QStringLiteral(" (不要除き)");
const QString kOnlyNotNeeded = QStringLiteral(" (不要のみ)");

// The first item of a mark file's first line, as an item read with comma-split input; a mark
// file that is there but not taken (no regular file, too large) is said in `refused`.
QString firstItem(const QString& documentFolder, platform::Refusal* refused = nullptr)
{
    // An empty folder is never looked up: it reads as an empty item, which counts as a needed
    // document.
    if (documentFolder.isEmpty()) return {};
    // `refused` is passed on so the reader can record a mark file it found but would not take.
    const auto text = ReadDocumentTextNoCase(documentFolder, kMarkFileName, refused);
    if (!text || text->isEmpty()) return {};
    // Only the first line counts, because the scan stops at the first CR or LF: a file holding
    // "1\r\n0" gives "1".
    qsizetype end = 0;
    while (end < text->size() && text->at(end) != QLatin1Char('\r') && text->at(end) != QLatin1Char('\n')) ++end;
    // This takes the first comma-separated field, trimmed: " 1 ,x" gives "1".
    QString item = text->left(end).section(QLatin1Char(','), 0, 0).trimmed();
    // A quoted item loses one pair of quotes: "\"1\"" gives 1. A lone '"' of size 1 stays as it
    // is.
    if (item.size() >= 2 && item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
        item = item.mid(1, item.size() - 2);
    return item;
}

} // namespace

// Only the exact item "1" marks a document not needed. "01", "1.0" or an empty item leave it
// needed.
bool IsNotNeeded(const QString& documentFolder) { return firstItem(documentFolder) == QLatin1String("1"); }

bool SelectionTakes(int printSelection, bool notNeeded)
{
    // kSelectAll and any unknown value take every document, whatever its mark.
    switch (printSelection) {
    case shared::kSelectNeeded: return !notNeeded;
    case shared::kSelectNotNeeded: return notNeeded;
    default: return true;
    }
}

bool SelectionByMark(int printSelection)
{
    return printSelection == shared::kSelectNeeded || printSelection == shared::kSelectNotNeeded;
}

QString SelectionSuffix(int printSelection)
{
    switch (printSelection) {
    case shared::kSelectNeeded: return kLeavesOutNotNeeded;
    case shared::kSelectNotNeeded: return kOnlyNotNeeded;
    default: return {};
    }
}

QStringList SelectionCountLines(int itemCount, int notNeeded, int printSelection, const CountLinesForm& form)
{
    // plainNumbers chooses numberText over printedNumber, the form with a sign blank.
    auto number = [&](int n) { return form.plainNumbers ? shared::numberText(n) : shared::printedNumber(n); };
    // Example: 25 documents with 4 marked under kSelectNeeded give the counts 25, 21 (with
    // form.mark) and 4. allNumber, when set, replaces the first count as given, and allMarkGap
    // goes only before the first line's mark.
    return {form.allLabel + form.allNumber.value_or(number(itemCount)) +
                (printSelection == shared::kSelectAll ? form.allMarkGap + form.mark : QString()),
            QStringLiteral("　必要=") + number(itemCount - notNeeded) +
                (printSelection == shared::kSelectNeeded ? form.mark : QString()),
            QStringLiteral("　不要=") + number(notNeeded) +
                (printSelection == shared::kSelectNotNeeded ? form.mark : QString())};
}

void PrintMarginCounts(platform::Printer& p, int itemCount, int notNeeded)
{
    // The size is left at 6 pt, and PrintPageHeader sets 9 pt back after calling this.
    p.setFontSize(6);
    p.moveTo(3, 270);
    p.print(QStringLiteral("全件=") + shared::printedNumber(itemCount));
    p.moveTo(3, 273);
    p.print(QStringLiteral("必要=") + shared::printedNumber(itemCount - notNeeded));
    p.moveTo(3, 276);
    p.print(QStringLiteral("不要=") + shared::printedNumber(notNeeded));
}

bool SelectionTakes(int printSelection, const QString& documentFolder)
{
    // The mark file is read only when the selection depends on it, so kSelectAll never touches the
    // disk.
    return !SelectionByMark(printSelection) ? true : SelectionTakes(printSelection, IsNotNeeded(documentFolder));
}

NotNeededMarks NotNeededMarks::read(const shared::SharedState& state) { return read(tableFolders(state)); }

QStringList NotNeededMarks::tableFolders(const shared::SharedState& state)
{
    QStringList folders;
    // A zero or negative ItemCount gives an empty list, and reserve is clamped to 0 for it.
    folders.reserve(std::max(0, state.ItemCount));
    for (int i = 1; i <= state.ItemCount; ++i) folders.append(state.ItemFolders.at(1, i));
    return folders;
}

NotNeededMarks NotNeededMarks::read(const QStringList& documentFolders)
{
    const qsizetype n = documentFolders.size();
    // The type is char, not bool: std::vector<bool> packs bits, so threads writing neighbouring
    // entries would share words. With one byte per entry each write stays separate.
    std::vector<char> notNeeded(size_t(n), 0);
    // Each thread writes only the entries at its own indices, so neither vector needs a lock.
    std::vector<platform::Refusal> refused(static_cast<size_t>(n));
    // Folders are taken a block at a time from one counter, so a slow folder holds up one thread.
    constexpr qsizetype kBlock = 64;
    // This shared counter holds the next unclaimed index. fetch_add hands out 64 folders at a
    // time, and a thread stops once its claim starts at or past n. Example: n = 300 gives claims
    // 0, 64, 128, 192 and 256; the last covers 256..299 through std::min.
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        for (qsizetype from; (from = next.fetch_add(kBlock)) < n;)
            for (qsizetype i = from; i < std::min(n, from + kBlock); ++i)
                notNeeded[size_t(i)] =
                    firstItem(documentFolders.at(i), &refused[size_t(i)]) == QLatin1String("1") ? 1 : 0;
    };
    // Fewer than 256 folders (4 blocks) are read on the calling thread alone. Otherwise up to four
    // threads are used, and at least one even when hardware_concurrency reports 0.
    const int threads = n < 4 * kBlock ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    std::vector<std::thread> helpers;
    // The calling thread works too, so threads − 1 helpers are started, and all of them are joined
    // before any result is read.
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();

    // Results are gathered in table order after the join, so unreadFiles keeps table order
    // whichever thread read each folder.
    NotNeededMarks marks;
    marks.m_table.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QString& folder = documentFolders.at(i);
        // m_table records every folder read, so isNotNeeded can tell a needed folder from one
        // never read. A folder listed twice adds to m_count twice.
        marks.m_table.insert(folder);
        if (notNeeded[size_t(i)]) {
            ++marks.m_count;
            marks.m_notNeeded.insert(folder);
        }
        // Each refused mark file becomes one unread entry, and the flag tells a too-large file
        // from the other refusals.
        if (refused[size_t(i)].why != platform::ReadRefusal::None)
            marks.m_unread << UnreadFileEntry(refused[size_t(i)].path,
                                              refused[size_t(i)].why == platform::ReadRefusal::TooLarge);
    }
    return marks;
}

bool NotNeededMarks::isNotNeeded(const QString& documentFolder) const
{
    // Folders read by read() are answered from memory. Any other folder has its mark file read
    // again on every call.
    return m_table.contains(documentFolder) ? m_notNeeded.contains(documentFolder) : IsNotNeeded(documentFolder);
}

bool NotNeededMarks::takes(int printSelection, const QString& documentFolder) const
{
    return !SelectionByMark(printSelection) ? true : SelectionTakes(printSelection, isNotNeeded(documentFolder));
}

// This builds a whole NotNeededMarks, threads included, and keeps only its count.
int CountNotNeededDocuments(const shared::SharedState& state) { return NotNeededMarks::read(state).count(); }

// Example: 25 documents with 4 not needed leave out 4 under kSelectNeeded and 21 under
// kSelectNotNeeded.
int ExcludedTotalFor(int printSelection, int itemCount, int notNeeded)
{
    switch (printSelection) {
    case shared::kSelectNeeded: return notNeeded;
    case shared::kSelectNotNeeded: return itemCount - notNeeded;
    default: return 0;
    }
}

std::optional<QString> FolderNumberFault(const shared::SharedState& state)
{
    // With no documents the result is an empty text rather than nullopt, so CheckFolderNumbers
    // still fails.
    if (state.ItemCount < 1) return QString();
    // An empty text fails, so a folder with an empty own name is a fault.
    const auto digitsOnly = [](QStringView text) {
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    for (int i = 1; i <= state.ItemCount; ++i) {
        const QString& folder = state.ItemFolders.at(1, i);
        // A line feed anywhere in the path fails first. right(8) takes the whole name when it is
        // shorter, so "1234567" passes as seven digits, while "abc_files" fails on "bc_files".
        if (folder.contains(QLatin1Char('\n')) || !digitsOnly(QStringView(shared::lastComponent(folder)).right(8)))
            return folder;
    }
    return std::nullopt;
}

bool CheckFolderNumbers(const shared::SharedState& state) { return !FolderNumberFault(state); }

QString FolderNumberMessage(const shared::SharedState& state)
{
    // A fault with an empty text (no documents) gets only the bare error line. Otherwise the
    // failing folder follows on its own line.
    const QString folder = FolderNumberFault(state).value_or(QString());
    return folder.isEmpty() ? kFolderNumberError : kFolderNumberError + QLatin1Char('\n') + kBijMissingFolder + folder;
}

QString FolderNumberErrorText(const shared::SharedState& state)
{
    const QString& input = state.InputFileName;
    // The chosen file is named only when there are no documents and the input is an existing
    // regular file, not a path ending in '/'.
    if (state.ItemCount < 1 && !input.isEmpty() && !input.endsWith(QLatin1Char('/')) && QFileInfo(input).isFile())
        return QFileInfo(input).fileName() + kUnplacedPageTail;
    return kFolderNumberError;
}

void SayFolderNumberError(Session& session)
{
    const QString line = FolderNumberErrorText(session.state);
    // A folder fault gets the longer FolderNumberMessage with the folder named, while the file
    // text is shown as it is.
    session.io.dialogs.inform(line == kFolderNumberError ? FolderNumberMessage(session.state) : line,
                              session.state.ProductTitle, platform::Icon::Exclamation);
}

QStringList JobSummaryLines(const shared::SharedState& s, const OutputMeaning& code, int notNeeded)
{
    QStringList lines;
    lines << QString();
    if (code.compact) lines << QStringLiteral("プリント形式；６件/頁（図なし）");
    if (code.listFile()) lines << QStringLiteral("処理形式；ファイル出力");
    lines << QString();
    lines << QStringLiteral("ヘッダー＝") + s.HeaderText;
    lines << SelectionCountLines(s.ItemCount, notNeeded, s.PrintSelection, {kTaken});
    // The blank line before the timing note is left out for threeWithoutDrawings.
    if (!code.threeWithoutDrawings) lines << QString();
    lines << QStringLiteral("注．処理時間；１件当たり数秒");
    lines << QString();
    lines << QStringLiteral("出力順序=") + s.OutputOrderText;
    return lines;
}

bool ConfirmRun(Session& session, const QString& title, const QString& prompt)
{
    const auto answer = session.io.dialogs.input(prompt, title, kConfirmRunDefault);
    // A cancelled input (no value) refuses the run, and so does any answer other than exactly "Y",
    // lowercase "y" included.
    return answer && *answer == kConfirmRunDefault;
}

bool ConfirmAbort(Session& session, const QStringList& windowsToHide, const std::function<void()>& beforeEnd,
                  const QString& question, const QString& title)
{
    const auto answer =
        session.io.dialogs.message({question, title, platform::Buttons::YesNo, platform::Icon::Question, 1});
    // Any answer but Yes returns false and the job goes on.
    if (answer != platform::Answer::Yes) return false;
    // beforeEnd runs before any window is hidden, and programEnd.end gets the question text as its
    // reason.
    if (beforeEnd) beforeEnd();
    for (const auto& w : windowsToHide) session.io.windows.hide(w);
    session.io.programEnd.end(question);
    return true;
}

QString ProgressText(int done, int total, const QString& label)
{
    return label + shared::printedNumber(done) + QLatin1Char('/') + shared::printedNumber(total);
}

QString PageHeader::headLine() const
{
    // The head line is the order text and selection suffix, twelve blanks, then the title, version
    // and source. The user's header is added only when it is not empty.
    QString line = orderText + SelectionSuffix(printSelection);
    line += QString(12, QLatin1Char(' ')) + productTitle + QLatin1Char(' ') + versionText + sourceText;
    if (!headerText.isEmpty()) line += QStringLiteral("　(") + headerText + QLatin1Char(')');
    return line;
}

PageHeader PageHeaderFor(const shared::SharedState& s, int notNeeded)
{
    PageHeader h;
    h.orderText = s.OutputOrderText;
    h.printSelection = s.PrintSelection;
    h.productTitle = s.ProductTitle;
    h.versionText = s.VersionText;
    h.headerText = s.HeaderText;
    // The registered flag comes from the first document folder alone (row 1, column 1), so the
    // whole batch is judged by it.
    h.registered = shared::isRegisteredBatch(s.ItemFolders.at(1, 1));
    h.itemCount = s.ItemCount;
    h.notNeeded = notNeeded;
    return h;
}

double PrintPageHeader(platform::Printer& p, const PageHeader& h)
{
    p.moveTo(0, 0);
    p.printInline(QStringLiteral("　"));
    p.setFont({kMincho, 9});
    // A long header text goes on under the head, clear of the registered mark; the rule moves
    // down with it.
    const double markX = 160;
    // The head starts at x = 30 and may take up to kPageHeadLines lines. With the mark,
    // headRoomBefore(markX) is passed so the text keeps clear of x = 160.
    const PrintedLines head =
        printWithinPaper(p, 30, 0, h.headLine(), h.registered ? headRoomBefore(markX) : 0, kPageHeadLines);
    // The mark is printed at x = 160 on the first line in 15 pt gothic, and 9 pt mincho is
    // restored for what follows.
    if (h.registered) {
        p.setFont({kGothic, 15});
        p.moveTo(markX, 0);
        p.print(shared::kRegisteredMark);
        p.setFont({kMincho, 9});
    }
    // The rule sits under the head's last line, so a two-line head pushes it down.
    const double rule = ruleUnderHead(4, head);
    p.line(17, rule, p.pageWidth() - 5, rule, Qt::black);
    // PrintMarginCounts leaves the size at 6 pt, so 9 pt is set back here.
    if (SelectionByMark(h.printSelection)) {
        PrintMarginCounts(p, h.itemCount, h.notNeeded);
        p.setFontSize(9);
    }
    // head.below() is the extra depth the caller adds to its first document's position.
    return head.below();
}

QString FooterText(const QDate& date, int pageNo)
{
    // The footer is the date as month-day-year, 35 blanks, then the page number between hyphens.
    return date.toString(QStringLiteral("MM-dd-yyyy")) + QString(35, QLatin1Char(' ')) + QLatin1Char('-') +
           shared::printedNumber(pageNo) + QLatin1Char('-');
}

void PrintPageFooter(platform::Printer& p, const QDate& date, int pageNo)
{
    p.line(15, 281, p.pageWidth() - 5, 281, Qt::black);
    // The size is left at 8 pt.
    p.setFontSize(8);
    p.moveTo(20, p.pageHeight() - 3);
    p.print(FooterText(date, pageNo));
}

QString MissingBibliographyMessage(const shared::SharedState& state, const QString& documentFolder)
{
    // With a folder the message names it. Without one it names the sort file in the program
    // folder, where the sort data came from.
    if (!documentFolder.isEmpty()) return kBijMissing + QLatin1Char('\n') + kBijMissingFolder + documentFolder;
    return kBijMissing + QLatin1Char('\n') + kBijMissingSortFile +
           platform::joinPath(state.ProgramFolder, kSortFileName);
}

void EndJob(Session& session, const EndJobSpec& spec)
{
    const QString& folder = session.state.ProgramFolder;
    // Work files are deleted before the message, so they are gone while the box waits for OK.
    if (spec.deleteDrawingFiles) RemoveDrawingWorkFiles(folder);
    if (spec.deleteSortFile) RemoveWorkFile(folder, kSortFileName);
    if (!spec.message.isEmpty())
        session.io.dialogs.inform(spec.message, spec.title.value_or(session.state.ProductTitle), spec.icon);
    if (spec.pumpEvents) session.io.events.pump();
    if (!spec.windowName.isEmpty()) session.io.windows.hide(spec.windowName);
    // The end reason falls back to the message, and with both empty the end records an empty text.
    session.io.programEnd.end(spec.endReason.isEmpty() ? spec.message : spec.endReason);
}

QString DrawingsNotFetchedText(int count)
{
    // A zero or negative count adds nothing to the end message.
    return count > 0 ? QStringLiteral("\n\n★取得できなかった図面：%1件").arg(count) : QString();
}

} // namespace tovrin::jobrunner
