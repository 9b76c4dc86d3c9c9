#include "batchprint/BatchBlock.h"

#include "jobrunner/FrontDrawing.h"
#include "platform/FileRead.h"
#include "platform/Printer.h"
#include "shared/RegisteredMark.h"
#include "shared/NumberText.h"
#include "jobrunner/FitDrawing.h"

#include <QFile>
#include <QImage>
#include <cmath>

namespace tovrin::batchprint {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kEmptyName = QStringLiteral("(　　　　　)");

QString markCut(const QString& text, int room) { return text.size() > room ? text.left(room) + QLatin1Char('+') : text; }

} // namespace

BatchBlock::BatchBlock(Session& session, Layout layout, bool largeType)
    : m_s(session), m_p(session.io.printer), m_layout(layout), m_large(largeType && layout == Layout::Three)
{
}

QString BatchBlock::bullet() const
{
    return m_s.state.BulletGlyph.isEmpty() ? QStringLiteral("●") : m_s.state.BulletGlyph;
}

double BatchBlock::y3(int n) const { return m_top + 14 + (m_large ? 4.5 : 4.0) * n; }
double BatchBlock::y2(int n) const { return m_top + 15 + 4.0 * n; }
double BatchBlock::y6(int n) const { return m_top + 7 + 3.7 * n; }

void BatchBlock::print(const QString& folder, const jobrunner::BibliographicRecord& record, int blockIndex,
                       int runningNo, int count)
{
    m_folder = folder;
    m_rec = record;
    m_index = blockIndex;
    m_fieldDone = m_fieldRun = m_abstractStarted = m_claimsRun = false;
    m_shown.clear();
    m_col = 0;
    m_runWidth = 0;
    m_keyword = false;

    if (const auto cut = m_rec.PublicationNumber.indexOf(QLatin1Char('(')); cut >= 0)
        m_rec.PublicationNumber = m_rec.PublicationNumber.left(cut);

    if (m_layout == Layout::Six) {
        ++m_gridColumn;
        if (m_gridRow == 0) m_gridRow = 1;
        if (m_gridColumn > 3) {
            m_gridColumn = 1;
            ++m_gridRow;
        }
        if (m_gridRow > 2) m_gridRow = 1;
        m_top = 138.0 * (m_gridRow - 1);
        m_left = 20.5 + 60.0 * (m_gridColumn - 1);
    } else {
        m_top = (m_layout == Layout::Three ? 96.0 : 139.0) * (blockIndex - 1);
        m_left = 20;
    }

    // Every head starts from the plain face, whatever style the last document's text left set.
    m_p.setFontName(kMincho);
    m_p.setBold(false);
    m_p.setUnderline(false);
    m_p.setItalic(false);

    // Running number line.
    m_p.setFontSize(6);
    const bool leftEdge = m_layout == Layout::Three && m_s.state.SortMode == 3;
    m_p.moveTo(leftEdge ? 0 : m_left, m_top + 5);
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

void BatchBlock::printHead()
{
    const double size = m_large ? 10 : 9;
    const bool three = m_layout == Layout::Three;
    const auto& r = m_rec;
    m_p.setFontSize(size);
    QString head;
    int indent = 0;
    if (!r.RegistrationDate.isEmpty()) {
        m_p.setBold(true);
        m_p.setFontSize(10);
        m_p.moveTo(m_left, m_top + 7);
        m_p.print(r.PatentNumber);
        indent = r.PatentNumber.contains(QStringLiteral("新案")) ? 27 : 21;
        m_p.setBold(false);
        m_p.setFontSize(size);
        head = r.IssueDate + QLatin1Char(' ');
    }
    if (!r.ExaminedNumber.isEmpty()) head += r.ExaminedNumber + QLatin1Char(' ') + r.ExaminedDate + QLatin1Char(' ');
    if (!r.PublicationNumber.isEmpty())
        head += r.PublicationNumber + QLatin1Char(' ') + r.PublicationDate + QLatin1Char(' ');
    head += r.ApplicationNumber + QLatin1Char(' ') + r.ApplicationDate + QLatin1Char(' ') + r.ExamRequest;
    if (!r.ClaimCount.isEmpty()) head += r.ClaimCount + QStringLiteral("項");
    head += QLatin1Char('(') + r.PageCount + QStringLiteral("頁)");
    m_p.setBold(false);
    m_p.moveTo(m_left + indent, m_top + 7);
    m_p.print(head);

    // Holders and inventors.
    const QString holders = r.Applicants.isEmpty() ? kEmptyName : r.Applicants;
    QString inventors = r.Inventors.isEmpty() ? kEmptyName : r.Inventors;
    inventors.removeIf([](QChar c) { return c.unicode() <= 0x20; });
    m_p.moveTo(m_left, m_top + (three ? 10.5 : 11));
    m_p.print(markCut(holders + inventors, m_large ? 52 : 55));

    // Classification, cut between two entries.
    QString cls = r.IpcText.left(102);
    if (r.IpcText.size() > 102) {
        if (const auto blank = cls.lastIndexOf(QLatin1Char(' ')); blank >= 0) cls = cls.left(blank + 1);
        cls += QLatin1Char('+');
    }
    m_p.moveTo(m_left, m_top + (three ? 14 : 15));
    m_p.print(cls);

    m_line = 0;
    m_column = 0;
    QString title = r.Title;
    if (const auto cr = title.indexOf(QLatin1Char('\r')); cr >= 0) title.remove(cr, 1);
    printRegisteredMark();

    const int width = three ? lineWidth() : 26;
    do {
        ++m_line;
        m_p.moveTo(m_left, three ? y3(m_line) : y2(m_line));
        m_p.setFontName(kGothic);
        m_p.setBold(false);
        const auto fit = FitLineWidth(title, width);
        title = fit.rest;
        m_p.print(fit.line);
    } while (!title.isEmpty());
    m_p.setFontName(kMincho);
}

void BatchBlock::printHead6()
{
    const auto& r = m_rec;
    m_p.setFontSize(9);
    const QString number = !r.PatentNumber.isEmpty() ? r.PatentNumber
                           : !r.ExaminedNumber.isEmpty() ? r.ExaminedNumber
                                                         : r.PublicationNumber;
    const QString date = !r.IssueDate.isEmpty() ? r.IssueDate
                         : !r.ExaminedDate.isEmpty() ? r.ExaminedDate
                                                     : r.PublicationDate;
    m_p.moveTo(m_left, m_top + 7);
    m_p.print(number + QLatin1Char('(') + date + QStringLiteral(") ") + r.ClaimCount + QStringLiteral("項(") +
              r.PageCount + QStringLiteral("頁)"));
    m_line = 1;
    m_p.moveTo(m_left, y6(m_line));
    m_p.print(r.Applicants.left(18));
    m_line = 2;
    m_p.moveTo(m_left, y6(m_line));
    m_p.print(markCut(r.IpcText, 33));
    m_p.setFontName(kGothic);
    QString title = r.Title;
    do {
        ++m_line;
        m_p.moveTo(m_left, y6(m_line));
        m_p.print(title.left(18));
        title = title.mid(18);
    } while (!title.isEmpty());
    m_p.setFontName(kMincho);
}

void BatchBlock::printRegisteredMark()
{
    const auto& s = m_s.state;
    const QString first = m_layout == Layout::Three ? s.ItemFolders.at(std::max(1, s.FolderTotal), 1) : s.ItemFolders.at(1, 1);
    if (!shared::isRegisteredBatch(first)) return;
    const double firstY = m_layout == Layout::Three ? 19 : 20;
    m_p.setFontSize(15);
    m_p.setBold(true);
    for (int i = 0; i < shared::kRegisteredMark.size(); ++i) {
        m_p.moveTo(194, m_top + firstY + 5 * i);
        m_p.print(shared::kRegisteredMark.mid(i, 1));
    }
    m_p.setFontSize(m_large ? 10 : 9);
    m_p.setBold(false);
}

void BatchBlock::sectionsThree()
{
    const auto& s = m_s.state;
    const int ivc = s.InitialViewClaims;
    const bool registered = !m_rec.PatentNumber.isEmpty();
    const QString code = s.OutputModeCode;
    Section next = (ivc == 2 || registered) ? Section::Claims : Section::Field;
    auto closing = [&] { return s.ClaimScope == 3 ? Section::Kwic : Section::Drawing; };
    while (next != Section::Done) {
        switch (next) {
        case Section::Claims: {
            if (m_claimsRun) { // "14" after claims printed first: the block's text ends
                next = closing();
                break;
            }
            m_claimsRun = true;
            if (claims() != Stop::None) { next = Section::Drawing; break; }
            if (ivc == 3 && !m_abstractStarted) next = Section::Abstract;
            else if (m_fieldDone) next = closing();
            else next = Section::Field;
            break;
        }
        case Section::Field: {
            m_fieldRun = true;
            const Stop stop = code == QLatin1String("15") ? descriptionField() : field();
            if (stop != Stop::None) { next = Section::Drawing; break; }
            if (ivc == 3) next = Section::Claims;
            else if (registered) next = Section::Means;
            else next = Section::Abstract;
            break;
        }
        case Section::Abstract: {
            const Stop stop = abstract();
            if (stop == Stop::Limit) { next = closing(); break; }
            if (stop == Stop::Sentence) { next = Section::Drawing; break; }
            if (ivc == 3) next = closing();
            else if (code == QLatin1String("14")) next = Section::Claims;
            else if (m_line < 13) next = Section::Means;
            else if (code == QLatin1String("16")) next = closing();
            else next = Section::Means;
            break;
        }
        case Section::Means:
            next = means() != Stop::None ? Section::Drawing : closing();
            break;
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

void BatchBlock::sectionsTwo()
{
    const int ivc = m_s.state.InitialViewClaims;
    const bool registered = !m_rec.PatentNumber.isEmpty();
    Section next = (ivc == 2 || registered) ? Section::Claims : Section::Field;
    auto afterField = [&] { return ivc == 3 && !m_claimsRun ? Section::Claims : Section::Abstract; };
    while (next != Section::Done) {
        switch (next) {
        case Section::Claims:
            m_claimsRun = true;
            claims();
            if (ivc == 0) next = Section::Drawing;
            else if (m_fieldRun) next = afterField();
            else next = Section::Field;
            break;
        case Section::Field:
            m_fieldRun = true;
            field();
            next = afterField();
            break;
        case Section::Abstract:
            abstract();
            next = Section::Means;
            break;
        case Section::Means:
            means();
            next = ivc == 0 && !m_claimsRun ? Section::Claims : Section::Drawing;
            break;
        case Section::Drawing:
            drawingBox();
            next = Section::Done;
            break;
        default: next = Section::Done; break;
        }
    }
}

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
    jobrunner::RemoveDrawingWorkFiles(program);

    // The first candidate is the front drawing; a file that cannot be read passes to the next.
    QString candidate;
    for (int k = jobrunner::FrontDrawingNumber(m_folder); k <= 8 && candidate.isEmpty(); ++k) {
        const QString path = platform::findFileNoCase(m_folder, jobrunner::DrawingFileName(k));
        QFile f(path);
        if (!path.isEmpty() && f.open(QIODevice::ReadOnly)) candidate = path;
    }

    QImage picture;
    if (!candidate.isEmpty() && jobrunner::ConvertFrontDrawing(m_s, candidate))
        picture.load(platform::joinPath(program, jobrunner::kDrawingBitmap));

    if (m_layout == Layout::Six) {
        // A block without a drawing has the whole box free for its text.
        m_freeHeight = 52;
        if (!picture.isNull()) {
            const double h = picture.height() * 15.0, w = picture.width() * 15.0; // twips
            double ratio = w / 59.0;
            if (h / 52.0 > ratio) ratio = h / 52.0;
            if (ratio < 30) ratio *= 3;
            if (ratio < 50) ratio *= 2;
            const double ph = h / ratio, pw = w / ratio;
            m_freeHeight = 52 - ph;
            m_p.picture(picture, m_left + (59 - pw) / 2, m_top + 89 + m_freeHeight, pw, ph);
        }
        m_spare = int(std::floor(m_freeHeight / 3.7)) - 1;
        return;
    }

    const int format = m_s.state.OutputFormat;
    const bool three = m_layout == Layout::Three;
    const bool large = three ? format % 2 == 0 : format == 22;
    if (!picture.isNull()) {
        const double limitH = three ? (large ? 75 : 60) : (large ? 65 : 50);
        const double limitW = three ? (large ? 57 : 40) : (large ? 80 : 50);
        const auto fit = jobrunner::FitDrawing(jobrunner::pictureOwnSize(picture), 0.9, limitH, limitW);
        const double w = fit.size.width, h = fit.size.height;
        double x, y;
        if (three) {
            x = (large ? 138 : 142) + (59 - w) / 2;
            y = m_top + 20 + (71 - h) / 2;
            m_drawingBottom = y + h;
        } else {
            const int n = m_column == 0 ? 0 : std::max(m_line, 13);
            x = 110;
            y = m_top + 21 + 3.9 * n;
        }
        m_p.picture(picture, x, y, w, h);
    }
    const int perPage = three ? 3 : 2;
    if (m_index < perPage) {
        const double y = (three ? 96.0 : 139.0) * m_index + 4;
        m_p.line(20, y, m_p.pageWidth() - 5, y, Qt::black);
    }
}

} // namespace tovrin::batchprint
