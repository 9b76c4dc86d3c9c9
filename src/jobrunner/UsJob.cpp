#include "jobrunner/UsJob.h"
#include "jobrunner/AbstractMeasures.h"
#include "jobrunner/DocumentFiles.h"

#include "jobrunner/FrontDrawing.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/WorkFiles.h"

#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/DrawingConverter.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/FontMap.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "platform/WordDocument.h"
#include "shared/NumberText.h"
#include "shared/RegisteredMark.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonObject>

#include <algorithm>

namespace tovrin::jobrunner {

namespace {

using platform::fonts::kGothic;
using platform::fonts::kMincho;
using platform::fonts::kPGothic;
using platform::fonts::kPMincho;
const QString kNoAssignee = QStringLiteral("No Assignee");
const QString kTemplate = QStringLiteral("QzSrkZ.doc");
const QString kFrontDrawing = QStringLiteral("000002");
const QString kFailedEnd = QStringLiteral("出力できませんでした (QZUS2)");
using platform::kPrintFailed;

constexpr double kBandHeight = 92.0;
constexpr double kNumberIndent = 15.0; // the entry's second line goes on at least this far right of the number
constexpr double kNumberGap = 1.0;     // and this far past the number's printed end
constexpr double kPartiesStep = 4.0;   // the printed form's parties line to its class line
constexpr int kPartiesLines = 3;       // the printed form's parties line at most: the text keeps 16 lines a column
constexpr int kNumberLines = 3;        // the number line at most (it takes one on any real record)
constexpr int kCompactLines = 63;
constexpr int kEntriesPerPage = 3;

QString num(int n) { return shared::printedNumber(n); }

// The list file: a name with a folder part is used as it is, a bare name goes to the data folder.
QString resolveOutputPath(const QString& dataFolder, const QString& name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return name;
    return platform::joinPath(dataFolder, name);
}

} // namespace

UsJob::UsJob(Session& session, UsJobView& view) : m_s(session), m_view(view) {}
UsJob::~UsJob() = default;

void UsJob::run()
{
    auto& st = m_s.state;
    auto& p = m_s.io.printer;
    const OutputMeaning& code = OutputMeaningOf(st);
    m_list = code.list;
    switch (code.list) {
    case ListKind::Word: m_kind = Kind::Word; break;
    case ListKind::Text: m_kind = Kind::TextList; break;
    case ListKind::Rows: m_kind = Kind::RowList; break;
    case ListKind::Html: m_kind = Kind::HtmlList; break;
    case ListKind::None: m_kind = code.compact ? Kind::Compact : Kind::Form; break;
    }

    // 1. Start.
    m_view.clearSurface();
    st.PrintSelection = shared::kSelectAll;
    m_view.writeLine({});
    m_view.writeLine({});
    if (printed()) {
        p.setFontName(kMincho);
        p.setBold(false);
    }
    const int unneeded = countUnneeded();
    st.CurItemIndex = st.OutputOrder == 1 ? 0 : st.ItemCount - 1;
    if (!foldersValid()) {
        m_view.writeLine({});
        m_view.writeLine(FolderNumberErrorText(st));
        SayFolderNumberError(m_s);
        finish(false);
        return;
    }
    m_s.io.windows.hide(QStringLiteral("KEISIKI"));
    m_s.io.windows.hide(QStringLiteral("QZAB2"));

    // 2, 3. Summary and confirmation.
    showSummary(unneeded);
    if (!confirm()) {
        finish(false);
        return;
    }

    // The printer (or the PDF file) that cannot be opened is named before a document is read.
    if (printed() && !p.open()) {
        m_printerProblem = kPrintFailed + p.errorText();
        p.abort();
        finish(false);
        return;
    }

    // 4. Output.
    setUpOutput();

    // 5 to 8. Pages and documents.
    for (;;) {
        startPage();
        for (;;) {
            if (!document()) {
                aborted();
                return;
            }
            bool last = false;
            if (st.OutputOrder == 1) {
                if (++st.CurItemIndex >= st.ItemCount) last = true;
            } else if (--st.CurItemIndex < 0) {
                last = true;
            }
            if (last) {
                st.AtLastItem = 1;
                break;
            }
            if (m_kind == Kind::Compact) {
                if (m_lineOnPage < kCompactLines) continue;
                m_lineOnPage = 0;
            } else {
                if (m_entryOnPage < kEntriesPerPage) continue;
                m_entryOnPage = 0;
            }
            break;
        }
        endPage();
        if (st.AtLastItem == 1) break;
        if (printed()) p.newPage();
    }
    m_view.clearSurface();
    // 9. Closing.
    closeOutput();
    finish(true);
}

int UsJob::countUnneeded() const { return CountNotNeededDocuments(m_s.state); }

bool UsJob::foldersValid() const { return CheckFolderNumbers(m_s.state); }

void UsJob::showSummary(int unneeded)
{
    const auto& st = m_s.state;
    m_view.writeLine({});
    m_view.writeLine(QStringLiteral("ヘッダー＝") + st.HeaderText);
    m_view.writeLine({});
    m_view.writeLine({});
    // The US job takes every document.
    for (const QString& line : SelectionCountLines(st.ItemCount, unneeded, shared::kSelectAll, {kTaken}))
        m_view.writeLine(line);
    // The three-a-page form reads and prints every drawing; the others take a second or so.
    if (m_kind == Kind::Form) {
        m_view.writeLine(QStringLiteral("注．処理時間；１件当たり数秒"));
    } else {
        m_view.writeLine({});
        m_view.writeLine(QStringLiteral("注．処理時間；１件当たり１秒程度"));
    }
    m_view.writeLine({});
    m_view.writeLine(QStringLiteral("出力順序=") + usOrderText(st.OutputOrder));
}

bool UsJob::confirm() { return ConfirmRun(m_s); }

void UsJob::setUpOutput()
{
    const auto& st = m_s.state;
    m_frame = {st.ItemCount,    st.OutputOrder, st.OutputFileName, st.HeaderText,
               st.ProductTitle, st.VersionText, st.ServerAddress};
    if (m_kind == Kind::Word) {
        // Typed into a copy of the list template at the output path, never into the template.
        QString name = st.OutputFileName;
        const qsizetype txt = name.indexOf(QStringLiteral(".TXT"));
        if (txt >= 0) name = name.left(txt) + QStringLiteral(".doc");
        QString tmpl = platform::findFileNoCase(st.DataFolder, kTemplate);
        if (tmpl.isEmpty()) tmpl = platform::findFileNoCase(st.ProgramFolder, kTemplate);
        if (name.isEmpty()) {
            m_wordProblem = QStringLiteral("出力ファイル名がありません");
            return;
        }
        m_wordPath = resolveOutputPath(st.DataFolder, name);
        if (tmpl.isEmpty()) {
            m_wordProblem = kTemplate + QStringLiteral(" が見つかりません");
        } else if (QFileInfo(tmpl).canonicalFilePath() == QFileInfo(m_wordPath).canonicalFilePath()) {
            m_wordProblem = QStringLiteral("出力ファイルがひな形 ") + kTemplate + QStringLiteral(" と同じです");
        } else if (!m_s.io.makeWordDocument || !(m_word = m_s.io.makeWordDocument())) {
            m_wordProblem = QStringLiteral("Word 文書を作れません");
        } else if (!m_word->open(tmpl, m_wordPath)) {
            m_word.reset();
            m_wordProblem = m_wordPath + QStringLiteral(" を開けません");
        }
        return;
    }
    if (!listFile()) return;
    m_listPath = resolveOutputPath(st.DataFolder, st.OutputFileName);
    m_listOpen = true;
    m_listLines = usListHeadLines(m_list, m_frame);
}

void UsJob::writeOut(const QString& line)
{
    if (m_kind == Kind::Word) {
        if (!m_word) return;
        m_word->typeText(line);
        m_word->insertParagraph();
        return;
    }
    if (m_listOpen) m_listLines << line;
}

void UsJob::printAt(double x, double y, const QString& text, bool lineEnd)
{
    auto& p = m_s.io.printer;
    p.moveTo(x, y);
    if (lineEnd) p.print(text);
    else p.printInline(text);
}

void UsJob::startPage()
{
    auto& st = m_s.state;
    auto& p = m_s.io.printer;
    ++st.PageNo;
    if (!printed()) return;
    printAt(0, 0, QStringLiteral("　"), false);
    p.setFontName(kMincho);
    p.setFontSize(9);
    p.setBold(false);
    QString head = usOrderText(st.OutputOrder) + QString(12, QLatin1Char(' ')) + st.ProductTitle + QLatin1Char(' ') +
                   st.VersionText + QStringLiteral(" for Morvel");
    if (!st.HeaderText.isEmpty()) head += QStringLiteral("　(") + st.HeaderText + QLatin1Char(')');
    // A long header text goes on under the head, clear of the registered mark; the rule moves
    // down with it.
    const bool registered = shared::isRegisteredBatch(st.ItemFolders.at(1, 1));
    const double markX = 160;
    const PrintedLines headLines =
        printWithinPaper(p, 30, 0, head, registered ? headRoomBefore(markX) : 0, kPageHeadLines);
    const double rule = ruleUnderHead(4, headLines);
    // Under a head of two lines the page's first entry starts lower (the compact list by whole lines).
    m_headBelow = headLines.below();
    if (m_kind == Kind::Compact && m_lineOnPage == 0) m_lineOnPage = linesTakenBy(m_headBelow, 4.0);
    if (registered) {
        p.setFontName(kGothic);
        p.setFontSize(15);
        printAt(markX, 0, shared::kRegisteredMark);
        p.setFontName(kMincho);
        p.setFontSize(9);
    }
    p.line(kAbstractLeft, rule, p.pageWidth() - 5, rule);
}

bool UsJob::document()
{
    auto& st = m_s.state;
    ++m_entryOnPage;
    const QString folder = st.ItemFolders.at(1, st.CurItemIndex + 1);
    ++m_docOrdinal;
    m_view.showProgress(ProgressText(m_docOrdinal, st.ItemCount));
    m_view.setFrameVisible(true);
    m_s.io.events.pump();
    if (m_s.io.programEnd.ended()) return false;

    m_unread += UnreadDocumentFiles(folder);
    auto record = readUsBibliography(folder, &st.LineBuf);
    if (!record) {
        // A folder without the US bibliographic file gives no entry; the end message counts it.
        ++m_missingBib;
        if (m_entryOnPage > 0) --m_entryOnPage;
        m_s.io.log.write(QJsonObject{{QStringLiteral("skip"), folder}, {QStringLiteral("reason"), kUsBibFile}});
        if (m_kind == Kind::Word && m_word && m_docOrdinal < st.ItemCount) m_word->insertPageBreak();
        return true;
    }
    entryHead(*record);
    entryRest(*record, folder);
    return true;
}

void UsJob::entryHead(const UsRecord& r)
{
    auto& p = m_s.io.printer;
    const auto& st = m_s.state;
    m_issueDateText.clear();
    m_numberIndent = 0;
    switch (m_kind) {
    case Kind::TextList:
    case Kind::Word:
        if (m_kind == Kind::TextList) {
            writeOut({});
            writeOut({});
            writeOut(QStringLiteral("-") + num(m_docOrdinal) + QStringLiteral("-     -Morvel-"));
        }
        // The entry names its document by the number it has, on a line of its own (a published
        // application has its publication number and no issue date), the issue date at the head
        // of the filing line.
        if (!r.PatentNumber.isEmpty()) writeOut(r.PatentNumber);
        if (!r.IssueDate.isEmpty()) m_issueDateText = QLatin1Char('(') + r.IssueDate + QStringLiteral(")  ");
        return;
    case Kind::RowList:
    case Kind::HtmlList:
        for (const QString& line :
             usListRowLines(m_kind == Kind::HtmlList ? UsListKind::Html : UsListKind::Text, m_docOrdinal, r))
            writeOut(line);
        return;
    case Kind::Compact:
    case Kind::Form: break;
    }
    const bool compact = m_kind == Kind::Compact;
    const double top = bandTop();
    // Every entry's head in the page's face: the last entry left a proportional one.
    p.setFontName(kMincho);
    p.setBold(false);
    p.setFontSize(6);
    if (compact) ++m_lineOnPage;
    printAt(kAbstractLeft, compact ? 2 + 4.0 * m_lineOnPage : top + 6,
            num(m_docOrdinal) + QLatin1Char('/') + num(st.ItemCount));
    p.setFontSize(9);
    if (compact) ++m_lineOnPage;
    p.moveTo(kAbstractLeft, compact ? 4.0 * m_lineOnPage : top + 8);
    // The number is printed with the application data (printNumberLine); a published application
    // without an issue date is named by its publication number as well.
    if (!r.PatentNumber.isEmpty()) {
        p.setBold(true);
        p.setFontSize(11);
        m_numberIndent = std::max(kNumberIndent, p.textWidth(r.PatentNumber) + kNumberGap);
    }
    if (!r.IssueDate.isEmpty()) m_issueDateText = QLatin1Char('(') + r.IssueDate + QStringLiteral(")  ");
}

int UsJob::printNumberLine(const UsRecord& r, double y, int maxLines)
{
    auto& p = m_s.io.printer;
    std::vector<Run> runs;
    platform::PrintFont font = p.font(); // the entry head's: the number's face, or the line's without one
    if (!r.PatentNumber.isEmpty()) {
        runs.push_back({r.PatentNumber, font, kAbstractLeft});
        font.name = kPMincho;
        font.size = 10;
        font.bold = false;
    }
    runs.push_back({usFilingLine(r, m_issueDateText), font, kAbstractLeft + m_numberIndent});
    // A line too long for the paper goes on under the application data, or at the line's start
    // under a number too wide to leave room beside it.
    const double nextX = m_numberIndent < room() / 2 ? kAbstractLeft + m_numberIndent : kAbstractLeft;
    const int added = printRuns(runs, y, kPartiesStep, nextX, maxLines,
                                m_kind == Kind::Compact ? QStringLiteral("+") : QStringLiteral(" +"));
    p.setFont(font);
    return added;
}

void UsJob::fitClasses(QString& us, QString& ipc)
{
    if (printed()) {
        auto& p = m_s.io.printer;
        fitClassLists(
            us, ipc, [&](const QString& s) { return p.textWidth(s); }, room());
        return;
    }
    // File outputs measure as the printed form does.
    platform::PrintFont f;
    f.name = kPMincho;
    f.size = 10;
    const QFontMetricsF fm(platform::Printer::qfont(f));
    fitClassLists(
        us, ipc, [&](const QString& s) { return fm.horizontalAdvance(s) / platform::Printer::kDpi * 25.4; }, room());
}

void UsJob::entryRest(UsRecord& r, const QString& folder)
{
    auto& p = m_s.io.printer;
    const bool form = m_kind == Kind::Form;
    const bool compact = m_kind == Kind::Compact;
    const QString rawTitle = r.Title;
    UsBand band;
    band.top = bandTop();
    band.drop = m_entryOnPage == 1 ? m_headBelow : 0;
    const UsWidthFn width = [&](const QString& s) { return p.textWidth(s); };
    auto printLines = [&](const std::vector<UsPlacedLine>& lines) {
        for (const auto& l : lines) printAt(l.x, l.y, l.text);
    };
    // The compact list's entry ends where a text reaches the page's last line.
    bool compactFull = false;
    auto printCompact = [&](const UsCompactText& t) {
        printLines(t.lines);
        return t.full;
    };

    if (!rows()) {
        // 1. Application data, with the number on the printed outputs; never cut on real data:
        // a line too long for the paper goes on a line lower, and what follows moves down.
        int numberLines = 0;
        if (compact) {
            m_lineOnPage += printNumberLine(r, 4.0 * m_lineOnPage, std::max(1, kCompactLastLine - m_lineOnPage + 1));
            compactFull = m_lineOnPage >= kCompactLastLine;
        } else if (form) {
            numberLines = printNumberLine(r, band.top + 8, kNumberLines);
        } else {
            writeOut(usFilingLine(r, m_issueDateText));
        }

        // 2. Parties.
        const QString assignee = usAssigneeText(r);
        const QString inventors = usInventorText(r);
        if (compact) {
            if (!compactFull)
                compactFull = printCompact(usCompactLines(assignee + inventors, m_lineOnPage, 0, true, room(), width));
        } else if (form) {
            // The parties line stops at its band's room, so the band keeps its text lines and
            // nothing reaches the next document; the lists keep every name.
            const double y = band.top + 12 + kPartiesStep * numberLines;
            platform::PrintFont font{kPMincho, 10};
            platform::PrintFont assigneeFont = font;
            if (assignee != kNoAssignee) {
                assigneeFont.name = kPGothic;
                assigneeFont.bold = true;
            }
            const int added = printRuns({{assignee, assigneeFont}, {QLatin1Char(' ') + inventors, font}}, y,
                                        kPartiesStep, kAbstractLeft, kPartiesLines, QStringLiteral(" +"));
            p.setFont(font);
            p.moveTo(kAbstractLeft, y + kPartiesStep * added + p.textHeight()); // as a print with a line end leaves it
            band.moveDown(numberLines + added, kPartiesStep);
        } else {
            writeOut(assignee + inventors);
        }
        r.AssigneeList.clear();
        r.InventorList.clear();

        // 3. Classes.
        QString us = r.UsClassList, ipc = r.IpcClassList;
        if (form) {
            p.setFontName(kPMincho);
            p.setFontSize(10);
            p.setBold(false);
        }
        fitClasses(us, ipc);
        const QString classLine = usClassLine(us, ipc);
        if (compact) {
            if (!compactFull) {
                ++m_lineOnPage;
                printAt(kAbstractLeft, 4.0 * m_lineOnPage, classLine);
                compactFull = m_lineOnPage >= kCompactLastLine;
            }
        } else if (form) {
            printAt(kAbstractLeft, band.top + band.shift + 16, classLine);
        } else {
            writeOut(classLine);
        }

        // 4. Title.
        const QString title = cleanUsTitle(r.Title);
        if (compact) {
            p.setFontName(kPGothic);
            p.setFontSize(11);
            p.setBold(false);
            if (!compactFull) compactFull = printCompact(usCompactLines(title, m_lineOnPage, 0, true, room(), width));
        } else if (form) {
            p.setFontName(kPGothic);
            p.setFontSize(10.5);
            p.setBold(false);
            printLines(wrapUsTitle(title + QLatin1Char(' '), band, width));
            p.setFontName(kPMincho);
            p.setFontSize(10);
        } else {
            writeOut(title);
        }
    }

    // The printed form's claims, read first so that an abstract that fills the band marks them cut.
    std::optional<QString> claimsText;
    if (form && !band.ended)
        if (const auto joined = readUsJoinedText(folder, kUsClaimsFile)) claimsText = usClaimsText(*joined);
    const bool claimsFollow = claimsText && !claimsText->trimmed().isEmpty();

    // 5. Abstract.
    bool abstractWritten = false;
    if (!band.ended && !compactFull) {
        const auto joined = readUsJoinedText(folder, kUsAbstractFile);
        const auto abstract = joined ? usAbstractText(*joined) : std::nullopt;
        if (abstract) {
            if (m_kind == Kind::Word || m_kind == Kind::TextList) {
                writeOut(*abstract);
            } else if (rows()) {
                const auto kind = m_kind == Kind::HtmlList ? UsListKind::Html : UsListKind::Text;
                if (const auto line = usListAbstractLine(kind, *abstract, rawTitle)) {
                    abstractWritten = true;
                    writeOut(*line);
                    if (kind == UsListKind::Html) writeOut(QStringLiteral("<BR>"));
                }
            } else if (compact) {
                printCompact(usCompactPieces(*abstract, m_lineOnPage, room(), width));
            } else {
                printLines(wrapUsJustified(*abstract, band, false, width, claimsFollow));
            }
        }
    }

    // 6. Claims (printed form).
    if (form && !band.ended) {
        if (claimsText && band.nextLine()) printLines(wrapUsJustified(*claimsText, band, true, width));
    }

    // 7. Front drawing (Word).
    if (m_kind == Kind::Word) frontDrawing(folder);

    // 8. No abstract (lists "7"/"8").
    if (rows() && !abstractWritten) {
        const auto kind = m_kind == Kind::HtmlList ? UsListKind::Html : UsListKind::Text;
        writeOut(usNoAbstractLine(kind, rawTitle));
        if (kind == UsListKind::Html) writeOut(QStringLiteral("<BR>"));
    }

    // 9. Band rule.
    if (form) {
        const double y = kBandHeight * m_entryOnPage + 5;
        p.line(15, y, p.pageWidth() - 5, y);
    }
}

double UsJob::bandTop() const { return kBandHeight * (m_entryOnPage - 1) + (m_entryOnPage == 1 ? m_headBelow : 0); }

double UsJob::room() const { return m_s.io.printer.pageWidth() - kAbstractLeft; }

int UsJob::printRuns(const std::vector<Run>& runs, double y, double step, double nextX, int maxLines,
                     const QString& mark)
{
    auto& p = m_s.io.printer;
    const UsWidthFn width = [&](const QString& s) { return p.textWidth(s); };
    const double right = p.pageWidth();
    double markWidth = 0; // the cut mark in the widest of the runs' fonts
    for (const auto& run : runs) {
        p.setFont(run.font);
        markWidth = std::max(markWidth, p.textWidth(mark));
    }
    // Whether the rest of the runs, from run i's `text` on, ends on the paper from x.
    auto restFits = [&](size_t i, const QString& text, double x) {
        for (size_t j = i; j < runs.size(); ++j) {
            p.setFont(runs[j].font);
            x = std::max(x, runs[j].at) + p.textWidth(j == i ? text : runs[j].text);
        }
        p.setFont(runs[i].font);
        return x <= right;
    };
    int line = 1;
    double x = kAbstractLeft;
    bool lineStart = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        p.setFont(runs[i].font);
        QString text = runs[i].text;
        x = std::max(x, runs[i].at);
        while (!text.isEmpty()) {
            if (maxLines > 0 && line >= maxLines && !restFits(i, text, x)) {
                // The last line: as much as leaves room for the mark, which ends it.
                x = std::min(x, right - markWidth);
                const qsizetype n = fittingLength(text, right - markWidth - x, width, true, false);
                if (n == text.size()) { // the cut falls in a later run
                    printAt(x, y, text, false);
                    x = p.currentX();
                    break;
                }
                QString piece = text.left(n);
                while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
                printAt(x, y, piece + mark, false);
                return line - 1;
            }
            const qsizetype n = fittingLength(text, right - x, width, true, lineStart);
            if (n > 0) {
                printAt(x, y, text.left(n), false);
                lineStart = false;
            }
            if (n == text.size()) {
                x = p.currentX();
                break;
            }
            text = text.mid(n);
            x = nextX;
            y += step;
            ++line;
            lineStart = true;
        }
    }
    return line - 1;
}

void UsJob::frontDrawing(const QString& folder)
{
    const auto& st = m_s.state;
    if (!m_word) return;
    // An earlier document's picture is never inserted: the work files go first either way.
    const QString drawing = platform::findFileNoCase(folder, kFrontDrawing);
    QString passedOver; // a drawing that gave no picture is named with the end
    if (drawing.isEmpty()) RemoveDrawingWorkFiles(st.ProgramFolder);
    else if (ConvertFrontDrawing(m_s, drawing, &passedOver)) {
        const QImage picture(platform::joinPath(st.ProgramFolder, kDrawingBitmap));
        if (!picture.isNull()) m_word->pastePicture(picture);
    }
    if (!passedOver.isEmpty() && !m_unread.contains(passedOver)) m_unread << passedOver;
    if (m_docOrdinal < st.ItemCount) m_word->insertPageBreak();
}

void UsJob::endPage()
{
    auto& p = m_s.io.printer;
    if (!printed()) return;
    p.line(15, 281, p.pageWidth() - 5, 281);
    p.setFontSize(8);
    printAt(20, 282, m_s.io.clock.today().toString(QStringLiteral("MM-dd-yyyy")));
    printAt(98, 282, QStringLiteral("-") + num(m_s.state.PageNo) + QStringLiteral("-"));
}

void UsJob::closeOutput()
{
    if (m_listOpen) m_listLines << usListTailLines(m_list, m_frame);
}

void UsJob::finish(bool ran)
{
    auto& io = m_s.io;
    QStringList problems;
    if (!m_printerProblem.isEmpty()) problems << m_printerProblem;
    if (ran) {
        if (printed() && io.printer.inDocument() && !io.printer.endDoc())
            problems << kPrintFailed + io.printer.errorText();
        if (m_listOpen) {
            QString error;
            // A letter Shift-JIS lacks goes into the list as a character reference.
            for (QString& line : m_listLines) line = platform::cp932::withCharacterReferences(line);
            if (!platform::writeTextLines(m_listPath, m_listLines, &error))
                problems << m_listPath + QStringLiteral(" を書けませんでした: ") + error;
        }
    }
    m_view.clearSurface();
    if (m_kind == Kind::Word && ran) {
        if (m_word && !m_word->saveAndClose()) problems << m_wordPath + QStringLiteral(" を保存できませんでした");
        if (!m_wordProblem.isEmpty()) problems << m_wordProblem;
    }
    m_word.reset();
    m_view.showEndButton();
    m_view.beep();
    m_view.setFrameVisible(false);
    QString text =
        problems.isEmpty() ? kUsEndMessage : kFailedEnd + QLatin1Char('\n') + problems.join(QLatin1Char('\n'));
    if (m_missingBib > 0)
        text += QLatin1Char('\n') + kUsBibFile + QStringLiteral(" の無い文書 ") + QString::number(m_missingBib) +
                QStringLiteral(" 件は出力していません");
    if (!m_unread.isEmpty()) text += QStringLiteral("\n\n") + UnreadFilesText(m_unread);
    EndJobSpec end;
    end.message = text;
    end.deleteSortFile = false; // the US job reads the batch in its own order
    end.endReason = kUsJobWindow;
    EndJob(m_s, end);
}

void UsJob::aborted()
{
    // Stopped by "中止" or the close box: nothing half-made is kept as output.
    auto& p = m_s.io.printer;
    if (printed() && p.inDocument()) p.abort();
    if (m_word) m_word->discard();
    m_word.reset();
    m_listOpen = false;
}

} // namespace tovrin::jobrunner
