/*
 * Gives each outside service's host, taken from its environment variable when that is set and not
 * blank and otherwise from a fixed default; percent-encodes a value for an address; and turns a
 * reply that did not arrive whole into a Japanese message.
 */
#include "shared/ServiceHosts.h"

#include "platform/Http.h"

#include <QUrl>
#include <QtGlobal>

namespace tovrin::shared {

namespace {
QString hostOr(const char* variable, const char* fallback)
{
    // Trimmed, so a variable holding only blanks falls back to the default.
    const QString v = qEnvironmentVariable(variable).trimmed();
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}
} // namespace

QString patentWebHost() { return hostOr("TOVRIN_PATENTWEB_HOST", "patentweb.example.com"); }
QString usptoFullTextHost() { return hostOr("TOVRIN_USPTO_HOST", "patft.uspto.gov"); }
QString usptoPublishedHost() { return hostOr("TOVRIN_USPTO_APP_HOST", "appft1.uspto.gov"); }
QString espacenetHost() { return hostOr("TOVRIN_ESPACENET_HOST", "v3.espacenet.com"); }
QString inquiryPageHost() { return hostOr("TOVRIN_IPDL_HOST", "www.ipdl.inpit.go.jp"); }

QString urlPart(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString httpFailureReason(const platform::HttpResponse& reply)
{
    using platform::HttpFailure;
    if (reply.ok) return {};
    switch (reply.failure) {
    case HttpFailure::TimedOut: return QStringLiteral("応答がありません（時間切れ）");
    case HttpFailure::Cut: return QStringLiteral("応答が途中で切れました");
    case HttpFailure::TooLarge: return QStringLiteral("応答が大きすぎます");
    case HttpFailure::RedirectRefused: {
        const qsizetype colon = reply.error.indexOf(QStringLiteral(": "));
        return QStringLiteral("転送を拒否しました: ") + (colon < 0 ? reply.error : reply.error.mid(colon + 2));
    }
    // An empty error text still yields a message, so a failed reply never gives an empty reason.
    default: return reply.error.isEmpty() ? QStringLiteral("応答がありません") : reply.error;
    }
}

} // namespace tovrin::shared
