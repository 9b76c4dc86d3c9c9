#pragma once
#include "shared/Session.h"
#include "statistics/ApplicantYearStats.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace tovrin::statistics {

// The year table of the inventor and IPC analysis: keys in the order first met, publications
// counted per western year. The written years are 1993 to 2002 (平成5 to 14), widened to the
// earliest and the latest year that holds a publication; publications without a year, or dated
// outside the years a document can have (明治 to next year), are written in a column "年不明"
// when there are any.
class YearTable {
public:
    static constexpr int kMaxKeys = 5000;
    static constexpr int kFirstFixedYear = 1993;
    static constexpr int kLastFixedYear = 2002;
    static constexpr int kMaxCellCount = 10000;

    struct Row {
        QString key;
        std::map<int, int> counts; // western year → publications
        int undated = 0;
        int count(int year) const
        {
            const auto it = counts.find(year);
            return it == counts.end() ? 0 : it->second;
        }
    };
    enum class Sort { AsMet, ByTotal, ByKey14, ByCode6 };

    explicit YearTable(int maxKeys = kMaxKeys) : m_maxKeys(maxKeys) {}
    // Counts one publication for the key in the western year (0: no year). False when the key
    // is new and the table is full; such keys are still told apart, so that the user can be
    // told how many there were.
    bool add(const QString& key, int year);
    // The current year, which bounds the years a publication can have.
    void setThisYear(int year) { m_thisYear = year; }
    // The written years, first and last.
    std::pair<int, int> yearRange() const;
    bool anyUndated() const { return m_undated > 0; }
    // The heading line of the year columns: ",H5,…,R4[,年不明],合計".
    QString headingLine() const;
    int keyCount() const { return int(m_rows.size()); }
    bool full() const { return !m_overflow.isEmpty(); }
    int maxKeys() const { return m_maxKeys; }
    // Keys met, those left out of a full table included.
    int distinctKeys() const { return int(m_rows.size() + m_overflow.size()); }
    const std::vector<Row>& rows() const { return m_rows; }
    // Lines (key, ten counts, total) of every key, placed by the sort, then cut to `maxRows`.
    QStringList lines(Sort sort, int maxRows = kMaxKeys) const;

private:
    int m_maxKeys;
    int m_firstYear = 0; // earliest and latest year counted; 0 before any
    int m_lastYear = 0;
    int m_undated = 0;
    int m_thisYear = QDate::currentDate().year();
    std::vector<Row> m_rows;
    QHash<QString, int> m_index;
    QSet<QString> m_overflow;
};

// The message that ends a run whose table could not take every key.
QString TableFullMessage(const YearTable& table);

// The window the analysis runs in: its log, and the working notice of the folder mode.
class YearAnalysisView : public AnalysisSurface {
public:
    virtual void setWorking(bool on) { (void)on; }
};

// Which dialogue: the folder mode's tables, or the list mode's name or code table.
enum class YearTableKind { Inventor, Ipc, ListNames, ListCodes };

struct YearTableOptions {
    QString order;     // TableOrder
    QString orderText; // TableOrderText (folder mode)
    int topRows = 0;
    QString path; // TableFilePath; empty until the file name is answered
    YearTable::Sort sort = YearTable::Sort::AsMet;
};

// The order, range, row-count and file-name questions with their confirmations. nullopt when
// cancelled; `options.path` then holds what was known (empty before the file name).
std::optional<YearTableOptions> AskYearTableOptions(Session& session, YearAnalysisView& view, YearTableKind kind,
                                                    YearTableOptions* cancelled = nullptr);

// What the file's head lines need besides the table.
struct YearFileHead {
    QString analysisFormat;
    QString inventorScopeText;
    QString publicationKind;
    int unneededCount = 0;
};
// Lines of the table file of the folder mode or of the list mode.
QStringList YearTableFileLines(const shared::SharedState& state, const YearTable& table, YearTableKind kind,
                               const YearTableOptions& options, const YearFileHead& head, const QDate& day);

inline const QString kInventorAnalysisWindow = QStringLiteral("QzTokei3");
inline const QString kBijFailure = QStringLiteral("エラー終了（書誌事項ファイル(bij)なし，他 ）");

// Opens the table in the spreadsheet program (when there is one), unloads the analysis windows
// and ends the program.
void EndAnalysis(Session& session, const QString& tablePath);
// Shows the message, unloads the analysis windows and ends the program; no spreadsheet.
void EndWithMessage(Session& session, const QString& message);
// Unloads the analysis windows and ends the program, without a message.
void EndQuietly(Session& session);

// The dialogue, the file and the end once a table is counted.
void FinishYearTable(Session& session, YearAnalysisView& view, const YearTable& table, YearTableKind kind,
                     const YearFileHead& head);

// Answers accepted by their place in code order.
bool BelowIdeographicSpace(const QString& answer);

} // namespace tovrin::statistics
