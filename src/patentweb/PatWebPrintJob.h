#pragma once
#include "jobrunner/JobSurfaceView.h"
#include "patentweb/ClipDownload.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/RecordPrinting.h"
#include "patentweb/Translation.h"
#include "shared/Session.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::patentweb {

// The Patent Web abstract printers PatWeb3 (three records a page, code "14"), PatWeb2 (two a
// page, code "2") and PatWeb1 (one record a page with attachment lines, code "41"): one job
// skeleton, each window's values in a PatWebWindowSpec, the window behind PatWebJobView so that
// the job runs without a screen.

// The window text, the progress box and the "中止" frame of a Patent Web job window.
using PatWebSurfaceView = jobrunner::JobSurfaceView;

class PatWebJobView : public virtual PatWebSurfaceView, public ClipView {};

// A job that a Patent Web job window runs in its load event.
class PatWebJob {
public:
    virtual ~PatWebJob() = default;
    // The whole job; the program has ended when it returns.
    virtual void run() = 0;
    // The "中止" button.
    virtual void abortClicked() = 0;
};

struct PatWebWindowSpec {
    QString name;
    QString summaryLine;
    int recordsPerPage;
    bool ruleAfterEveryRecord; // three a page: a rule under every record; two a page: under the first only
    double ruleLeft;
    double ruleOffset;        // the rule lies at slot height × slot + this
    bool blankLinesOnWindow;  // two empty lines at set-up and at the end
    bool drawingBeforeTexts;  // two a page fetches the drawing before the texts (they take the room it leaves)
    bool abortFinishesRecord; // three a page finishes the record in work; two a page ends at once
    QString endText;
    bool endPrompt; // three a page: the end input box with the P drawing report
    ScannerSpec scanner;
    BlockSpec block;
    TextSpec texts;
    ClipSpec clips;
    double drawingTop; // three a page: the box top below the slot top
    // One record a page: the page begins with the attachment lines and the header under them,
    // the texts run in the page's two columns, the prompt stands at this place (twips).
    bool onePerPage = false;
    std::optional<QPoint> promptPlace = {};
};
const PatWebWindowSpec& patWeb3Spec();
const PatWebWindowSpec& patWeb2Spec();
const PatWebWindowSpec& patWeb1Spec();

inline constexpr double kScaleHeight = 286.77;
inline const QString kLoginBusyCaption = QStringLiteral("PatentWebにログイン中");
inline const QString kPatWebConfirmPrompt =
    QStringLiteral("処理を実行して良いですか？\n\n・翻訳済みで，題名のみ和文希望のときはTと入力\n");
inline const QString kPatWebEndPromptTail =
    QStringLiteral("\n\n（図面処理経過をプリントするときは P を入力してください）");
inline const QString kHeaderSource = QStringLiteral(" for Patent Web");
inline const QString kUnreadableInput = QStringLiteral("入力ファイルを読み込めません：");
// The input named as unreadable; a single-file save, which no job reads, as such.
QString UnreadableInputMessage(const QString& path);
// The end of a job on a page that holds no Patent Web record.
inline const QString kNoRecordsInPage = QStringLiteral("★Patent Webの記録（Record）が見つかりません：");

// The page head of the Patent Web printers: the head line at (30, 0), then Mincho 9, PageNo
// raised and a rule at 4 mm. The foot: the product title in 1.5 pt, a rule at 281 mm, the date
// and "- N -" 3 mm above the bottom; the size is then 10.
void PrintPatWebPageHeader(Session& session);
void PrintPatWebPageFooter(Session& session);

class PatWebPrintJob : public PatWebJob {
public:
    PatWebPrintJob(Session& session, const PatWebWindowSpec& spec, PatWebJobView& view);
    void run() override;
    void abortClicked() override;
    const QString& drawingLog() const { return m_clips.drawingLog(); }
    int clipRequests() const { return m_clips.requests(); }

private:
    void pageStart();
    void footer();
    // Prints the record in work; false when the program has ended meanwhile.
    bool printRecord(QString& lineBuf);
    bool printPage(QString& lineBuf);
    void endOfProgram(bool aborted);
    void printerFailed();

    Session& m_s;
    const PatWebWindowSpec& m_spec;
    PatWebJobView& m_view;
    ClipDownloader m_clips;
    TranslationIndex m_translations; // JPN.txt, looked up once a record
    QStringList m_attachment;
    bool m_titleOnly = false;
    bool m_abortRequested = false;
    bool m_running = false;
    bool m_started = false; // the start prompt was answered yes
    int m_printed = 0;      // records printed
    int m_recordSlot = 0;
    int m_recordNo = 1;
    int m_recordLine = 0;
    int m_textColumn = 0;
};

} // namespace tovrin::patentweb
