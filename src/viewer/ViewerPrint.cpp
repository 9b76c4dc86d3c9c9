#include "viewer/ViewerPrint.h"
#include "jobrunner/DocumentFiles.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "platform/Printer.h"
#include "jobrunner/OutputRoute.h"
#include "jobrunner/FrontDrawing.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/WorkFiles.h"
#include "shared/Paths.h"
#include "shared/RegisteredMark.h"
#include "shared/NumberText.h"
#include "jobrunner/FitDrawing.h"
#include "viewer/Marks.h"
#include "viewer/ViewerLoop.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace tovrin::viewer {

namespace {

using platform::fonts::kGothic;
using platform::fonts::kMincho;
const QString kCrLf = QStringLiteral("\r\n");
constexpr double kLinePitch = 4.8;
constexpr double kColumnWidth = 82.0;
constexpr double kColumnStep = 88.0;
constexpr double kTextFoot = 274.0;
constexpr double kFirstTextTop = 16.0;  // a first page's text lines start below this, under the head
constexpr double kHeadingGap = 2.0;     // the room a section heading adds above its line
constexpr double kFrontTop = 24.0;      // the front drawing under the head
constexpr double kCoverLine = 4.0;      // a line of the cover sheet
constexpr double kNoteLowest = 280.0;   // the drawings' note stays above the footer (at 283 mm)
constexpr double kFooterGap = 0.5;      // a drawing ends this far above the footer's line
constexpr double kLargeFooterY = 278.0; // the footer's line in large type

// 1-based InStr: first occurrence of `what` at or after `from`; 0 when none.
int inStr(const QString& text, const QString& what, int from)
{
    if (from < 1) from = 1;
    const qsizetype at = text.indexOf(what, from - 1);
    return at < 0 ? 0 : int(at) + 1;
}

} // namespace

QString condenseClaims(const QString& claims)
{
    QString t = claims;
    int p = inStr(t, QStringLiteral("【請求項２】"), 1);
    int h = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        const int q = inStr(t, QStringLiteral("請求"), p + 1);
        if (q == 0) break;
        if (q > 1 && t.at(q - 2) == QChar(0x3010)) { // part of a claim heading
            p = q;
            continue;
        }
        auto distance = [&](const QString& what) {
            const int at = inStr(t, what, q + 1);
            return at == 0 ? -1 : at - q;
        };
        const int kisai = distance(QStringLiteral("記載"));
        const int niOite = distance(QStringLiteral("において"));
        const int kou = distance(QStringLiteral("項"));
        bool dependent = (kisai >= 1 && kisai <= 29) || (niOite >= 1 && niOite <= 19) || (kou >= 1 && kou <= 4);
        if (!dependent && kou >= 1 && kou <= 6) {
            const int no = inStr(t, QStringLiteral("の"), q + kou + 1);
            dependent = no > 0 && no - (q + kou) >= 1 && no - (q + kou) <= 3;
        }
        if (!dependent) {
            p = q;
            continue;
        }
        // The claim's heading and the start of the next claim.
        int s = int(t.size());
        for (int k = inStr(t, QStringLiteral("【"), h + 1); k > 0; k = inStr(t, QStringLiteral("【"), k + 1)) {
            const QString tag = t.mid(k - 1, 2);
            if (tag == QStringLiteral("【数") || tag == QStringLiteral("【図") || tag == QStringLiteral("【式") ||
                tag == QStringLiteral("【化"))
                continue;
            if (k <= q) {
                h = k;
                continue;
            }
            s = k;
            break;
        }
        const int close = inStr(t, QStringLiteral("】"), h + 3);
        if (close <= 10) return t;
        const QString eleven = t.mid(close - 11, 11);
        const int u = inStr(eleven, QStringLiteral("【請求"), 1);
        if (u > 0) {
            t = t.left(close - 11) + eleven.left(u - 1) + QStringLiteral("【請") + eleven.mid(u + 3) +
                QStringLiteral("(従)") + t.mid(s - 1);
        }
        p = qMax(close, p + 1);
        h = close;
    }
    // Independent claims start on a line of their own.
    for (int k = inStr(t, QStringLiteral("【請求項"), 14); k > 0; k = inStr(t, QStringLiteral("【請求項"), k + 4)) {
        if (k >= 3 && t.mid(k - 3, 2) == kCrLf) continue;
        t.insert(k - 1, kCrLf);
        k += 2;
    }
    return t;
}

QString printedNumberRow(int serial, const QString& numberLine)
{
    return QString::number(serial).rightJustified(4, QLatin1Char(' ')) + QLatin1Char(' ') +
           platform::leftLetters(numberLine, 50);
}

QStringList structDrawingNames(jobrunner::DocumentLines lines)
{
    QStringList names;
    bool inSection = false;
    for (qsizetype pos = 0; const auto next = lines.next(pos);) {
        const QStringView line = *next;
        if (line.contains(QStringLiteral("subdocument DRJ"))) {
            inSection = true;
            continue;
        }
        if (line.contains(QStringLiteral("subdocument ETC"))) inSection = false;
        if (!inSection) continue;
        if (line.contains(QStringLiteral("fig ")) || line.contains(QStringLiteral("EMI "))) {
            if (names.size() < 5000) names << line.mid(4).toString();
        }
    }
    return names;
}

QStringList numberedDrawingNames(const DrawingFiles& drawings)
{
    QStringList names;
    for (int n = drawings.firstNumber; n < drawings.firstNumber + drawings.count; ++n)
        names << QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    return names;
}

QString structDrawingFile(const QString& name)
{
    return QStringLiteral("000") + (QStringLiteral("000") + name.mid(1)).right(3);
}

DocumentPrinter::DocumentPrinter(Session& session, PrintRunState& state, Hooks hooks)
    : m_session(session), m_st(state), m_hooks(std::move(hooks))
{
}

bool DocumentPrinter::largeType() const { return m_session.state.PrintFontMode == 2; }
bool DocumentPrinter::zOption() const
{
    return m_st.printOption == QLatin1String("Z") || m_st.printOption == QLatin1String("z");
}

bool DocumentPrinter::allClaims() const { return jobrunner::OutputMeaningOf(m_session.state).allClaims; }

bool DocumentPrinter::backPage() const
{
    const int duplex = m_session.state.DuplexMode;
    return (duplex == 2 || duplex == 4) && (m_st.pageIndex % 2) == 1;
}

bool DocumentPrinter::printDocument(const ViewerDocument& d, int cursor)
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    if (!jobrunner::SelectionTakes(s.PrintSelection, d.folder)) {
        ++m_st.skippedCount;
        endDocument(cursor);
        return !pr.failed();
    }
    m_st.rowTop = m_st.rowHeight = m_st.savedRowTop = 0;
    m_st.firstMarkDone = false;
    m_st.drawH = m_st.drawW = 0;
    pr.setFont({kMincho, 10, false});
    double offset = 0;
    const bool spilled = s.AttachPrint == 1 && attachmentLines(&offset);
    const auto front = frontPicture(d);
    if (m_st.command == CmdAttachSheet && s.AttachPrint == 1) {
        // The attachment's lines in 4 mm steps, and more where a line went on under itself.
        const double lines = spilled ? offset / 4 : std::max(double(m_st.attachLines.size()), std::ceil(offset / 4));
        coverSheet(d, lines);
        offset = 0;
    } else if (spilled || (s.AttachPrint == 1 && !roomUnderAttachment(offset, front ? front->h : 0))) {
        // An attachment of more than a sheet, or one that leaves no room for the head, the front
        // drawing and a text line: the document starts on a sheet of its own after it.
        pr.newPage();
        offset = 0;
    }
    s.AttachOffset = offset;
    ++s.PageNo;
    ++m_st.printedCount;
    if (m_hooks.showProgress) {
        const int total = std::abs(s.PrintLast - s.PrintFirst - m_st.excludedCount) + 1;
        m_hooks.showProgress(QStringLiteral("\n　　プリント処理中  ") + shared::printedNumber(s.PageNo) +
                             QStringLiteral("/") + shared::printedNumber(total));
    }
    pageTop(d, true);
    // The heading first: a number line of two moves the front drawing and the text down with it.
    bibliographicBlock(d);
    frontDrawing(front);

    // Text sections; condensed claims are for the print only, the shown text keeps them all.
    m_st.secondSection = false;
    m_st.firstSectionText = true;
    m_st.resumeFirstSection = false;
    m_st.lineBuffer.clear();
    const int first = s.ViewMode == 1 ? 1 : 2;
    QString firstText = d.viewTexts[size_t(first)];
    if (first == 1 && s.ClaimScope != 1) firstText = condenseClaims(firstText);
    m_st.remaining = firstText;
    bool resume = false;
    for (;;) {
        m_st.textDone = false;
        if (!m_st.drawingPhase) {
            if (resume) m_st.secondSection = !m_st.resumeFirstSection;
            const bool finished = printBody(d, resume);
            m_st.textDone = finished;
            if (finished && allClaims()) beginDrawingPages(d);
        }
        if (m_st.drawingPhase) m_st.textDone = drawingPages(d);
        if (endPage() == PageEnd::DocumentDone) break;
        s.AttachOffset = 0;
        m_st.xLimit = m_st.textBottom = m_st.rowTop = m_st.rowHeight = 0;
        pageTop(d, false);
        // The drawings of the page start below its head: lower by a head's second line.
        m_st.rowTop = s.AttachOffset;
        m_st.carryDrawing = false;
        resume = true;
    }
    endDocument(cursor);
    return !pr.failed();
}

bool DocumentPrinter::attachmentLines(double* offset)
{
    auto& pr = m_session.io.printer;
    double size = 10;
    double y = 0;
    bool spilled = false;
    const QString sizeTag = QStringLiteral("<font size=");
    const QString nameTag = QStringLiteral("<font name=");
    for (const QString& line : m_st.attachLines) {
        const qsizetype st = line.indexOf(sizeTag);
        if (st >= 0) {
            const qsizetype eq = line.indexOf(QLatin1Char('='), st);
            const qsizetype gt = line.indexOf(QLatin1Char('>'), eq);
            if (gt > eq) {
                size = shared::leniantNumber(line.mid(eq + 1, gt - eq - 1));
                pr.setFontSize(size);
                continue;
            }
        }
        const qsizetype nt = line.indexOf(nameTag);
        const qsizetype gt = line.indexOf(QLatin1Char('>'));
        if (nt >= 0 && gt >= nt + nameTag.size()) {
            pr.setFontName(line.mid(nt + nameTag.size(), gt - nt - nameTag.size()));
            continue;
        }
        // A line wider than the paper goes on under itself; a long attachment goes on over
        // further sheets rather than past the page's foot.
        y = jobrunner::printAttachmentLine(pr, 22, y, line, 0.4 * size, kTextFoot, spilled);
    }
    *offset = y;
    return spilled;
}

void DocumentPrinter::coverSheet(const ViewerDocument& d, double l)
{
    auto& pr = m_session.io.printer;
    const QString& number = d.heading.NumberLine;
    QString counter, word, rest = number;
    const int b1 = inStr(number, QStringLiteral(" "), 2);
    if (b1 > 0 && b1 < 15) {
        counter = number.left(b1 - 1);
        rest = number.mid(b1);
        const int b2 = inStr(number, QStringLiteral(" "), b1 + 2);
        if (b2 > 0 && b2 < 20) {
            word = number.mid(b1, b2 - b1 - 1);
            rest = number.mid(b2);
        }
    }
    // The document is named below the attachment's last line, or at the top of a sheet of its own
    // when its lines would pass the foot there.
    pr.setFont({kGothic, largeType() ? 10.0 : 9.0, false});
    const double wordWidth = pr.textWidth(word);
    pr.setFontName(kMincho);
    const double numberBelow =
        double(jobrunner::wrappedLines(pr, 22 + wordWidth, QStringLiteral(" ") + rest, 22).size() - 1) *
        pr.textHeight();
    // The number line, then the parties, class line and title a line apart under it (4 mm; 4.5 mm
    // in large type, whose number line starts lower).
    const double step = largeType() ? 4.5 : kCoverLine;
    const auto numberTop = [&](double lines) { return largeType() ? 4.5 * lines + 9 : 4 * lines + 8; };
    if (l > 0 && numberTop(l) + numberBelow + 4 * step > kTextFoot) {
        pr.newPage();
        l = 0;
    }
    pr.setFont({kMincho, 5, false});
    pr.moveTo(22, 4 * l + 4);
    pr.print(counter);
    pr.setFontSize(largeType() ? 10 : 9);
    const double numberY = numberTop(l);
    pr.moveTo(22, numberY);
    pr.setFontName(kGothic);
    pr.printInline(word);
    pr.setFontName(kMincho);
    // The number line keeps every item on the paper; the lines under it move down.
    const double below =
        jobrunner::printWrapped(pr, pr.currentX(), numberY, QStringLiteral(" ") + rest, 22, pr.textHeight()).below();
    const double partiesY = numberY + below + step;

    const QString& parties = d.heading.PartiesLine;
    const qsizetype gap = parties.indexOf(QStringLiteral("　　"));
    pr.moveTo(22, partiesY);
    pr.setFontName(kGothic);
    pr.printInline(gap < 0 ? QString() : parties.left(gap));
    pr.setFontName(kMincho);
    pr.print(gap < 0 ? parties : parties.mid(gap));
    pr.moveTo(22, partiesY + step);
    pr.print(d.heading.ClassLine);
    pr.moveTo(22, partiesY + 2 * step);
    pr.setFontName(kGothic);
    pr.print(d.heading.TitleLine);
    pr.setFontName(kMincho);
    pr.newPage();
}

void DocumentPrinter::pageTop(const ViewerDocument& d, bool firstPage)
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    m_session.io.events.pump(); // "中止" may be pressed here
    const bool back = backPage();
    const bool twoSided = s.DuplexMode == 2 || s.DuplexMode == 4;
    pr.setFontName(kMincho);
    pr.setFontSize(9);
    QString header = s.OutputOrderText + jobrunner::SelectionSuffix(s.PrintSelection);
    if (!allClaims()) header += QStringLiteral("    【1頁/件】　");
    else header += s.ClaimScope == 2 ? QStringLiteral("     【全･独立ｸﾚｰﾑ】　") : QStringLiteral("     【全ｸﾚｰﾑ】　");
    header += s.ProductTitle + QStringLiteral(" ") + s.VersionText + QStringLiteral(" for Morvel");
    if (!s.HeaderText.isEmpty()) header += QStringLiteral("　(") + s.HeaderText + QStringLiteral(")");
    // Registered patents; the viewer takes the folder names in either letter case.
    const bool registered = shared::isRegisteredBatch(s.ItemFolders.at(1, 1), Qt::CaseInsensitive);
    const double markX = twoSided ? 150 : 160;
    // A long header text goes on under the head, clear of the registered mark; the rule moves
    // down with it.
    const auto head =
        jobrunner::printWithinPaper(pr, back ? 10 : 22, s.AttachOffset, header,
                                    registered ? jobrunner::headRoomBefore(markX) : 0, jobrunner::kPageHeadLines);
    if (registered) {
        pr.setFont({kGothic, 16, true});
        pr.moveTo(markX, s.AttachOffset);
        pr.print(shared::kRegisteredMark);
        pr.setBold(false);
        pr.setFontName(kMincho);
    }
    const double rule = jobrunner::ruleUnderHead(s.AttachOffset + 4, head);
    pr.line(back ? 10 : 20, rule, pr.pageWidth() - 5, rule, Qt::black);
    // What the page holds starts below a head of two lines.
    s.AttachOffset += head.below();

    if (firstPage && jobrunner::SelectionByMark(s.PrintSelection)) {
        const double size = pr.font().size;
        jobrunner::PrintMarginCounts(pr, s.ItemCount, m_st.printUnneededCount);
        pr.setFontSize(size);
    }
    if (m_st.pageIndex > 0) {
        pr.setBold(true);
        pr.setFontSize(largeType() ? 10 : 9);
        pr.moveTo(back ? 10 : 22, s.AttachOffset + 5);
        pr.print(d.heading.DocNumber + QStringLiteral("   -") + shared::printedNumber(m_st.pageIndex + 1) +
                 QStringLiteral("-"));
        pr.setBold(false);
    }
}

std::optional<DocumentPrinter::Front> DocumentPrinter::frontPicture(const ViewerDocument& d) const
{
    if (d.drawings.noDrawing || (allClaims() && zOption())) return std::nullopt;
    QImageReader reader(d.picturePath);
    const QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt; // printed without a front drawing; never an earlier picture
    // Width before height: the order does not change the products.
    const jobrunner::FitResult fit = jobrunner::FitDrawing(jobrunner::pictureOwnSize(picture), 0.9, 95, 80);
    return Front{picture, fit.size.width, fit.size.height};
}

bool DocumentPrinter::roomUnderAttachment(double offset, double frontHeight) const
{
    // The first text line: below the front drawing in the second column, else in the first; with
    // the gaps of a heading and a head that takes a second line for its header and its number.
    const double textTop = offset + (largeType() ? 3 : 0) + kFirstTextTop + 2 * kHeadingGap + 2 * kLinePitch;
    const double lowest =
        frontHeight > 0 ? std::max(offset + kFrontTop + frontHeight, textTop + frontHeight + kLinePitch) : textTop;
    return lowest + kLinePitch < kTextFoot;
}

void DocumentPrinter::frontDrawing(const std::optional<Front>& front)
{
    auto& s = m_session.state;
    m_st.frontHeight = 0;
    if (!front) return;
    const QRectF place(110, s.AttachOffset + kFrontTop, front->w, front->h);
    m_st.frontHeight = place.height();
    if (allClaims()) {
        m_st.pendingFront = place;
        m_st.pendingPicture = front->picture;
    } else {
        m_session.io.printer.picture(front->picture, place.x(), place.y(), place.width(), place.height());
    }
    ++m_st.drawnCount;
}

void DocumentPrinter::bibliographicBlock(const ViewerDocument& d)
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    const double text = largeType() ? 10 : 9.3;
    const QString& number = d.heading.NumberLine;
    const int b1 = inStr(number, QStringLiteral(" "), 2);
    const QString counter = b1 > 0 ? number.left(b1 - 1) : number;
    const QString rest = b1 > 0 ? number.mid(b1) : QString();
    pr.setBold(false);
    pr.setFontSize(5);
    pr.moveTo(largeType() ? 1 : 21, s.AttachOffset + 5);
    pr.print(counter);
    pr.setBold(true);
    pr.setFontSize(largeType() ? 10 : 9);
    // Every item stays on the paper: a number line too long goes on under itself, and what the
    // page holds below it starts lower.
    const double below = jobrunner::printWrapped(pr, 21, s.AttachOffset + 7, rest, 21, pr.textHeight()).below();
    pr.setFontSize(text);
    for (const QString& line : {d.heading.PartiesLine, d.heading.ClassLine}) {
        pr.setCurrentX(21);
        pr.print(line);
    }
    pr.setFontName(kGothic);
    pr.moveTo(21, pr.currentY() + 1);
    pr.print(d.heading.TitleLine);
    pr.setFontName(kMincho);
    m_st.printedNumbers.append(number);
    pr.setBold(false);
    pr.setFontSize(text);
    s.AttachOffset += below;
}

void DocumentPrinter::wrapLine()
{
    auto& pr = m_session.io.printer;
    QString& rest = m_st.remaining;
    QString& line = m_st.lineBuffer;
    qsizetype taken = 0;
    while (taken < rest.size()) {
        if (pr.textWidth(line) > kColumnWidth) break;
        if (rest.mid(taken, 2) == kCrLf) {
            taken += 2;
            break;
        }
        const qsizetype letter = platform::unitsOfLetters(QStringView(rest).sliced(taken), 1);
        line += QStringView(rest).sliced(taken, letter);
        taken += letter;
    }
    rest.remove(0, taken);
}

QString DocumentPrinter::secondSectionText(const ViewerDocument& d) const
{
    auto& s = m_session.state;
    const int second = s.ViewMode == 1 ? 2 : 1;
    QString text = d.viewTexts[size_t(second)];
    if (second == 1 && s.ClaimScope != 1) text = condenseClaims(text);
    if (allClaims() && s.PageLimitMode == QLatin1String("2")) text += kCrLf + d.viewTexts[3];
    return text;
}

void DocumentPrinter::startSecondSection(const ViewerDocument& d)
{
    m_st.secondSection = true;
    m_st.firstSectionText = false;
    m_st.resumeFirstSection = false;
    m_st.remaining = secondSectionText(d);
}

bool DocumentPrinter::textRemains(const ViewerDocument& d) const
{
    return platform::holdsPrintableText(m_st.remaining) ||
           (m_st.firstSectionText && platform::holdsPrintableText(secondSectionText(d)));
}

bool DocumentPrinter::lastPageOfDocument() const
{
    return allClaims() && m_session.state.PageLimitMode == QLatin1String("1") && m_st.pageIndex >= 1;
}

void DocumentPrinter::paintPendingFront()
{
    if (!m_st.pendingFront) return;
    const QRectF f = *m_st.pendingFront;
    m_session.io.printer.picture(m_st.pendingPicture, f.x(), f.y(), f.width(), f.height());
    m_st.pageDrawings.push_back(f);
    m_st.pendingFront.reset();
}

bool DocumentPrinter::printBody(const ViewerDocument& d, bool resume)
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    const bool zOption = this->zOption();
    bool skipWrap = resume;
    for (;;) {
        if (!skipWrap) {
            m_st.lineBuffer.clear();
            wrapLine();
        }
        skipWrap = false;
        QString line = m_st.lineBuffer;
        m_st.lineNo += 1;
        const double topOffset = (m_st.pageIndex == 0 ? kFirstTextTop : 5) + (largeType() ? 3 : 0);
        for (const char16_t* heading : {u"【分野】", u"【要約】", u"【手段】", u"【請求項１】"})
            if (line.contains(QString::fromUtf16(heading))) m_st.headingGap += kHeadingGap;
        const double margin = backPage() ? 10 : 21;
        const double x = margin + kColumnStep * m_st.column;
        const double y = s.AttachOffset + topOffset + m_st.headingGap + kLinePitch * m_st.lineNo;
        if (m_st.secondSection) pr.setFontSize(largeType() ? 10 : 9.3);
        if (y >= kTextFoot) {
            if (m_st.column == 0) {
                if (!m_st.secondSection || m_st.firstSectionText || !m_st.remaining.isEmpty()) m_st.column = 1;
                if (allClaims()) paintPendingFront();
                m_st.headingGap = 2;
                if (zOption) {
                    m_st.lineNo = 0;
                } else if (!m_st.secondSection) {
                    if (d.drawings.noDrawing) m_st.lineNo = 0;
                    else if (m_st.frontHeight > 0) {
                        m_st.lineNo = m_st.frontHeight / kLinePitch + 1;
                        m_st.frontHeight = 0;
                    } else m_st.lineNo = 0;
                } else {
                    if (m_st.pageIndex >= 1) m_st.lineNo = 0;
                    else if (!d.drawings.noDrawing) m_st.lineNo = m_st.frontHeight / kLinePitch + 1;
                    else m_st.lineNo = 0;
                }
            } else if (zOption && !lastPageOfDocument()) {
                // The line opens the next page; a blank line with nothing after it opens none.
                if (!textRemains(d) && line.trimmed().isEmpty()) {
                    m_st.lineBuffer.clear();
                    return finishText();
                }
                if (!m_st.secondSection) m_st.resumeFirstSection = true;
                return false;
            } else {
                // The right column's last line: the text goes on at the next page, or stops here
                // marked "+" where a page neither follows nor holds the rest of the document.
                m_st.column = 2;
                if ((!allClaims() || lastPageOfDocument()) && textRemains(d)) line += QLatin1Char('+');
            }
        }
        pr.moveTo(x, y);
        pr.print(line);
        m_st.lineBuffer.clear();
        if (m_st.column == 2) {
            // Nothing begins past the right column: the second section starts on the next page.
            if (!textRemains(d)) return finishText();
            if (m_st.remaining.isEmpty() && m_st.firstSectionText) startSecondSection(d);
            return false;
        }
        if (!m_st.remaining.isEmpty()) continue;
        // The second section follows the first, also when the first ran onto a further page.
        if (m_st.firstSectionText) {
            startSecondSection(d);
            continue;
        }
        return finishText();
    }
}

bool DocumentPrinter::finishText()
{
    // A front drawing still pending when the text ends in the left column stands in the empty
    // right column, before any drawing page.
    if (allClaims()) paintPendingFront();
    return true;
}

void DocumentPrinter::beginDrawingPages(const ViewerDocument& d)
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    m_st.drawingPhase = true;
    m_st.textBottom = pr.currentY();
    m_st.xLimit = 110;
    m_st.loadedCount = 0;
    m_st.nameIndex = 0;
    m_st.drawingNames.clear();
    if (s.UseStructFile != 0 && d.drawings.count != 1) {
        const QString path = platform::findFileNoCase(d.folder, QStringLiteral("Struct"));
        const auto text = path.isEmpty() ? std::nullopt : jobrunner::ReadDocumentText(path);
        if (text) m_st.drawingNames = structDrawingNames(jobrunner::DocumentLines::ofText(*text));
        // Without a drawing list (no structure file in the batch, or one without a drawings
        // section) the document's drawings are printed in their numbered order.
        if (m_st.drawingNames.isEmpty()) m_st.drawingNames = numberedDrawingNames(d.drawings);
    } else if (s.UseStructFile != 0 && d.drawings.count == 1 && !d.drawings.noDrawing && zOption()) {
        // "Z" keeps the front drawing off the first page: a document's only drawing comes on a
        // drawing page, else the print of all its drawings would hold none.
        m_st.drawingNames = numberedDrawingNames(d.drawings);
    }
}

void DocumentPrinter::fitDrawing()
{
    const bool small = m_st.drawH + m_st.drawW < 50;
    const jobrunner::FitResult fit =
        jobrunner::FitDrawing({m_st.drawW, m_st.drawH}, 0.85, small ? 40 : 80, small ? 30 : 60);
    m_st.drawW = fit.size.width;
    m_st.drawH = fit.size.height;
}

bool DocumentPrinter::drawingFollows(const ViewerDocument& d)
{
    if (m_st.loadedAhead) return true;
    const QImage waiting = m_st.drawing;
    const double w = m_st.drawW, h = m_st.drawH;
    const bool have = m_st.haveDrawing;
    if (nextDrawing(d)) m_st.loadedAhead = PrintRunState::Loaded{m_st.drawing, m_st.drawW, m_st.drawH};
    m_st.drawing = waiting;
    m_st.drawW = w;
    m_st.drawH = h;
    m_st.haveDrawing = have;
    return m_st.loadedAhead.has_value();
}

bool DocumentPrinter::nextDrawing(const ViewerDocument& d)
{
    auto& s = m_session.state;
    if (m_st.loadedAhead) {
        m_st.drawing = m_st.loadedAhead->picture;
        m_st.drawW = m_st.loadedAhead->w;
        m_st.drawH = m_st.loadedAhead->h;
        m_st.loadedAhead.reset();
        m_st.haveDrawing = true;
        return true;
    }
    for (;;) {
        ++m_st.nameIndex;
        if (m_st.nameIndex > d.drawings.count + 1 || m_st.nameIndex > m_st.drawingNames.size() ||
            m_st.loadedCount + 1 > s.FigureLimit)
            return false;
        const QString file =
            platform::findFileNoCase(d.folder, structDrawingFile(m_st.drawingNames.at(m_st.nameIndex - 1)));
        // A drawing that cannot be copied or converted is passed over, uncounted, and named.
        QString passedOver;
        if (file.isEmpty() || !jobrunner::ConvertFrontDrawing(m_session, file, &passedOver)) {
            if (!passedOver.isEmpty()) m_st.drawingsPassedOver << passedOver;
            continue;
        }
        ++m_st.loadedCount;
        QImageReader reader(platform::joinPath(s.ProgramFolder, jobrunner::kDrawingBitmap));
        const QImage picture = reader.read();
        if (picture.isNull()) continue;
        const jobrunner::DrawingSize own = jobrunner::pictureOwnSize(picture);
        m_st.drawing = picture;
        m_st.drawW = own.width;
        m_st.drawH = own.height;
        // The box is halved from the picture's own size.
        const bool small = own.height + own.width < 50;
        const jobrunner::FitResult fit = jobrunner::FitDrawing(own, 0.85, small ? 40 : 80, small ? 30 : 60);
        m_st.drawW = fit.size.width;
        m_st.drawH = fit.size.height;
        m_st.haveDrawing = true;
        return true;
    }
}

DocumentPrinter::Placed DocumentPrinter::placeDrawing(const ViewerDocument& d)
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    double& w = m_st.drawW;
    double& h = m_st.drawH;
    for (int guard = 0; guard < 10000; ++guard) {
        // Before placing.
        if (m_st.slot >= 2 && m_st.savedRowTop > 0) {
            m_st.rowTop = m_st.savedRowTop;
            m_st.savedRowTop = 0;
            m_st.textBottom = m_st.rowTop;
        }
        if (m_st.rowTop < 170 || m_st.rowTop + h < 262) {
        } else if (m_st.rowTop + 0.9 * h < 262) {
            w *= 0.9;
            h *= 0.9;
        } else if (m_st.slot >= 1) {
            fitDrawing();
            continue;
        } else {
            m_st.rowTop = 0;
            m_st.carryDrawing = true;
            return Placed::PageFull;
        }
        // Slot search.
        ++m_st.slot;
        if (m_st.slot >= 4) {
            m_st.slot = 0;
            m_st.rowTop += m_st.rowHeight + (m_st.loadedCount == 1 ? 24 : 5);
            m_st.rowHeight = 0;
            if (m_st.rowTop < 170 || m_st.rowTop + h < 262) continue;
            if (m_st.rowTop + 0.9 * h >= 270) {
                m_st.rowTop = 0;
                m_st.carryDrawing = true;
                return Placed::PageFull;
            }
            if (m_st.textBottom > 0 && m_st.textBottom <= m_st.rowTop - 10) {
                m_st.savedRowTop = m_st.rowTop;
                m_st.rowTop = m_st.rowTop - (m_st.rowTop - m_st.textBottom) / 2;
            } else {
                w *= 0.9;
                h *= 0.9;
            }
            continue;
        }
        const double x = (backPage() ? 10 : 20) + 60 * (m_st.slot - 1) + (w < 40 ? 10 : 0);
        double y = m_st.rowTop + (m_st.pageIndex > 0 ? 11 : 23);
        if (m_st.slot == 1 && y == 23) y = 11;
        const double topLimit = m_st.pageIndex > 0 ? s.AttachOffset : s.AttachOffset + 20;
        const bool taken = (x > m_st.xLimit && y > m_st.textBottom) ||
                           (x > m_st.xLimit && m_st.column == 0 && y > topLimit) ||
                           (y > m_st.textBottom && m_st.column == 0);
        // Never over a drawing of the page: the front drawing stands in an empty right column
        // when the text ended in the left one.
        const QRectF box(x, y, w, h);
        if (!taken || std::any_of(m_st.pageDrawings.cbegin(), m_st.pageDrawings.cend(),
                                  [&](const QRectF& r) { return r.intersects(box); }))
            continue;

        // Paint.
        m_st.prevDrawX = m_st.drawX;
        m_st.drawX = x;
        if (m_st.drawX < 40) m_st.narrowUsed = true;
        if (m_st.rowTop + h <= m_st.textBottom && m_st.prevDrawX < 130 && m_st.drawX > 120 && !m_st.narrowUsed)
            m_st.drawX -= 15;
        double drawY = y;
        if (m_st.column != 0 && !m_st.firstMarkDone && drawY > m_st.textBottom) {
            drawY = m_st.textBottom + 5;
            m_st.rowHeight += 5;
        }
        // A drawing ends above the page's footer: lower than it, it is shrunk.
        const double lowest = footerTop() - kFooterGap;
        for (int step = 0; step < 100 && drawY + h > lowest && h > 1; ++step) {
            w *= 0.9;
            h *= 0.9;
        }
        // The last drawing goes to the next sheet when its note would find no room on this one,
        // neither under it nor beside it: the note never stands on a sheet alone.
        if (noteDue(d) && !notePlace(QRectF(m_st.drawX, drawY, w, h), figureNote()) && !drawingFollows(d)) {
            m_st.drawX = m_st.prevDrawX;
            m_st.rowTop = 0;
            m_st.carryDrawing = true;
            return Placed::PageFull;
        }
        pr.line(m_st.drawX - 1, drawY - 1, m_st.drawX + 2, drawY - 1, Qt::black);
        pr.line(m_st.drawX - 1, drawY - 1, m_st.drawX - 1, drawY + 2, Qt::black);
        m_st.firstMarkDone = true;
        pr.picture(m_st.drawing, m_st.drawX, drawY, w, h);
        m_st.pageDrawings.push_back(QRectF(m_st.drawX, drawY, w, h));
        pr.moveTo(m_st.drawX, drawY);
        m_st.rowHeight = qMax(m_st.rowHeight, h);
        ++m_st.drawnCount;
        m_st.haveDrawing = false;
        return drawY + h > 270 ? Placed::PageFull : Placed::Painted;
    }
    m_st.haveDrawing = false; // a drawing that cannot be placed is left out
    return Placed::Painted;
}

bool DocumentPrinter::drawingPages(const ViewerDocument& d)
{
    for (;;) {
        if (!m_st.haveDrawing && !nextDrawing(d)) {
            endOfDrawings(d);
            return true;
        }
        if (placeDrawing(d) == Placed::PageFull) {
            // A drawing ending low breaks the page only when another drawing follows: the note
            // alone stays on this page rather than take a sheet of its own.
            if (m_st.carryDrawing || nextDrawing(d)) return false;
            endOfDrawings(d);
            return true;
        }
    }
}

QString DocumentPrinter::figureNote() const
{
    return QStringLiteral("　　注．図面数は") + shared::numberText(m_session.state.FigureLimit) +
           QStringLiteral("まで。(ﾊﾞｯﾁ転送以内,本文中のｲﾒｰｼﾞ含まず)");
}

bool DocumentPrinter::noteDue(const ViewerDocument& d) const { return !d.drawings.noDrawing && !m_st.noOptionSeen; }

std::optional<QPointF> DocumentPrinter::notePlace(const QRectF& last, const QString& note)
{
    auto& pr = m_session.io.printer;
    const double size = pr.font().size;
    pr.setFontSize(5);
    const double width = pr.textWidth(note), height = pr.textHeight();
    pr.setFontSize(size);
    const auto clear = [&](const QRectF& box) {
        return std::none_of(m_st.pageDrawings.cbegin(), m_st.pageDrawings.cend(),
                            [&](const QRectF& r) { return r.intersects(box); }) &&
               !last.intersects(box);
    };
    // Under the drawings it spans, one line below them.
    const double x = qMax(0.0, last.x() - 3);
    double under = last.bottom();
    for (const QRectF& r : m_st.pageDrawings)
        if (r.left() < x + width && r.right() > x) under = qMax(under, r.bottom());
    if (under + 1 <= kNoteLowest) return QPointF(x, under + 1);
    // Beside the last drawing, level with its foot, in the row's free width.
    const QPointF beside(last.right() + 1, qMin(last.bottom() - height, kNoteLowest));
    if (beside.x() + width <= pr.pageWidth() && clear(QRectF(beside, QSizeF(width, height)))) return beside;
    return std::nullopt;
}

void DocumentPrinter::endOfDrawings(const ViewerDocument& d)
{
    auto& pr = m_session.io.printer;
    m_st.drawingsDone = true;
    pr.moveTo(qMax(0.0, pr.currentX() - 3), pr.currentY() + (d.drawings.count >= 1 ? m_st.drawH : 0));
    if (m_st.drawnCount > 0 && noteDue(d) && !m_st.pageDrawings.empty()) {
        // One line under the drawings, else beside the last one: a last drawing with room for
        // neither went to the next sheet.
        const QString note = figureNote();
        const QPointF at = notePlace(m_st.pageDrawings.back(), note)
                               .value_or(QPointF(pr.currentX(), qMin(pr.currentY() + 1, kNoteLowest)));
        pr.setFontSize(5);
        pr.moveTo(at.x(), at.y());
        pr.print(note);
    } else if (m_st.drawnCount > 0 && noteDue(d)) {
        // No drawing on this sheet: under the print position, above the footer.
        pr.setFontSize(5);
        pr.moveTo(pr.currentX(), qMin(pr.currentY() + 1, kNoteLowest));
        pr.print(figureNote());
    }
}

double DocumentPrinter::footerTop() const
{
    return largeType() ? kLargeFooterY : m_session.io.printer.pageHeight() - 4;
}

void DocumentPrinter::footer()
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    const QString date = m_session.io.clock.now().toString(QStringLiteral("MM-dd-yyyy"));
    if (!largeType()) {
        pr.moveTo(90, footerTop());
        if (m_st.pageIndex > 0) {
            pr.setFontSize(7);
            pr.printInline(QStringLiteral("  -") + shared::printedNumber(m_st.pageIndex) + QStringLiteral("-    "));
        }
        pr.setFontSize(5);
        pr.print(date);
    } else {
        const bool twoSided = s.DuplexMode == 2 || s.DuplexMode == 4;
        pr.setFontSize(5);
        // On an even page the date stands at the right edge, inside the paper whatever its width.
        pr.moveTo(twoSided && m_st.pageIndex % 2 == 0 ? std::min(192.0, pr.pageWidth() - pr.textWidth(date)) : 0,
                  kLargeFooterY);
        pr.print(date);
    }
}

DocumentPrinter::PageEnd DocumentPrinter::endPage()
{
    auto& s = m_session.state;
    if (allClaims()) ++m_st.pageIndex;
    m_st.lineNo = 0;
    m_st.column = 0;
    m_st.pageDrawings.clear();
    footer();
    // A page break right before the end of the job adds no page: it is left out there.
    if (allClaims() && s.PageLimitMode == QLatin1String("1") && m_st.pageIndex == 2) return PageEnd::DocumentDone;
    if (m_st.textDone) return PageEnd::DocumentDone;
    if (!allClaims()) return PageEnd::DocumentDone;
    m_session.io.printer.newPage();
    return PageEnd::Continue;
}

void DocumentPrinter::endDocument(int cursor)
{
    auto& s = m_session.state;
    auto& pr = m_session.io.printer;
    m_st.pageIndex = 0;
    if (!(cursor < s.PrintLast)) {
        s.PrintActive = s.PrintFirst = s.PrintLast = s.AttachPrint = 0;
        s.AttachOffset = 0;
        s.PageNo = 0;
        m_st.skippedCount = 0;
        m_st.excludedCount = 0;
        if (m_hooks.hideProgress) m_hooks.hideProgress();
        // The printer opened for the run with nothing printed since (every document left out)
        // gives no empty sheet.
        if (pr.inDocument() && !pr.drawn()) pr.abort();
        if (pr.inDocument()) pr.endDoc();
        m_st.jobEnded = true;
        pr.setFontName(kMincho);
    }
    m_st.resumeFirstSection = false;
    m_st.drawnCount = 0;
    m_st.headingGap = 0;
    m_st.textDone = false;
    m_st.pendingFront.reset();
    m_st.pendingPicture = QImage();
    m_st.drawingPhase = m_st.drawingsDone = m_st.carryDrawing = m_st.haveDrawing = false;
    m_st.loadedAhead.reset();
    m_st.pageDrawings.clear();
    m_st.slot = 0;
    m_st.drawX = 0;
    m_st.narrowUsed = false;
    m_st.drawingNames.clear();
    // Every document is a print job of its own; one left out leaves the printer open for the next.
    if (!m_st.jobEnded && pr.inDocument() && (pr.drawn() || pr.failed())) pr.endDoc();
    m_st.jobEnded = false;
}

} // namespace tovrin::viewer
