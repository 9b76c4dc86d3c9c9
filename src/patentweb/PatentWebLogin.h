#pragma once
#include "platform/Http.h"
#include "shared/PatentWebPage.h"
#include "shared/Session.h"

#include <QString>

#include <functional>
#include <optional>

namespace tovrin::platform {
class EventLog;
class SecretStore;
} // namespace tovrin::platform

namespace tovrin::patentweb {

// The Patent Web login, shared by every window that needs a Patent Web ticket (the printers,
// the claims download, the citation analysis): the login window `PatWebIdPasswd` takes the user
// ID and password, sends the login request and leaves the reply in `PatWebReply`; the handshake
// shows that window, waits for its reply and takes the ticket from it.

inline const QString kLoginFileName = QStringLiteral("patweb.txt");
inline const QString kClipScript = QStringLiteral("getclip");

// --- Reply forms -------------------------------------------------------------------------------
inline const QString kAcceptedPrefix = QStringLiteral("YES ");
inline const QString kRefusalMark = QStringLiteral("NO Invalid ");
inline const QString kTicketMark = QStringLiteral("ticket=");
// What `PatWebReply` holds when no server reply came: the window was closed, or the request
// failed or timed out. None of them holds a reply form above.
inline const QString kFailurePrefix = QStringLiteral("ERR ");
inline const QString kLoginClosedReply = QStringLiteral("ERR ログイン画面が閉じられました");
QString LoginFailureReply(const QString& why);
// Why a login failed, as the login window shows it: the failure text without its prefix.
QString LoginFailureReason(const QString& reply);
// The reasons of a failed login request.
inline const QString kNoReplyReason = QStringLiteral("サーバから応答がありません");
inline const QString kCutReason = QStringLiteral("サーバの応答が途中で切れました");
inline const QString kTooLargeReason = QStringLiteral("サーバの応答が大きすぎます");
inline const QString kRedirectReason = QStringLiteral("別のアドレスへの転送を拒否しました");
inline const QString kEmptyReason = QStringLiteral("サーバの応答が空です");
inline const QString kNotUnderstoodReason = QStringLiteral("サーバの応答を理解できません");
// A reply that begins with the word "NO", other than the refusal, turns the login down in the
// server's own words: its first line, as a reason (at most this many characters).
inline const QString kDeclinedMark = QStringLiteral("NO");
inline constexpr qsizetype kServerWordsMax = 200;
QString ServerWords(const QByteArray& reply);

bool IsRefusal(const QString& reply);      // holds "NO Invalid "
bool IsLoginFailure(const QString& reply); // one of the texts above
// The ticket after a login reply: the text after "ticket=" (at most as many characters as the
// marker's 1-based position), then, for a reply beginning "YES ", the rest of the reply; either
// without the blanks and line ends around it. Any other reply leaves `current`.
QString TicketAfterReply(const QString& reply, const QString& current);
// A login reply as it may be written out (the drive's state file): its ticket is "***".
QString MaskedLoginReply(const QString& reply);

// --- The login file and the kept password -------------------------------------------------------
// patweb.txt in the program folder: one line "ID," CR LF. A file written before passwords were
// kept apart may still hold "ID,password".
struct SavedLogin {
    QString id;
    QString password; // as the file held it; empty in a file of our own
};
std::optional<SavedLogin> ReadLoginFile(const QString& programFolder);
// Writes "ID," CR LF atomically; false when it could not be written.
bool WriteLoginFile(const QString& programFolder, const QString& id);
// The key of an ID's password in the secret store.
QString SecretKey(const QString& id);

// --- The login request ----------------------------------------------------------------------------
// "https://" + host + "/cgi-bin/" + script + "?loginname=" + ID + "&password=" + password, the
// values percent-encoded.
QString LoginUrl(const QString& host, const QString& script, const QString& id, const QString& password);
inline constexpr int kLoginTimeoutMs = 60000;
// The reply is a line ("YES ticket"); the password goes with the request, so a redirect to
// another host is never followed.
inline constexpr platform::HttpBounds kLoginBounds{64 << 10, true};
// The reply body as text, or a failure text naming why no reply of a known form came: no reply
// (or a time-out), a reply cut short or too large, a redirect refused, a status other than 200,
// an empty reply, a "NO …" reply in the server's own words, or a reply of none of the forms above
// ("YES ", "NO Invalid ", a ticket). A failure is written to `log` as well.
QString RequestLogin(platform::Http& http, const QString& url, platform::EventLog* log = nullptr);

// --- The handshake ---------------------------------------------------------------------------------
enum class LoginOutcome {
    Replied, // a server reply other than a refusal: the ticket rule has been applied
    Failed,  // the request failed or timed out (a failure text in PatWebReply)
    Closed,  // the user closed the login window
    Ended,   // the program ended meanwhile
};
// Sets `PatWebLoginScript` to `script` and shows the login window, which logs in by itself with
// a saved ID and kept password or asks the user; waits, letting events run, until the window has
// gone; a refusal shows the window again with its message. The ticket rule is applied to the
// reply. A reply that stands from an earlier login (not a refusal or failure) is emptied first,
// so that the wait ends only on this login's reply.
LoginOutcome PatentWebLogin(Session& session, const QString& script, QString& ticket);

// The caption of the printers' status label during a login: "　■ パスワード認証中　(Nd=" +
// the attempt count + the window's ending.
inline const QString kLoginStatusHead = QStringLiteral("　■ パスワード認証中　(Nd=");
QString LoginStatusText(int attempt, const QString& ending, bool signPlace = false);

} // namespace tovrin::patentweb
