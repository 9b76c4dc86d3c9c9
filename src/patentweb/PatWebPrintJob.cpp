/*
 * Prints a Patent Web page one, two or three records a sheet, as a PatWebWindowSpec picks, and
 * holds the page head and footer that PatWeb3KJob prints too. run reads the page into one block,
 * counts its records, asks for Y (or T for titles only) and opens the printer. It then loops:
 * pageStart, then for each record a scanner cut printed by printRecord (or printPage, one per
 * page), then rules, the footer and a new sheet. m_recordSlot, m_recordLine and m_textColumn carry
 * each record's layout between these calls. Session state keeps PageNo, CurItemIndex and
 * AtLastItem across them.
 */
#include "patentweb/PatWebPrintJob.h"
#include "shared/SavedPage.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/PaperWidth.h"
#include "patentweb/OnePerPage.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/Attachment.h"
#include "shared/NumberText.h"
#include "shared/PatentWebPage.h"

#include <cmath>

namespace tovrin::patentweb {

namespace {
using platform::kPrintFailed;
using platform::fonts::kMincho;
// The y of the footer's rule, also the lowest y a one-per-page drawing may reach in roomForRecord.
constexpr double kFooterRule = 281;
// Added to the end message when fewer records could be read than the page marks.
QString unreadRecordsText(int unread) { return QStringLiteral("\n\n★読み込めなかったレコード：%1件").arg(unread); }
// Half-width and full-width P, in either case, all ask endOfProgram for the drawing-log report.
const QStringList kReportAnswers{QStringLiteral("P"), QStringLiteral("p"), QStringLiteral("Ｐ"), QStringLiteral("ｐ")};
} // namespace

// Built once on the first call and returned by reference, so a job's m_spec reference stays valid.
// The fields are positional, in PatWebWindowSpec's declaration order.
const PatWebWindowSpec& patWeb3Spec()
{
    static const PatWebWindowSpec spec{QStringLiteral("PatWeb3"),
                                       QStringLiteral("対象 ＝ Patent Web出力，処理 ＝ ３件／頁"),
                                       3,
                                       true,
                                       15,
                                       5,
                                       true,
                                       false,
                                       true,
                                       QStringLiteral("終了 (PatWeb3)"),
                                       true,
                                       kScanner3,
                                       kBlock3,
                                       kTexts3,
                                       kClips3,
                                       20};
    return spec;
}

const PatWebWindowSpec& patWeb2Spec()
{
    static const PatWebWindowSpec spec{QStringLiteral("PatWeb2"),
                                       QStringLiteral("対象 ＝ Patent Web出力，処理 ＝ ２件／頁"),
                                       2,
                                       false,
                                       20,
                                       4,
                                       false,
                                       true,
                                       false,
                                       QStringLiteral("終了 (PatWeb2)"),
                                       false,
                                       kScanner2,
                                       kBlock2,
                                       kTexts2,
                                       kClips2,
                                       0};
    return spec;
}

// The only spec of the three that also sets the two trailing fields.
const PatWebWindowSpec& patWeb1Spec()
{
    static const PatWebWindowSpec spec{QStringLiteral("PatWeb1"),
                                       QStringLiteral("対象 ＝ Patent Web出力，処理 ＝ 1 件／頁"),
                                       1,
                                       false,
                                       0,
                                       0,
                                       false,
                                       true,
                                       false,
                                       QStringLiteral("終了 (PatWeb1)"),
                                       false,
                                       kScanner1,
                                       kBlock2,
                                       kTexts1,
                                       kClips1,
                                       0,
                                       true,
                                       QPoint(2500, 4500)};
    return spec;
}

// The clip downloader is given the printer here; PatWeb3KJob's downloader is not.
PatWebPrintJob::PatWebPrintJob(Session& session, const PatWebWindowSpec& spec, PatWebJobView& view)
    : m_s(session), m_spec(spec), m_view(view), m_clips(session, spec.clips, view, &session.io.printer)
{
}

namespace {
// The head line at `top` (after `orderText`) and the rule under it.
void printHeadLine(Session& session, double top, const QString& orderText)
{
    auto& p = session.io.printer;
    const auto& s = session.state;
    jobrunner::PageHeader head;
    head.orderText = orderText;
    head.productTitle = s.ProductTitle;
    head.versionText = s.VersionText;
    head.sourceText = kHeaderSource;
    head.headerText = s.HeaderText;
    // A long header text goes on under the head; the rule moves down with it.
    const double rule = jobrunner::ruleUnderHead(
        top + 4, jobrunner::printWithinPaper(p, 30, top, head.headLine(), 0, jobrunner::kPageHeadLines));
    // The font is reset after the head, so what prints next starts from 9 pt Mincho whatever the
    // head text used.
    p.setFontSize(9);
    p.setFontName(kMincho);
    p.line(17, rule, p.pageWidth() - 5, rule, Qt::black);
}
} // namespace

void PrintPatWebPageHeader(Session& session)
{
    // Top 0 with no order text puts the head at the sheet's top. PageNo counts up once for each
    // page started, and the footer prints that number.
    printHeadLine(session, 0, QString());
    ++session.state.PageNo;
}

void PrintPatWebPageFooter(Session& session)
{
    auto& p = session.io.printer;
    auto& s = session.state;
    // The three footer pieces share this baseline 3 units above the scale's bottom, at x 5, 20 and
    // 98.
    const double y = kScaleHeight - 3;
    p.setFontName(kMincho);
    p.moveTo(5, y);
    p.setFontSize(1.5);
    p.print(s.DefaultProductTitle + s.VersionText);
    p.line(15, kFooterRule, p.pageWidth() - 5, kFooterRule, Qt::black);
    p.moveTo(20, y);
    p.setFontName(kMincho);
    p.setFontSize(8);
    // The date comes from the session clock, so a clock that stands still gives a fixed footer
    // date.
    p.print(session.io.clock.now().date().toString(QStringLiteral("MM-dd-yyyy")));
    p.setFontName(kMincho);
    p.setFontSize(8);
    p.moveTo(98, y);
    p.print(QLatin1Char('-') + shared::printedNumber(s.PageNo) + QLatin1Char('-'));
    // Left at 10 pt for whatever prints after the footer.
    p.setFontSize(10);
}

void PatWebPrintJob::pageStart()
{
    // One per page, the page is still counted here so the footer numbers it, while printPage
    // prints the head itself.
    if (m_spec.onePerPage) {
        // The header follows the record's attachment lines.
        ++m_s.state.PageNo;
        return;
    }
    PrintPatWebPageHeader(m_s);
}

void PatWebPrintJob::footer() { PrintPatWebPageFooter(m_s); }

bool PatWebPrintJob::printRecord(QString& lineBuf)
{
    auto& p = m_s.io.printer;
    auto& s = m_s.state;
    const PatentWebRecord r = ParsePatentWebRecord(lineBuf, m_spec.scanner);
    const QString title = PrintRecordBlock(p, m_spec.block, r, m_recordNo, s.ItemCount, m_recordSlot, m_recordLine);
    // The column is reset before PrintRecordTexts and read after it. When the texts moved out of
    // column 0, the drawing's offset below is worked out from the lines they used.
    m_textColumn = 0;

    RecordTexts texts;
    texts.title = title;
    texts.patentNo = r.PatentNo;
    texts.abstractBlock = r.AbstractBlock;
    texts.slot = m_recordSlot;
    std::optional<ClipDownloader::Drawing> drawing;
    if (m_spec.drawingBeforeTexts) {
        drawing = m_clips.fetch(r, m_recordNo);
        if (m_s.io.programEnd.ended()) return false;
        // The room left in the slot under the drawing, or 146 when no drawing came back.
        texts.drawingRoom = drawing ? m_spec.block.slotHeight - drawing->size.height() : 146;
    }
    if (s.TranslationFlag != 0) {
        texts.translatedTitle = TranslatedTitle(m_translations, r.NumberHead);
        // The abstract is looked up only when a translated title exists and the user did not
        // answer T for titles only.
        if (!texts.translatedTitle.isEmpty() && !m_titleOnly)
            texts.translatedAbstract = TranslatedAbstract(m_translations, r.NumberHead);
    }
    PrintRecordTexts(p, m_spec.texts, texts, m_recordLine, m_textColumn);

    // The slot's top: slot 1 starts at 0, slot 2 at one slotHeight, and so on.
    const double top = (m_recordSlot - 1) * m_spec.block.slotHeight;
    const double box = m_spec.clips.box;
    if (!m_spec.drawingBeforeTexts) {
        // A failed reply is reported inside the record's drawing box, which then stays empty.
        drawing = m_clips.fetch(r, m_recordNo, QRectF(128, top + m_spec.drawingTop, box, box));
        if (m_s.io.programEnd.ended()) return false;
    }
    if (drawing) {
        const double w = drawing->size.width();
        const double h = drawing->size.height();
        double x, y;
        if (m_spec.drawingBeforeTexts) {
            const double room = texts.drawingRoom;
            double offset = 40;
            // The drawing is centred in the room under the used lines. For example, room 100 with
            // m_recordLine 5: used = 8 × 4.1 = 32.8, and offset = (100 − 32.8) / 2 + 32.8 = 66.4.
            // When the used lines exceed the room, the offset is the room itself; it stays 40
            // while the texts kept to column 0.
            if (m_textColumn != 0) {
                const double used = (m_recordLine + 3) * 4.1;
                offset = (room - used) / 2 < 0 ? room : (room - used) / 2 + used;
            }
            // This mode centres only across the box from x 106. The other mode centres both ways
            // in the box from x 128, under drawingTop.
            x = 106 + (box - w) / 2;
            y = top + offset;
        } else {
            x = 128 + (box - w) / 2;
            y = top + m_spec.drawingTop + (box - h) / 2;
        }
        p.picture(drawing->picture, x, y, w, h);
        m_clips.drawingPrinted();
    }
    return true;
}

namespace {
// Whether a page whose record starts at `top` holds the record's block, its first text line and,
// 30 mm under the top, a drawing of `drawingHeight` (0: none) above the footer's rule.
bool roomForRecord(double top, const PatentWebRecord& r, double drawingHeight)
{
    // The block takes 3 lines, or 4 with designated states, and one text line must also fit under
    // the left column's limit at this top.
    const int blockLines = r.DesignatedStates.isEmpty() ? 3 : 4;
    if (blockLines + 1 > kColumns1.leftLimit(top)) return false;
    // The drawing is checked 30 mm under the top. For example, top 200 with a 60 mm drawing
    // reaches 290, which is past 281, so there is no room.
    return drawingHeight <= 0 || top + 30 + drawingHeight <= kFooterRule;
}
} // namespace

bool PatWebPrintJob::printPage(QString& lineBuf)
{
    auto& p = m_s.io.printer;
    auto& s = m_s.state;
    const PatentWebRecord r = ParsePatentWebRecord(lineBuf, m_spec.scanner);
    // Fetched first: the room the page keeps for it decides where the record starts.
    const auto drawing = m_clips.fetch(r, m_recordNo);
    if (m_s.io.programEnd.ended()) return false;

    // The attachment lines; their font commands hold for the header too.
    p.setFontName(kMincho);
    p.setFontSize(10);
    double y = p.currentY();
    // Set by printAttachmentLine when a line too wide for the paper wrapped past the texts' foot.
    bool spilled = false;
    for (const QString& line : std::as_const(m_attachment)) {
        const AttachmentStep step = attachmentStep(line);
        // A line wider than the paper goes on under itself, past the texts' foot on the next sheet;
        // the page's head moves down.
        if (step.text)
            y = jobrunner::printAttachmentLine(p, 20, y, *step.text, p.textHeight(), kColumns1.leftBase, spilled);
        // attachmentStep returns either text or a single font setting, never both, so each step
        // does one thing. A command holds for the lines after it.
        if (step.fontSize) p.setFontSize(*step.fontSize);
        if (step.fontName) p.setFontName(*step.fontName);
    }
    // With no attachment lines the record starts at the current y without this check. For example,
    // attachment lines ending at y 250 with a 40 mm drawing give 250 + 30 + 40 = 320, past 281, so
    // the record moves to a new sheet.
    if (!m_attachment.isEmpty() && (spilled || !roomForRecord(y, r, drawing ? drawing->size.height() : 0))) {
        // No room under the attachment for the record's block, its first text line and its
        // drawing: the record starts on the next sheet.
        p.newPage();
        y = 0;
    }
    PageArea area;
    area.top = y;

    // The claims mark is non-empty only for claim read range 1 or 2.
    printHeadLine(m_s, area.top, claimsMark(s.ClaimReadRange));

    // area carries the block's lines, then the texts' last column and line, into drawingPlace
    // below.
    const QString title = PrintRecordBlockAt(p, m_spec.block, r, m_recordNo, s.ItemCount, area.top, area.line);

    PageTexts texts;
    texts.title = title;
    texts.patentNo = r.PatentNo;
    texts.englishBlock = r.AbstractBlock;
    texts.translation = s.TranslationFlag != 0;
    if (texts.translation) {
        texts.translatedTitle = TranslatedTitle(m_translations, r.NumberHead);
        if (!m_titleOnly) texts.translatedText = TranslatedAbstract(m_translations, r.NumberHead);
    }
    PrintPageTexts(p, m_spec.texts, kColumns1, texts, area);

    if (drawing) {
        const QSizeF size = drawing->size;
        const DrawingPlace place = drawingPlace(size.width(), area.top, area.column, area.line);
        p.picture(drawing->picture, place.x, place.y, size.width(), size.height());
        m_clips.drawingPrinted();
    }
    return true;
}

QString UnreadableInputMessage(const QString& path)
{
    // A single-file browser save gets its own message; any other unreadable path gets the plain
    // prefix and the path.
    return shared::isSingleFileSaveFile(path) ? shared::singleFileSaveMessage(path) : kUnreadableInput + path;
}

void PatWebPrintJob::run()
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    auto& p = io.printer;
    // m_running stays true until endOfProgram, printerFailed or the no-records branch clears it.
    m_running = true;
    m_view.clearSurface();
    p.setScaleHeight(kScaleHeight);
    m_recordNo = 1;
    if (m_spec.blankLinesOnWindow) {
        m_view.writeLine();
        m_view.writeLine();
    }
    p.setBold(false);
    p.setFontName(kMincho);
    if (m_spec.onePerPage)
        m_attachment = shared::readAttachment(s.ProgramFolder, s.AttachFileName).value_or(QStringList());

    // Count.
    // The page is read once and kept in one block: counted in its bytes, then cut line by line.
    auto lines = shared::PatentWebPageLines::read(s.InputFileName);
    // An unreadable page counts as 0 records, but the lines test below reports it as unreadable
    // before the zero-count branch.
    s.ItemCount = lines ? CountPatentWebRecords(*lines) : 0;
    io.windows.hide(QStringLiteral("KEISIKI"));
    io.windows.hide(QStringLiteral("QZAB2"));
    if (!lines) {
        io.dialogs.inform(UnreadableInputMessage(s.InputFileName), s.ProductTitle, platform::Icon::Exclamation);
        endOfProgram(false);
        return;
    }
    if (s.ItemCount == 0) {
        // Nothing to print: said in place of the end message, and no print job is begun.
        m_view.setFrameVisible(false);
        io.dialogs.inform(kNoRecordsInPage + s.InputFileName, s.ProductTitle, platform::Icon::Exclamation);
        m_running = false;
        io.events.pump();
        // Pumping events may already have ended the program, so end is called only if it has not.
        if (!io.programEnd.ended()) io.programEnd.end(m_spec.name);
        io.windows.unload(m_spec.name);
        return;
    }
    m_view.writeLine();
    m_view.writeLine(m_spec.summaryLine);
    m_view.writeLine();
    m_view.writeLine(QStringLiteral("ファイル名称＝") + s.InputFileName);
    m_view.writeLine(QStringLiteral("対 象 件 数 ＝") + shared::printedNumber(s.ItemCount));

    const auto answer = io.dialogs.input(
        platform::InputBox{kPatWebConfirmPrompt, QStringLiteral("　"), QStringLiteral("Y"), m_spec.promptPlace});
    const QString a = answer.value_or(QString());
    // T or t runs in titles-only mode, which skips translated abstracts. Y runs normally. Anything
    // else, including a cancelled box, ends without printing.
    if (a == QLatin1String("T") || a == QLatin1String("t")) m_titleOnly = true;
    else if (a != QLatin1String("Y")) {
        endOfProgram(false);
        return;
    }
    // A printer (or PDF file) that cannot be opened stops the job before any request.
    if (!p.open()) {
        printerFailed();
        return;
    }
    // Only a started job reports records it could not read in endOfProgram.
    m_started = true;
    // Translations are read only after the printer has opened and only when translation is on.
    if (s.TranslationFlag != 0) m_translations = TranslationIndex(ReadTranslation(s.SourceFolder));

    // The scanner pulls lines lazily from the block read once at the count.
    PatentWebScanner scanner([&lines] { return lines->next(); });
    // Events run once a time slice, also while a long stretch of lines is read (every so many
    // lines under a clock that stands still; each record's progress pumps below).
    platform::ProgressSlice lineSlice(io.clock, platform::ProgressSlice::Pace::Lines);
    scanner.onLine = [&io, &lineSlice] {
        if (lineSlice.due()) io.events.pump();
    };
    scanner.endAtNextRecord = m_spec.scanner.endAtNextRecord;
    m_view.setStatus(kLoginBusyCaption);

    bool aborted = false;
    for (;;) {
        pageStart();
        bool pageFull = false;
        while (!pageFull) {
            // Record start.
            m_recordLine = 0;
            // Slots are 1-based within the page; the first record of a page gets slot 1 because
            // slot is reset to 0 after each footer.
            ++m_recordSlot;
            auto cut = scanner.next();
            // The scanner's line callback pumps events, which may end the program in the middle of
            // a read.
            if (io.programEnd.ended()) return;
            // With no further cut the page still gets its footer and the document is ended below.
            if (!cut) {
                s.AtLastItem = 1;
                break;
            }
            if (cut->last) s.AtLastItem = 1;
            s.LineBuf = cut->text;
            m_view.setFrameVisible(false);
            m_view.showProgress(jobrunner::ProgressText(m_recordNo, s.ItemCount));
            m_view.setFrameVisible(true);
            io.events.pump();
            if (io.programEnd.ended()) return;
            if (!(m_spec.onePerPage ? printPage(s.LineBuf) : printRecord(s.LineBuf))) return;
            ++m_printed;

            // After the record.
            const double slotHeight = m_spec.block.slotHeight;
            // For example, a slot height of 90 with an offset of 5 puts slot 2's rule at y 185.
            // Specs without a rule after every record rule only under the first slot.
            if (!m_spec.onePerPage && (m_spec.ruleAfterEveryRecord || m_recordSlot == 1)) {
                const double y = slotHeight * m_recordSlot + m_spec.ruleOffset;
                p.line(m_spec.ruleLeft, y, p.pageWidth() - 5, y, Qt::black);
            }
            ++s.CurItemIndex;
            // Specs that finish the current record on an abort test the count of records done; the
            // others test the record number before it advances.
            if (m_spec.abortFinishesRecord && s.CurItemIndex >= s.ItemCount) s.AtLastItem = 1;
            if (!m_spec.abortFinishesRecord && m_recordNo >= s.ItemCount) s.AtLastItem = 1;
            ++m_recordNo;
            // Set only by abortClicked in finish-record mode, so the abort takes effect after the
            // record in hand is printed.
            if (m_abortRequested) {
                if (s.AtLastItem == 1) break; // the last record: the normal end
                // The page goes out as it stands, without its footer; the P report, if asked
                // for, follows on a new page of the same document.
                aborted = true;
                break;
            }
            // In finish-record mode the last record ends the page at once, even with slots left;
            // the footer follows.
            if (s.AtLastItem == 1 && m_spec.abortFinishesRecord) break;
            if (m_recordSlot >= m_spec.recordsPerPage) pageFull = true;
        }
        if (aborted) break;
        // Reset before the footer so the next page's first record gets slot 1.
        m_recordSlot = 0;
        footer();
        // On the last page the window is cleared and the document is ended here, before the end
        // message.
        if (s.AtLastItem == 1) {
            m_view.clearSurface();
            if (!p.endDoc())
                io.dialogs.inform(kPrintFailed + p.errorText(), s.ProductTitle, platform::Icon::Exclamation);
            break;
        }
        p.newPage();
    }
    m_view.hideStatus();
    endOfProgram(aborted);
}

void PatWebPrintJob::endOfProgram(bool aborted)
{
    auto& s = m_s.state;
    auto& io = m_s.io;
    auto& p = io.printer;
    QString endText = m_spec.endText;
    // For example, 10 records counted and 8 printed appends "2件". This is skipped on an abort or
    // when the printer never opened.
    if (m_started && !aborted && m_printed < s.ItemCount) endText += unreadRecordsText(s.ItemCount - m_printed);
    if (!aborted) endText += jobrunner::DrawingsNotFetchedText(m_clips.notFetched());
    if (!aborted) {
        m_view.clearSurface();
        if (m_spec.blankLinesOnWindow) {
            m_view.writeLine();
            m_view.writeLine();
        }
        // With endPrompt the end text is shown by the input box below instead of a plain message.
        if (!m_spec.endPrompt) io.dialogs.inform(endText, s.ProductTitle);
        m_view.setFrameVisible(false);
    }
    // The prompt also runs after an abort, so the drawing-log report can follow the pages already
    // printed.
    if (m_spec.endPrompt) {
        const auto answer = io.dialogs.input(endText + kPatWebEndPromptTail, s.ProductTitle, QString());
        if (answer && kReportAnswers.contains(*answer)) {
            // An aborted page was left without its footer, so the report starts on a new sheet of
            // the same document.
            if (aborted) p.newPage();
            p.setFontName(kMincho);
            // Seven blank lines, then each non-empty CRLF-separated line of the drawing log.
            for (int i = 0; i < 7; ++i) p.print();
            for (const QString& line : m_clips.drawingLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                p.print(line);
        }
    }
    // Ended here only if the document is still open, as after an abort or a report.
    if (p.inDocument() && !p.endDoc())
        io.dialogs.inform(kPrintFailed + p.errorText(), s.ProductTitle, platform::Icon::Exclamation);
    io.events.pump();
    m_running = false;
    if (!io.programEnd.ended()) io.programEnd.end(m_spec.endText);
    io.windows.unload(m_spec.name);
}

void PatWebPrintJob::printerFailed()
{
    // Said once, naming the printer or file; nothing was fetched or printed, no end message.
    auto& io = m_s.io;
    m_view.setFrameVisible(false);
    m_view.hideStatus();
    io.dialogs.inform(io.printer.errorText(), m_s.state.ProductTitle, platform::Icon::Exclamation);
    // The print job is dropped, and no end message follows.
    io.printer.abort();
    m_running = false;
    io.events.pump();
    if (!io.programEnd.ended()) io.programEnd.end(m_spec.name);
    io.windows.unload(m_spec.name);
}

void PatWebPrintJob::abortClicked()
{
    auto& io = m_s.io;
    const QStringList windows{QStringLiteral("QZAB2"), m_spec.name, QStringLiteral("FileSel")};
    // Without finish-record mode the confirmation drops the whole print job at once.
    if (!m_spec.abortFinishesRecord) {
        // Nothing more comes out: the pages printed so far are dropped with the print job.
        jobrunner::ConfirmAbort(m_s, windows, [&io] {
            if (io.printer.inDocument()) io.printer.abort();
        });
        return;
    }
    const auto answer = io.dialogs.message(
        {jobrunner::kAbortQuestion, jobrunner::kAbortTitle, platform::Buttons::YesNo, platform::Icon::Question, 1});
    if (answer != platform::Answer::Yes) return;
    // The windows are hidden now, but run sees the flag only after the current record is printed.
    for (const QString& w : windows) io.windows.hide(w);
    m_abortRequested = true;
}

} // namespace tovrin::patentweb
