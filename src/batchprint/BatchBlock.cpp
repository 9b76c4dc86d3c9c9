/*
 * Prints one document's block on a batch page, in one of three layouts: three, two or six blocks a
 * page. print resets the per-document state, places the block (on a running grid for six a page,
 * at a fixed top per index otherwise), prints the running number and then the head and the text
 * sections. Each layout orders those sections in its own routine, and each order ends with the
 * drawing box. pageFrame and blockGeometry give the fixed measures in mm for each layout. m_g is
 * rebuilt for every block because print may shorten its text room. The grid position and the free
 * room under the drawing are members that outlive a single block.
 */
#include "batchprint/BatchBlock.h"
#include "batchprint/TextRoutines.h"

#include "jobrunner/FitDrawing.h"
#include "jobrunner/FrontDrawing.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/WorkFiles.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "platform/Printer.h"
#include "shared/NumberText.h"
#include "shared/RegisteredMark.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace tovrin::batchprint {

namespace {

using platform::fonts::kGothic;
using platform::fonts::kMincho;
// Printed in place of an empty applicants or inventors field.
const QString kEmptyName = QStringLiteral("(　　　　　)");

} // namespace

// Large type exists only for three a page with print font mode 2; every other layout always prints
// in normal type.
bool isLargeType(Layout layout, int printFontMode) { return layout == Layout::Three && printFontMode == 2; }

// A default PageFrame carries the three-a-page values. Two and six a page move the foot and use
// smaller number and date sizes, and six a page also appends a dash and 15 blanks to the number.
PageFrame pageFrame(Layout layout)
{
    PageFrame f; // three a page
    switch (layout) {
    case Layout::Three: break;
    case Layout::Two:
        f.footX = 143;
        f.numberSize = 8;
        f.dateSize = 7;
        break;
    case Layout::Six:
        f.footX = 100;
        f.numberSize = 8;
        f.dateSize = 7;
        f.numberTail = QStringLiteral("-") + QString(15, QLatin1Char(' '));
        break;
    }
    return f;
}

// Six a page never takes the large drawing, whatever the figure size says.
bool isLargeDrawing(Layout layout, const QString& figureSize)
{
    return layout != Layout::Six && figureSize == QLatin1String("2");
}

// A default BlockGeometry carries the three-a-page measures in normal type. Each case below
// changes only the measures that differ from those.
BlockGeometry blockGeometry(Layout layout, bool largeType)
{
    BlockGeometry g; // three a page
    switch (layout) {
    case Layout::Three:
        if (largeType) {
            g.lineStep = 4.5;
            g.lineWidth = 33;
            g.textLines = 17; // line 19 at 4.5 mm would stand on the block's rule
            g.summaryLines = 17;
            g.plusX = 137;
            g.headSize = 10;
        }
        break;
    case Layout::Two:
        g.perPage = 2;
        g.pitch = 139;
        g.columnPitch = 90;
        g.holdersY = 11;
        g.classY = 15;
        g.lineTop = 15;
        g.lineWidth = 26;
        g.textLines = 30;
        g.rightLines = 13;
        g.plusX = 194;
        g.markY = 20;
        // Two a page uses one x for both drawing sizes, and six a page does the same.
        g.drawingX = g.largeDrawingX = 110;
        g.drawingY = 21;
        g.drawingLineStep = 3.9;
        g.drawingW = 50;
        g.drawingH = 50;
        g.largeDrawingW = 80;
        g.largeDrawingH = 65;
        break;
    case Layout::Six:
        g.perPage = 6;
        g.pitch = 138;
        g.left = 20.5;
        g.columnPitch = 60;
        g.gridColumns = 3;
        g.lineTop = 7;
        g.lineStep = 3.7;
        g.lineWidth = 18;
        g.textLines = 21;
        g.plusX = 37;
        g.plusOffsetText = 57.5;
        g.drawingX = g.largeDrawingX = 0;
        g.drawingY = 89;
        g.boxWidth = 59;
        g.boxHeight = 52;
        break;
    }
    return g;
}

// m_large is true only for three a page, so a large-type request for any other layout has no
// effect.
BatchBlock::BatchBlock(Session& session, Layout layout, bool largeType)
    : m_s(session), m_p(session.io.printer), m_layout(layout), m_large(largeType && layout == Layout::Three),
      m_g(blockGeometry(layout, m_large))
{
}

QString BatchBlock::strip(const QString& t) const { return StripMarkupTags(m_layout, t); }

QString BatchBlock::bullet() const
{
    return m_s.state.BulletGlyph.isEmpty() ? QStringLiteral("●") : m_s.state.BulletGlyph;
}

void BatchBlock::print(const QString& folder, const jobrunner::BibliographicRecord& record, int blockIndex,
                       int runningNo, int count, double headBelow)
{
    // The document state is cleared for each block, so flags such as claimsRun, fieldRun and
    // abstractStarted never carry over from the previous document.
    m_doc = Document{};
    m_doc.folder = folder;
    m_doc.rec = record;
    m_doc.index = blockIndex;
    // The geometry afresh too: a block moved down under a long page head shortens its text room.
    m_g = blockGeometry(m_layout, m_large);

    // The publication number is cut at its first '(', so "123(A)" prints as "123".
    if (const auto cut = m_doc.rec.PublicationNumber.indexOf(QLatin1Char('(')); cut >= 0)
        m_doc.rec.PublicationNumber = m_doc.rec.PublicationNumber.left(cut);

    // The grid members persist across calls. For example, the 1st call gives column 1, row 1; the
    // 4th call gives column 4, which is past 3, so it becomes column 1, row 2; the 7th call gives
    // row 3, which is past 6/3 = 2, so it starts again at row 1.
    if (m_layout == Layout::Six) {
        ++m_gridColumn;
        if (m_gridRow == 0) m_gridRow = 1;
        if (m_gridColumn > m_g.gridColumns) {
            m_gridColumn = 1;
            ++m_gridRow;
        }
        if (m_gridRow > m_g.perPage / m_g.gridColumns) m_gridRow = 1;
        // In six a page every block moves down by headBelow, not only the first.
        m_doc.top = m_g.gridTop(m_gridRow) + headBelow;
        m_doc.left = m_g.gridLeft(m_gridColumn);
    } else {
        // In the other layouts only the page's first block stands under the page head, so only
        // that block moves down.
        m_doc.top = m_g.blockTop(blockIndex) + (blockIndex == 1 ? headBelow : 0);
        m_doc.left = m_g.left;
    }
    // A block moved down under a long page head keeps its text above the rule under it: in large
    // type its lowest lines would reach the rule.
    if (m_layout == Layout::Three && m_doc.index < m_g.perPage && m_doc.top > m_g.blockTop(blockIndex)) {
        // The point size is turned into mm: size 10 gives 10 × 25.4 / 72 ≈ 3.53 mm.
        const double typeHeight = m_g.headSize * 25.4 / 72;
        const double rule = m_g.blockTop(blockIndex + 1) + m_g.ruleBelow;
        while (m_g.textLines > 1 && lineY(m_g.textLines) + typeHeight >= rule) --m_g.textLines;
        // The summary never gets more lines than the text room.
        m_g.summaryLines = std::min(m_g.summaryLines, m_g.textLines);
    }

    // Every head starts from the plain face, whatever style the last document's text left set.
    m_p.setFontName(kMincho);
    m_p.setBold(false);
    m_p.setUnderline(false);
    m_p.setItalic(false);

    // Running number line.
    m_p.setFontSize(6);
    // In three a page, sort mode 3 puts the running number at the paper's left edge instead of the
    // block's.
    const bool leftEdge = m_layout == Layout::Three && m_s.state.SortMode == 3;
    m_p.moveTo(leftEdge ? 0 : m_doc.left, m_doc.top + m_g.runningY);
    // Printed as the running number over the total count, such as 4 of 12.
    m_p.print(shared::printedNumber(runningNo) + QLatin1Char('/') + shared::printedNumber(count));

    if (m_layout == Layout::Six) {
        printHead6();
        sectionsSix();
    } else {
        printHead();
        if (m_layout == Layout::Three) sectionsThree();
        else sectionsTwo();
    }
}

// Gives the classification line of a block head: the IPC text cut by cutAtLastBlank with a limit
// of 102.
QString ClassLineText(const QString& ipcText)
{
    return platform::cutAtLastBlank(ipcText, 102, platform::NoBlank::KeepLetters);
}

// Prints the block head in three steps. It first prints the number line, which for a registered
// document starts with the patent number in bold at size 10 and then the indented dates and
// numbers. It then prints the holders-and-inventors line and the classification line, and finally
// the title in Gothic. Each wrapped line pushes the lines below it down, and the total is turned
// into m_doc.taken text lines.
void BatchBlock::printHead()
{
    const double size = m_g.headSize;
    const auto& r = m_doc.rec;
    m_p.setFontSize(size);
    QString head;
    int indent = 0;
    if (!r.RegistrationDate.isEmpty()) {
        m_p.setBold(true);
        m_p.setFontSize(10);
        m_p.moveTo(m_doc.left, m_doc.top + m_g.headY);
        m_p.print(r.PatentNumber);
        // A utility model number, one that contains "新案", gets its own indent for the rest of the
        // head.
        indent = r.PatentNumber.contains(QStringLiteral("新案")) ? m_g.utilityNumberIndent : m_g.numberIndent;
        m_p.setBold(false);
        m_p.setFontSize(size);
        head = r.IssueDate + QLatin1Char(' ');
    }
    if (!r.ExaminedNumber.isEmpty()) head += r.ExaminedNumber + QLatin1Char(' ') + r.ExaminedDate + QLatin1Char(' ');
    if (!r.PublicationNumber.isEmpty())
        head += r.PublicationNumber + QLatin1Char(' ') + r.PublicationDate + QLatin1Char(' ');
    head += r.ApplicationNumber + QLatin1Char(' ') + r.ApplicationDate + QLatin1Char(' ') + r.ExamRequest;
    // With claim count "5" and page count "12", the head ends in "5項(12頁)".
    if (!r.ClaimCount.isEmpty()) head += r.ClaimCount + QStringLiteral("項");
    head += QLatin1Char('(') + r.PageCount + QStringLiteral("頁)");
    m_p.setBold(false);
    // Every item of the number line stays on the paper and off the drawing: a line too long goes
    // on under itself, the lines below it move down and the text room gives up the lines they take.
    const jobrunner::KeepClear drawing = drawingRoom();
    // The wrap step is the larger of the gap between the head line and the holders line and one
    // type height.
    const double step = std::max(m_g.holdersY - m_g.headY, m_g.headSize * 25.4 / 72);
    // below() is the extra depth that the wrapped number line took; every Y after this one adds
    // it.
    double below =
        jobrunner::printWrapped(m_p, m_doc.left + indent, m_doc.top + m_g.headY, head, m_doc.left, step, 0, drawing)
            .below();

    // Holders and inventors, cut inside the paper as well (large type's 52 letters are wider);
    // beside the drawing they go on under themselves before it.
    const QString holders = r.Applicants.isEmpty() ? kEmptyName : r.Applicants;
    QString inventors = r.Inventors.isEmpty() ? kEmptyName : r.Inventors;
    // Every character at or below U+0020 is removed from the inventors, so "A B" becomes "AB"; the
    // holders keep theirs.
    inventors.removeIf([](QChar c) { return c.unicode() <= 0x20; });
    const QString holderLine = platform::cutWithMark(holders + inventors, m_large ? 52 : 55);
    const double holdersY = m_doc.top + m_g.holdersY + below;
    // The holders line is wrapped only where its height range meets the drawing; otherwise it is
    // printed as one line cut within the paper.
    if (drawing.meets(holdersY, jobrunner::typeHeight(m_p)))
        below += jobrunner::printWrapped(m_p, m_doc.left, holdersY, holderLine, m_doc.left, step, 0, drawing).below();
    else jobrunner::printWithinPaper(m_p, m_doc.left, holdersY, holderLine, 0, 1);

    // Classification, cut between two entries; every entry printed whole, the line going on under
    // itself after an entry where it would reach the drawing or the paper's edge.
    const QString cls = ClassLineText(r.IpcText);
    // Passing ';' as the separator lets the line break only after a whole entry.
    below += jobrunner::printWrapped(m_p, m_doc.left, m_doc.top + m_g.classY + below, cls, m_doc.left, step, 0, drawing,
                                     QLatin1Char(';'))
                 .below();
    // The depth taken by the head becomes whole text lines at lineStep, and the title starts under
    // them.
    m_doc.taken = jobrunner::linesTakenBy(below, m_g.lineStep);

    m_doc.line = m_doc.taken;
    m_doc.column = 0;
    QString title = r.Title;
    // Only the first carriage return in the title is removed.
    if (const auto cr = title.indexOf(QLatin1Char('\r')); cr >= 0) title.remove(cr, 1);
    printRegisteredMark();

    // The do-while prints at least one line, even for an empty title; each line holds at most
    // lineWidth letters and moves down one line.
    do {
        ++m_doc.line;
        m_p.moveTo(m_doc.left, lineY(m_doc.line));
        m_p.setFontName(kGothic);
        m_p.setBold(false);
        const auto fit = FitLineWidth(title, m_g.lineWidth);
        title = fit.rest;
        m_p.print(fit.line);
    } while (!title.isEmpty());
    m_p.setFontName(kMincho);
}

// Gives where the largest drawing the box accepts can stand. For two a page in normal type this is
// left 110 and top the block top + 21, with bottom the top + 71; the large drawing makes the
// bottom the top + 86. Only left, top and bottom are set.
jobrunner::KeepClear BatchBlock::drawingRoom() const
{
    // Where the largest drawing the box takes may stand: three a page centres it in the box,
    // two a page sets it at the box's top left while the block's text keeps to the left column.
    const bool large = isLargeDrawing(m_layout, m_s.state.FigureSize);
    const double w = large ? m_g.largeDrawingW : m_g.drawingW, h = large ? m_g.largeDrawingH : m_g.drawingH;
    jobrunner::KeepClear box;
    if (m_layout == Layout::Three) {
        box.left = (large ? m_g.largeDrawingX : m_g.drawingX) + (m_g.boxWidth - w) / 2;
        box.top = m_doc.top + m_g.drawingY + (m_g.boxHeight - h) / 2;
    } else {
        box.left = m_g.drawingX;
        box.top = m_doc.top + m_g.drawingY;
    }
    box.bottom = box.top + h;
    return box;
}

// Prints the head of a six-a-page block. Number and date fall back from the patent fields to the
// examined fields to the publication fields. The number line wraps at the column's right edge
// (left + 60 − 1 mm), and only its extra lines count as taken. After it come the applicants cut to
// lineWidth, the IPC text cut at 33 with a mark, and the title in Gothic, lineWidth letters per
// line.
void BatchBlock::printHead6()
{
    const auto& r = m_doc.rec;
    m_p.setFontSize(9);
    const QString number = !r.PatentNumber.isEmpty()     ? r.PatentNumber
                           : !r.ExaminedNumber.isEmpty() ? r.ExaminedNumber
                                                         : r.PublicationNumber;
    const QString date = !r.IssueDate.isEmpty()      ? r.IssueDate
                         : !r.ExaminedDate.isEmpty() ? r.ExaminedDate
                                                     : r.PublicationDate;
    // The number line keeps inside its grid column, under itself where it is longer.
    const QString head = number + QLatin1Char('(') + date + QStringLiteral(") ") + r.ClaimCount +
                         QStringLiteral("項(") + r.PageCount + QStringLiteral("頁)");
    const double columnRight = m_doc.left + m_g.columnPitch - 1;
    m_doc.taken =
        jobrunner::printWrapped(m_p, m_doc.left, m_doc.top + m_g.headY, head, m_doc.left, m_g.lineStep, columnRight)
            .lines -
        1;
    m_doc.line = 1 + m_doc.taken;
    m_p.moveTo(m_doc.left, lineY(m_doc.line));
    m_p.print(platform::leftLetters(r.Applicants, m_g.lineWidth));
    ++m_doc.line;
    m_p.moveTo(m_doc.left, lineY(m_doc.line));
    m_p.print(platform::cutWithMark(r.IpcText, 33));
    m_p.setFontName(kGothic);
    QString title = r.Title;
    do {
        ++m_doc.line;
        m_p.moveTo(m_doc.left, lineY(m_doc.line));
        m_p.print(platform::takeLetters(title, m_g.lineWidth));
    } while (!title.isEmpty());
    m_p.setFontName(kMincho);
}

void BatchBlock::printRegisteredMark()
{
    const auto& s = m_s.state;
    // Three a page reads ItemFolders at (max(1, FolderTotal), 1), and the other layouts read it at
    // (1, 1).
    const QString first =
        m_layout == Layout::Three ? s.ItemFolders.at(std::max(1, s.FolderTotal), 1) : s.ItemFolders.at(1, 1);
    if (!shared::isRegisteredBatch(first)) return;
    m_p.setFontSize(15);
    m_p.setBold(true);
    // The mark is printed one character at a time down the margin, markStep apart. Head size and
    // plain weight are restored afterwards for the text that follows.
    for (int i = 0; i < shared::kRegisteredMark.size(); ++i) {
        m_p.moveTo(m_g.markX, m_doc.top + m_g.markY + m_g.markStep * i);
        m_p.print(shared::kRegisteredMark.mid(i, 1));
    }
    m_p.setFontSize(m_g.headSize);
    m_p.setBold(false);
}

// Orders the sections of a three-a-page block as a state machine that always ends with the drawing
// box. Claims come first when InitialViewClaims is 2 or the document is registered. Any section
// that stops early jumps to the drawing. For example, with InitialViewClaims 3 and an unregistered
// document the order is Field, Claims, Abstract, then the closing section.
void BatchBlock::sectionsThree()
{
    const auto& s = m_s.state;
    const int ivc = s.InitialViewClaims;
    const bool registered = !m_doc.rec.PatentNumber.isEmpty();
    const jobrunner::OutputMeaning& code = jobrunner::OutputMeaningOf(s);
    Section next = (ivc == 2 || registered) ? Section::Claims : Section::Field;
    // The closing section is the KWIC listing when ClaimScope is 3, and the drawing otherwise; the
    // KWIC listing itself also leads to the drawing.
    auto closing = [&] { return s.ClaimScope == 3 ? Section::Kwic : Section::Drawing; };
    while (next != Section::Done) {
        switch (next) {
        case Section::Claims: {
            // Because claimsRun is checked first, claims run at most once, which also ends the
            // Field and Claims round trip.
            if (m_doc.claimsRun) { // claims after the abstract, printed first already: the block's text ends
                next = closing();
                break;
            }
            m_doc.claimsRun = true;
            if (claims() != Stop::None) {
                next = Section::Drawing;
                break;
            }
            if (ivc == 3 && !m_doc.abstractStarted) next = Section::Abstract;
            else if (m_doc.fieldDone) next = closing();
            else next = Section::Field;
            break;
        }
        case Section::Field: {
            m_doc.fieldRun = true;
            // The output meaning decides whether the field text comes from the description or from
            // the field file.
            const Stop stop = code.fieldFromDescription ? descriptionField() : field();
            if (stop != Stop::None) {
                next = Section::Drawing;
                break;
            }
            if (ivc == 3) next = Section::Claims;
            else if (registered) next = Section::Means;
            else next = Section::Abstract;
            break;
        }
        case Section::Abstract: {
            const Stop stop = abstract();
            // An abstract that reached its limit still gets the closing section, while one that
            // stopped at a sentence goes straight to the drawing.
            if (stop == Stop::Limit) {
                next = closing();
                break;
            }
            if (stop == Stop::Sentence) {
                next = Section::Drawing;
                break;
            }
            if (ivc == 3) next = closing();
            else if (code.claimsAfterAbstract) next = Section::Claims;
            else if (m_doc.line < 13) next = Section::Means;
            else if (code.meansOnlyWithRoom) next = closing();
            else next = Section::Means;
            break;
        }
        case Section::Means: next = means() != Stop::None ? Section::Drawing : closing(); break;
        case Section::Kwic:
            kwic();
            next = Section::Drawing;
            break;
        case Section::Drawing:
            drawingBox();
            next = Section::Done;
            break;
        case Section::Done: break;
        }
    }
}

// Orders the sections of a two-a-page block; the stop result of each section is not used here. For
// example, with InitialViewClaims 0 an unregistered document runs Field, Abstract, Means, Claims
// and then the drawing, while a registered one runs Claims and then goes straight to the drawing.
void BatchBlock::sectionsTwo()
{
    const int ivc = m_s.state.InitialViewClaims;
    const bool registered = !m_doc.rec.PatentNumber.isEmpty();
    Section next = (ivc == 2 || registered) ? Section::Claims : Section::Field;
    // With InitialViewClaims 3, claims that have not run yet come before the abstract.
    auto afterField = [&] { return ivc == 3 && !m_doc.claimsRun ? Section::Claims : Section::Abstract; };
    while (next != Section::Done) {
        switch (next) {
        case Section::Claims:
            m_doc.claimsRun = true;
            claims();
            if (ivc == 0) next = Section::Drawing;
            else if (m_doc.fieldRun) next = afterField();
            else next = Section::Field;
            break;
        case Section::Field:
            m_doc.fieldRun = true;
            field();
            next = afterField();
            break;
        case Section::Abstract:
            abstract();
            next = Section::Means;
            break;
        case Section::Means:
            means();
            next = ivc == 0 && !m_doc.claimsRun ? Section::Claims : Section::Drawing;
            break;
        case Section::Drawing:
            drawingBox();
            next = Section::Done;
            break;
        default: next = Section::Done; break;
        }
    }
}

// In six a page the drawing box comes first and sets m_freeHeight and m_spare before the text
// sections run.
void BatchBlock::sectionsSix()
{
    m_p.setFontName(kMincho);
    drawingBox();
    field();
    abstract();
    claims();
}

void BatchBlock::drawingBox()
{
    const QString& program = m_s.state.ProgramFolder;
    // Old work files are removed first, so the bitmap loaded below can only be the one converted
    // for this document.
    jobrunner::RemoveDrawingWorkFiles(program);

    // The first candidate is the front drawing; a file that cannot be read passes to the next.
    QString candidate;
    // The loop tries drawing numbers from the front drawing up to 8, names matched without regard
    // to case, and keeps the first readable file. A front number above 8 gives no candidate.
    for (int k = jobrunner::FrontDrawingNumber(m_doc.folder); k <= 8 && candidate.isEmpty(); ++k) {
        const QString path = platform::findFileNoCase(m_doc.folder, jobrunner::DrawingFileName(k));
        // Taken only when it is a regular file: a named pipe in its place is never waited on.
        if (!path.isEmpty() && platform::isReadableFile(path)) candidate = path;
    }

    QImage picture;
    // The bitmap is loaded only when conversion succeeded; otherwise the picture stays null and no
    // drawing is printed.
    if (!candidate.isEmpty() && jobrunner::ConvertFrontDrawing(m_s, candidate, &m_doc.drawingPassedOver))
        picture.load(platform::joinPath(program, jobrunner::kDrawingBitmap));

    if (m_layout == Layout::Six) {
        // A block without a drawing has the whole box free for its text.
        m_freeHeight = m_g.boxHeight;
        if (!picture.isNull()) {
            // The drawing is centred across the box and stands on its bottom: its top is the room
            // left above it.
            const auto size = jobrunner::ScaleDrawingIntoBox(picture, m_g.boxHeight, m_g.boxWidth);
            const double ph = size.height, pw = size.width;
            m_freeHeight = m_g.boxHeight - ph;
            m_p.picture(picture, m_doc.left + m_g.drawingX + (m_g.boxWidth - pw) / 2,
                        m_doc.top + m_g.drawingY + m_freeHeight, pw, ph);
        }
        // m_spare is one less than the whole lines that fit in the free height. With no drawing,
        // 52 / 3.7 = 14.05 gives 13; under a 30 mm drawing, 22 / 3.7 = 5.9 gives 4.
        m_spare = int(std::floor(m_freeHeight / m_g.lineStep)) - 1;
        return;
    }

    const bool three = m_layout == Layout::Three;
    const bool large = isLargeDrawing(m_layout, m_s.state.FigureSize);
    if (!picture.isNull()) {
        const double limitH = large ? m_g.largeDrawingH : m_g.drawingH;
        const double limitW = large ? m_g.largeDrawingW : m_g.drawingW;
        const auto fit = jobrunner::FitDrawing(jobrunner::pictureOwnSize(picture), 0.9, limitH, limitW);
        const double w = fit.size.width, h = fit.size.height;
        double x, y;
        if (three) {
            x = (large ? m_g.largeDrawingX : m_g.drawingX) + (m_g.boxWidth - w) / 2;
            y = m_doc.top + m_g.drawingY + (m_g.boxHeight - h) / 2;
            // In three a page the drawing is centred in the box, and its bottom is kept in
            // m_drawingBottom.
            m_drawingBottom = y + h;
        } else {
            const int n = m_doc.column == 0 ? 0 : std::max(m_doc.line, m_g.rightLines);
            x = m_g.drawingX;
            y = m_doc.top + m_g.drawingY + m_g.drawingLineStep * n;
        }
        m_p.picture(picture, x, y, w, h);
    }
    // A rule is drawn under every block but the page's last one, ruleBelow under the next block's
    // top, and it ends at the frame's right margin.
    if (m_doc.index < m_g.perPage) {
        const double y = m_g.blockTop(m_doc.index + 1) + m_g.ruleBelow;
        m_p.line(m_g.pageLeft, y, m_p.pageWidth() - pageFrame(m_layout).ruleRightMargin, y, Qt::black);
    }
}

} // namespace tovrin::batchprint
