#pragma once
#include "shared/Session.h"

#include <QImage>
#include <QSizeF>
#include <QString>

namespace tovrin::searchweb {

inline const QString kLoginPageText = QStringLiteral("利用者名称とパスワードを入れて下さい。");
inline const QString kNotConnectedMessage = QStringLiteral(
    "■サーバに未接続■\n\n"
    "●下記［ＯＫ］をクリックすると，ID，パスワード入力画面が表示されるので，\n\n"
    "　［了解］をクリックして接続してください。\n\n"
    "●接続したら，画面右上［-］で最小化してください。\n\n"
    "　確認画面が表示されますので，再度［ＯＫ］をクリックしてください。");
inline const QString kConnectConfirmMessage = QStringLiteral(
    "★サーバ接続の確認★\n\n"
    "★下記[ＯＫ]をクリックすると，接続完了していれば作業が進みます。\n\n"
    "　もし，接続していないときはやり直してください。");
inline const QString kCannotConnectMessage = QStringLiteral("サーバに接続できません。プリントを中止します。");
inline constexpr int kDrawingTimeoutMs = 20000;

// A picture's printed size: natural size in twips (15 a pixel) × 0.02 mm, then × 0.9 at least
// once and until it fits the box.
QSizeF FitWebDrawing(const QSize& pixels, double boxHeightMm, double boxWidthMm);

// Browser start on a target; an address without a scheme (and not a local path) gets "http://".
void LaunchWebBrowser(Session& session, const QString& target);

// Fetches Morvel drawings into the source folder, with the login dialogue when the server
// answers with its login page. One per job: the login prompts are counted over the run.
class MorvelDrawingFetcher {
public:
    explicit MorvelDrawingFetcher(Session& session) : m_s(session) {}
    // Called while a request runs (shows or hides "図面データ読込み中").
    std::function<void(bool)> onBusy;

    enum class Result { Loaded, NoPicture, Unreachable };
    struct Options {
        QString firstUrl;           // requested before each request of `url`; its reply is not used
        bool keepNonPicture = false; // a reply that is no picture stays in its file
    };
    // The picture of `file`, downloaded from `url` into `file` when it does not load. The file is
    // deleted after loading unless KeepImageFiles is set.
    Result fetch(const QString& url, const QString& file, QImage& picture, const Options& options);
    Result fetch(const QString& url, const QString& file, QImage& picture) { return fetch(url, file, picture, Options{}); }
    int loginPromptCount() const { return m_loginPrompts; }

private:
    // True: ask again; false: the server cannot be reached.
    bool checkServerLogin();
    Session& m_s;
    int m_loginPrompts = 0;
};

} // namespace tovrin::searchweb
