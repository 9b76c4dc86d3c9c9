/*
 * Turns Patent Web login replies into outcomes and tickets, keeps the saved login ID in
 * patweb.txt, builds and sends the login request, and runs the handshake with the login window.
 * RequestLogin makes either the server's reply or an "ERR " failure text; the login window leaves
 * that text in PatWebReply. PatentWebLogin then reads it back, sorting it into closed, failed,
 * refused or replied. TicketAfterReply takes the ticket out of the reply, and a refused reply
 * loops back to the window. The failure texts all share kFailurePrefix, so IsLoginFailure and
 * LoginFailureReason can tell them from server replies.
 */
#include "patentweb/PatentWebLogin.h"
#include "shared/NumberText.h"

#include "platform/Cp932.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Http.h"
#include "platform/MaskSecrets.h"
#include "platform/ProgramEnd.h"
#include "platform/TextLineReader.h"
#include "platform/Windows.h"
#include "shared/ServiceHosts.h"

#include <QRegularExpression>

namespace tovrin::patentweb {

QString LoginFailureReply(const QString& why)
{
    return kFailurePrefix + QStringLiteral("ログインできませんでした: ") + why;
}

QString LoginFailureReason(const QString& reply)
{
    return IsLoginFailure(reply) ? reply.mid(kFailurePrefix.size()) : QString();
}

bool IsRefusal(const QString& reply) { return reply.contains(kRefusalMark); }
bool IsLoginFailure(const QString& reply) { return reply.startsWith(kFailurePrefix); }

QString TicketAfterReply(const QString& reply, const QString& current)
{
    QString ticket = current;
    const qsizetype at = reply.indexOf(kTicketMark);
    // A line end after the ticket is the reply's, not the ticket's: sent back, it is refused.
    if (at >= 0) ticket = reply.mid(at + kTicketMark.size(), at + 1).trimmed();
    // Applied after the "ticket=" rule, so a "YES " reply wins. For example, "YES abc\r\n" gives
    // "abc" whatever came before.
    if (reply.startsWith(kAcceptedPrefix)) ticket = reply.mid(kAcceptedPrefix.size()).trimmed();
    return ticket;
}

QString MaskedLoginReply(const QString& reply)
{
    // Everything after "YES " is the ticket, so all of it is hidden, not just the parts
    // maskSecrets would find.
    if (reply.startsWith(kAcceptedPrefix)) return kAcceptedPrefix + QStringLiteral("***");
    return platform::maskSecrets(reply);
}

std::optional<SavedLogin> ReadLoginFile(const QString& programFolder)
{
    // Only its first line is read.
    std::optional<QString> first;
    platform::forEachTextLine(platform::joinPath(programFolder, kLoginFileName), [&first](const QString& l) {
        first = l;
        return false;
    });
    // No first line (no file, or an empty one) means no saved login.
    if (!first) return std::nullopt;
    const QString& line = *first;
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    SavedLogin saved;
    // "abc,pw" gives ID "abc" and password "pw". "abc," and "abc" both give ID "abc" with an empty
    // password.
    saved.id = comma < 0 ? line : line.left(comma);
    if (comma >= 0) saved.password = line.mid(comma + 1);
    return saved;
}

bool WriteLoginFile(const QString& programFolder, const QString& id)
{
    // Only "ID," is written, so reading it back yields an empty password; the password is kept
    // under SecretKey instead.
    return platform::atomicWrite(platform::joinPath(programFolder, kLoginFileName),
                                 platform::encodeLines({id + QLatin1Char(',')}), nullptr, platform::LinkRule::Follow);
}

QString SecretKey(const QString& id) { return QStringLiteral("patentweb/") + id; }

QString LoginUrl(const QString& host, const QString& script, const QString& id, const QString& password)
{
    return QStringLiteral("https://") + host + QStringLiteral("/cgi-bin/") + script + QStringLiteral("?loginname=") +
           shared::urlPart(id) + QStringLiteral("&password=") + shared::urlPart(password);
}

QString ServerWords(const QByteArray& reply)
{
    QString words = platform::cp932::decode(reply);
    // Only the first line counts; a reply "NO busy\r\nmore" keeps "NO busy".
    const qsizetype end = words.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (end >= 0) words.truncate(end);
    words = words.trimmed();
    for (QChar& c : words)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char(' ');
    // Longer than kServerWordsMax: the first 200 characters plus "…".
    return words.size() > kServerWordsMax ? words.left(kServerWordsMax) + QStringLiteral("…") : words;
}

QString RequestLogin(platform::Http& http, const QString& url, platform::EventLog* log)
{
    const auto r = http.get(url, kLoginTimeoutMs, kLoginBounds);
    // The library's own (English) error text is not shown: the user is told in Japanese.
    QString why;
    // Latin-1 is enough for the ASCII reply forms tested below; only the declined text is decoded
    // as CP932, in ServerWords.
    const QString text = QString::fromLatin1(r.body);
    if (!r.ok) {
        switch (r.failure) {
        case platform::HttpFailure::Cut: why = kCutReason; break;
        case platform::HttpFailure::TooLarge: why = kTooLargeReason; break;
        case platform::HttpFailure::RedirectRefused: why = kRedirectReason; break;
        default: why = kNoReplyReason; break;
        }
    } else if (r.status != 200) {
        why = QStringLiteral("HTTP %1").arg(r.status);
    } else if (text.trimmed().isEmpty()) {
        why = kEmptyReason;
    } else if (!text.startsWith(kAcceptedPrefix) && !IsRefusal(text) && !text.contains(QLatin1String("ticket"))) {
        // A server that turns the login down in its own words ("NO …") is heard in them.
        const bool declined = text.startsWith(kDeclinedMark) &&
                              (text.size() == kDeclinedMark.size() || text.at(kDeclinedMark.size()).isSpace());
        why = declined ? ServerWords(r.body) : kNotUnderstoodReason;
    }
    // An empty reason means the body is of a known form and goes back unchanged.
    if (why.isEmpty()) return text;
    if (log) log->write({{QStringLiteral("login-failed"), why}, {QStringLiteral("status"), r.status}});
    return LoginFailureReply(why);
}

LoginOutcome PatentWebLogin(Session& session, const QString& script, QString& ticket)
{
    auto& s = session.state;
    auto& io = session.io;
    for (;;) {
        s.PatWebLoginScript = script;
        if (!IsRefusal(s.PatWebReply) && !IsLoginFailure(s.PatWebReply)) s.PatWebReply.clear();
        io.windows.show(shared::kPatentWebLoginWindow);
        while (io.windows.isLoaded(shared::kPatentWebLoginWindow) && !io.programEnd.ended()) io.events.wait(20);
        if (io.programEnd.ended()) return LoginOutcome::Ended;
        const QString reply = s.PatWebReply;
        // Checked before IsLoginFailure: the closed text also begins "ERR " and would otherwise be
        // reported as Failed.
        if (reply == kLoginClosedReply) return LoginOutcome::Closed;
        if (IsLoginFailure(reply)) return LoginOutcome::Failed;
        if (reply.isEmpty()) return LoginOutcome::Closed; // the window went without a word
        ticket = TicketAfterReply(reply, ticket);
        // Every ticket taken, including one from a refusal, is handed to the log as a secret
        // before anything further is logged.
        io.log.addSecret(ticket);
        if (!IsRefusal(reply)) return LoginOutcome::Replied;
        // Refused: the window comes back with its message until another reply arrives.
    }
}

QString LoginStatusText(int attempt, const QString& ending, bool signPlace)
{
    // signPlace picks shared::numberText over the plain decimal for the attempt count.
    return kLoginStatusHead + (signPlace ? shared::numberText(attempt) : QString::number(attempt)) + ending;
}

} // namespace tovrin::patentweb
