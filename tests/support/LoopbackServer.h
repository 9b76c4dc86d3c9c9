#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <optional>

namespace tovrin::test {

// A small HTTP server on 127.0.0.1 for tests: fixed replies by path, slow or silent replies,
// error statuses. Requests are recorded.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/html";
        int delayMs = 0;     // answer after this long
        bool silent = false; // never answer
        QByteArray headers;  // further header lines, each ending "\r\n" ("Set-Cookie: …\r\n")
        // A body of this many bytes (`body`, then filler) sent as the client takes them, never held whole;
        // with `streamLength` false the reply names no length and ends when the server closes.
        // Streamed bodies are written by a thread of their own, apart from the client's.
        qint64 streamBytes = 0;
        bool streamLength = true;
        // Sent as it stands in place of the reply built from the fields above (a reply cut
        // short, a chunked reply without its last chunk, a body that does not decompress), then
        // the connection is closed, or reset when `reset` is set.
        QByteArray raw;
        bool reset = false;
    };
    struct Request {
        QByteArray method;
        QByteArray path;                       // with the query
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };

    LoopbackServer();
    ~LoopbackServer() override;
    quint16 port() const { return m_server.serverPort(); }
    QString hostPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QString url(const QString& path) const { return QStringLiteral("http://%1%2").arg(hostPort(), path); }
    // Reply for a path (without the query, or with it for an exact match).
    void on(const QByteArray& path, const Reply& reply) { m_replies.insert(path, reply); }
    void onAny(const Reply& reply)
    {
        m_default = reply;
        m_hasDefault = true;
    }
    // A reply for the next request of a path (bare or with its query) only; queued replies go
    // out in order before the path's fixed reply.
    void queue(const QByteArray& path, const Reply& reply) { m_queued[path].append(reply); }
    QList<Request> requests;
    // Asked first for every request (a server whose reply depends on the request's headers);
    // nullopt: the replies set above.
    std::function<std::optional<Reply>(const Request&)> responder;

private:
    void handle(QTcpSocket* socket);
    void stream(QTcpSocket* socket, const Reply& reply);
    void sendRaw(QTcpSocket* socket, const Reply& reply);
    struct Streams;
    std::unique_ptr<Streams> m_streams;
    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
    QHash<QByteArray, QList<Reply>> m_queued;
    Reply m_default;
    bool m_hasDefault = false;
};

} // namespace tovrin::test
