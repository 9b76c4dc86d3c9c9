/*
 * Talks to an HTTP drawing service: tells replies apart by their first bytes, builds the request
 * URLs, probes whether drawings come without a login, takes the ticket from a login reply, and
 * saves drawings into the source folder's view folder. FetchAllDrawings walks the page files from
 * last to first, reads each only up to its first drawing tag, and calls FetchPageDrawing for each
 * drawing not yet on disk. Every request goes through the given Http with kDrawingBounds.
 */
#include "browsing/ClipService.h"

#include "browsing/PageFiles.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Http.h"
#include "platform/TextLineReader.h"
#include "shared/ProgramMarks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <algorithm>

namespace tovrin::browsing {

bool IsRefusal(const QByteArray& r) { return r.size() >= 2 && r.startsWith("NO"); }
// A PNG file begins with one byte and then "PNG", so "PN" at index 1 marks a picture.
bool IsPngReply(const QByteArray& r) { return r.size() >= 3 && r.mid(1, 2) == "PN"; }
bool IsRetryReply(const QByteArray& r) { return r.startsWith("Con"); }

QString ProbeUrl(const QString& host)
{
    return QStringLiteral("http://") + host + QStringLiteral(":80/cgi-bin/getclip?ticket=&patent=US5001001");
}

QString DrawingUrl(const QString& host, const QString& ticket, const QString& number)
{
    // Ticket and number are percent-encoded, so an "&" or "=" in them cannot add query fields.
    return QStringLiteral("http://") + host + QStringLiteral("/cgi-bin/getclip?ticket=") +
           QString::fromLatin1(QUrl::toPercentEncoding(ticket)) + QStringLiteral("&patent=") +
           QString::fromLatin1(QUrl::toPercentEncoding(number));
}

ProbeResult ProbeClipService(platform::Http& http, const QString& host, int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray reply;
    bool replied = false;
    int tries = 0;
    int retries = 0;
    for (;;) {
        const qint64 left = budgetMs - clock.elapsed();
        if (left <= 0) return ProbeResult::NoReply;
        // Each request waits the smaller of kProbeTimeoutMs and the time left; with budget 8000, a
        // first request taking 5000 leaves the next 3000.
        const auto r = http.get(ProbeUrl(host), int(std::min<qint64>(kProbeTimeoutMs, left)), kDrawingBounds);
        // A failed request leaves the previous reply in place; before the first there is none.
        if (r.ok) {
            reply = r.body;
            replied = true;
        } else if (!replied) {
            return ProbeResult::NoReply;
        }
        // Order matters: a two-byte reply is "NO" (login) or anything else (no login), before the
        // longer tests; a failed request after a reply tests the old reply again, so an earlier
        // "Con" counts one more retry.
        if (reply.size() < 2) return ProbeResult::LoginNeeded;
        if (IsRefusal(reply)) return ProbeResult::LoginNeeded;
        if (reply.size() == 2) return ProbeResult::NoLogin;
        if (IsPngReply(reply)) return ProbeResult::NoLogin;
        if (IsRetryReply(reply)) {
            if (++retries >= kProbeRetryLimit) return ProbeResult::NoReply;
            continue;
        }
        // An unrecognised reply is asked again at once, up to kProbeTries of them.
        if (++tries >= kProbeTries) return ProbeResult::LoginNeeded;
    }
}

std::optional<QString> TicketFromLoginReply(const QString& reply)
{
    if (!reply.startsWith(QLatin1String("YES "))) return std::nullopt;
    // The four characters of "YES " are skipped; "YES " alone gives an empty ticket.
    return reply.mid(4).trimmed();
}

bool FetchPageDrawing(platform::Http& http, const QString& host, const QString& ticket, const QString& sourceFolder,
                      const QString& number)
{
    const auto r = http.get(DrawingUrl(host, ticket, number), kDrawingTimeoutMs, kDrawingBounds);
    // Only a picture the server answers 200 with is the drawing: an error status may carry a
    // gateway's own picture.
    if (!r.ok || r.status != 200 || !IsPngReply(r.body)) return false;
    // The view folder is made first, since the write does not create it.
    QDir().mkpath(platform::joinPath(sourceFolder, kViewFolder));
    return platform::atomicWrite(DrawingPath(sourceFolder, number), r.body);
}

BulkResult FetchAllDrawings(platform::Http& http, const QString& host, const QString& ticket,
                            const QString& sourceFolder, const std::vector<QString>& pages,
                            const std::function<void(int, int)>& progress, const std::function<bool()>& stop)
{
    BulkResult result;
    const int count = int(pages.size());
    for (int position = 1; position <= count; ++position) {
        if (progress) progress(position, count);
        // Each page in the set it declares, up to its first drawing tag.
        QString number;
        platform::forEachPageLine(
            pages[size_t(count - position)],
            [&](const QString& line) {
                // The title and the drawing tag also as a browser writes them back.
                bool titled = false;
                const QString title =
                    shared::textBetweenMarks(line, shared::kPageTitleOpen, shared::kPageTitleClose, &titled);
                // The number is that of the last title seen before the tag.
                if (titled) number = PageNumberFromTitle(title);
                const shared::MarkSpan i = shared::findProgramMark(line, shared::kImageTag);
                // Returning true reads on; a tag with no ">" after it on its line is not taken.
                if (!i || line.indexOf(QLatin1Char('>'), i.at) < 0) return true;
                // Drawings already on disk are skipped, so a second run asks only for the missing
                // ones.
                if (!QFile::exists(DrawingPath(sourceFolder, number))) {
                    ++result.requested;
                    if (FetchPageDrawing(http, host, ticket, sourceFolder, number)) ++result.written;
                }
                // Returning false ends the reading of this page at its first tag.
                return false;
            },
            platform::readBound(platform::FileKind::BrowserFile));
        // Asked after the page is done, so a stop never cuts a page in half.
        if (stop && stop()) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

} // namespace tovrin::browsing
