#pragma once
#include "platform/Http.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tovrin::browsing {

// Replies of the drawing service told apart by their first bytes.
bool IsRefusal(const QByteArray& reply);    // "NO" at bytes 1 and 2
bool IsPngReply(const QByteArray& reply);   // "PN" at bytes 2 and 3
bool IsRetryReply(const QByteArray& reply); // "Con" at bytes 1 to 3

inline constexpr int kDrawingTimeoutMs = 20000;
// A clip is a PNG of some hundred KB; a larger reply, or a redirect to another host, fails the
// request and nothing is saved.
inline constexpr platform::HttpBounds kDrawingBounds{8 << 20, true};
// Unrecognised probe replies before a login, and repeats of "Con" replies before giving up
// (the service busy for good).
inline constexpr int kProbeTries = 3;
inline constexpr int kProbeRetryLimit = 50;
// The probe is bounded so that the browser opens soon even when the service does not answer:
// each request waits at most kProbeTimeoutMs, all of them together at most kProbeBudgetMs.
inline constexpr int kProbeTimeoutMs = 5000;
inline constexpr int kProbeBudgetMs = 8000;

QString ProbeUrl(const QString& host);
QString DrawingUrl(const QString& host, const QString& ticket, const QString& number);

enum class ProbeResult {
    NoLogin,     // the service sends drawings without a ticket
    LoginNeeded, // it refused, or gave replies no test recognises
    NoReply,     // no reply within the bounds (unreachable, or busy throughout)
};
// Asks the drawing service whether it sends drawings without a login.
ProbeResult ProbeClipService(platform::Http& http, const QString& host, int budgetMs = kProbeBudgetMs);

// The ticket of an accepted login reply ("YES " + ticket, blanks and line ends trimmed); nullopt for any other reply.
std::optional<QString> TicketFromLoginReply(const QString& reply);

// Fetches the drawing of one page and writes it as "dt/<number>.png"; true when written.
bool FetchPageDrawing(platform::Http& http, const QString& host, const QString& ticket, const QString& sourceFolder,
                      const QString& number);

// Fetches the drawings of every page that has a drawing tag and no drawing file, from position 1
// (the last page of the list) to the first. `progress` gets the position before each page;
// `stop` is asked after each page.
struct BulkResult {
    int requested = 0;
    int written = 0;
    bool stopped = false;
};
BulkResult FetchAllDrawings(platform::Http& http, const QString& host, const QString& ticket,
                            const QString& sourceFolder, const std::vector<QString>& pages,
                            const std::function<void(int position, int count)>& progress,
                            const std::function<bool()>& stop);

} // namespace tovrin::browsing
