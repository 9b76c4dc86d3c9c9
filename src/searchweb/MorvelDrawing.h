#pragma once
#include "platform/Http.h"
#include "shared/DownloadFolder.h"
#include "shared/Session.h"

#include <QImage>
#include <QSizeF>
#include <QString>

namespace tovrin::searchweb {

inline const QString kLoginPageText = QStringLiteral("利用者名称とパスワードを入れて下さい。");
inline const QString kNotConnectedMessage =
    QStringLiteral("■サーバに未接続■\n\n"
                   "●下記［ＯＫ］をクリックすると，ID，パスワード入力画面が表示されるので，\n\n"
                   "　［了解］をクリックして接続してください。\n\n"
                   "●接続したら，画面右上［-］で最小化してください。\n\n"
                   "　確認画面が表示されますので，再度［ＯＫ］をクリックしてください。");
inline const QString kConnectConfirmMessage =
    QStringLiteral("★サーバ接続の確認★\n\n"
                   "★下記[ＯＫ]をクリックすると，接続完了していれば作業が進みます。\n\n"
                   "　もし，接続していないときはやり直してください。");
inline const QString kCannotConnectMessage = QStringLiteral("サーバに接続できません。プリントを中止します。");
// Said before a job fetches anything when its page names drawings only the server can give and
// the chosen server has no address: those drawings are not asked for.
QString NoServerForDrawingsMessage(int serverChoice);
inline constexpr int kDrawingTimeoutMs = 20000;
// A drawing is a few hundred KB: a larger reply, or a redirect to another host, fails the request.
inline constexpr platform::HttpBounds kDrawingBounds{8 << 20, true};

// A picture's printed size: natural size in twips (15 a pixel) × 0.02 mm, then × 0.9 at least
// once and until it fits the box.
QSizeF FitWebDrawing(const QSize& pixels, double boxHeightMm, double boxWidthMm);

// A job's end message, with the count of records the page links to that could not be cut from it,
// the count of drawings that could not be fetched and the count of drawing addresses that lead
// elsewhere than the chosen server (not asked for), of those that leave the page's own folders
// (not read), and that only the page's own drawings were printed (no server to ask for the rest).
QString WebEndMessage(const QString& endMessage, int drawingsNotFetched, int recordsNotRead = 0, int linkCount = 0,
                      int drawingsRefused = 0, int drawingsOutsidePage = 0, bool onlyPageDrawings = false);
inline const QString kOutsidePageDrawings = QStringLiteral("★頁のフォルダの外を指す図面アドレス（読まず）：%1件");
inline const QString kOnlyPageDrawings =
    QStringLiteral("★サーバアドレスが設定されていないため，頁に保存された図面だけを印刷しました");

// The message for an input page that cannot be read.
inline QString WebInputUnreadable(const QString& path)
{
    return QStringLiteral("★エラー･･･ファイルを読み込めません：") + path;
}

// The program's own login window.
inline const QString kMorvelLoginWindow = QStringLiteral("MorvelLogin");
// The server's login page in the login window (the run's requests share its cookies); returns
// when the user closes it. Without the window (no user interface), the outside browser.
void OpenServerLogin(Session& session, const QString& url);

// Browser start on a target; an address without a scheme (and not a local path) gets "http://".
void LaunchWebBrowser(Session& session, const QString& target);

// Fetches Morvel drawings, with the login dialogue when the server answers with its login page.
// One per job: the login prompts are counted over the run. Drawings are loaded from the reply;
// with "keep image files" they are kept beside the page (shared::DownloadFolder), and a later
// job takes a kept drawing instead of asking again. A file of the user's is never read, replaced
// or deleted.
class MorvelDrawingFetcher {
public:
    explicit MorvelDrawingFetcher(Session& session) : m_s(session), m_files(session.state.ProgramFolder) {}
    // Called while a request runs (shows or hides "図面データ読込み中").
    std::function<void(bool)> onBusy;

    // NoPicture: the server answered with something that is no picture (an error status, a page);
    // Overloaded: it answered that it is busy (502, 503, 504), whatever the body; NoReply: no
    // answer (refused, timed out, cut); Unreachable: the login was given up; Elsewhere: an address
    // that does not lead to the chosen server, not asked.
    enum class Result { Loaded, NoPicture, Overloaded, NoReply, Unreachable, Elsewhere };
    struct Options {
        QString firstUrl; // requested before each request of `url`; its reply is not used
    };
    // The picture kept as `file` by an earlier job (deleted after loading unless KeepImageFiles
    // is set), else downloaded from `url` when it and `firstUrl` lead to the chosen server. Only a reply with status 200 that decodes as a picture
    // is kept (as `file`, or under a free name beside it when another file holds that name).
    Result fetch(const QString& url, const QString& file, QImage& picture, const Options& options);
    Result fetch(const QString& url, const QString& file, QImage& picture)
    {
        return fetch(url, file, picture, Options{});
    }
    // A drawing the saved page holds in its own folder: read, never replaced, moved or deleted.
    // NoPicture when it cannot be read as a picture (missing, not a plain file, too large).
    static Result fromPage(const QString& file, QImage& picture);
    int loginPromptCount() const { return m_loginPrompts; }

private:
    // True: ask again; false: the server cannot be reached.
    bool checkServerLogin();
    Session& m_s;
    shared::DownloadFolder m_files;
    int m_loginPrompts = 0;
};

} // namespace tovrin::searchweb
