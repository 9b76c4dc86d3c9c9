#include "Http.h"

#include "EventLog.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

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
    const bool loopback = host == QLatin1String("localhost") || host == QLatin1String("::1") ||
                          host.startsWith(QLatin1String("127."));
    if (loopback && mapped.scheme() == QLatin1String("https")) mapped.setScheme(QStringLiteral("http"));
    return mapped;
}

QString maskSecrets(const QString& url)
{
    QString out = url;
    for (const QLatin1String key : {QLatin1String("password="), QLatin1String("ticket=")}) {
        qsizetype from = 0;
        while ((from = out.indexOf(key, from, Qt::CaseInsensitive)) >= 0) {
            const qsizetype start = from + key.size();
            qsizetype end = start;
            while (end < out.size() && out[end] != QLatin1Char('&') && out[end] != QLatin1Char('#') && !out[end].isSpace()) ++end;
            out.replace(start, end - start, QStringLiteral("***"));
            from = start + 3;
        }
    }
    return out;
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

HttpResponse QtHttp::get(const QString& url, int timeoutMs)
{
    return request(QStringLiteral("GET"), url, {}, {}, timeoutMs);
}

HttpResponse QtHttp::post(const QString& url, const QByteArray& body, const QString& contentType, int timeoutMs)
{
    return request(QStringLiteral("POST"), url, body, contentType, timeoutMs);
}

HttpResponse QtHttp::request(const QString& method, const QString& url, const QByteArray& body,
                             const QString& contentType, int timeoutMs)
{
    HttpResponse r;
    const QUrl original = QUrl::fromUserInput(url);
    if (!original.isValid() || (original.scheme() != QLatin1String("http") && original.scheme() != QLatin1String("https"))) {
        r.error = QStringLiteral("invalid address: ") + maskSecrets(url);
        return r;
    }
    if (m_aborted) {
        r.error = QStringLiteral("aborted: the program is ending");
        return r;
    }
    const QUrl target = mapHost(original, m_map);
    if (m_log) {
        m_log->write({{QStringLiteral("http"), method}, {QStringLiteral("url"), maskSecrets(original.toString())},
                      {QStringLiteral("to"), maskSecrets(target.toString())}});
    }
    QNetworkAccessManager& nam = *m_nam;
    QNetworkRequest req(target);
    if (target.host() != original.host()) req.setRawHeader("Host", original.host().toUtf8());
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!contentType.isEmpty()) req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply* reply = method == QLatin1String("POST") ? nam.post(req, body) : nam.get(req);
    m_pending.append(reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs);
    if (!reply->isFinished()) loop.exec();
    timer.stop();
    m_pending.removeOne(reply);
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_aborted) {
        r.error = QStringLiteral("aborted: the program is ending");
    } else if (timedOut) {
        r.timedOut = true;
        r.error = QStringLiteral("timed out");
    } else if (r.status == 0) {
        r.error = maskSecrets(reply->errorString());
    } else {
        r.ok = true;
        r.body = reply->readAll();
    }
    reply->deleteLater();
    return r;
}

} // namespace tovrin::platform
