#pragma once
#include "citation/NumberLink.h"
#include "citation/OwnerMerge.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace tovrin::citation {

constexpr int kReportOwners = 25;
constexpr int kChartOwners = 12;

inline const QString kCitPrintFileName = QStringLiteral("citprint.htm");
inline const QString kCommentTitle = QStringLiteral("引用特許のコメント入力");
inline const QString kCommentPrompt = QStringLiteral("引用特許の権利者名などを入力してください");
inline const QString kNoCitingLine = QStringLiteral(
    "<BR>　　※本件では，対象特許を引用（Citing）している特許は０件ですので，引用特許分析表はありません。");

// An owner in rank order, with its citing numbers by year column (1 to 100).
struct RankedOwner {
    QString name;
    int total = 0;
    std::vector<QStringList> columns; // by year column; filled for the shown ranks only
    // The numbers of year column y (1 to 100); empty when none or not filled.
    const QStringList& column(int y) const;
};

// Largest total first; equal totals keep the order in which the owners were entered. The year
// columns are filled for the first `shown` ranks only (the ones a report or chart shows).
std::vector<RankedOwner> RankOwners(const std::vector<Owner>& owners, int shown = kReportOwners);

// The year columns in which the first `limit` ranked owners have citing patents.
struct YearSpan {
    int shown = 0;                             // owners shown
    int first = 0, last = 0;                   // year columns; 0 when none
    std::array<int, kYearColumns + 1> depth{}; // fullest cell of each year column
    bool empty() const { return first == 0; }
};
YearSpan FindYearSpan(const std::vector<RankedOwner>& ranked, int limit);

// The owner's name in the report: first word in bold type, the rest small; long words shortened.
// `name` is plain text; the result is HTML.
QString OwnerNameMarkup(const QString& name);

// Head lines of the report file, up to "<body>".
QStringList ReportHeadLines();
// The page of printing advice written beside the report.
QStringList CitPrintLines();

// The count of a target whose citation page could not be fetched, in the count files.
inline const QString kNotFetched = QStringLiteral("取得できず");
// The report's line, instead of the "０件" line, when nothing was counted and a target failed.
inline const QString kNotFetchedTableLine =
    QStringLiteral("<BR>　　※対象特許の引用ページを取得できなかったため，引用特許分析表はありません。");
// The note naming the targets whose citation page could not be fetched (plain text).
QString NotFetchedNote(const QStringList& targets);

// A target whose citing table gave fewer rows than its page states: the page ended inside its
// table (`cut`), or rows of it could not be read. The owners of the rows read are counted; the
// others are missing.
struct CutPage {
    QString target;
    int stated = 0;
    int read = 0;
    bool cut = true;
};
// The note naming those pages and how many of their citing patents are missing (plain text): one
// line for the cut pages, one for the pages whose rows could not all be read; empty when there
// are none.
QString CutPagesNote(const std::vector<CutPage>& pages);

// The note on citing patents left out of the table: count and numbers (plain text); empty
// when none was.
QString SkippedNote(const QStringList& skipped);

struct ReportData {
    QString versionText;
    QString firstTarget;
    QString linkHtml; // the targets' links (number mode) or anything shorter than 20 characters
    QString secondCenterText, thirdCenterText;
    std::vector<QString> cited;
    bool askComments = false;
    std::vector<RankedOwner> ranked;
    QStringList skipped;
    QStringList notFetched;   // targets whose citation page could not be fetched
    std::vector<CutPage> cut; // targets whose citing table lacks rows
};

// The whole report file: head, title, targets, cited patents, owner table, notes. Number
// questions and comment questions go through `ask`. A letter Shift-JIS lacks is written as a
// character reference.
QStringList ReportLines(const ReportData& data, const AskText& ask);

} // namespace tovrin::citation
