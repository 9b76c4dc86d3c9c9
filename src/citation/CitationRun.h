#pragma once
#include "citation/CitationTargets.h"
#include "citation/OwnerChart.h"
#include "citation/OwnerMerge.h"
#include "citation/OwnerReport.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "shared/Session.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tovrin::citation {

inline const QString kAnalysisEnd = QStringLiteral("引例分析終わり");
inline const QString kLoginScript = QStringLiteral("patlink.pl");
inline const QString kLoadingMark = QStringLiteral("Loading MPLink ...");
constexpr int kMaxLoadingRepeats = 30;
constexpr int kLoadingWaitMs = 1000;
constexpr int kMaxLoginsInRow = 3;
constexpr int kPaceMs = 40; // events run at least this often during the reading and the owner pass

// What the run needs of its window.
class CitationView {
public:
    virtual ~CitationView() = default;
    // The progress line of the number fetch (target `index` of `count`), and its end.
    virtual void showFetchProgress(int index, int count, const QString& target) = 0;
    virtual void hideFetchProgress() = 0;
    // "データ処理中" while the saved page is read.
    virtual void showReadingProgress(bool on) = 0;
    // "  ●引用分析中" during the owner pass.
    virtual void showOwnerProgress() = 0;
    // The HTML run hides the option frames, the target list, the help box and both buttons.
    virtual void hideRunControls() = 0;
    // Shows the login window with the script "patlink.pl" set and waits for its reply, which
    // it leaves in PatWebReply; PatWebReply is not emptied here.
    virtual void login() = 0;
    virtual void showQuestion(const QString& existing, const QString& fresh, int entryIndex) = 0;
    virtual void hideQuestion() = 0;
    virtual void showChart(const std::vector<ChartOp>& ops) = 0;
    virtual void hideWindow() = 0;
};

// The options as "O K" finds them.
struct RunOptions {
    bool fullText = false;   // Option4
    bool countsOnly = false; // Check2
    bool html = false;       // Option2
    bool comments = false;   // Check1
    QString reportName;      // Text1
    QString targetText;      // Text6
};

// What the window's load leaves for the run.
struct LoadResult {
    bool numberMode = false;
    TargetList targets;
    std::optional<QString> firstTarget;
};

// The load's work: the data-folder line of the settings, the mode from the clipboard, the
// first target from the list or the saved page.
LoadResult LoadCitationInput(Session& session, const QString& clipboardText);

// One analysis: fetch or read, count files, owner merging, report or chart. The run stops at
// each similar-owner question (Waiting) and goes on with answer().
class CitationRun {
public:
    enum class State { Idle, Waiting, ChartShown, Ended, NotStarted };

    CitationRun(Session& session, CitationView& view, const LoadResult& load);
    ~CitationRun();

    State start(const RunOptions& options);
    State answer(OwnerMerger::Answer a);
    void setNoCheck();
    State state() const { return m_state; }

    // Request time-out (the transfer control's own 60 s unless changed) and the wait between
    // "Loading MPLink ..." repeats.
    int timeoutMs = 60000;
    // A citing page of many citing patents runs to a few MB; a larger reply fails the request.
    platform::HttpBounds bounds{16 << 20};
    int loadingWaitMs = kLoadingWaitMs;

    // Results, for the window and tests.
    const std::vector<QString>& countRows() const { return m_rows; }
    const QString& citingTable() const { return m_citingTable; }
    const std::vector<QString>& cited() const { return m_cited; }
    const QStringList& notFetched() const { return m_failed; }
    const std::vector<CutPage>& cutPages() const { return m_cut; }
    const OwnerMerger* merger() const { return m_merger.get(); }
    QString htmlFileName() const { return m_htmlFile; }
    CountFileNames countFiles() const { return m_countFiles; }

private:
    bool fetchCitingPages();
    bool readSavedPage();
    std::optional<QString> request(const QString& url, const QString& target, bool* skip);
    // Retry, Abort (the run ends) or Ignore (the target is passed over), naming target and reason.
    platform::Answer askRetry(const QString& target, const QString& reason);
    // The target could not be fetched: its count row says so and the report names it.
    void failTarget(int index, const QString& target);
    bool loginForTicket(int& loginsInRow, bool& lastLoginFailed);
    State goOn();
    State finish();
    State endProgram(const QString& reason);
    bool ended() const;
    bool pace();
    QString hostUrl(const QString& path) const;

    Session& m_session;
    CitationView& m_view;
    LoadResult m_load;
    RunOptions m_options;
    State m_state = State::Idle;
    QString m_ticket;
    QString m_numberText;         // the target last handed to the number links
    QStringList m_fetchedTargets; // every target of the number fetch, with "US"
    QString m_linkHtml;
    std::vector<QString> m_rows;
    QStringList m_failed;       // targets whose citation page could not be fetched
    std::vector<CutPage> m_cut; // targets whose citing table lacks rows
    QString m_citingTable;
    std::vector<QString> m_cited;
    QString m_second, m_third;
    QString m_htmlFile;
    CountFileNames m_countFiles;
    bool m_countFilesWritten = false;
    std::unique_ptr<OwnerMerger> m_merger;
    QElapsedTimer m_paceTimer;
};

// The message when the saved citing page cannot be read.
inline const QString kNoSavedPage = QStringLiteral("引用特許のページ（全文データ）を読めません。");

// The message when the report name is not a plain name in the data folder.
inline const QString kBadReportName = QStringLiteral(
    "ファイル名称にフォルダ（\"/\" や \"..\"）は指定できません。データフォルダ内のファイル名だけを入力してください。");

} // namespace tovrin::citation
