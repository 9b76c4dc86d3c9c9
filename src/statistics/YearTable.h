#pragma once
#include "shared/Session.h"
#include "statistics/ApplicantYearStats.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tovrin::statistics {

// The year table of the inventor and IPC analysis: keys in the order first met, publications
// counted per Heisei year (column = Heisei year − 3; columns 2..11 = Heisei 5..14 are written).
class YearTable {
public:
    static constexpr int kMaxKeys = 5000;
    static constexpr int kLastColumn = 30;
    static constexpr int kFirstWrittenColumn = 2;
    static constexpr int kLastWrittenColumn = 11;
    static constexpr int kMaxCellCount = 10000;

    struct Row {
        QString key;
        std::array<int, kLastColumn + 1> counts{};
    };
    enum class Sort { AsMet, ByTotal, ByKey14, ByCode6 };

    explicit YearTable(int maxKeys = kMaxKeys) : m_maxKeys(maxKeys) {}
    // Counts one publication for the key in the column (1, the key column, counts nowhere; the
    // row is made all the same). False when the key is new and the table is full; such keys
    // are still told apart, so that the user can be told how many there were.
    bool add(const QString& key, int yearColumn);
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
    QString order;      // TableOrder
    QString orderText;  // TableOrderText (folder mode)
    int topRows = 0;
    QString path;       // TableFilePath; empty until the file name is answered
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
