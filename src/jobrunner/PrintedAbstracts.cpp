/*
 * Places each document's printed abstract on the printer, either as one of three fixed blocks on a
 * page or as a run of lines in the compact list, and builds the header line texts that other
 * runner outputs share. document() opens a page when none is open and then routes to block() or
 * compactDocument(); each of those ends the page once it is full, and finish() ends the last one.
 * Page state is kept across calls in m_pageOpen, m_anyPage, m_blockSlot and m_compactLine, so
 * documents must arrive in print order. The caller's Frame prints each page head and foot, and the
 * head's extra height moves the first block or the list's first line down.
 */
#include "jobrunner/PrintedAbstracts.h"
#include "jobrunner/AbstractMeasures.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/PaperWidth.h"

#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "platform/Printer.h"
#include "shared/NumberText.h"

namespace tovrin::jobrunner {

namespace {

// Vertical distance between block tops on a page; each page holds three blocks.
constexpr double kBlockHeight = 92.0;
constexpr double kRoomTop = 17.0;
constexpr double kRoomLineHeight = 3.5;
constexpr double kRoomColumnWidth = 90.0;
constexpr double kCutMarkX = 190.0;
constexpr int kTitleRoomLines = 21;
constexpr int kCompactPageLines = 63;
constexpr double kCompactLineHeight = 4.0;
constexpr int kApplicantWidth = 55;
constexpr int kIpcWidth = 102;
constexpr double kNumberLineStep = 4.0; // from the number line to the applicant line

QString serialText(int serial, int total)
{
    // For example, serial 3 of 120 gives "3/120".
    return shared::printedNumber(serial) + QLatin1Char('/') + shared::printedNumber(total);
}

} // namespace

QString NumberLineText(const BibliographicRecord& r)
{
    QString line;
    // Each later non-empty field replaces the prefix built so far, so the examined number wins
    // over the patent number, which wins over a bare registration issue date.
    if (!r.RegistrationDate.isEmpty()) line = r.IssueDate + QLatin1Char(' ');
    if (!r.PatentNumber.isEmpty()) line = r.PatentNumber + QLatin1Char(' ') + r.IssueDate + QLatin1Char(' ');
    if (!r.ExaminedNumber.isEmpty()) line = r.ExaminedNumber + QLatin1Char(' ') + r.ExaminedDate + QLatin1Char(' ');
    const QChar sp(QLatin1Char(' '));
    line += r.PublicationNumber + sp + r.PublicationDate + sp + r.ApplicationNumber + sp + r.ApplicationDate + sp +
            r.ExamRequest + sp + r.ClaimCount + QStringLiteral("項 (") + r.PageCount + QStringLiteral("頁)");
    return line;
}

QString ApplicantLineText(const BibliographicRecord& r)
{
    const QString none = QStringLiteral("(　　　　　　　)");
    QString applicants = r.Applicants.isEmpty() ? none : r.Applicants;
    QString inventors = r.Inventors.isEmpty() ? none : r.Inventors;
    // Drops blanks and control characters from the inventors only; the full-width blanks of the
    // placeholder are above 0x20 and stay. The two names are joined with no separator.
    inventors.removeIf([](QChar c) { return c.unicode() <= 0x20; });
    const QString line = applicants + inventors;
    return platform::cutWithMark(line, kApplicantWidth);
}

QString IpcLineText(const BibliographicRecord& r)
{
    return platform::cutAtLastBlank(r.IpcText, kIpcWidth, platform::NoBlank::MarkAlone);
}

QString TitleText(const BibliographicRecord& r)
{
    QString t = r.Title;
    const qsizetype cr = t.indexOf(QLatin1Char('\r'));
    // Only the first carriage return is removed; any later one stays in the title.
    if (cr >= 0) t.remove(cr, 1);
    return t;
}

PrintedAbstracts::PrintedAbstracts(platform::Printer& printer, const OutputMeaning& meaning, int initialViewClaims,
                                   QString bulletGlyph, Frame frame, int* pageNo)
    : m_printer(printer), m_meaning(meaning), m_initialViewClaims(initialViewClaims), m_bullet(std::move(bulletGlyph)),
      m_frame(std::move(frame)), m_pageNo(pageNo), m_compact(meaning.compact)
{
}

void PrintedAbstracts::text(double x, double y, const QString& s)
{
    m_printer.moveTo(x, y);
    m_printer.printInline(s);
}

void PrintedAbstracts::startPageIfNeeded()
{
    if (m_pageOpen) return;
    // The first page needs no new page, so newPage() runs only from the second page on.
    if (m_anyPage) m_printer.newPage();
    m_anyPage = true;
    m_pageOpen = true;
    // The page number is counted before pageHeader runs, so the head can print it.
    if (m_pageNo) ++*m_pageNo;
    m_headBelow = m_frame.pageHeader ? m_frame.pageHeader() : 0;
    // Under a head of two lines the compact list starts as many of its lines lower.
    if (m_compact && m_compactLine == 0) m_compactLine = linesTakenBy(m_headBelow, kCompactLineHeight);
    // The page head may have changed the font, so each page starts from Mincho, not bold.
    m_printer.setFontName(platform::fonts::kMincho);
    m_printer.setBold(false);
}

void PrintedAbstracts::endPage()
{
    // Without an open page this does nothing, so the foot is never printed twice for one page.
    if (!m_pageOpen) return;
    if (m_frame.pageFooter) m_frame.pageFooter();
    m_pageOpen = false;
}

void PrintedAbstracts::document(const PrintedDocument& doc)
{
    startPageIfNeeded();
    if (m_compact) compactDocument(doc);
    else block(doc);
}

void PrintedAbstracts::finish() { endPage(); }

PrintedLines PrintedAbstracts::numberLine(const BibliographicRecord& r, double y, double step)
{
    double numberWidth = 0;
    // With a registration date the patent number is printed by itself in bold at 10 point, and the
    // number line starts 21 mm (or 27 mm when it contains the marker) to its right at 9 point; the
    // lines it wraps onto go back to kAbstractLeft.
    if (!r.RegistrationDate.isEmpty()) {
        m_printer.setBold(true);
        m_printer.setFontSize(10);
        text(kAbstractLeft, y, r.PatentNumber);
        m_printer.setBold(false);
        m_printer.setFontSize(9);
        numberWidth = r.PatentNumber.contains(QStringLiteral("新案")) ? 27 : 21;
    }
    // Every item stays on the paper: a line too long for it goes on under itself.
    return printWrapped(m_printer, kAbstractLeft + numberWidth, y, NumberLineText(r), kAbstractLeft, step);
}

void PrintedAbstracts::block(const PrintedDocument& doc)
{
    // m_blockSlot runs 1 to 3 on a page; for example the second block's top is 92 and its rule is
    // at 5 + 92 * 2 = 189.
    ++m_blockSlot;
    // The page's first block starts below a head of two lines; the others keep their places.
    const double top = kBlockHeight * (m_blockSlot - 1) + (m_blockSlot == 1 ? m_headBelow : 0);
    const auto& r = doc.record;

    m_printer.setFontName(platform::fonts::kMincho);
    m_printer.setFontSize(6);
    text(kAbstractLeft, top + 6, serialText(doc.serial, doc.total));
    m_printer.setFontSize(9);
    // The lines under a number line of two move down; the room gives up the lines they take.
    const double below = numberLine(r, top + 8, kNumberLineStep).below();
    text(kAbstractLeft, top + 12 + below, ApplicantLineText(r));
    text(kAbstractLeft, top + 16 + below, IpcLineText(r));

    // roomY(1) is top + 20.5: the room's lines are 3.5 apart from 17 below the block top.
    auto roomY = [&](int line) { return top + kRoomTop + kRoomLineHeight * line; };
    const int taken = linesTakenBy(below, kRoomLineHeight);
    int roomLine = taken;
    const QString title = TitleText(r);
    m_printer.setFontName(platform::fonts::kGothic);
    // The title fills at most the room's first column; a longer one (a damaged bij) is cut
    // there with the full-room mark instead of running over the next blocks and the page.
    qsizetype at = 0;
    for (const QString& piece : platform::letterPieces(title, kRoomWidth)) {
        if (roomLine >= kTitleRoomLines) break;
        // roomLine is raised before printing, so it ends as the last line the title used, and the
        // sections continue from it.
        ++roomLine;
        text(kAbstractLeft, roomY(roomLine), piece);
        at += piece.size();
    }
    m_printer.setFontName(platform::fonts::kMincho);
    if (at < title.size()) text(kCutMarkX, roomY(kTitleRoomLines), QStringLiteral("+"));

    SectionInput in;
    in.meaning = m_meaning;
    in.title = r.Title;
    in.patentNumber = r.PatentNumber;
    in.initialViewClaims = m_initialViewClaims;
    in.bulletGlyph = m_bullet;
    in.roomLine = roomLine;
    in.roomColumn = 0;
    in.firstRoomLine = taken + 1;
    const SectionResult sections = ExtractSections(in, doc.sections);
    m_printer.setFontSize(9);
    for (const auto& o : sections.outputs) {
        if (o.kind == SectionOutput::Kind::Room)
            text(kAbstractLeft + kRoomColumnWidth * o.column, roomY(o.line), o.text);
        else if (o.kind == SectionOutput::Kind::CutMark) text(kCutMarkX, roomY(o.line), o.text);
    }

    const double ruleY = 5 + kBlockHeight * m_blockSlot;
    m_printer.line(15, ruleY, m_printer.pageWidth() - 5, ruleY);
    // After the third block the slot goes back to 0 and the page closes, so the next document()
    // opens a new page.
    if (m_blockSlot >= 3) {
        m_blockSlot = 0;
        endPage();
    }
}

void PrintedAbstracts::compactDocument(const PrintedDocument& doc)
{
    const auto& r = doc.record;
    auto lineY = [](int line) { return kCompactLineHeight * line; };

    m_printer.setFontName(platform::fonts::kMincho);
    m_printer.setFontSize(6);
    ++m_compactLine;
    text(kAbstractLeft, 2 + lineY(m_compactLine), serialText(doc.serial, doc.total));
    m_printer.setFontSize(9);
    ++m_compactLine;
    // A number line of two takes two of the list's lines.
    m_compactLine += numberLine(r, lineY(m_compactLine), kCompactLineHeight).lines - 1;
    ++m_compactLine;
    text(kAbstractLeft, lineY(m_compactLine), ApplicantLineText(r));
    ++m_compactLine;
    text(kAbstractLeft, lineY(m_compactLine), IpcLineText(r));
    ++m_compactLine;
    const QString title = TitleText(r);
    m_printer.setFontName(platform::fonts::kGothic);
    text(kAbstractLeft, lineY(m_compactLine), platform::cutWithMark(title, kCompactWidth));
    m_printer.setFontName(platform::fonts::kMincho);

    SectionInput in;
    in.meaning = m_meaning;
    in.title = r.Title;
    in.patentNumber = r.PatentNumber;
    in.bulletGlyph = m_bullet;
    in.compactLine = m_compactLine;
    const SectionResult sections = ExtractSections(in, doc.sections);
    for (const auto& o : sections.outputs)
        if (o.kind == SectionOutput::Kind::Compact) text(kAbstractLeft, lineY(o.line), o.text);
    m_compactLine = sections.compactLine;

    if (m_compactLine >= kCompactPageLines) {
        m_compactLine = 0;
        endPage();
    }
}

} // namespace tovrin::jobrunner
