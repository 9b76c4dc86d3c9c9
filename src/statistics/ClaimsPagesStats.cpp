#include "statistics/ClaimsPagesStats.h"
#include "statistics/TextItems.h"
#include "jobrunner/DocumentFiles.h"

#include "jobrunner/Bibliography.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/PaperWidth.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "shared/NumberText.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tovrin::statistics {

namespace {

const QString kClaimsHeading = QStringLiteral("請求の範囲】");
const QString kNoItems = QStringLiteral("この文書に指定された項目はありません");
const QString kClaimEnd = QStringLiteral("。");
const QString kDependentNote = QStringLiteral(" (従属クレームのため省略)");

const QString kCountPrompt = QStringLiteral("対象件数 ＝ ");
const QString kCountQuestion = QStringLiteral("件数は妥当ですか？");
const QString kCommentPrompt =
    QStringLiteral("データの名称，コメントなどを入力してください。\n\n・何か入力しないと実行できません。\n\n");
const QString kFilePrompt = QStringLiteral(
    "データファイル名称を決めてください。\n\n・同じ名前の場合は追記します。\n\n・何か入力しないと実行できません。\n\n");
const QString kRunPrompt = QStringLiteral("処理を実行して良いですか？");
const QString kPrintPrompt = QStringLiteral("プリントしますか？");
using platform::kPrintFailed;
const QString kYes = QStringLiteral("Y");
// An input box that is only ever cancelled (a script without answers) stops being asked.
constexpr int kMaxRepeats = 1000;

const QString kHead = QStringLiteral("    --- 統計分析 ----　　(");
const QString kPrintedHead = QStringLiteral("    --- 統計分析 ----　　　(");

// 1-based position of `what` at or after `from` (1-based); 0 when there is none.
int find(const QString& what, const QString& text, int from)
{
    if (from < 1) from = 1;
    if (from > text.size()) return 0;
    return int(text.indexOf(what, from - 1)) + 1;
}

QString dateText(const QDateTime& when) { return when.date().toString(QStringLiteral("yyyy/MM/dd")); }
QString timeText(const QDateTime& when) { return when.time().toString(QStringLiteral("H:mm:ss")); }

QString halfWidthPages(QString t)
{
    static const QString from = QStringLiteral("１２３４５６７８９０（）　－");
    static const QString to = QStringLiteral("1234567890() -");
    for (auto& c : t) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0) c = to[i];
    }
    return t;
}

} // namespace

std::optional<PageAndTitle> ReadPageAndTitle(const QString& documentFolder, const PageAndTitle& carry, QString& lineBuf)
{
    auto text = jobrunner::ReadBijText(documentFolder);
    if (!text) return std::nullopt;
    PageAndTitle out = carry;
    TextItems items(std::move(*text));
    while (const auto item = items.next()) {
        lineBuf = *item;
        if (const auto pages = jobrunner::TextBehindTag(*item, jobrunner::BijTag::PageCount))
            out.pageText = halfWidthPages(*pages);
        auto title = jobrunner::TextBehindTag(*item, jobrunner::BijTag::InventionTitle);
        if (!title) title = jobrunner::TextBehindTag(*item, jobrunner::BijTag::DeviceTitle);
        if (title) out.titleText = platform::withoutHitMarks(*title);
    }
    return out;
}

void CountClaimText(const QString& claimText, ClaimCounts& counts)
{
    QString text = claimText;
    const int claims = int(text.count(QStringLiteral("【請求")));
    counts.claims += claims;
    // A reference counts only in a counted claim, and each claim is dependent once at most: a text
    // without its heading (a heading lost in the file) or with a stray "【" after a reference
    // never makes more dependent claims than claims.
    int dependent = 0;
    int s = 5;
    int e = 0;
    // Each step moves past a "請求" or cuts the text behind it; the bound only guards odd texts.
    for (int guard = 0; guard < 100000; ++guard) {
        const int p = find(QStringLiteral("請求"), text, s + 1);
        if (p == 0) return;
        const int h = find(QStringLiteral("【請求"), text, s + 1);
        if (std::abs(p - h) <= 3) {
            s = p;
            continue;
        }
        const int k = find(QStringLiteral("記載"), text, s + 1);
        const int n = find(QStringLiteral("において"), text, s + 1);
        const int y = find(QStringLiteral("項"), text, s + 1);
        const int t = find(QStringLiteral("特徴とする"), text, s + 1);
        const bool refers = (k - p > 0 && k - p < 30) || (n - p > 0 && n - p < 20) || (y - p > 0 && y - p < 5) ||
                            (t - p > -7 && t - p < 0);
        if (!refers) {
            s = p;
            continue;
        }
        if (dependent == claims) return;
        ++dependent;
        ++counts.dependent;
        const int bracket = find(QStringLiteral("【"), text, p + 1);
        const int q = bracket == 0 ? int(text.size()) : bracket - 1;
        const int r = find(QStringLiteral("】"), text, e + 5);
        text = text.left(r) + kDependentNote + text.mid(q);
        s = r;
        e = r;
    }
}

namespace {
constexpr qsizetype kLongestHeading = 64;

bool isLineBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

bool onlyLineBlanks(QStringView line) { return std::all_of(line.begin(), line.end(), isLineBlank); }

// A claim text that holds only its heading ("【請求項１】"), heading tags and blanks aside.
bool onlyClaimHeading(const QString& claim)
{
    const QString t = platform::withoutHitMarks(claim);
    qsizetype from = 0;
    qsizetype to = t.size();
    while (from < to && isLineBlank(t[from])) ++from;
    while (to > from && isLineBlank(t[to - 1])) --to;
    const QStringView v = QStringView(t).sliced(from, to - from);
    return v.startsWith(u"【請求") && v.indexOf(u'】') == v.size() - 1;
}
} // namespace

std::optional<ClaimCounts> CountDocumentClaims(const QString& documentFolder, const std::function<bool()>& beforeClaim)
{
    const auto text = jobrunner::ReadDocumentTextNoCase(documentFolder, QStringLiteral("CLJ"));
    if (!text) return std::nullopt;
    ClaimCounts counts;
    QString claim;
    bool open = false;
    int headings = 0;
    if (beforeClaim && !beforeClaim()) return counts;
    // A line at a time from the text: no text a line is kept. The line after the one in hand is
    // looked at first, so that a last line of blanks (an editor's) reads as an empty line; a line
    // of blanks inside the file is part of its claim.
    qsizetype at = 0;
    std::optional<QStringView> next = platform::cp932::nextLine(*text, at);
    while (next) {
        const std::optional<QStringView> after = platform::cp932::nextLine(*text, at);
        const QStringView line = !after && onlyLineBlanks(*next) ? QStringView() : *next;
        next = after;
        // A heading alone stands over an empty line (a heading is short: a long text is never one).
        if (line.isEmpty() && claim.size() <= kLongestHeading && onlyClaimHeading(claim)) continue;
        if (line.isEmpty() || line.contains(kNoItems)) {
            claim.clear();
            open = false;
            continue;
        }
        if (line.contains(kClaimsHeading)) {
            claim.clear();
            open = false;
            if (++headings == 2) break;
            continue;
        }
        claim += line;
        open = true;
        if (!line.contains(kClaimEnd)) continue;
        CountClaimText(platform::withoutHitMarks(claim), counts);
        claim.clear();
        open = false;
        if (beforeClaim && !beforeClaim()) return counts;
    }
    if (open) return std::nullopt; // the file ends inside a claim
    return counts;
}

QString TotalText(double x) { return (QStringLiteral("         ") + shared::numberText(x)).right(8); }

QString AverageText(double x, int count)
{
    const double v = count != 0 ? x / count : 0.0;
    const long long tenths = std::llround(std::fabs(v) * 10.0);
    QString s = v < 0 && tenths != 0 ? QStringLiteral("-") : QString();
    if (tenths / 10 > 0) s += QString::number(tenths / 10);
    s += QLatin1Char('.');
    if (tenths % 10 != 0) s += QString::number(tenths % 10);
    return (QStringLiteral("       ") + s).right(5);
}

QStringList StatisticsSummaryLines(const StatisticsTotals& t, const QString& dataFileName, const QString& comment,
                                   const QDateTime& when)
{
    const double independent = double(t.claimTotal - t.dependentClaimTotal);
    return {
        kHead + dataFileName + QStringLiteral(")  ") + dateText(when) + QStringLiteral("  ") + timeText(when),
        QString(),
        QStringLiteral("条件など　") + comment,
        QString(),
        QStringLiteral("総件数　　　　　＝") + TotalText(t.itemCount),
        QStringLiteral("総ペ－ジ数　　　＝") + TotalText(t.pageTotal) + QStringLiteral("　　　　平均ページ数　　　＝") +
            AverageText(t.pageTotal, t.itemCount),
        QStringLiteral("発明名称の長さ　＝") + TotalText(double(t.titleLengthTotal)) +
            QStringLiteral("　　　　平均名称長さ　　　＝") + AverageText(double(t.titleLengthTotal), t.itemCount),
        QStringLiteral("総クレーム数　　＝") + TotalText(double(t.claimTotal)) +
            QStringLiteral("　　　　平均クレーム数　　＝") + AverageText(double(t.claimTotal), t.itemCount),
        QStringLiteral("総独立クレーム数＝") + TotalText(independent) + QStringLiteral("　　　　平均独立クレーム数＝") +
            AverageText(independent, t.itemCount),
    };
}

namespace {
// The printed head's end after the data file's name: the date and time, which a cut keeps.
QString printedHeadTail(const QDateTime& when)
{
    return QStringLiteral(")  ") + dateText(when) + QStringLiteral("  ") + timeText(when);
}
} // namespace

QString PrintedSummaryHead(const QString& dataFileName, const QDateTime& when)
{
    return kPrintedHead + dataFileName + printedHeadTail(when);
}

bool ClaimsPagesJob::ended() const { return m_session.io.programEnd.ended(); }

void ClaimsPagesJob::run()
{
    auto& s = m_session.state;
    s.CurItemIndex = 0;
    s.AtLastItem = 0;
    if (!jobrunner::CheckFolderNumbers(s)) {
        m_view.beep();
        m_view.print();
        m_view.print(jobrunner::FolderNumberErrorText(s));
        jobrunner::SayFolderNumberError(m_session);
        errorEnd(true);
        return;
    }
    if (!askRun()) {
        closingEnd();
        return;
    }
    m_view.setFrameVisible(true);
    m_totals.itemCount = s.ItemCount;
    // Progress and events once a time slice: repainting and running events before every
    // document and claim took most of a run's time.
    auto pump = [this] {
        if (m_view.claimPumpDue()) m_session.io.events.pump();
        return !ended();
    };
    // The marks are read once, before the loop, when the selection asks for them.
    std::optional<jobrunner::NotNeededMarks> marks;
    if (jobrunner::SelectionByMark(s.PrintSelection)) marks = jobrunner::NotNeededMarks::read(s);
    while (s.CurItemIndex < s.ItemCount) {
        const int i = s.CurItemIndex + 1;
        const QString folder = s.ItemFolders.at(1, i);
        if (i == 1 || i == s.ItemCount || m_view.progressDue()) {
            m_view.showProgress(i, s.ItemCount);
            m_session.io.events.pump();
            if (ended()) return;
        }
        if (!marks || marks->takes(s.PrintSelection, folder)) {
            // Each document counts only its own page count and title: one without them adds nothing.
            const auto bij = ReadPageAndTitle(folder, PageAndTitle{}, s.LineBuf);
            if (!bij) {
                errorEnd(false);
                return;
            }
            QString pages = bij->pageText;
            pages.remove(QLatin1Char(' '));
            m_totals.pageTotal += shared::leniantNumber(pages);
            m_totals.titleLengthTotal += bij->titleText.size();
            const auto claims = CountDocumentClaims(folder, pump);
            if (ended()) return;
            if (!claims) {
                errorEnd(true);
                return;
            }
            m_totals.claimTotal += claims->claims;
            m_totals.dependentClaimTotal += claims->dependent;
        }
        ++s.CurItemIndex;
    }
    s.AtLastItem = 1;
    endSteps();
    if (ended()) return;
    summary();
}

bool ClaimsPagesJob::askRun()
{
    auto& dialogs = m_session.io.dialogs;
    const QString count =
        kCountPrompt + shared::numberText(m_session.state.ItemCount) + QStringLiteral("\n\n") + kCountQuestion;
    if (dialogs.input(count, kStatisticsTitle, kYes).value_or(QString()) != kYes) return false;
    for (int i = 0; m_comment.isEmpty(); ++i) {
        if (i == kMaxRepeats) return false;
        m_comment = dialogs.input(kCommentPrompt, kStatisticsTitle, QString()).value_or(QString());
    }
    m_dataFileName = dialogs.input(kFilePrompt, kStatisticsTitle, kDefaultDataFile).value_or(QString());
    if (m_dataFileName.isEmpty()) return false;
    return dialogs.input(kRunPrompt, kStatisticsTitle, kYes).value_or(QString()) == kYes;
}

void ClaimsPagesJob::endSteps()
{
    m_view.beep();
    m_view.setFrameVisible(false);
    m_view.showEndButton();
    m_session.io.events.pump();
}

void ClaimsPagesJob::closingEnd(bool afterSummary)
{
    jobrunner::EndJobSpec spec;
    spec.message = kClosingEnd;
    spec.title = kStatisticsTitle;
    spec.icon = platform::Icon::Exclamation;
    spec.deleteSortFile = false;
    spec.deleteDrawingFiles = afterSummary;
    spec.pumpEvents = false;
    jobrunner::EndJob(m_session, spec);
}

void ClaimsPagesJob::errorEnd(bool afterEndSteps)
{
    if (afterEndSteps) endSteps();
    jobrunner::EndJobSpec spec;
    spec.message = kBijErrorEnd;
    spec.title = QString();
    spec.deleteSortFile = spec.deleteDrawingFiles = false;
    spec.pumpEvents = false;
    jobrunner::EndJob(m_session, spec);
}

void ClaimsPagesJob::summary()
{
    const QString folder = m_session.state.ProgramFolder;
    const QDateTime when = m_session.io.clock.now();
    const QStringList lines = StatisticsSummaryLines(m_totals, m_dataFileName, m_comment, when);
    m_view.clearSurface();
    for (const QString& l : lines) m_view.print(l);

    // The block is appended: the file is replaced by its old contents and the new block. A file
    // that cannot be written is named before the print question; the run goes on.
    QString path = m_dataFileName;
    if (QDir::isRelativePath(path) && !folder.isEmpty()) path = platform::joinPath(folder, path);
    if (!AppendSummaryBlock(path, lines))
        m_session.io.dialogs.inform(kDataFileNotWritten + path, kStatisticsTitle, platform::Icon::Exclamation);

    if (m_session.io.dialogs.input(kPrintPrompt, kStatisticsTitle, kYes).value_or(QString()) == kYes &&
        !printSummary(lines, when))
        m_session.io.dialogs.inform(kPrintFailed + m_session.io.printer.errorText(), kStatisticsTitle,
                                    platform::Icon::Exclamation);
    closingEnd(true);
}

bool AppendSummaryBlock(const QString& path, const QStringList& lines)
{
    const std::optional<QByteArray> old = QFile::exists(path) ? platform::readFileBytes(path) : QByteArray();
    return old &&
           platform::atomicWrite(path, shared::appendedTableBytes(*old, lines + QStringList{QString(), QString()}));
}

bool ClaimsPagesJob::printSummary(const QStringList& lines, const QDateTime& when)
{
    auto& printer = m_session.io.printer;
    if (!printer.open()) {
        printer.abort();
        return false;
    }
    platform::PrintFont font;
    font.name = platform::fonts::kMincho;
    font.size = 10;
    printer.setFont(font);
    const std::pair<int, QString> rows[] = {{1, kPrintedHead + m_dataFileName},
                                            {3, lines[2]},
                                            {4, lines[4]},
                                            {5, lines[5]},
                                            {6, lines[6]},
                                            {7, lines[7]},
                                            {8, lines[8]}};
    // A row longer than the paper (a long comment or data file name) is cut at its edge with "+";
    // the head keeps its date and time.
    for (const auto& [row, text] : rows)
        jobrunner::printWithinPaper(printer, 22, 15 + 5 * row, text, 0, 1,
                                    row == 1 ? printedHeadTail(when) : QString());
    return printer.endDoc();
}

} // namespace tovrin::statistics
