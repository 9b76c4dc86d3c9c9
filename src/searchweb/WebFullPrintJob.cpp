#include "searchweb/WebFullPrintJob.h"
#include "shared/Attachment.h"

#include "jobrunner/JobRoutines.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/PaperWidth.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/PageText.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "searchweb/AbstractText.h"
#include "shared/NumberText.h"
#include "shared/SavedPage.h"
#include "shared/TextPos.h"

#include <QDir>
#include <algorithm>

namespace tovrin::searchweb {

using shared::instr;
using shared::left;
using shared::mid;

namespace {
using platform::fonts::kGothic;
using platform::fonts::kMincho;
constexpr double kColumnWidthMm = 83;
constexpr double kTextFootMm = 275;       // the text lines end above it
constexpr double kLastDrawingTopMm = 220; // no drawing is begun below it
constexpr double kDrawingFootMm = 281;    // the footer's rule: drawings end above it
// The number a document's drawings start at when it has no "AA" key (a drawing of the page's own).
constexpr int kFirstPageDrawingNo = 2;

const QString kCutMark = QStringLiteral("+");

bool beginsDependentMark(const QString& text, int pos)
{
    const int m = instr(text, QStringLiteral("】(従)"), pos);
    return m && m - pos <= 5;
}
} // namespace

double PrintAttachmentHeader(platform::Printer& p, const QStringList& lines, bool* spilled)
{
    bool ranOver = false;
    p.setBold(false);
    p.setFontName(kMincho);
    p.setFontSize(10);
    double size = 10, height = 0;
    const QString sizeTag = QStringLiteral("<font size="), nameTag = QStringLiteral("<font name=");
    for (const QString& line : lines) {
        const int s = instr(line, sizeTag);
        const int sEnd = s ? instr(line, QStringLiteral(">"), s) : 0;
        if (s && sEnd) {
            size = shared::leniantNumber(mid(line, s + 11, sEnd - s - 11));
            p.setFontSize(size);
            continue;
        }
        const int n = instr(line, nameTag);
        const int gt = instr(line, QStringLiteral(">"));
        if (n && gt) {
            p.setFontName(mid(line, n + 11, gt - n - 11));
            continue;
        }
        // A line wider than the paper goes on under itself; what follows moves down, onto the next
        // sheet past the text's foot.
        height = jobrunner::printAttachmentLine(p, 22, height, line, 0.4 * size, kTextFootMm, ranOver);
    }
    if (spilled) *spilled = ranOver;
    return height;
}

QString WebDrawingName(int drawingNo, const QString& figureSize)
{
    return QStringLiteral("%1").arg(drawingNo, 6, 10, QLatin1Char('0')) +
           (figureSize == QLatin1String("1") ? QStringLiteral(".gif") : QStringLiteral("_L.gif"));
}

WebDrawingAddresses WebDrawingRequest(const QString& url, const QString& figureSize, const QString& name)
{
    QString base = url;
    const int ig = instr(base, QStringLiteral("imageget"));
    if (ig) {
        base = left(base, ig - 1) + QStringLiteral("fpic") + mid(base, ig + 8);
    } else {
        // A small drawing's address names "image?": the same request form.
        const int im = instr(base, QStringLiteral("image?"));
        if (im) base = left(base, im - 1) + QStringLiteral("fpic") + mid(base, im + 5);
    }
    const int key = instr(base, QStringLiteral("KeyImg"));
    if (key) base = left(base, key - 1);
    WebDrawingAddresses a;
    a.first = base + QStringLiteral("first");
    QString second = base;
    const int f = instr(a.first, QStringLiteral("fpic"));
    if (f && (figureSize == QLatin1String("1") || figureSize == QLatin1String("2"))) {
        second = left(a.first, f - 1) +
                 (figureSize == QLatin1String("1") ? QStringLiteral("image") : QStringLiteral("imageget")) +
                 mid(a.first, f + 4);
        const int cut = instr(second, QStringLiteral("first"));
        if (cut) second = left(second, cut - 1);
    }
    a.drawing = second + name;
    return a;
}

WebFullPrintJob::WebFullPrintJob(Session& session, WebFullJobView& view)
    : m_s(session), m_view(view), m_lineSlice(session.io.clock, platform::ProgressSlice::Pace::Lines),
      m_scanner(
          MorvelScanSettings::from(session.state, true), [this] { pumpAtLine(); },
          [this](int recordNo) {
              m_view.setFrameVisible(false);
              m_view.showProgress(jobrunner::ProgressText(recordNo, m_s.state.ItemCount));
              m_view.setFrameVisible(true);
              m_s.io.events.pump();
          }),
      m_fetcher(session)
{
}

void WebFullPrintJob::pumpAtLine()
{
    if (m_lineSlice.due()) m_s.io.events.pump();
}

void WebFullPrintJob::run()
{
    auto& st = m_s.state;
    auto& p = m_s.io.printer;
    // The page is read once and kept in one block: counted, looked over and scanned line by line.
    const bool singleFile = shared::isSingleFileSaveFile(st.InputFileName);
    auto page = singleFile ? std::nullopt : platform::PageLines::read(st.InputFileName);
    if (!page) {
        m_s.io.dialogs.inform(singleFile ? shared::singleFileSaveMessage(st.InputFileName)
                                         : WebInputUnreadable(st.InputFileName),
                              st.ProductTitle, platform::Icon::Exclamation);
        if (p.inDocument()) p.abort();
        endJob(false);
        return;
    }
    page->decodeWhole(); // counted, looked over and scanned: decoded once
    st.ItemCount = CountMorvelRecords(*page);
    p.setFontName(kMincho);
    m_s.io.windows.hide(QStringLiteral("KEISIKI"));
    m_s.io.windows.hide(QStringLiteral("QZAB2"));
    m_view.writeLine(QStringLiteral("ファイル名称＝") + st.InputFileName);
    m_view.writeLine(QStringLiteral("対 象 件 数 ＝") + shared::printedNumber(st.ItemCount));
    if (!jobrunner::ConfirmRun(m_s, jobrunner::kConfirmRunTitle, kWebConfirmPrompt)) {
        endJob(true);
        return;
    }
    // The printer (or the PDF file) that cannot be opened is named before anything is fetched.
    if (!p.open()) {
        m_s.io.dialogs.inform(kWebPrintFailed + p.errorText(), st.ProductTitle, platform::Icon::Exclamation);
        p.abort();
        endJob(true);
        return;
    }
    if (!st.AttachFileName.isEmpty()) {
        // An attachment that cannot be read prints no lines; more than 100 lines print the first 100.
        const auto attach = shared::readAttachment(st.ProgramFolder, st.AttachFileName);
        if (attach) m_attach = *attach;
        st.AttachPrint = 1;
    }
    if (AnyDrawingNeedsServer(*page, MorvelScanSettings::from(st, true), [this] { pumpAtLine(); }) &&
        !m_s.io.programEnd.ended())
        m_s.io.dialogs.inform(NoServerForDrawingsMessage(st.ServerChoice), st.ProductTitle,
                              platform::Icon::Exclamation);
    m_scanner.setLines(*page);
    page.reset(); // the scanner holds the page's text

    while (true) {
        // Document start.
        m_view.showProgress(QString());
        m_textColumn = 0;
        m_drawingsCarried = false;
        m_documentPageCount = 0;
        m_view.setAnimationRunning(false);
        p.setFont({kMincho, 9});
        p.setFontSize(1.5);
        p.moveTo(5, p.pageHeight() - 3);
        p.print(st.DefaultProductTitle + st.VersionText);
        p.setFontSize(9);
        ++st.PageNo;
        m_blockLine = 0;
        auto rec = m_scanner.next();
        if (m_s.io.programEnd.ended()) return;
        bool spilled = false;
        st.AttachOffset = st.AttachPrint == 1 ? PrintAttachmentHeader(p, m_attach, &spilled) : 0;
        if (st.AttachPrint != 1) p.setFont({kMincho, 10});
        if (rec && st.AttachPrint == 1 && (spilled || !roomUnderAttachment(*rec, st.AttachOffset))) {
            // An attachment that ran over a sheet, or leaves no room for the document's head, its
            // first text line and its first drawing: the document starts on the next sheet.
            p.newPage();
            st.AttachOffset = 0;
        }
        pageHeader();
        if (!rec) {
            st.AtLastItem = 1;
            footer();
            endDocument();
            endJob(true);
            return;
        }
        if (m_scanner.atLast()) st.AtLastItem = 1;
        m_rec = *rec;
        st.LineBuf = m_rec.RecordText;
        PrintRecordHead(p, m_rec, st.ItemCount, st.AttachOffset, m_blockLine, 23, kColumnWidthMm, [&] {
            p.setFontSize(9);
            if (m_rec.RegisteredFlag == 1) {
                p.setFont({kGothic, 19, true});
                // At 160 mm unless its last letter would pass the printable width there.
                p.moveTo(std::min(160.0, p.pageWidth() - p.textWidth(kRegisteredMark)), st.AttachOffset);
                p.print(kRegisteredMark);
                p.setFont({kMincho, 9});
            }
        });
        printText(m_rec);
        if (m_rec.Drawing == DrawingSource::Elsewhere) ++m_drawingsRefused;
        if (m_rec.Drawing == DrawingSource::OutsidePage) ++m_drawingsOutsidePage;
        if (m_rec.Drawing == DrawingSource::NoServer) ++m_drawingsNotFetched;
        if (!m_rec.DrawingFile.isEmpty()) {
            askDrawingsOf(m_rec);
            m_drawingNo = m_askedKey.startsWith(QStringLiteral("AA")) ? 3 : kFirstPageDrawingNo;
            m_view.setAnimationRunning(true);
            if (m_textColumn == 1 && m_nextLineTop > 250) {
                m_drawingsCarried = true;
            } else {
                m_y = m_textColumn == 1 ? m_nextLineTop + 3 : 28 + st.AttachOffset;
                if (!drawingLoop(m_rec)) return;
            }
        }
        // Document end; under "42" carried drawings go on over further pages.
        bool nextDocument = false;
        while (!nextDocument) {
            m_nextLineTop = 0;
            m_textColumn = 0;
            m_gridSlot = 0;
            m_gridRowHeight = 0;
            footer();
            if (st.AtLastItem == 1) {
                m_view.clearSurface();
                endDocument();
                endJob(true);
                return;
            }
            if (jobrunner::OutputMeaningOf(st).allClaims) {
                ++m_documentPageCount;
                if (!(st.PageLimitMode == QLatin1String("1") && m_documentPageCount >= 2) && m_drawingsCarried) {
                    st.AttachOffset = 0;
                    p.newPage();
                    p.setFont({kMincho, 10});
                    pageHeader();
                    m_drawingsCarried = false;
                    m_y = 7;
                    if (!drawingLoop(m_rec)) return;
                    continue;
                }
            }
            if (!endDocument()) {
                endJob(true);
                return;
            }
            nextDocument = true;
        }
        if (!(st.ItemCount > m_rec.RecordNo)) {
            endJob(false);
            return;
        }
    }
}

void WebFullPrintJob::pageHeader()
{
    auto& p = m_s.io.printer;
    const double ao = m_s.state.AttachOffset;
    p.moveTo(30, ao);
    p.print(WebHeaderLine(m_s.state));
    p.line(17, 4 + ao, p.pageWidth() - 5, 4 + ao);
}

bool WebFullPrintJob::roomUnderAttachment(const MorvelRecord& r, double ao)
{
    const int firstTextLine = RecordHeadLines(m_s.io.printer, r, 23, kColumnWidthMm) + 1;
    if (firstTextLine > 60 - ao / 4.5) return false;
    // The drawings start 28 mm under the attachment while the text stays in the first column.
    return r.DrawingFile.isEmpty() || 28 + ao <= kLastDrawingTopMm;
}

void WebFullPrintJob::printText(const MorvelRecord& r)
{
    auto& p = m_s.io.printer;
    const double ao = m_s.state.AttachOffset;
    p.setFont({kMincho, 10});
    QString text = PrepareAbstractText(r.AbstractText, m_s.state.ClaimScope != 1);
    const bool allClaims = jobrunner::OutputMeaningOf(m_s.state).allClaims;
    while (true) {
        int cut = instr(text, QStringLiteral("【"), 10);
        while (cut && beginsDependentMark(text, cut)) cut = instr(text, QStringLiteral("【"), cut + 1);
        QString section = cut ? left(text, cut - 1) : text;
        text = cut ? mid(text, cut) : QString();
        while (!section.isEmpty()) {
            QString line = FillLineToWidth(p, section, 23, kColumnWidthMm);
            ++m_blockLine;
            if (m_blockLine > 60 - ao / 4.5) {
                if (m_textColumn == 1) return;
                m_textColumn = 1;
                m_blockLine = 5;
            }
            const double y = ao + 5 + 4.5 * m_blockLine;
            m_nextLineTop = y + 4.5;
            bool last = false;
            // The record's text is cut at the second column's 40th line to leave its drawing room;
            // on the one page of "41" also where the text runs on in sections of one line.
            const bool more = !section.isEmpty() || (!allClaims && !(text.isEmpty() || text == QLatin1String(" ")));
            if (m_textColumn == 1 && !r.DrawingFile.isEmpty() && m_blockLine + ao / 4.5 >= 40 && more) {
                line += QLatin1Char('+');
                last = true;
            } else if (m_textColumn == 1 && m_blockLine + 1 > 60 - ao / 4.5 &&
                       (!section.isEmpty() || !(text.isEmpty() || text == QLatin1String(" ")))) {
                // The second column's last line, with text left: the cut is marked, inside the paper.
                const double room = p.pageWidth() - (17 + 90) - p.textWidth(kCutMark);
                const jobrunner::TextWidthFn width = [&p](const QString& t) { return p.textWidth(t); };
                line = line.left(jobrunner::fittingLength(line, room, width, false)) + kCutMark;
                last = true;
            }
            p.moveTo(17 + 90 * m_textColumn, y);
            p.print(line);
            if (last) return;
        }
        if (text.isEmpty() || text == QLatin1String(" ")) return;
    }
}

void WebFullPrintJob::askDrawingsOf(const MorvelRecord& r)
{
    const auto& st = m_s.state;
    m_askedUrl = r.DrawingUrl;
    m_askedKey = r.DrawingKey;
    m_askedFolder = r.DrawingFile;
    m_pageDrawingDone = false;
    m_pageOnly = false;
    m_drawingsPrinted = 0;
    if (r.Drawing != DrawingSource::PageFile) return;
    // A page saved with its pictures holds only the front drawing: the numbered drawings are asked
    // of the chosen server under the key the record's number gives, as its list line links it.
    m_askedUrl.clear();
    m_askedKey.clear();
    const QString server = ChosenServer(st);
    const QString key = WebListDocumentKey(r);
    if (server.trimmed().isEmpty()) {
        m_onlyPageDrawings = true;
        return;
    }
    if (key.isEmpty() || key.contains(QLatin1Char('/')) || key.contains(QLatin1Char('\\')) ||
        key.startsWith(QLatin1Char('.')))
        return;
    const bool small = st.FigureSize == QLatin1String("1");
    m_askedUrl = FetchAddress(server) +
                 (small ? QStringLiteral("pat_www/image?") : QStringLiteral("pat_www/imageget?")) + key +
                 (small ? QStringLiteral("/KeyImg.gif*OFFLINE") : QStringLiteral("/KeyImg_L.gif*OFFLINE"));
    m_askedKey = key;
    m_askedFolder = platform::joinPath(st.SourceFolder, key);
}

bool WebFullPrintJob::drawingLoop(const MorvelRecord& r)
{
    auto& st = m_s.state;
    auto& p = m_s.io.printer;
    while (true) {
        QImage picture;
        MorvelDrawingFetcher::Result result;
        // The page's own drawing where the server is not asked, or gave none of the numbered ones.
        const bool fromPage = r.Drawing == DrawingSource::PageFile && (m_askedUrl.isEmpty() || m_pageOnly);
        if (fromPage) {
            if (m_pageDrawingDone) return true;
            m_pageDrawingDone = true;
            result = MorvelDrawingFetcher::fromPage(r.DrawingFile, picture);
            if (result != MorvelDrawingFetcher::Result::Loaded) {
                ++m_drawingsNotFetched;
                return true;
            }
        } else {
            const QString name = WebDrawingName(m_drawingNo, st.FigureSize);
            const auto addresses = WebDrawingRequest(m_askedUrl, st.FigureSize, name);
            m_view.setBusyCaption(QStringLiteral("図面データ読込み中 ") + shared::numberText(m_drawingNo));
            m_fetcher.onBusy = [this](bool on) { m_view.setBusyLabelVisible(on); };
            result =
                m_fetcher.fetch(addresses.drawing, platform::joinPath(m_askedFolder, name), picture, {addresses.first});
            if (r.Drawing == DrawingSource::PageFile && m_drawingsPrinted == 0 &&
                result != MorvelDrawingFetcher::Result::Loaded && result != MorvelDrawingFetcher::Result::Unreachable &&
                !m_s.io.programEnd.ended()) {
                m_pageOnly = true;
                continue;
            }
        }
        if (m_s.io.programEnd.ended()) return false;
        if (result == MorvelDrawingFetcher::Result::Unreachable) {
            p.abort();
            jobrunner::EndJob(m_s, {WebEndMessage(kWeb1EndMessage, m_drawingsNotFetched, 0, 0, m_drawingsRefused,
                                                  m_drawingsOutsidePage, m_onlyPageDrawings),
                                    kWeb1Window, false, false});
            return false;
        }
        // A reply that is no picture ends the document's drawings (the number past the last one
        // gets such a reply); no reply at all, or a busy server, is a drawing not fetched.
        if (result == MorvelDrawingFetcher::Result::NoReply || result == MorvelDrawingFetcher::Result::Overloaded)
            ++m_drawingsNotFetched;
        if (result == MorvelDrawingFetcher::Result::Elsewhere) ++m_drawingsRefused;
        if (result != MorvelDrawingFetcher::Result::Loaded) return true;
        const QSizeF size =
            m_drawingNo <= 3 ? FitWebDrawing(picture.size(), 100, 80) : FitWebDrawing(picture.size(), 70, 60);
        double w = size.width(), h = size.height();
        double x = 150 - w / 2;
        if (m_textColumn == 0 && m_y >= m_nextLineTop) {
            if (++m_gridSlot == 4) {
                m_gridSlot = 1;
                m_gridRowHeight = 0;
            }
            m_gridRowHeight = qMax(m_gridRowHeight, h);
            x = 18 + 60 * (m_gridSlot - 1);
        }
        while (m_y + h >= kDrawingFootMm && h > 1) {
            w *= 0.9;
            h *= 0.9;
        }
        if (m_y + h >= kDrawingFootMm) {
            // No room left on the sheet: the drawing goes on on the next one.
            m_drawingsCarried = true;
            return true;
        }
        p.moveTo(x, m_y);
        p.picture(picture, x, m_y, w, h);
        ++m_drawingsPrinted;
        if (m_gridSlot == 0) m_y += h + 5;
        else if (m_gridSlot == 3) {
            m_y += m_gridRowHeight + 5;
            m_gridRowHeight = 0;
        }
        // The page's own drawing is the record's only one: no sheet is carried for it.
        if (m_y > 220 && !fromPage) {
            m_drawingsCarried = true;
            ++m_drawingNo;
            return true;
        }
        ++m_drawingNo;
        if (st.FigureLimit > 0 && m_drawingNo >= st.FigureLimit + 2) {
            st.PageLimitMode = QStringLiteral("1");
            m_documentPageCount = 2;
            ++m_drawingNo;
            return true;
        }
    }
}

void WebFullPrintJob::footer()
{
    auto& p = m_s.io.printer;
    p.line(15, 281, p.pageWidth() - 5, 281);
    p.setFontSize(8);
    p.moveTo(20, p.pageHeight() - 3);
    p.print(WebFooterDate(m_s.io.clock.today()));
    p.setFontSize(10);
}

bool WebFullPrintJob::endDocument()
{
    auto& p = m_s.io.printer;
    if (p.endDoc()) return true;
    // Said before the end; the documents after it are not printed.
    m_s.io.dialogs.inform(kWebPrintFailed + p.errorText(), m_s.state.ProductTitle, platform::Icon::Exclamation);
    return false;
}

void WebFullPrintJob::endJob(bool tidy)
{
    if (tidy) {
        m_view.clearSurface();
        m_view.showEndButton();
        m_view.beep();
        m_view.setFrameVisible(false);
    }
    jobrunner::EndJob(m_s, {WebEndMessage(kWeb1EndMessage, m_drawingsNotFetched, 0, 0, m_drawingsRefused,
                                          m_drawingsOutsidePage, m_onlyPageDrawings),
                            kWeb1Window, false, false});
}

} // namespace tovrin::searchweb
