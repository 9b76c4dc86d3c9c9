#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkCookie;
class QNetworkReply;

namespace tovrin::platform {

class EventLog;

// Why a request gave no whole reply.
enum class HttpFailure {
    None,
    InvalidAddress, // not an http or https address
    NoReply,        // no connection, or it closed before any reply
    TimedOut,
    TooLarge,        // the reply passed the request's cap
    Cut,             // the reply came but not whole: shorter than its length, a connection reset
                     // mid-body, a body that does not decompress, a chunked reply without its last
                     // chunk (this one only as far as the library reports it: Qt 6.4 may end such a
                     // reply at the close as whole)
    RedirectRefused, // a redirect that is not followed (another host, off the web, to this computer)
    Aborted,         // the program is ending
};

struct HttpResponse {
    bool ok = false; // a whole reply arrived (any status)
    bool timedOut = false;
    bool tooLarge = false; // the reply passed the request's cap: nothing of it is kept (but see keepHead)
    HttpFailure failure = HttpFailure::None;
    int status = 0;  // HTTP status code
    QByteArray body; // empty unless ok, or the head of a reply too large with keepHead
    QString error;   // why there is no reply
};

// What one request may take: the most bytes its reply may have (a larger one fails the request,
// and nothing of it is kept) and whether a redirect may lead to another host than the one asked.
// With keepHead, a reply past the cap still fails, but its first maxBytes stay in the body, so
// that a caller whose text stands at a reply's start can read it.
struct HttpBounds {
    static constexpr qint64 kDefaultMaxBytes = 16 << 20;
    qint64 maxBytes = kDefaultMaxBytes;
    bool sameHostOnly = false;
    bool keepHead = false;
};

// The Internet transfer control: GET and POST with a time-out. Host names are mapped by
// TOVRIN_HOST_MAP ("host=127.0.0.1:port,…") so that tests never leave the machine.
class Http {
public:
    // Where a caller sets no time-out, the control's own 60 seconds apply.
    static constexpr int kDefaultTimeoutMs = 60000;
    virtual ~Http() = default;
    // Redirects are followed to http and https addresses (never from https to http, never from a
    // host outside this computer to a loopback, link-local or private address), at most
    // kMaxRedirects of them, each one logged.
    static constexpr int kMaxRedirects = 10;
    virtual HttpResponse get(const QString& url, int timeoutMs = kDefaultTimeoutMs, HttpBounds bounds = {}) = 0;
    virtual HttpResponse post(const QString& url, const QByteArray& body, const QString& contentType,
                              int timeoutMs = kDefaultTimeoutMs, HttpBounds bounds = {}) = 0;
    // A cookie the program's browser view received from `url` (a login): the run's later
    // requests send it as the server's own cookies.
    virtual void addCookie(const QNetworkCookie& cookie, const QUrl& url)
    {
        (void)cookie;
        (void)url;
    }
    // Ends the request under way at once (the program is ending): it returns without a reply,
    // and so does every later request.
    virtual void abortAll() {}
};

// host → "127.0.0.1:port"
using HostMap = QHash<QString, QString>;
HostMap parseHostMap(const QString& spec);
// The URL with its host replaced by the mapped loopback address, if any. A request mapped to a
// loopback address goes as plain http (the test servers speak no TLS).
QUrl mapHost(const QUrl& url, const HostMap& map);
// Whether a host is this computer or its network: "localhost", this computer's own host name, a
// loopback, link-local, private or unspecified address (IPv4 or IPv6), written as an address.
bool isLocalNetworkHost(const QString& host);

// One network manager, and so one cookie jar, for every request of the run.
class QtHttp : public Http {
public:
    explicit QtHttp(HostMap map = {}, EventLog* log = nullptr);
    ~QtHttp() override;
    // A copy is a new run: same host map and log, a network manager (and cookie jar) of its own.
    QtHttp(const QtHttp& other);
    QtHttp& operator=(const QtHttp& other);
    void addCookie(const QNetworkCookie& cookie, const QUrl& url) override;
    HttpResponse get(const QString& url, int timeoutMs = kDefaultTimeoutMs, HttpBounds bounds = {}) override;
    HttpResponse post(const QString& url, const QByteArray& body, const QString& contentType,
                      int timeoutMs = kDefaultTimeoutMs, HttpBounds bounds = {}) override;
    HostMap& hostMap() { return m_map; }
    void abortAll() override;

private:
    HttpResponse request(const QString& method, const QString& url, const QByteArray& body, const QString& contentType,
                         int timeoutMs, const HttpBounds& bounds);
    // One hop: the request to `address` (unmapped) and its reply, read up to the cap.
    HttpResponse send(const QString& method, const QUrl& address, const QByteArray& body, const QString& contentType,
                      int timeoutMs, const HttpBounds& bounds, QUrl* redirect);
    HostMap m_map;
    EventLog* m_log;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    QList<QNetworkReply*> m_pending;
    bool m_aborted = false;
};

} // namespace tovrin::platform
