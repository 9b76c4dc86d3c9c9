/*
 * Lays out the records of a saved Morvel result page on paper, or writes them to a list file
 * (text, rows, HTML or a Word document). WebPrintJob::run reads the page once and counts its
 * records. After the run is confirmed, it pulls records from the scanner one at a time. Each
 * record goes either into a block of up to 22 text lines with its drawing to the right, three
 * blocks a page, or into the compact form, where records follow each other at 4 mm a line. List
 * codes lay out the same pages on a printer that only measures, and send each finished record to
 * the list instead. finish reports the counters kept along the way: drawings refused, outside the
 * page, not fetched, and records not read.
 */
#include "searchweb/WebPrintJob.h"

#include <algorithm>

#include "jobrunner/JobRoutines.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/ListFiles.h"
#include "jobrunner/SectionExtractor.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "platform/Cp932.h"
#include "platform/FontMap.h"
#include "platform/FileReplace.h"
#include "platform/PageText.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "platform/WordDocument.h"
#include "searchweb/AbstractText.h"
#include "searchweb/AbstractsFromNumbers.h"
#include "searchweb/ParsePatentNumber.h"
#include "shared/HtmlEscape.h"
#include "shared/NumberText.h"
#include "shared/SavedPage.h"
#include "shared/ServiceHosts.h"
#include "shared/TextPos.h"

#include <algorithm>

namespace tovrin::searchweb {

using shared::instr;
using shared::left;
using shared::mid;

namespace {
using platform::fonts::kGothic;
using platform::fonts::kMincho;
using platform::fonts::kPMincho;
// Added after a title in a list note for records that carry a drawing.
const QString kNoteTail = QStringLiteral("；(分野，要約，手段なし)");
// Width of a block's abstract and title lines; the drawing column starts to its right, at 128 mm.
constexpr double kBlockWidthMm = 108;
// Left edge, in mm, of the record head and of block text.
constexpr double kHeadLeft = 17;

// The applicant in bold and its note behind it on one line, inside the paper: a note that does
// not fit is cut with "+"; where no part of it fits, the applicant ends in "+" (cut at the paper's
// edge when it is itself longer).
void applicantLine(platform::Printer& p, const MorvelRecord& r, double x, double y)
{
    // Applicant in bold 10.5 pt proportional Mincho, note in plain 10 pt; widths are measured in
    // whichever font is set, so the font is switched before each measure.
    const platform::PrintFont name{kPMincho, 10.5, true}, note{kMincho, 10};
    const QString cutMark = QStringLiteral("+");
    p.setFont(name);
    const double noteX = x + p.textWidth(r.ApplicantLine);
    p.setFont(note);
    // The note is tried only when at least a space, its first letter and the cut mark fit after
    // the applicant; an empty note counts as fitting, so the applicant prints alone.
    const bool noteStarts = r.ApplicantNote.isEmpty() ||
                            noteX + p.textWidth(QLatin1Char(' ') + r.ApplicantNote.left(1) + cutMark) <= p.pageWidth();
    p.setFont(name);
    if (noteStarts) {
        jobrunner::printWithinPaper(p, x, y, r.ApplicantLine, 0, 1);
        // With a note too long for the page, the applicant still prints, and the note starts only
        // if the applicant ends inside the paper.
        if (noteX <= p.pageWidth()) {
            p.setFont(note);
            jobrunner::printWithinPaper(p, noteX, y, QLatin1Char(' ') + r.ApplicantNote, 0, 1);
        }
    } else if (noteX + p.textWidth(cutMark) <= p.pageWidth()) {
        // No note fits but the applicant plus "+" does: the "+" marks the dropped note.
        p.moveTo(x, y);
        p.print(r.ApplicantLine + cutMark);
    } else {
        jobrunner::printWithinPaper(p, x, y, r.ApplicantLine, 0, 1);
    }
    // Left in the note font so that PrintRecordHead's class and extra lines print at 10 pt Mincho.
    p.setFont(note);
}
} // namespace

// Header line at the top of every printed page: fixed leading spaces, product title, version and
// source tag, then the user's header text in full-width brackets when there is one.
QString WebHeaderLine(const shared::SharedState& s)
{
    QString line =
        QStringLiteral("　　　　    　") + s.ProductTitle + QLatin1Char(' ') + s.VersionText + kWebHeaderSource;
    if (!s.HeaderText.isEmpty()) line += QStringLiteral("　(") + s.HeaderText + QLatin1Char(')');
    return line;
}

// Zero-padded month-day-year, as printed at a page's foot.
QString WebFooterDate(const QDate& date) { return date.toString(QStringLiteral("MM-dd-yyyy")); }

// Key for a record's document link: the drawing key when the page gave one, else the first item
// parsed from the number text; an empty key when nothing parses or the number cannot be split.
QString WebListDocumentKey(const MorvelRecord& r)
{
    if (!r.DrawingKey.isEmpty()) return r.DrawingKey;
    const auto items = ParsePatentNumber(r.NumberText);
    if (items.empty()) return {};
    const auto parts = SplitPatentNumber(items.front());
    if (!parts.ok()) return {};
    return ChooseDocumentKey(items.front().Designation, parts).key;
}

// One list row: the three-digit record number, the title padded to 22 letters, "*", and a link to
// the document's selection page. Plain rows keep the opening tag text but no closing tag.
QString WebListRow(const MorvelRecord& r, const QString& serverAddress, bool html)
{
    // HTML rows escape title and number but keep quotes; the address inside the attribute also
    // escapes quotes.
    const auto esc = [html](const QString& t) { return html ? shared::escapeHtmlKeepingQuotes(t) : t; };
    const QString address = QStringLiteral("http://") + serverAddress + QStringLiteral("/pat_www/document?") +
                            shared::urlPart(WebListDocumentKey(r)) + QStringLiteral("/sel.htm-REF02022");
    QString title = platform::leftLetters(StripTitleTags(r.TitleLine), 30);
    title.replace(QLatin1Char(';'), QStringLiteral("；"));
    title.replace(QStringLiteral("  "), QStringLiteral("　"));
    title = platform::padLetters(title, 22, QChar(0x3000));
    // Zero-padded then cut to three digits: record 7 gives "007", record 1234 gives "234".
    QString row = (QStringLiteral("00000") + QString::number(r.RecordNo)).right(3) + QLatin1Char(' ') + esc(title) +
                  QLatin1Char('*') + QStringLiteral("<A HREF=\"") +
                  (html ? shared::escapeHtmlWithQuotes(address) : address) + QStringLiteral("\">") + esc(r.NumberText);
    if (html) row += QStringLiteral("</A>");
    return row + QLatin1Char(' ');
}

// Prints a record's head in the block at `top`, advancing `blockLine` so the caller knows where
// the abstract may start. After the call, blockLine is 3, or 4 with an extra line, plus one per
// title line.
void PrintRecordHead(platform::Printer& p, const MorvelRecord& r, int itemCount, double top, int& blockLine,
                     int titleFirstChars, double titleWidthMm, const std::function<void()>& afterCounter)
{
    const auto at = [&](double y) { p.moveTo(kHeadLeft, y); };
    // Head lines sit 3.9 mm apart from top + 5: the applicant, at blockLine 2, lands at top +
    // 12.8.
    const auto lineY = [&] { return top + 5 + 3.9 * blockLine; };
    p.setFont({kMincho, 6});
    at(top + 6);
    p.print(shared::printedNumber(r.RecordNo) + QLatin1Char('/') + shared::printedNumber(itemCount));
    // Runs right after the counter, while the 6 pt font is still set, before the number line.
    if (afterCounter) afterCounter();
    blockLine = 1;
    // The number line sits 0.5 mm above the regular grid (top + 8.4 rather than top + 8.9).
    at(top + 4.5 + 3.9 * blockLine);
    p.setFont({kMincho, 11, true});
    p.printInline(r.NumberText);
    p.setFont({kPMincho, 10});
    p.print(QLatin1Char(' ') + r.CountsText);
    // The applicant, class and extra lines come from the page as they are: a line longer than the
    // paper is cut at its edge and ends in "+".
    ++blockLine;
    applicantLine(p, r, kHeadLeft, lineY());
    ++blockLine;
    jobrunner::printWithinPaper(p, kHeadLeft, lineY(), r.ThirdLine, 0, 1);
    if (!r.ExtraLine.isEmpty()) {
        ++blockLine;
        jobrunner::printWithinPaper(p, kHeadLeft, lineY(), r.ExtraLine, 0, 1);
    }
    QString title = StripTitleTags(r.TitleLine);
    p.setFont({kGothic, 10});
    // FillLineToWidth takes the printed part off `title`, so the loop ends once the title is used
    // up; the first line holds at most `titleFirstChars` letters.
    while (!title.isEmpty()) {
        const QString line = FillLineToWidth(p, title, titleFirstChars, titleWidthMm);
        ++blockLine;
        at(lineY());
        p.print(line);
    }
}

// Counts the lines PrintRecordHead would use, without printing: the same base of 3 or 4 lines,
// plus title lines measured in the same 10 pt Gothic. The caller's font is put back afterwards.
int RecordHeadLines(platform::Printer& p, const MorvelRecord& r, int titleFirstChars, double titleWidthMm)
{
    const platform::PrintFont font = p.font();
    p.setFont({kGothic, 10});
    int lines = r.ExtraLine.isEmpty() ? 3 : 4;
    for (QString title = StripTitleTags(r.TitleLine); !title.isEmpty(); ++lines)
        FillLineToWidth(p, title, titleFirstChars, titleWidthMm);
    p.setFont(font);
    return lines;
}

// The scanner pumps events between lines on the line-paced slice and, for each record, shows
// "record of ItemCount" in the frame. The frame is hidden while the text changes, then the queue
// is pumped once.
WebPrintJob::WebPrintJob(Session& session, WebJobView& view)
    : m_s(session), m_view(view), m_meaning(jobrunner::OutputMeaningOf(session.state)), m_list(m_meaning.list),
      m_lineSlice(session.io.clock, platform::ProgressSlice::Pace::Lines),
      m_scanner(
          MorvelScanSettings::from(session.state, false), [this] { pumpAtLine(); },
          [this](int recordNo) {
              m_view.setFrameVisible(false);
              m_view.showProgress(jobrunner::ProgressText(recordNo, m_s.state.ItemCount));
              m_view.setFrameVisible(true);
              m_s.io.events.pump();
          }),
      m_fetcher(session)
{
    // The busy label shows only while the fetcher is waiting on the server.
    m_fetcher.onBusy = [this](bool on) { m_view.setBusyLabelVisible(on); };
}

WebPrintJob::~WebPrintJob() = default;

platform::Printer& WebPrintJob::printer()
{
    if (!isListCode()) return m_s.io.printer;
    // A list's printer pages are dropped: they are laid out on a printer that only measures, so
    // that a list code opens no printer.
    if (!m_droppedPages) {
        // Same paper as the real printer, so pageWidth and text widths match those of a real
        // print-out.
        m_droppedPages = std::make_unique<platform::Printer>();
        m_droppedPages->setPaper(m_s.io.printer.paper());
    }
    return *m_droppedPages;
}

bool WebPrintJob::aborted() const { return m_s.io.programEnd.ended(); }

void WebPrintJob::pumpAtLine()
{
    // Pumps only when the time slice is due, not on every line.
    if (m_lineSlice.due()) m_s.io.events.pump();
}

void WebPrintJob::run()
{
    auto& st = m_s.state;
    auto& p = printer();
    m_view.clearSurface();
    m_view.writeLine();
    m_view.writeLine();
    p.setBold(false);
    p.setFontName(kMincho);

    // The page is read once and kept in one block: counted, looked over and scanned line by line.
    const bool singleFile = shared::isSingleFileSaveFile(st.InputFileName);
    // A single-file save is never read; page stays empty and takes the failure path below.
    auto page = singleFile ? std::nullopt : platform::PageLines::read(st.InputFileName);
    if (!page) {
        // Nothing is printed from a page that cannot be read, nor from a single-file save.
        m_s.io.dialogs.inform(singleFile ? shared::singleFileSaveMessage(st.InputFileName)
                                         : WebInputUnreadable(st.InputFileName),
                              st.ProductTitle, platform::Icon::Exclamation);
        // A document left open on the printer is dropped, not ended, so no partial output is made.
        if (p.inDocument()) p.abort();
        finish(false);
        return;
    }
    std::optional<QString> lastLine;
    page->decodeWhole(); // counted, looked over and scanned: decoded once
    st.ItemCount = CountMorvelRecords(*page, &lastLine);
    // The last line CountMorvelRecords saw becomes the line buffer when no record is read.
    if (lastLine) st.LineBuf = *lastLine;

    m_s.io.windows.hide(QStringLiteral("KEISIKI"));
    m_s.io.windows.hide(QStringLiteral("QZAB2"));
    m_view.writeLine(QStringLiteral("ファイル名称＝") + st.InputFileName);
    m_view.writeLine(QStringLiteral("対 象 件 数 ＝") + shared::printedNumber(st.ItemCount));
    // Declining the run ends the job normally with nothing printed.
    if (!jobrunner::ConfirmRun(m_s, jobrunner::kConfirmRunTitle, kWebConfirmPrompt)) {
        finish(true);
        return;
    }
    // The printer (or the PDF file) that cannot be opened is named before anything is fetched.
    if (!isListCode() && !p.open()) {
        m_s.io.dialogs.inform(kWebPrintFailed + p.errorText(), st.ProductTitle, platform::Icon::Exclamation);
        p.abort();
        finish(false);
        return;
    }
    // Opened before scanning so that each record can be added once its drawing is done; a Word
    // template that is missing leaves only m_listProblem set.
    if (isListCode()) startList();
    // The look for drawings that need a server keeps the window alive; its question comes before
    // anything is printed.
    if (!m_meaning.compact &&
        AnyDrawingNeedsServer(*page, MorvelScanSettings::from(st, false), [this] { pumpAtLine(); }) && !aborted())
        m_s.io.dialogs.inform(NoServerForDrawingsMessage(st.ServerChoice), st.ProductTitle,
                              platform::Icon::Exclamation);
    m_scanner.setLines(*page);
    // The page's own copy is released here to avoid keeping the page text twice.
    page.reset(); // the scanner holds the page's text

    const bool compact = m_meaning.compact;
    bool newPage = true;
    bool recordStart = true;
    while (true) {
        if (newPage) {
            pageStart();
            newPage = false;
            recordStart = true;
        }
        if (recordStart) {
            m_blockLine = 0;
            ++m_recordSlot;
            m_view.showProgress(QString());
            recordStart = false;
        }
        auto rec = m_scanner.next();
        // The program is ending: nothing is finished or reported.
        if (aborted()) return;
        bool pageEnd = false;
        if (!rec) {
            st.AtLastItem = 1;
            pageEnd = true;
        } else {
            if (m_scanner.atLast()) st.AtLastItem = 1;
            st.LineBuf = rec->RecordText;
            if (compact) printCompact(*rec);
            else printBlock(*rec);
            // Compact output prints no drawings, so it never meets an unreachable server.
            if (!compact && !drawing(*rec)) {
                // The server cannot be reached: nothing printed is kept; a list needs nothing of
                // the server and keeps the records done, without the end line of a whole list.
                p.abort();
                if (isListCode()) {
                    m_stopped = true;
                    if (!endList(false))
                        m_s.io.dialogs.inform(m_listProblem, st.ProductTitle, platform::Icon::Exclamation);
                    finish(true);
                    return;
                }
                finish(false);
                return;
            }
            if (aborted()) return;
            // Written once the record's drawing is done: a record the job stops in is no entry.
            if (isListCode()) listEntry(*rec);
            if (!compact) {
                if (m_meaning.rows()) listNote(*rec);
                // Bottom rule of the current block, before the slot moves on: slot 1 rules at 97
                // mm, slot 3 at 281 mm.
                if (!isListCode()) p.line(15, 92.0 * m_recordSlot + 5, p.pageWidth() - 5, 92.0 * m_recordSlot + 5);
            }
            ++st.CurItemIndex;
            if (st.CurItemIndex >= st.ItemCount) st.AtLastItem = 1;
            if (compact) {
                if (st.AtLastItem == 1) pageEnd = true;
                else if (m_listLineCount < 63) recordStart = true;
                else {
                    m_listLineCount = 0;
                    pageEnd = true;
                }
            } else {
                m_blockLine = 0;
                ++m_recordSlot;
                m_view.showProgress(QString());
                if (st.AtLastItem == 1) pageEnd = true;
                else if (m_recordSlot > 3) {
                    m_recordSlot = 0;
                    pageEnd = true;
                }
            }
        }
        if (!pageEnd) continue;
        if (!isListCode()) pageFooter();
        // A page is begun only for a record that is there.
        if (st.AtLastItem != 1 && !m_scanner.more()) st.AtLastItem = 1;
        if (st.AtLastItem == 1) break;
        p.newPage();
        newPage = true;
    }

    // Records counted at the start but never printed, for the end message.
    m_recordsNotRead = std::max(0, st.ItemCount - st.CurItemIndex);
    m_view.clearSurface();
    if (isListCode()) {
        // A list job's printer pages are not a print-out of their own.
        p.abort();
        if (!endList(true)) m_s.io.dialogs.inform(m_listProblem, st.ProductTitle, platform::Icon::Exclamation);
    } else if (!p.endDoc()) {
        m_s.io.dialogs.inform(kWebPrintFailed + p.errorText(), st.ProductTitle, platform::Icon::Exclamation);
    }
    finish(true);
}

// Prints the header and top rule, then counts the page, so pageFooter shows the number of the page
// it closes.
void WebPrintJob::pageStart()
{
    auto& p = printer();
    if (!m_firstPage) p.setFontSize(10); // the footer leaves 10 points
    m_firstPage = false;
    p.moveTo(30, 0);
    p.print(WebHeaderLine(m_s.state));
    p.setFontSize(9);
    p.setFontName(kMincho);
    ++m_s.state.PageNo;
    p.line(17, 4, p.pageWidth() - 5, 4);
}

void WebPrintJob::pageFooter()
{
    auto& p = printer();
    const auto& st = m_s.state;
    // The foot's texts sit 3 mm above the paper's bottom; its rule is fixed at 281 mm.
    const double foot = p.pageHeight() - 3;
    // The product tag is printed at 1.5 pt in the left margin.
    p.setFontSize(1.5);
    p.moveTo(5, foot);
    p.print(st.DefaultProductTitle + st.VersionText);
    p.line(15, 281, p.pageWidth() - 5, 281);
    p.setFontSize(8);
    p.moveTo(20, foot);
    p.print(WebFooterDate(m_s.io.clock.today()));
    p.moveTo(98, foot);
    p.print(QStringLiteral("-") + shared::printedNumber(st.PageNo) + QStringLiteral("-"));
    p.setFontSize(10);
}

// Prints a record's head and abstract into the 92 mm block of the current slot: slot 2 gives T =
// 92, and lines fall at 97 + 3.9 × blockLine mm. The abstract is cut after blockLine 22, and a cut
// line ends in "+". List codes skip the head, but still lay the abstract out on the measuring
// printer.
void WebPrintJob::printBlock(const MorvelRecord& r)
{
    auto& p = printer();
    const double T = 92.0 * (m_recordSlot - 1);
    const auto at = [&](double y) { p.moveTo(kHeadLeft, y); };
    const auto lineY = [&] { return T + 5 + 3.9 * m_blockLine; };
    if (!isListCode()) PrintRecordHead(p, r, m_s.state.ItemCount, T, m_blockLine, 30, kBlockWidthMm);
    p.setFont({kMincho, 10});
    QString text = PrepareAbstractText(r.AbstractText);
    while (true) {
        // Each section starts at a "【" mark found from the text's tenth position. The part before
        // it is printed now, and the rest, from the mark, is left for the next round; zero means
        // no mark is left.
        const int cut = instr(text, QStringLiteral("【"), 10);
        QString section = cut ? left(text, cut - 1) : text;
        text = cut ? mid(text, cut) : QString();
        while (!section.isEmpty()) {
            QString line = FillLineToWidth(p, section, 30, kBlockWidthMm);
            // Block is full: the rest of the abstract is dropped.
            if (m_blockLine + 1 > 22) return;
            ++m_blockLine;
            if (m_blockLine == 22 && !section.isEmpty()) line += QLatin1Char('+');
            at(lineY());
            p.print(line);
        }
        // A lone trailing space counts as no more text.
        if (text.isEmpty() || text == QLatin1String(" ")) return;
    }
}

// Record in compact form: counter, number and counts, applicant, class line, bold title, then the
// abstract. Lines go 4 mm apart on a counter that runs across records and is reset only by run at
// a page end.
void WebPrintJob::printCompact(const MorvelRecord& r)
{
    auto& p = printer();
    const auto next = [&](double extra = 0) {
        ++m_listLineCount;
        p.moveTo(17, 4.0 * m_listLineCount + extra);
    };
    p.setFont({kMincho, 6});
    next(2);
    p.print(shared::printedNumber(r.RecordNo) + QLatin1Char('/') + shared::printedNumber(m_s.state.ItemCount));
    next();
    p.setFont({kMincho, 11, true});
    p.printInline(r.NumberText);
    p.setFont({kPMincho, 10});
    p.print(QLatin1Char(' ') + r.CountsText);
    next();
    p.print(r.ApplicantLine);
    next();
    p.print(r.ThirdLine);
    next();
    p.setFont({kGothic, 10, true});
    p.print(StripTitleTags(r.TitleLine));
    p.setFont({kMincho, 10});
    QString text = PrepareAbstractText(r.AbstractText);
    while (!text.isEmpty()) {
        next();
        // 102 characters a line where they fit; fewer where they would pass the printable width.
        const double room = p.pageWidth() - 17 - p.textWidth(QStringLiteral("+"));
        // The shorter of 102 letter units and what fits in `room`. The room leaves space for a
        // "+", so a cut line never passes the printable width.
        QString line = text.left(std::min(platform::unitsOfLetters(text, 102),
                                          jobrunner::fittingLength(
                                              text, room, [&p](const QString& t) { return p.textWidth(t); }, false)));
        text = text.mid(line.size());
        // The line that brings the counter to 69 ends in "+", and the rest of the abstract is
        // dropped.
        if (m_listLineCount >= 69) {
            p.print(line + QLatin1Char('+'));
            break;
        }
        p.print(line);
    }
}

// Counts each record's drawing by where the page says it lives, then prints it when one can be
// had. It returns false only when the server cannot be reached, which stops the whole job.
// Failures other than a refusal are counted as not fetched, and the job goes on.
bool WebPrintJob::drawing(const MorvelRecord& r)
{
    if (r.Drawing == DrawingSource::Elsewhere) ++m_drawingsRefused;
    if (r.Drawing == DrawingSource::OutsidePage) ++m_drawingsOutsidePage;
    if (r.Drawing == DrawingSource::NoServer) ++m_drawingsNotFetched;
    if (r.DrawingFile.isEmpty()) return true;
    QImage picture;
    // A drawing saved with the page is read from its file; any other is asked of the server.
    const auto result = r.Drawing == DrawingSource::PageFile ? MorvelDrawingFetcher::fromPage(r.DrawingFile, picture)
                                                             : m_fetcher.fetch(r.DrawingUrl, r.DrawingFile, picture);
    if (result == MorvelDrawingFetcher::Result::Unreachable) return false;
    if (result == MorvelDrawingFetcher::Result::Elsewhere) {
        ++m_drawingsRefused;
        return true;
    }
    if (result != MorvelDrawingFetcher::Result::Loaded) {
        ++m_drawingsNotFetched;
        return true;
    }
    auto& p = printer();
    // A wide drawing ends where the block's rules end, not past them.
    const double rulesRight = p.pageWidth() - 5;
    // Fits the drawing inside a box 72 mm high; its width is at most 71 mm and never passes the
    // rules' right end. On 210 mm paper, rulesRight is 205 and the width limit stays 71.
    const QSizeF size = FitWebDrawing(picture.size(), 72, std::min(71.0, rulesRight - 128));
    // Centred in the 75 mm column from 128 mm, then pulled left if needed. A 60 mm drawing on 210
    // mm paper: min(135.5, 145) gives 135.5.
    const double x = std::min(128 + (75 - size.width()) / 2, rulesRight - size.width());
    // Centred in a 75 mm band that starts 22 mm below the block's top.
    const double y = 22 + 92.0 * (m_recordSlot - 1) + (75 - size.height()) / 2;
    p.moveTo(x, y);
    p.picture(picture, x, y, size.width(), size.height());
    return true;
}

void WebPrintJob::startList()
{
    const auto& st = m_s.state;
    if (m_list == jobrunner::ListKind::Word) {
        // The template is found in the data folder whatever the case of its name; without it, or
        // without a Word factory, m_word stays empty and entries are skipped.
        const QString path = platform::findFileNoCase(st.DataFolder, jobrunner::kWordTemplate);
        if (path.isEmpty() || !m_s.io.makeWordDocument) {
            m_listProblem = kWordTemplateMissing + platform::joinPath(st.DataFolder, jobrunner::kWordTemplate);
            return;
        }
        // The document is typed into in place: it serves as its own template.
        m_word = m_s.io.makeWordDocument();
        if (!m_word->open(path, path)) {
            m_word.reset();
            m_listProblem = jobrunner::kWordCreateError + path;
        }
        // Set even when opening failed, so that later messages name the file.
        m_listPath = path;
        return;
    }
    // The list goes into the data folder whatever the confirmed name holds.
    m_listPath =
        jobrunner::ListOutputPath(st.OutputFileName, st.DataFolder, m_list, jobrunner::ListPlacement::InDataFolder);
    m_listOpen = true;
    // Only HTML lists get a head; text and row lists start empty.
    if (m_list == jobrunner::ListKind::Html)
        m_listLines << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>") << kShiftJisMeta
                    << QStringLiteral("<TITLE>") + jobrunner::kListTitle + QStringLiteral("</TITLE>")
                    << QStringLiteral("</HEAD>") << QStringLiteral("<BODY BGCOLOR=\"#FFFFFFFF\" >")
                    << QStringLiteral("<FONT SIZE=3>") << QStringLiteral("<TT>");
}

void WebPrintJob::listEntry(const MorvelRecord& r)
{
    // A Word list gets four paragraphs a record: number, applicant, class line and plain title.
    if (m_list == jobrunner::ListKind::Word) {
        if (!m_word) return;
        for (const QString& para : {r.NumberText, r.ApplicantLine, r.ThirdLine, StripTitleTags(r.TitleLine)}) {
            m_word->typeText(para);
            m_word->insertParagraph();
        }
        return;
    }
    if (!m_listOpen) return;
    if (m_list == jobrunner::ListKind::Text) {
        // Two blank lines and a "-n-" marker before each record's four lines.
        m_listLines << QString() << QString()
                    << QStringLiteral("-") + shared::printedNumber(r.RecordNo) + QStringLiteral("-     -Morvel-")
                    << r.NumberText << r.ApplicantLine << r.ThirdLine << StripTitleTags(r.TitleLine);
    } else if (m_list == jobrunner::ListKind::Rows) {
        m_listLines << QString() << WebListRow(r, m_s.state.ServerAddress, false);
    } else if (m_list == jobrunner::ListKind::Html) {
        m_listLines << QStringLiteral("<BR>") << WebListRow(r, m_s.state.ServerAddress, true) + QStringLiteral("<BR>");
    }
}

void WebPrintJob::listNote(const MorvelRecord& r)
{
    // Only records that carry a drawing get a note line.
    if (!m_listOpen || r.DrawingFile.isEmpty()) return;
    if (m_list == jobrunner::ListKind::Rows) {
        // The row list keeps the title as the page held it, tags included.
        m_listLines << r.TitleLineAsHeld + kNoteTail;
    } else {
        // The page's title mark-up is not carried into the list: its text is escaped.
        m_listLines << QStringLiteral("<B>") + shared::escapeHtmlKeepingQuotes(StripTitleTags(r.TitleLine)) +
                           QStringLiteral("</B>") + kNoteTail
                    << QStringLiteral("<BR>");
    }
}

// Closes and writes the list. `whole` false is a list stopped early: HTML gets only its closing
// tags, and text or row lists no end line. Returns false with m_listProblem set when the list
// cannot be saved.
bool WebPrintJob::endList(bool whole)
{
    const auto& st = m_s.state;
    if (m_list == jobrunner::ListKind::Word) {
        // No Word document: success only if the start recorded no problem.
        if (!m_word) return m_listProblem.isEmpty();
        const bool saved = m_word->saveAndClose();
        m_word.reset();
        if (!saved) m_listProblem = jobrunner::kListWriteError + m_listPath;
        m_listWritten = saved;
        return saved;
    }
    if (!m_listOpen) return true;
    if (!whole) {
        if (m_list == jobrunner::ListKind::Html) m_listLines << QStringLiteral("</BODY></HTML>");
    } else if (m_list == jobrunner::ListKind::Text || m_list == jobrunner::ListKind::Rows) {
        m_listLines << QString() << jobrunner::kEndOfData;
    } else {
        m_listLines << QStringLiteral("<BR>　") + jobrunner::kEndOfData + st.ProductTitle + QLatin1Char(' ') +
                           st.VersionText + QStringLiteral("　<A HREF=\"http://") + st.ServerAddress +
                           QStringLiteral("/pat_www/logoff\">【Morvelログオフ】</a>")
                    << QStringLiteral("</BODY></HTML>");
    }
    // Cleared before writing, so a second call finds the list closed and returns true.
    m_listOpen = false;
    // Every list writes a letter Shift-JIS lacks (a page saved in UTF-8 or a Western set) as a
    // reference.
    for (QString& line : m_listLines) line = platform::cp932::withCharacterReferences(line);
    QString error;
    // Nothing is written to a list file until this point; a failed write loses the whole list.
    if (!platform::writeTextLines(m_listPath, m_listLines, &error)) {
        m_listProblem = jobrunner::kListCreateError + m_listPath;
        return false;
    }
    m_listWritten = true;
    return true;
}

void WebPrintJob::finish(bool closeOutputs)
{
    if (closeOutputs) {
        m_view.clearSurface();
        // Saves a Word list still open, as when the job ends before endList runs.
        if (m_word) {
            m_word->saveAndClose();
            m_word.reset();
        }
    }
    m_view.beep();
    m_view.setFrameVisible(false);
    QString end = kWeb3EndMessage;
    // A job stopped by an unreachable server says so, and, when a list was written, how many
    // records it kept.
    if (m_stopped) {
        end += QStringLiteral("\n\n") + kWebStoppedNoServer;
        if (m_listWritten) end += QStringLiteral("\n\n") + kWebListRecordsKept.arg(m_s.state.CurItemIndex);
    }
    // The end message carries the drawing and record counters gathered during the run.
    jobrunner::EndJob(m_s, {WebEndMessage(end, m_drawingsNotFetched, m_recordsNotRead, m_s.state.ItemCount,
                                          m_drawingsRefused, m_drawingsOutsidePage),
                            kWeb3Window, true, true});
}

} // namespace tovrin::searchweb
