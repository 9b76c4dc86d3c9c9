#pragma once
#include "shared/Session.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::statistics {

// Totals of pages, title lengths, claims and independent claims over the document folders of a
// batch, shown, appended to a data file and printed.

// What a document's bij gives the statistics: the page text and the title.
struct PageAndTitle {
    QString pageText;
    QString titleText;
};
// Reads `bij` of the folder item by item; the values found replace those of `carry` (values not
// found stay as they were). Every item is left in LineBuf. nullopt when the file cannot be opened.
std::optional<PageAndTitle> ReadPageAndTitle(const QString& documentFolder, const PageAndTitle& carry,
                                             QString& lineBuf);

struct ClaimCounts {
    int claims = 0;
    int dependent = 0;
};
// Adds the claims of one complete claim text: the "【請求" in it and the claims that refer to
// another, never more of those than of the claims.
void CountClaimText(const QString& claimText, ClaimCounts& counts);
// Reads CLJ of the folder and counts its claims; nullopt when it cannot be opened or ends inside
// a claim. An empty line drops the claim text in hand, but a claim heading alone, and a last line
// of blanks reads as an empty line. `beforeClaim` runs before each new claim text (the event
// pump); returning false stops.
std::optional<ClaimCounts> CountDocumentClaims(const QString& documentFolder,
                                               const std::function<bool()>& beforeClaim = {});

// The total text: the number right-aligned in 8 characters.
QString TotalText(double x);
// The average text: x / count as "###.#" right-aligned in 5 characters.
QString AverageText(double x, int count);

struct StatisticsTotals {
    int itemCount = 0;
    double pageTotal = 0;
    long long titleLengthTotal = 0;
    long long claimTotal = 0;
    long long dependentClaimTotal = 0;
};
// Summary lines 1..9 (line 1 as the window and the file show it).
QStringList StatisticsSummaryLines(const StatisticsTotals& t, const QString& dataFileName, const QString& comment,
                                   const QDateTime& when);
// Line 1 as printed (one more ideographic space before the parenthesis).
QString PrintedSummaryHead(const QString& dataFileName, const QDateTime& when);
// Appends the summary block and two empty lines to the data file by replacing it with its old
// contents and the block, so that a crash leaves the old or the new file. An old file that
// cannot be read is left alone (false).
bool AppendSummaryBlock(const QString& path, const QStringList& lines);

inline const QString kStatisticsTitle = QStringLiteral("統計分析");
inline const QString kDefaultDataFile = QStringLiteral("QZBNSK2.DAT");
inline const QString kClosingEnd = QStringLiteral("終了します。");
// Said, with the file's path, when the block could not be appended; the run goes on.
inline const QString kDataFileNotWritten =
    QStringLiteral("データファイルに追記できませんでした。今回の統計は保存されていません。\n");
inline const QString kBijErrorEnd = QStringLiteral("終了，またはバッチ転送エラー･･･書誌事項ファイル(bij)が無い ");

// What the job needs of its window.
class StatisticsView {
public:
    virtual ~StatisticsView() = default;
    virtual void clearSurface() = 0;
    virtual void print(const QString& line = {}) = 0;
    virtual void showProgress(int done, int total) = 0;
    virtual void setFrameVisible(bool visible) = 0;
    virtual void showEndButton() = 0;
    virtual void beep() {}
    // Whether the progress is to be shown and events run now (the run asks before each
    // document); the window answers once a time slice.
    virtual bool progressDue() { return true; }
    // Whether events run now within a document, before a claim text (a slice of lines).
    virtual bool claimPumpDue() { return progressDue(); }
};

// The whole run of the claims, pages and title statistics; every path ends the program.
class ClaimsPagesJob {
public:
    ClaimsPagesJob(Session& session, StatisticsView& view) : m_session(session), m_view(view) {}
    void run();
    const StatisticsTotals& totals() const { return m_totals; }

private:
    bool askRun();
    // The job's ends (jobrunner::EndJob): the sort file stays; after the summary the drawing
    // work files go.
    void closingEnd(bool afterSummary = false);
    void errorEnd(bool afterEndSteps);
    void endSteps();
    void summary();
    // False when the printer (or the PDF file) could not be opened or the print not made.
    bool printSummary(const QStringList& lines, const QDateTime& when);
    bool ended() const;

    Session& m_session;
    StatisticsView& m_view;
    StatisticsTotals m_totals;
    QString m_comment;
    QString m_dataFileName;
};

} // namespace tovrin::statistics
