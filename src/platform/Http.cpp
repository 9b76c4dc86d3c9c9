#include "Http.h"

#include "EventLog.h"
#include "MaskSecrets.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

#include <zlib.h>

namespace tovrin::platform {

HostMap parseHostMap(const QString& spec)
{
    HostMap map;
    for (const auto& part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        map.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
    }
    return map;
}

QUrl mapHost(const QUrl& url, const HostMap& map)
{
    const auto it = map.constFind(url.host().toLower());
    if (it == map.constEnd()) return url;
    QUrl mapped(url);
    const QString target = it.value();
    const auto colon = target.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        mapped.setHost(target.left(colon));
        mapped.setPort(target.mid(colon + 1).toInt());
    } else {
        mapped.setHost(target);
    }
    const QString host = mapped.host();
    const bool loopback =
        host == QLatin1String("localhost") || host == QLatin1String("::1") || host.startsWith(QLatin1String("127."));
    if (loopback && mapped.scheme() == QLatin1String("https")) mapped.setScheme(QStringLiteral("http"));
    return mapped;
}

bool isLocalNetworkHost(const QString& name)
{
    QString host = name.toLower();
    if (host.endsWith(QLatin1Char('.'))) host.chop(1);
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost"))) return true;
    // This computer's own names.
    const QString own = QHostInfo::localHostName().toLower();
    const QString domain = QHostInfo::localDomainName().toLower();
    if (!own.isEmpty() && (host == own || (!domain.isEmpty() && host == own + QLatin1Char('.') + domain))) return true;
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
    QHostAddress address;
    if (!address.setAddress(host)) return false;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (address.protocol() == QAbstractSocket::IPv4Protocol || mapped) {
        const quint32 a = v4 >> 24;
        const quint32 b = (v4 >> 16) & 0xFF;
        return a == 0 || a == 10 || a == 127 || (a == 169 && b == 254) || (a == 172 && (b & 0xF0) == 16) ||
               (a == 192 && b == 168) || (a == 100 && (b & 0xC0) == 64);
    }
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    return address.isLoopback() || address == QHostAddress(QHostAddress::AnyIPv6) || (v6[0] & 0xFE) == 0xFC ||
           (v6[0] == 0xFE && (v6[1] & 0x80) == 0x80); // fc00::/7 unique local; fe80::/10 and fec0::/10
}

QtHttp::QtHttp(HostMap map, EventLog* log)
    : m_map(std::move(map)), m_log(log), m_nam(std::make_unique<QNetworkAccessManager>())
{
}

QtHttp::~QtHttp() = default;

QtHttp::QtHttp(const QtHttp& other) : QtHttp(other.m_map, other.m_log) {}

QtHttp& QtHttp::operator=(const QtHttp& other)
{
    if (this != &other) {
        m_map = other.m_map;
        m_log = other.m_log;
        m_nam = std::make_unique<QNetworkAccessManager>();
        m_pending.clear();
        m_aborted = false;
    }
    return *this;
}

void QtHttp::addCookie(const QNetworkCookie& cookie, const QUrl& url)
{
    QNetworkCookieJar* jar = m_nam->cookieJar();
    if (!jar) return;
    // The browser view talks to the mapped address: the cookie belongs to where requests go.
    const QUrl target = mapHost(url, m_map);
    if (cookie.domain().isEmpty()) jar->setCookiesFromUrl({cookie}, target);
    else jar->insertCookie(cookie);
}

void QtHttp::abortAll()
{
    m_aborted = true;
    // abort() finishes the reply, which leaves its wait; the list is copied as it shrinks.
    const QList<QNetworkReply*> pending = m_pending;
    for (QNetworkReply* reply : pending) reply->abort();
}

HttpResponse QtHttp::get(const QString& url, int timeoutMs, HttpBounds bounds)
{
    return request(QStringLiteral("GET"), url, {}, {}, timeoutMs, bounds);
}

HttpResponse QtHttp::post(const QString& url, const QByteArray& body, const QString& contentType, int timeoutMs,
                          HttpBounds bounds)
{
    return request(QStringLiteral("POST"), url, body, contentType, timeoutMs, bounds);
}

namespace {
bool webAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
} // namespace

// Redirects are followed here, not by the network manager, so that each hop goes through the
// host map and the log, and a hop to another host can be refused before it is asked.
HttpResponse QtHttp::request(const QString& method, const QString& url, const QByteArray& body,
                             const QString& contentType, int timeoutMs, const HttpBounds& bounds)
{
    HttpResponse r;
    const QUrl original = QUrl::fromUserInput(url);
    if (!webAddress(original)) {
        r.failure = HttpFailure::InvalidAddress;
        r.error = QStringLiteral("invalid address: ") + maskSecrets(url);
        return r;
    }
    QElapsedTimer clock;
    clock.start();
    const int budgetMs = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs;
    QString hopMethod = method;
    QByteArray hopBody = body;
    QUrl address = original;
    for (int hop = 0;; ++hop) {
        if (m_aborted) {
            r = {};
            r.failure = HttpFailure::Aborted;
            r.error = QStringLiteral("aborted: the program is ending");
            return r;
        }
        QUrl redirect;
        const int left = int(std::max<qint64>(1, budgetMs - clock.elapsed()));
        r = send(hopMethod, address, hopBody, hopMethod == method ? contentType : QString(), left, bounds, &redirect);
        if (!r.ok || !redirect.isValid()) return r;
        const QUrl next = address.resolved(redirect);
        QString refused;
        if (!webAddress(next) || (address.scheme() == QLatin1String("https") && next.scheme() == QLatin1String("http")))
            refused = QStringLiteral("redirect to an address that is not followed: ");
        else if (bounds.sameHostOnly && next.host().compare(original.host(), Qt::CaseInsensitive) != 0)
            refused = QStringLiteral("redirect to another host: ");
        // A host outside may not send a request to this computer or its network; the host map's
        // own names (the tests' servers) stay reachable.
        else if (!isLocalNetworkHost(address.host()) && isLocalNetworkHost(next.host()) &&
                 !m_map.contains(next.host().toLower()))
            refused = QStringLiteral("redirect to this computer or its network: ");
        else if (hop + 1 > kMaxRedirects) refused = QStringLiteral("too many redirects: ");
        if (m_log) {
            QJsonObject entry{{QStringLiteral("redirect"), r.status},
                              {QStringLiteral("from"), maskSecrets(address.toString())},
                              {QStringLiteral("url"), maskSecrets(next.toString())}};
            if (!refused.isEmpty()) {
                entry.insert(QStringLiteral("followed"), false);
                entry.insert(QStringLiteral("refused"), refused.left(refused.size() - 2));
            }
            m_log->write(entry);
        }
        if (!refused.isEmpty()) {
            r.ok = false;
            r.body.clear();
            r.failure = HttpFailure::RedirectRefused;
            r.error = refused + maskSecrets(next.toString());
            return r;
        }
        // 307 and 308 repeat the request as it was; the others ask for the new address.
        if (r.status != 307 && r.status != 308) {
            hopMethod = QStringLiteral("GET");
            hopBody.clear();
        }
        address = next;
    }
}

namespace {
enum class Inflated { Whole, Cut, TooLarge };

// A body sent with a content coding, inflated here (the request asks for none, but a server may
// send one all the same): gzip, or deflate as a zlib stream or a raw one. A gzip body is a series
// of members: each that follows and starts with the gzip magic bytes is inflated too, other
// trailing bytes are passed over. Only a stream whose every member reaches its end is whole; the
// output of all members together is held to `maxBytes`.
Inflated inflateBody(const QByteArray& coded, const QByteArray& coding, qint64 maxBytes, QByteArray& out)
{
    out.clear();
    if (coded.isEmpty()) return Inflated::Whole; // a reply without a body (a redirect, a 204) has nothing to inflate
    const bool gzip = coding == "gzip" || coding == "x-gzip";
    const int tries[] = {gzip ? 16 + MAX_WBITS : MAX_WBITS, -MAX_WBITS};
    for (const int windowBits : tries) {
        out.clear();
        z_stream z{};
        if (inflateInit2(&z, windowBits) != Z_OK) return Inflated::Cut;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(coded.constData()));
        z.avail_in = uInt(coded.size());
        char chunk[65536];
        int rc = Z_OK;
        bool large = false;
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            const qint64 made = qint64(sizeof chunk - z.avail_out);
            if (out.size() + made > maxBytes) {
                out.append(chunk, qsizetype(maxBytes - out.size()));
                large = true;
                break;
            }
            out.append(chunk, qsizetype(made));
            if (rc == Z_BUF_ERROR && z.avail_in == 0 && made == 0) break; // the input ended before the stream
            if (rc == Z_STREAM_END && gzip && z.avail_in >= 2 && z.next_in[0] == 0x1F && z.next_in[1] == 0x8B)
                rc = inflateReset(&z); // the next member
        }
        inflateEnd(&z);
        if (large) return Inflated::TooLarge;
        if (rc == Z_STREAM_END) return Inflated::Whole;
        if (rc == Z_DATA_ERROR && !gzip && windowBits == MAX_WBITS && z.total_out == 0)
            continue; // not zlib: raw deflate
        return Inflated::Cut;
    }
    return Inflated::Cut;
}

// Whether the reply's error is the transfer's own (the connection, the proxy, the reply's framing
// or its encoding), not one the library derives from an HTTP status of 400 or more, which is a
// reply like any other. Below 400 every error is the transfer's (a body that does not
// decompress is an "unknown content" error).
bool transferError(QNetworkReply::NetworkError e, int status)
{
    if (e == QNetworkReply::NoError) return false;
    if (status < 400) return true;
    if (e == QNetworkReply::ProxyAuthenticationRequiredError) return status != 407;
    return (e >= QNetworkReply::ConnectionRefusedError && e <= QNetworkReply::UnknownProxyError) ||
           e == QNetworkReply::ProtocolUnknownError || e == QNetworkReply::ProtocolFailure;
}
} // namespace

HttpResponse QtHttp::send(const QString& method, const QUrl& address, const QByteArray& body,
                          const QString& contentType, int timeoutMs, const HttpBounds& bounds, QUrl* redirect)
{
    HttpResponse r;
    const QUrl target = mapHost(address, m_map);
    if (m_log) {
        m_log->write({{QStringLiteral("http"), method},
                      {QStringLiteral("url"), maskSecrets(address.toString())},
                      {QStringLiteral("to"), maskSecrets(target.toString())}});
    }
    QNetworkAccessManager& nam = *m_nam;
    QNetworkRequest req(target);
    if (target.host() != address.host()) req.setRawHeader("Host", address.host().toUtf8());
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Replies uncompressed: the library takes a compressed stream that stops short for whole. A
    // coding sent all the same is inflated below, where a stream without its end is cut.
    req.setRawHeader("Accept-Encoding", "identity");
    if (!contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply* reply = method == QLatin1String("POST") ? nam.post(req, body) : nam.get(req);
    m_pending.append(reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray got;
    // The reply is taken as it comes, so that no more than the cap is ever held.
    const auto take = [&] {
        if (tooLarge || !reply->isOpen()) return;
        const qint64 room = bounds.maxBytes - got.size();
        if (reply->bytesAvailable() > room) {
            tooLarge = true;
            if (bounds.keepHead) got += reply->read(room);
            reply->abort();
            return;
        }
        got += reply->readAll();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > bounds.maxBytes && !tooLarge && !bounds.keepHead) {
            tooLarge = true;
            reply->abort();
        }
    });
    // The bytes that came against the length the reply named: the library may take a close in
    // mid-body for the reply's end.
    qint64 received = 0;
    qint64 named = -1;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 got, qint64 total) {
        received = got;
        named = total;
    });
    QObject::connect(reply, &QIODevice::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);
    if (!reply->isFinished()) loop.exec();
    timer.stop();
    m_pending.removeOne(reply);
    take();
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_aborted) {
        r.failure = HttpFailure::Aborted;
        r.error = QStringLiteral("aborted: the program is ending");
    } else if (tooLarge) {
        r.tooLarge = true;
        r.failure = HttpFailure::TooLarge;
        r.error = QStringLiteral("reply larger than %1 bytes").arg(bounds.maxBytes);
        if (bounds.keepHead) {
            // The head of a coded reply is kept as far as it inflates.
            const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
            if (coding.isEmpty() || coding == "identity") r.body = std::move(got);
            else inflateBody(got, coding, bounds.maxBytes, r.body);
        }
    } else if (timedOut) {
        r.timedOut = true;
        r.failure = HttpFailure::TimedOut;
        r.error = QStringLiteral("timed out");
    } else if (r.status == 0) {
        r.failure = HttpFailure::NoReply;
        r.error = maskSecrets(reply->errorString());
    } else if (transferError(reply->error(), r.status)) {
        // A status came, but not the whole reply: nothing of it is taken.
        r.failure = HttpFailure::Cut;
        r.error = QStringLiteral("reply not whole: ") + maskSecrets(reply->errorString());
    } else if (named >= 0 && received < named) {
        r.failure = HttpFailure::Cut;
        r.error = QStringLiteral("reply not whole: %1 of %2 bytes").arg(received).arg(named);
    } else if (const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
               !coding.isEmpty() && coding != "identity") {
        QByteArray body;
        const bool known = coding == "gzip" || coding == "x-gzip" || coding == "deflate";
        const Inflated inflated = known ? inflateBody(got, coding, bounds.maxBytes, body) : Inflated::Cut;
        if (inflated == Inflated::Whole) {
            r.ok = true;
            r.body = std::move(body);
            if (r.status >= 300 && r.status < 400)
                *redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        } else if (inflated == Inflated::TooLarge) {
            r.tooLarge = true;
            r.failure = HttpFailure::TooLarge;
            r.error = QStringLiteral("reply larger than %1 bytes").arg(bounds.maxBytes);
            if (bounds.keepHead) r.body = std::move(body);
        } else {
            r.failure = HttpFailure::Cut;
            r.error = known ? QStringLiteral("reply not whole: its %1 stream does not reach its end")
                                  .arg(QString::fromLatin1(coding))
                            : QStringLiteral("reply in a coding not read: ") + QString::fromLatin1(coding);
        }
    } else {
        r.ok = true;
        r.body = std::move(got);
        if (r.status >= 300 && r.status < 400)
            *redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    }
    if (m_log && !r.ok && r.failure != HttpFailure::Aborted) {
        m_log->write({{QStringLiteral("http-failed"), maskSecrets(address.toString())},
                      {QStringLiteral("status"), r.status},
                      {QStringLiteral("error"), r.error}});
    }
    reply->deleteLater();
    return r;
}

} // namespace tovrin::platform
