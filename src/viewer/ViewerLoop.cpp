/*
 * Drives the viewer's document-by-document display and printing from button codes, working on the
 * shared session state. start() checks the batch, prints a summary on the window and reads the
 * first document ahead; post(), jump() and the mark and delete entry points then act on the state.
 * Every move goes through step(). It advances CurItemIndex and m_position together and clamps them
 * to 1..ItemCount, setting AtLastItem when they pass the end. It then reads a document into
 * m_read, and showRead() draws m_read and reads the next one ahead. A print run reuses step() to
 * read each document, then puts the cursor back. endNormal, endAfterMissingBibliography and
 * deleteUnneeded close the sort file and unload the window through finish(); handOff and abandon
 * only stop the loop.
 */
#include "viewer/ViewerLoop.h"
#include "jobrunner/DocumentFiles.h"
#include "shared/Attachment.h"

#include "jobrunner/OutputRoute.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/WorkFiles.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/Windows.h"
#include "shared/Paths.h"
#include "shared/NumberText.h"
#include "viewer/ClaimsText.h"
#include "viewer/DescriptionText.h"
#include "viewer/ServerPage.h"
#include "viewer/ViewerLayout.h"

namespace tovrin::viewer {

namespace {

using platform::fonts::kGothic;
using platform::fonts::kMincho;
const QString kEndQuestion = QStringLiteral("終わっていいですか？");
const QString kDeleteTitle = QStringLiteral("表示･プリント");
const QString kNoLaterBookmark = QStringLiteral("これより後に栞を付けた特許はありません。");
const QString kPrintTitle = QStringLiteral("表示･プリント");
const QString kConfirmTitle = QStringLiteral("プリント件数確認");
const QString kListQuestion = QStringLiteral("プリントした特許の番号リストをプリントしますか？");
const QString kAttachMissing = QStringLiteral("添付ファイルを読めませんでした。プリントは行いません。\n");
const QString kAttachNotPlain = QStringLiteral(
    "添付ファイルは，プログラムフォルダにあるファイルの名前だけで指定してください。プリントは行いません。\n");
const QString kPrintFailed = QStringLiteral("プリントできませんでした。プリントを中止します。\n");

// The one-per-page form asks for a document number or range. The all-claims form asks for the n/Z
// form, whose part after the slash printRequest keeps as the print option. note goes just before
// the examples.
QString documentQuestion(bool allClaims, bool largeType, const QString& note)
{
    const QString lf = QStringLiteral("\n");
    if (!allClaims)
        return (largeType ? QStringLiteral("【１件/頁】●フォントサイズ＝大")
                          : QStringLiteral("【１件/頁】フォントサイズ＝標準")) +
               lf + lf + QStringLiteral("何件目をプリントしますか？") + lf + lf + note +
               QStringLiteral("　例　範囲指定　5-8") + lf + QStringLiteral("　　　全件指定　ALL") + lf;
    return (largeType ? QStringLiteral("【(全)ｸﾚｰﾑ･図面】●フォントサイズ＝大")
                      : QStringLiteral("【(全)ｸﾚｰﾑ･図面】フォントサイズ＝標準")) +
           lf + lf + QStringLiteral("プリントする対象を指定してください。") + lf + lf + note +
           QStringLiteral("  指示の形式  n/Z") + lf + QStringLiteral("    　　n；何番目をプリントするか指示する。") +
           lf + QStringLiteral("    　　Z；(全)ｸﾚｰﾑ･図面の指示") + lf +
           QStringLiteral("        　通常は必ず/Zを付けてください。") + lf +
           QStringLiteral("　例　１件指定　3/Z   ･･･３件目を，全ｸﾚｰﾑ・(全)図面") + lf +
           QStringLiteral("　  　範囲指定　5-8/Z") + lf + QStringLiteral("　　　全件指定　ALL/Z") + lf;
}

// The count is written with shared::numberText, followed by the kRecoverFromTrash note and a
// request to restart after the deletion.
QString deletePrompt(int count)
{
    return QStringLiteral("「不要」と宣言されているデータ") + shared::numberText(count) +
           QStringLiteral("件を削除します。") + QStringLiteral("\n\n") + kRecoverFromTrash + QStringLiteral("\n") +
           QStringLiteral("削除完了後は，このソフトを再スタートしてください。\n");
}

// The report after the deletion: how many folders went to the trash, and each one that stayed.
QString deletionReport(const DeletionResult& r)
{
    const QString text = QStringLiteral("「不要」データのフォルダ") + QString::number(r.removed) +
                         QStringLiteral("件をごみ箱へ移しました。");
    // With no failed folders the report is the one sentence; otherwise NamedEntriesText appends
    // the folders that stayed.
    if (r.failed.isEmpty()) return text;
    return text + QStringLiteral("\n\n") +
           jobrunner::NamedEntriesText(QStringLiteral("ごみ箱へ移せなかったため，次のフォルダは削除していません"),
                                       r.failed);
}

// Leading digits of a jump answer; a large number is held just past the end.
int jumpNumber(const QString& answer, int itemCount)
{
    qint64 n = 0;
    for (const QChar c : answer) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - u'0');
        // Stopping at itemCount + 1 keeps n from overflowing on a long run of digits, and step()
        // later clamps that value to the last document. Example with 30 documents: "12x" gives 12.
        // "99999999999" gives 31, which ends on document 30 with AtLastItem set. An answer
        // starting with a letter gives 0, which step() raises to document 1.
        if (n > qint64(itemCount) + 1) return itemCount + 1;
    }
    return int(n);
}

} // namespace

// The sort file, read at the first step and kept until the viewer ends.
struct ViewerLoop::SortFile {
    // Empty until the records source first needs a record. The ending paths, handOff and
    // deleteUnneeded reset it, and a later lookup opens the sort file again.
    std::optional<jobrunner::SortFile> file;
};

ViewerLoop::ViewerLoop(Session& session, ViewerDisplay& display, RecordSource records)
    : m_session(session), m_display(display), m_records(std::move(records))
{
    // Without a caller's source, records come from the sort file, opened from the session state on
    // the first lookup. A caller's source leaves m_sortFile null, so every reset of the sort file
    // is skipped.
    if (!m_records) {
        m_sortFile = std::make_unique<SortFile>();
        m_records = [this](int record) {
            if (!m_sortFile->file) m_sortFile->file = jobrunner::SortFile::open(m_session.state);
            return m_sortFile->file->folder(record);
        };
    }
}

ViewerLoop::~ViewerLoop() = default;

void ViewerLoop::start()
{
    auto& s = m_session.state;
    // Starting makes post(), jump() and displayModeChanged() ignore input until the first
    // read-ahead is done. Cursor and position start at 0 so the first step() moves both to
    // document 1.
    m_phase = Phase::Starting;
    s.CurItemIndex = 0;
    s.AtLastItem = 0;
    m_position = 0;
    // Claims first for a batch of registered patents ("pp" in the document folder's own name).
    s.ViewMode = 2;
    if (shared::lastComponent(s.ItemFolders.at(1, 1)).contains(QStringLiteral("pp")) || s.InitialViewClaims == 2)
        s.ViewMode = 1;
    // displayModeChanged() re-reads only when ViewMode differs from this saved value.
    m_savedViewMode = s.ViewMode;
    m_display.selectViewOption(s.ViewMode);

    // A failed folder-number check shows the error on the window surface and reports it. It then
    // ends through endNormal(), which also removes the work files; no document is read.
    if (!jobrunner::CheckFolderNumbers(s)) {
        m_display.printLine(QString(), kMincho, 9);
        m_display.printLine(jobrunner::FolderNumberErrorText(s), kMincho, 9);
        m_display.beep();
        jobrunner::SayFolderNumberError(m_session);
        endNormal();
        return;
    }
    m_unneededCount = countNotNeeded(s);
    m_display.setCaption(s.ProductTitle + QStringLiteral(" ") + s.VersionText + QStringLiteral("　") +
                         s.OutputOrderText);

    const jobrunner::OutputMeaning& code = jobrunner::OutputMeaningOf(s);
    // The label starts with the output code number. One-per-page output adds the claim scope;
    // all-claims output adds the scope and the figure limit. Example: number 4 with all claims,
    // ClaimScope 1 and FigureLimit 3 gives "(Fmt=4)全ｸﾚｰﾑ,図制限3".
    m_formatText = QStringLiteral("(Fmt=") + QString::number(jobrunner::OutputCodeNumber(s)) + QStringLiteral(")");
    if (code.onePerPage) {
        m_formatText += s.ClaimScope == 1 ? QStringLiteral("1頁/件,(全)ｸﾚｰﾑ") : QStringLiteral("1頁/件,独立ｸﾚｰﾑ");
    } else if (code.allClaims) {
        m_formatText += s.ClaimScope == 1 ? QStringLiteral("全ｸﾚｰﾑ") : QStringLiteral("全独立ｸﾚｰﾑ");
        m_formatText += QStringLiteral(",図制限") + QString::number(s.FigureLimit);
    }
    m_display.setFormatText(m_formatText);

    m_session.io.windows.hide(QStringLiteral("KEISIKI"));
    m_session.io.windows.hide(QStringLiteral("QZAB2"));
    printSummary();
    m_display.beep();
    m_display.beep();
    // Reads document 1 ahead; unless FigureRedraw is already 1, nothing is drawn until the first
    // Next. If the read ends the viewer, the phase stays Ended instead of becoming Waiting.
    step(true);
    if (m_phase == Phase::Starting) m_phase = Phase::Waiting;
}

void ViewerLoop::printSummary()
{
    const auto& s = m_session.state;
    // The summary goes on the window surface in 9-point Mincho; draw() clears it when the first
    // document is shown.
    auto line = [this](const QString& t) { m_display.printLine(t, kMincho, 9); };
    line({});
    line(QStringLiteral("ヘッダー　＝") + s.HeaderText);
    line({});
    line(QStringLiteral("全 件 数  ＝") + shared::printedNumber(s.ItemCount));
    line(QStringLiteral("｢不要｣件数＝") + shared::printedNumber(m_unneededCount));
    line(QStringLiteral("出力 順序 ＝") + s.OutputOrderText);
    line({});
    line(QStringLiteral("注１．バッチ転送でパソコンに取り込んでいるデータ"));
    line(QStringLiteral("　(要約や請求範囲)のみ，表示やプリントするものです。"));
    line(QStringLiteral("　明細書全体は処理できません。それらを表示したいとき"));
    line(QStringLiteral("　は，｢Ｍｏｒｖｅｌ｣本体を利用してください。"));
    // The note on how long all-claims printing takes appears only when output is not one document
    // per page.
    if (!jobrunner::OutputMeaningOf(s).onePerPage) {
        line({});
        line(QStringLiteral("注２．全クレーム，(全)図面のプリントを行うときは，"));
        line(QStringLiteral("　それなりに時間がかかりますので，ご注意ください。"));
    }
    line({});
    line({});
    // A row of 21 filled squares frames the start instruction above and below.
    const QString squares(21, QChar(0x25A0));
    m_display.printLine(squares, kGothic, 15);
    m_display.printLine(QStringLiteral("■  [次件〉]を押せば表示を開始します。　■"), kGothic, 15);
    m_display.printLine(squares, kGothic, 15);
}

void ViewerLoop::post(int code)
{
    // A code arriving while another runs, for instance during the event pumping of a print, is
    // dropped, not queued.
    if (m_busy || m_phase != Phase::Waiting) return;
    m_busy = true;
    // ViewerCmd holds the running code so showRead() can tell the figure commands, which skip the
    // end question, from the rest.
    m_session.state.ViewerCmd = code;
    execute(code);
    if (m_phase != Phase::Ended) m_session.state.ViewerCmd = CmdNone; // back in the wait
    m_busy = false;
}

void ViewerLoop::jump(const QString& answer)
{
    // The guard is checked before JumpAnswer is written, so a jump arriving mid-command cannot
    // change the answer a running command reads.
    if (m_busy || m_phase != Phase::Waiting) return;
    m_session.state.JumpAnswer = answer;
    post(CmdJump);
}

void ViewerLoop::displayModeChanged()
{
    auto& s = m_session.state;
    if (m_busy || m_phase != Phase::Waiting || s.ViewMode == m_savedViewMode) return;
    m_busy = true;
    // Example: document 5 is shown and 6 read ahead, so the cursor is 6. It goes back to 4, and
    // step(true) with FigureRedraw 1 shows 5 in the new order and then reads 6 ahead again. At the
    // last document the cursor equals the one shown, so one is taken. Clearing AtLastItem stops
    // showRead() from asking whether to end.
    s.CurItemIndex -= s.AtLastItem == 1 ? 1 : 2;
    m_position = s.CurItemIndex;
    m_savedViewMode = s.ViewMode;
    s.FigureRedraw = 1;
    s.AtLastItem = 0;
    step(true);
    m_busy = false;
}

// The cursor goes one before the wanted document. step(true) with FigureRedraw 1 advances to it,
// draws it at once from drawing 0, then reads the next one ahead. clearAtLast false leaves
// AtLastItem as it was.
void ViewerLoop::moveTo(int cursor, bool clearAtLast)
{
    auto& s = m_session.state;
    s.CurItemIndex = cursor;
    m_position = cursor;
    if (clearAtLast) s.AtLastItem = 0;
    s.FigureIndex = 0;
    s.FigureRedraw = 1;
    step(true);
}

void ViewerLoop::execute(int code)
{
    auto& s = m_session.state;
    switch (code) {
    // The next document is already in m_read from the read-ahead, so it is only drawn; showRead()
    // then reads the one after it.
    case CmdNext:
        s.FigureIndex = 0;
        showRead();
        break;
    // With n shown and n+1 read ahead, the cursor is n+1, and n+1-3 steps to n-1. At the last
    // document the cursor equals n, so 2 is taken instead. Example: 5 shown, cursor 6, moveTo(3)
    // shows 4.
    case CmdPrevious: moveTo(s.CurItemIndex - (s.AtLastItem == 1 ? 2 : 3), true); break;
    case CmdEnd: endNormal(); break;
    // ItemCount-1 steps to the last document. The read-ahead after drawing passes the end and sets
    // AtLastItem.
    case CmdLast: moveTo(s.ItemCount - 1, false); break;
    case CmdFirst: moveTo(0, true); break;
    case CmdJump: {
        const QString& a = s.JumpAnswer;
        // An answer ordering before "0" as a string moves the read-ahead cursor n+1 back to n-1,
        // which steps to n. "J" or "j" looks for the next bookmark. Any other answer goes through
        // jumpNumber, and that number less one steps to the document of that number.
        if (a < QStringLiteral("0")) moveTo(s.CurItemIndex - 2, true);
        else if (a == QLatin1String("J") || a == QLatin1String("j")) bookmarkJump();
        else moveTo(jumpNumber(a, s.ItemCount) - 1, true);
        break;
    }
    case CmdPrint:
    case CmdAttachPrint:
    case CmdAttachSheet: {
        // Where the viewer stands: the run reads other documents, then the read-ahead resumes
        // from the document on screen.
        const int cursor = s.CurItemIndex;
        const int atLast = s.AtLastItem;
        // A range with an end outside 1..ItemCount returns Again and the question is asked anew;
        // only Start leads to a run.
        RequestEnd end = RequestEnd::Again;
        while (end == RequestEnd::Again) end = printRequest(code);
        if (end != RequestEnd::Start) break;
        runPrint();
        // A run that met a document without bibliography has ended the viewer, so the cursor is
        // not put back.
        if (m_phase == Phase::Ended) break;
        // The step after this cursor reads the document after the one on screen again (at the
        // last document: the last one, clamped with AtLastItem).
        s.CurItemIndex = m_position = atLast == 1 ? cursor : cursor - 1;
        s.AtLastItem = 0;
        // FigureRedraw 0 keeps step() from drawing, so the window still shows the document from
        // before the print.
        s.FigureRedraw = 0;
        step(false);
        break;
    }
    case CmdNextFigure:
    case CmdPreviousFigure:
    case CmdFirstFigure:
    // Figure commands work on the document on screen and beep when none is shown yet.
    case CmdUnzoom: figureCommand(code); break;
    default: break;
    }
}

ViewerLoop::RequestEnd ViewerLoop::printRequest(int code)
{
    auto& s = m_session.state;
    auto& dialogs = m_session.io.dialogs;
    // Limits and the attachment flag are cleared first, so a cancelled request leaves no range
    // behind.
    s.PrintFirst = s.PrintLast = s.AttachPrint = 0;
    if (code == CmdAttachPrint || code == CmdAttachSheet) {
        const QString lf = QStringLiteral("\n");
        const QString prompt =
            (code == CmdAttachPrint ? QStringLiteral("指示されたファイルを,抄録などの上部に添付してプリントします。")
                                    : QStringLiteral("指示されたファイルを,抄録の前に別紙としてプリントします。")) +
            lf + lf + QStringLiteral("変更するなら添付資料名を入力してください。") + lf + lf;
        // The previous attachment name is offered as the default answer; a cancelled or emptied
        // box cancels the request.
        const QString answer = dialogs.input(prompt, kPrintTitle, s.AttachFileName).value_or(QString());
        if (answer.isEmpty()) return RequestEnd::Cancel;
        // Only a file of the program folder: a path elsewhere is refused, the name kept.
        if (!shared::isAttachmentName(answer)) {
            dialogs.inform(kAttachNotPlain + answer, kPrintTitle, platform::Icon::Exclamation);
            return RequestEnd::Cancel;
        }
        // The name is stored before the file is read, so the next request offers it again even if
        // reading fails.
        s.AttachFileName = answer;
        const auto lines = shared::readAttachment(s.ProgramFolder, answer);
        if (!lines) {
            // Nothing is printed with a missing attachment: the user is told which file.
            const QString file = shared::attachmentFile(s.ProgramFolder, answer);
            // When attachmentFile gives no path, the message names the program folder joined with
            // the answer.
            dialogs.inform(kAttachMissing + (file.isEmpty() ? platform::joinPath(s.ProgramFolder, answer) : file),
                           kPrintTitle, platform::Icon::Exclamation);
            return RequestEnd::Cancel;
        }
        m_print.attachLines = *lines;
        s.AttachPrint = 1;
    }
    // Only plain printing adds the no-attachment note to the question.
    const QString note = code == CmdPrint ? QStringLiteral("　（添付なしプリント）\n\n") : QString();
    const bool allClaims = jobrunner::OutputMeaningOf(s).allClaims;
    // The default answer is the document on screen: m_position at the last document, otherwise the
    // cursor less the read-ahead. Example: 5 shown and cursor 6 give "5", or "5/Z" for all-claims
    // output.
    const int onScreen = s.AtLastItem == 1 ? m_position : s.CurItemIndex - 1;
    const QString defaultAnswer = QString::number(onScreen) + (allClaims ? QStringLiteral("/Z") : QString());
    const QString answer =
        dialogs.input(documentQuestion(allClaims, s.PrintFontMode == 2, note), kPrintTitle, defaultAnswer)
            .value_or(QString());
    if (answer.isEmpty()) return RequestEnd::Cancel;
    QString request = answer;
    if (allClaims) {
        // In all-claims output the text after the first slash is the print option and the text
        // before it the request. noOptionSeen records an answer with no slash. Example: "5-8/Z"
        // gives the request "5-8" and the option "Z".
        const qsizetype slash = answer.indexOf(QLatin1Char('/'));
        m_print.noOptionSeen = slash < 0;
        m_print.printOption = slash < 0 ? QString() : answer.mid(slash + 1);
        if (slash >= 0) request = answer.left(slash);
    }
    int first = 0;
    // ALL or all anywhere in the request selects every document after a confirmation that shows
    // the selection counts. Only the exact answer "Y" goes on.
    if (request.contains(QStringLiteral("ALL")) || request.contains(QStringLiteral("all"))) {
        m_print.printUnneededCount = countNotNeeded(s);
        const int unneeded = m_print.printUnneededCount;
        jobrunner::CountLinesForm form{jobrunner::kPrintMark, QStringLiteral("総件数="), true};
        const QString prompt =
            jobrunner::SelectionCountLines(s.ItemCount, unneeded, s.PrintSelection, form).join(QLatin1Char('\n')) +
            QStringLiteral("\n処理を実行して良いですか？");
        if (dialogs.input(prompt, kConfirmTitle, QStringLiteral("Y")).value_or(QString()) != QLatin1String("Y"))
            return RequestEnd::Cancel; // the cursor is left as it was: the document on screen stays
        s.PrintFirst = 1;
        s.PrintLast = s.ItemCount;
        // excludedCount reaches the page headings through step()'s heading context.
        m_print.excludedCount = jobrunner::ExcludedTotalFor(s.PrintSelection, s.ItemCount, unneeded);
        first = 1;
    } else if (request.contains(QLatin1Char('-'))) {
        const qsizetype dash = request.indexOf(QLatin1Char('-'));
        // Each side of the dash is read leniently. With 20 documents, "0-5" or "5-25" makes the
        // question come again.
        int a = int(shared::leniantNumber(request.left(dash)));
        int b = int(shared::leniantNumber(request.mid(dash + 1)));
        if (a < 1 || a > s.ItemCount || b < 1 || b > s.ItemCount) return RequestEnd::Again;
        if (a > b) std::swap(a, b); // 8-5 prints 5 to 8
        s.PrintFirst = a;
        s.PrintLast = b;
        first = a;
    } else {
        // A single number outside 1..ItemCount cancels the request, while a bad range asks again.
        // PrintFirst and PrintLast stay 0 on this path.
        const double n = shared::leniantNumber(request);
        if (n < 1 || n > s.ItemCount) return RequestEnd::Cancel;
        first = int(n);
        // When a drawing other than the first is shown, m_keepFigure makes the run's first read
        // convert that drawing instead of drawing 0.
        if (allClaims) {
            s.AtLastItem = 0;
            m_keepFigure = s.FigureIndex > 0;
        }
    }
    // The counts at the page foot are those of the batch as it stands at the start of the run.
    m_print.printUnneededCount = countNotNeeded(s);
    m_print.command = code;
    // One before the first document, so the first step() of runPrint() reads it.
    s.CurItemIndex = first - 1;
    m_position = s.CurItemIndex;
    s.PrintActive = 1;
    return RequestEnd::Start;
}

void ViewerLoop::runPrint()
{
    auto& s = m_session.state;
    // Progress text and its hiding go to the window's print progress panel.
    DocumentPrinter printer(
        m_session, m_print,
        {[this](const QString& t) { m_display.showPrintProgress(t); }, [this] { m_display.hidePrintProgress(); }});
    QStringList unread; // named once the run is over
    // The printer (or the PDF file) that cannot be opened is named before a document is read.
    if (s.PrintActive == 1 && !m_session.io.printer.open()) {
        const QString error = m_session.io.printer.errorText();
        m_session.io.printer.abort();
        stopPrint();
        m_print.command = 0;
        m_session.io.dialogs.inform(kPrintFailed + error, kPrintTitle, platform::Icon::Exclamation);
        return;
    }
    // Each pass reads the next document with step(true) and prints it. stopPrint() clears
    // PrintActive, which ends the loop.
    while (s.PrintActive == 1) {
        step(true);
        if (m_phase == Phase::Ended) return;
        if (s.PrintActive != 1) break;
        // Unread files are gathered over the run and named once, after it ends.
        unread += m_read.unreadFiles;
        m_keepFigure = false; // used by the first document only
        if (!printer.printDocument(m_read, s.CurItemIndex)) {
            const QString error = m_session.io.printer.errorText();
            stopPrint();
            m_session.io.dialogs.inform(kPrintFailed + error, kPrintTitle, platform::Icon::Exclamation);
            break;
        }
        if (m_phase == Phase::Ended) return;
    }
    m_keepFigure = false;
    m_print.command = 0;
    unread += m_print.drawingsPassedOver; // drawings of the drawing pages that gave no picture
    m_print.drawingsPassedOver.clear();
    nameUnreadFiles(unread);
}

void ViewerLoop::nameUnreadFiles(const QStringList& files)
{
    // m_unreadNamed lasts as long as the loop, so a file named after one display or print is never
    // named again. A list holding only such files shows no message.
    QStringList fresh;
    for (const QString& f : files)
        if (!m_unreadNamed.contains(f)) {
            m_unreadNamed.insert(f);
            fresh << f;
        }
    if (fresh.isEmpty()) return;
    m_session.io.dialogs.inform(jobrunner::UnreadFilesText(fresh), m_session.state.ProductTitle,
                                platform::Icon::Exclamation);
}

void ViewerLoop::handOff()
{
    // Only the sort file is closed; the work files and the window stay. With the phase Ended,
    // post(), jump(), displayModeChanged() and deleteUnneeded() do nothing.
    if (m_sortFile) m_sortFile->file.reset();
    m_phase = Phase::Ended;
}

void ViewerLoop::stopPrint()
{
    auto& s = m_session.state;
    // Outside a run this does nothing. The page number and attachment offset return to 0 for the
    // next run.
    if (s.PrintActive != 1) return;
    s.PrintActive = s.PrintFirst = s.PrintLast = s.AttachPrint = 0;
    s.AttachOffset = 0;
    s.PageNo = 0;
    m_display.hidePrintProgress();
}

void ViewerLoop::printNumberList()
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    pr.setFontName(QStringLiteral("標準 明朝"));
    pr.setFont({kMincho, 10, false});
    // Rows are 5 mm apart, measured from y 20, with at most 50 to a page.
    constexpr double kRowStep = 5;
    constexpr int kRows = 50;
    int page = 0;
    for (int i = 1; i <= m_print.printedCount;) {
        ++page;
        if (page > 1) pr.newPage();
        // A long header text goes on under the head, the page number kept at its end; the rows
        // start as many whole rows lower, the last row staying where it was.
        const auto head = jobrunner::printWithinPaper(
            pr, 22, 20, s.OutputOrderText + QStringLiteral("　　　　***** プリント番号リスト *****  (") + s.HeaderText,
            0, jobrunner::kPageHeadLines, QStringLiteral(")     PAGE=") + shared::printedNumber(page));
        // The numbers start below the head's overflow. Example: if linesTakenBy counts 2, the page
        // uses rows 3 to 50, 48 numbers.
        const int skipped = jobrunner::linesTakenBy(head.below(), kRowStep);
        pr.setFont({kMincho, 10, false});
        for (int r = 1 + skipped; r <= kRows && i <= m_print.printedCount; ++r, ++i) {
            m_session.io.events.pump();
            pr.moveTo(22, 20 + kRowStep * r);
            // i runs to printedCount; a row beyond the stored numbers stays blank but still takes
            // its place.
            if (i <= m_print.printedNumbers.size()) pr.print(printedNumberRow(i, m_print.printedNumbers.at(i - 1)));
        }
    }
    // The job is closed after the last page; a failure to close it is reported.
    if (!pr.endDoc())
        m_session.io.dialogs.inform(kPrintFailed + pr.errorText(), kPrintTitle, platform::Icon::Exclamation);
}

// Reads the document on screen again and shows it with drawing FigureIndex.
void ViewerLoop::reshowCurrent()
{
    auto& s = m_session.state;
    // From the read-ahead cursor, two steps back (one at the last document) lead to one before the
    // shown document, so step() reads it again. FigureRedraw 1 makes it draw at once with the
    // chosen FigureIndex.
    s.CurItemIndex -= s.AtLastItem == 1 ? 1 : 2;
    m_position = s.CurItemIndex;
    s.FigureRedraw = 1;
    step(true);
}

void ViewerLoop::figureCommand(int code)
{
    auto& s = m_session.state;
    if (!documentShown()) {
        m_display.beep();
        return;
    }
    switch (code) {
    case CmdNextFigure:
        ++s.FigureIndex;
        // Example: 3 drawings with index 2 shown; Next makes it 3, past the last, so it goes back
        // to 2 with a beep and nothing is read. With no drawings it stays 0.
        if (s.FigureIndex + 1 > m_shownDrawingCount) {
            s.FigureIndex = qMax(0, m_shownDrawingCount - 1);
            m_display.beep();
            return;
        }
        reshowCurrent();
        break;
    case CmdPreviousFigure:
        --s.FigureIndex;
        if (s.FigureIndex < 0) {
            s.FigureIndex = 0;
            m_display.beep();
            return;
        }
        reshowCurrent();
        break;
    case CmdFirstFigure: {
        // Unlike next and previous figure, ViewerCmd is cleared here. AtLastItem is cleared too,
        // or showRead() would ask whether to end when the last document is shown again.
        const int back = s.AtLastItem == 1 ? 1 : 2;
        s.ViewerCmd = CmdNone;
        s.AtLastItem = 0;
        s.FigureIndex = 0;
        s.CurItemIndex -= back;
        m_position = s.CurItemIndex;
        s.FigureRedraw = 1;
        step(true);
        break;
    }
    case CmdUnzoom:
        // Before the first zoom nothing happens; the read-ahead stays as it is.
        m_display.restoreZoom();
        break;
    }
}

void ViewerLoop::bookmarkJump()
{
    auto& s = m_session.state;
    // The search starts at the cursor, which is the document after the one on screen, or the last
    // document itself when AtLastItem is set.
    for (int r = qMax(1, s.CurItemIndex); r <= s.ItemCount; ++r) {
        if (readBookmark(m_records(r)) == BookmarkState::Set) {
            // One before the found record, so step() lands on it and, with FigureRedraw 1, shows
            // it at once.
            s.CurItemIndex = r - 1;
            m_position = r - 1;
            s.FigureIndex = 0;
            s.FigureRedraw = 1;
            step(true);
            return;
        }
    }
    // Nothing bookmarked from here on: the document shown stays.
    m_session.io.dialogs.inform(kNoLaterBookmark, s.ProductTitle, platform::Icon::Information);
}

void ViewerLoop::step(bool fromTop)
{
    auto& s = m_session.state;
    // A display from the top puts the pane's scroll bars back; the read-ahead after a display
    // passes false and keeps them.
    if (fromTop) m_display.resetScrollBars();
    // Below 1 the cursor is raised to 1. Past ItemCount it is held at ItemCount with AtLastItem 1,
    // so the last document is read again instead of a missing one.
    ++s.CurItemIndex;
    ++m_position;
    if (s.CurItemIndex < 1) s.CurItemIndex = m_position = 1;
    if (s.CurItemIndex > s.ItemCount) {
        s.CurItemIndex = m_position = s.ItemCount;
        s.AtLastItem = 1;
    }
    m_read = ViewerDocument{};
    m_read.folder = m_records(s.CurItemIndex);
    m_read.unreadFiles = jobrunner::UnreadDocumentFiles(m_read.folder);
    // The mark boxes follow CurItemFolder, the document on screen, not the one being read; before
    // the first display they are left alone.
    if (!s.CurItemFolder.isEmpty()) m_display.showMarks(isNotNeeded(s.CurItemFolder), readBookmark(s.CurItemFolder));

    HeadingContext context;
    context.position = m_position;
    context.itemCount = s.ItemCount;
    context.largeType = s.PrintFontMode == 2;
    // Skipped and excluded counts go into the heading only during a print run.
    if (s.PrintActive == 1) {
        context.skippedCount = m_print.skippedCount;
        context.excludedCount = m_print.excludedCount;
    }
    // An empty folder (no such record) or no heading from readHeading ends the viewer with the
    // missing-bibliography message.
    const auto heading = m_read.folder.isEmpty() ? std::nullopt : readHeading(m_read.folder, context);
    if (!heading) {
        endAfterMissingBibliography();
        return;
    }
    m_read.heading = *heading;
    // The same bullet marks the claims, the field text and the description listing.
    const QString bullet = s.BulletGlyph.isEmpty() ? QStringLiteral("●") : s.BulletGlyph;
    m_read.viewTexts[1] = readClaims(m_read.folder, bullet);
    const SectionFiles files = readSectionFiles(m_read.folder);
    FieldTextOptions options;
    options.abstractOption = s.AbstractOption;
    options.viewSub = s.ViewSub;
    // The field text and font size follow the window width at the time of reading; a document read
    // before a resize keeps the old layout.
    options.innerWidthMm = m_display.innerWidthMm();
    options.bullet = bullet;
    m_read.viewTexts[2] = composeFieldText(files, options);
    m_read.viewTexts[3] = composeDescriptionListing(files.description, bullet);
    m_read.fontSize = textFontSize(m_display.innerWidthMm());
    m_read.drawings = countDrawings(m_read.folder);
    // A plain read-ahead converts drawing 0. A redisplay uses FigureIndex, and so does the first
    // read of a run with m_keepFigure set.
    m_read.figureIndex = s.FigureRedraw == 1 || m_keepFigure ? s.FigureIndex : 0;
    QString drawingPassedOver;
    m_read.picturePath =
        prepareDrawing(m_session, m_read.folder, m_read.drawings, m_read.figureIndex, &drawingPassedOver);
    // A drawing the conversion passed over is named along with the document's unread files.
    if (!drawingPassedOver.isEmpty()) m_read.unreadFiles << drawingPassedOver;

    // FigureRedraw 1 asks for the document to be shown as soon as it is read. Clearing it first
    // keeps the read-ahead inside showRead() from showing again.
    if (s.FigureRedraw == 1) {
        s.FigureRedraw = 0;
        showRead();
    }
    // Otherwise the loop waits for the next command.
}

void ViewerLoop::showRead()
{
    auto& s = m_session.state;
    // DocumentKey takes the key of this document even when the end question then leaves the screen
    // unchanged.
    s.DocumentKey = m_read.heading.KeyNumber;
    // At the last document, any command but next or previous figure asks whether to end. No keeps
    // the viewer running: with OutputOrder 1 the last document is drawn again. Otherwise it is
    // only read again, which sets AtLastItem once more.
    if (s.AtLastItem != 0 && s.ViewerCmd != CmdNextFigure && s.ViewerCmd != CmdPreviousFigure) {
        const auto answer = m_session.io.dialogs.message(
            {kEndQuestion, s.DefaultProductTitle, platform::Buttons::YesNo, platform::Icon::Question, 1});
        if (answer == platform::Answer::Yes) {
            s.ViewerCmd = CmdEnd;
            endNormal();
            return;
        }
        s.ViewerCmd = CmdNone;
        s.FigureRedraw = 0;
        s.AtLastItem = 0;
        if (s.OutputOrder != 1) {
            step(false); // the window keeps the document on screen
            return;
        }
    }
    s.ViewerCmd = CmdNone;
    draw();
    // Set only after drawing, because the mark commands and step()'s mark boxes use it as the
    // document on screen.
    s.CurItemFolder = m_read.folder;
    m_shownKeyNumber = m_read.heading.KeyNumber;
    nameUnreadFiles(m_read.unreadFiles);
    step(false); // read ahead
}

void ViewerLoop::draw()
{
    // Removes the start summary or error text from the window surface.
    m_display.clearPrinted();
    m_display.showDocument(m_read, composeViewText(m_read.heading, m_read.viewTexts, m_session.state.ViewMode));
    m_display.showDrawing(m_read);
    // Bounds the next and previous figure commands.
    m_shownDrawingCount = m_read.drawings.count;
}

bool ViewerLoop::setNeedMark(bool notNeeded, QString* error)
{
    const QString& folder = m_session.state.CurItemFolder;
    if (folder.isEmpty()) return true; // before the first document only the look changes
    return writeNeedMark(folder, notNeeded, error);
}

bool ViewerLoop::setBookmark(bool set, QString* error)
{
    const QString& folder = m_session.state.CurItemFolder;
    if (folder.isEmpty()) return true;
    // A new bookmark is stamped with the session clock's current time.
    return set ? writeBookmark(folder, m_session.io.clock.now(), error) : removeBookmark(folder, error);
}

bool ViewerLoop::deleteUnneeded()
{
    // Refused while a command runs or after the end. The question appears even with nothing
    // marked, and then nothing is deleted.
    if (m_busy || m_phase == Phase::Ended) return false;
    auto& s = m_session.state;
    const int count = countNotNeeded(s);
    const auto answer = m_session.io.dialogs.message(
        {deletePrompt(count), kDeleteTitle, platform::Buttons::OkCancel, platform::Icon::Exclamation, 1});
    if (answer != platform::Answer::Ok || count == 0) return false;
    // The sort file is closed before the marked folders are removed.
    if (m_sortFile) m_sortFile->file.reset();
    const DeletionResult result = deleteNotNeeded(s);
    m_session.io.dialogs.inform(deletionReport(result), kDeleteTitle,
                                result.failed.isEmpty() ? platform::Icon::Information : platform::Icon::Exclamation);
    // The program ends at once; the work files stay.
    finish();
    return true;
}

void ViewerLoop::deleteWorkFiles()
{
    // Each name from JobWorkFiles is removed from the program folder.
    for (const auto& name : jobrunner::JobWorkFiles()) jobrunner::RemoveWorkFile(m_session.state.ProgramFolder, name);
}

void ViewerLoop::endNormal()
{
    m_display.clearPrinted();
    if (m_sortFile) m_sortFile->file.reset();
    // The number list is offered only when printedNumbers holds at least one number.
    if (!m_print.printedNumbers.isEmpty()) {
        const auto answer = m_session.io.dialogs.message({kListQuestion, m_session.state.DefaultProductTitle,
                                                          platform::Buttons::YesNo, platform::Icon::Question, 1});
        if (answer == platform::Answer::Yes) printNumberList();
    }
    deleteWorkFiles();
    finish();
}

void ViewerLoop::endAfterMissingBibliography()
{
    // The message names the folder that could not be read; no number list is offered on this path.
    m_session.io.dialogs.message({jobrunner::MissingBibliographyMessage(m_session.state, m_read.folder),
                                  m_session.state.DefaultProductTitle, platform::Buttons::Ok, platform::Icon::None, 1});
    if (m_sortFile) m_sortFile->file.reset();
    deleteWorkFiles();
    finish();
}

void endPrintInProgress(Session& session)
{
    auto& printer = session.io.printer;
    // Only a printer inside a document is ended, so finishing outside a run prints nothing.
    if (printer.inDocument() && !printer.endDoc())
        session.io.dialogs.inform(kPrintFailed + printer.errorText(), kPrintTitle, platform::Icon::Exclamation);
}

void ViewerLoop::finish()
{
    // Ended is set before the printer is closed and the window unloaded, so post() drops any
    // command arriving meanwhile.
    m_phase = Phase::Ended;
    endPrintInProgress(m_session);
    m_display.unloadWindow();
}

} // namespace tovrin::viewer
