#pragma once
#include "patentweb/PatentWebRecord.h"
#include "platform/Http.h"
#include "shared/DownloadFolder.h"
#include "shared/Session.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::patentweb {

// The front drawing of a Patent Web record: the GIF that an earlier run kept in the source
// folder, else the clip asked from the Patent Web clip CGI (logging in when it answers "NO"),
// saved as PNG in the run's work folder, turned into a GIF, loaded, and fitted into the record's
// drawing box. A clip named ".GIF" or ".gif" may come as the GIF it names and is loaded as it
// is. With "keep image files" the clip and its GIF are copied beside the page, under a free name
// when the user has a file of that name.

// A clip is a PNG of some hundred KB: a larger reply, or a redirect to another host, fails the
// request and nothing of it is saved.
inline constexpr platform::HttpBounds kClipBounds{8 << 20, true};

// Each window's values.
struct ClipSpec {
    double box;                // the drawing box, 75 or 90 (printer units)
    bool useLocalClip;         // a PNG left in the source folder is converted without a request
    bool switchHostForm;       // after a request slower than 20 s the next record uses the other address form
    bool pageReport;           // each failed reply is reported on the page and in the window
    bool drawingLog;           // one line a drawing for the end report
    bool numberedGiveUp;       // the give-up message begins with the record number + "件目の"
    int giveUpLeft, giveUpTop; // where the give-up message is shown (twips)
    QString loginStatusEnding; // end of the status caption during a login
    int timeoutMs = 20000;     // a clip request's time-out
    // A numbered give-up message names the refused replies too, the number with its sign place
    // (" 5件目の…"); without, "5件目の…" with an empty code.
    bool numberedGiveUpWithCode = false;
    // The numbers of the status captions with their sign place: "(Nd= 0)", "( 3sec)".
    bool statusSignPlace = false;
};
inline const ClipSpec kClips3{75, true, true, true, true, false, 1400, 4100, QStringLiteral(") 　")};
inline const ClipSpec kClips2{90, false, false, false, false, true, 1764, 4248, QStringLiteral(") ■　")};
inline const ClipSpec kClips1{90,    false, false, false, false, true, 1764, 4248, QStringLiteral(") ■　"),
                              60000, true,  true};
inline const ClipSpec kClips3K{75,    false, false, false, false, true, 1764, 4248, QStringLiteral(") ■　"),
                               60000, true,  true};

inline constexpr int kMaxFailedReplies = 3;
inline constexpr int kMaxLogins = 3;
inline constexpr int kMaxBusyRepeats = 10;

inline const QString kConnectingStatus = QStringLiteral("　◆ 図面取込み・・・接続中 ◆  ");
inline const QString kReportHead = QStringLiteral("******* Error Report of Tovrin / ND=");
inline const QString kReportTail = QStringLiteral(" ***********************");
inline const QString kGiveUpText = QStringLiteral("図が読み込めないので図なしでプリントしました。");
inline const QString kGiveUpNumbered = QStringLiteral("件目の");
inline const QString kDeadClipService = QStringLiteral("図面サーバが応答しません。図面なしで続けますか？");
inline const QString kClipNotSaved = QStringLiteral("件目の図面を保存できません：");
inline const QString kClipNameUnusable = QStringLiteral("件目の図面名はファイル名にできません：");

// What the window shows while a drawing is fetched.
class ClipView {
public:
    virtual ~ClipView() = default;
    virtual void setStatus(const QString& caption) = 0; // Label1, shown
    virtual void hideStatus() = 0;
    virtual void showFailure(const QString& text, int leftTwips, int topTwips) = 0; // Text2
    virtual void hideFailure() = 0;
    virtual void showDrawing(const QImage& picture) = 0; // Image2
};

// The picture's size in the box: the size in twips (15 a pixel) multiplied by 0.9 once in any
// case and again while a side exceeds the box.
QSizeF FitPatentWebDrawing(const QSize& pixels, double box);

// Whether a clip name may name a file: a plain base name of letters, digits, ".", "_" and "-"
// that does not begin with ".".
bool IsPlainClipName(const QString& name);
// The GIF of a clip: the name up to its first ".png" + ".gif"; a GIF clip names itself.
QString GifNameFor(const QString& clipName);
// Whether a clip names a GIF (".gif" in any case).
bool IsGifClip(const QString& clipName);

// "http://HOST:80/cgi-bin/getclip?ticket=…&patent=…" (port form) or without ":80", the values
// percent-encoded.
QString ClipUrl(const QString& host, bool portForm, const QString& ticket, const QString& number);

// One per print job: the ticket, the address form, the drawing log and the last drawing's time
// live as long as the job.
class ClipDownloader {
public:
    ClipDownloader(Session& session, const ClipSpec& spec, ClipView& view, platform::Printer* reportPrinter = nullptr);

    struct Drawing {
        QImage picture;
        QSizeF size; // fitted, printer units
    };
    // The record's drawing; nullopt when it has none or it cannot be had. A failed reply is
    // reported on the page inside `reportBox` (the record's empty drawing box; none: not on the
    // page).
    std::optional<Drawing> fetch(const PatentWebRecord& record, int recordNo, const QRectF& reportBox = {});
    // The drawing has been printed: its time counts from its request sequence's start.
    void drawingPrinted();

    const QString& ticket() const { return m_ticket; }
    const QString& drawingLog() const { return m_log; }
    // The user closed the login window: no more logins this job.
    bool loginDeclined() const { return m_loginDeclined; }
    // The user chose to go on without drawings when the clip service did not answer.
    bool drawingsDropped() const { return m_dropDrawings; }
    int requests() const { return m_requests; }
    // Records with a drawing that could not be had (no reply, refused, not saved, not a picture).
    int notFetched() const { return m_notFetched; }

private:
    std::optional<Drawing> fetchClip(const PatentWebRecord& record, int recordNo, const QRectF& reportBox);
    int m_notFetched = 0;
    enum class Reply { Login, Picture, Busy, Failed };
    QByteArray request(bool portForm, const QString& number);
    // The clip's reply written to `file`; false when none came.
    bool download(const PatentWebRecord& record, int recordNo, const QString& file);
    void giveUp(int recordNo);
    void reportFailure(const QByteArray& body);
    // A drawing lost for a reason of its own (not the service's): told on the window and in the log.
    void reportLost(const QString& text);
    // After a record whose every try got no reply: asks once whether to go on without drawings.
    void askOnDeadService();
    void printReport(const QByteArray& body);
    // Copies a work file beside the page under `name`; a line in the drawing log when it was
    // renamed or could not be kept.
    void keepFile(const QString& workFile, const QString& name);

    Session& m_s;
    const ClipSpec& m_spec;
    ClipView& m_view;
    platform::Printer* m_printer;
    QString m_ticket;
    int m_hostChoice = -1; // -1 never changed, 99 plain form, 0 port form again
    QString m_log;
    QString m_report;
    int m_attempts = 0;
    QElapsedTimer m_sequence; // since the start of the latest request sequence
    double m_lastTime = 0;    // seconds the last drawing took
    int m_split[3] = {0, 0, 0};
    bool m_loginDeclined = false;
    int m_requests = 0;
    bool m_lastNoReply = false;  // the latest request got no reply (time-out, refused)
    bool m_askedDead = false;    // the dead-service question was asked this job
    bool m_dropDrawings = false; // answered Yes: no more clip requests this job
    shared::DownloadFolder m_files;
    QRectF m_reportBox;
    double m_reportY = 0; // the next report line in the box
};

inline const QString kKeptAs =
    QStringLiteral("　★ 図面ファイル %1 は同じ名前のファイルがあるため %2 に保存しました　\r\n");
inline const QString kNotKept = QStringLiteral("　★ 図面ファイル %1 を保存できませんでした　\r\n");
inline const QString kNoWorkFolder = QStringLiteral("図面の作業フォルダを作れないので図なしでプリントしました。");

} // namespace tovrin::patentweb
