/*
 * Serves HTTP/1.1 on the loopback interface for tests. Each connection's bytes are gathered until
 * a whole request, head and Content-Length body, is in; the request is recorded and a reply is
 * chosen from the responder, the queued replies, the fixed replies, the default or a 404. Ordinary
 * replies are written on the socket and the connection is closed, at once or after a delay. Raw
 * replies go out as given and may end in a reset. Streamed replies are handed, on a duplicated
 * descriptor, to a Streams thread. Destruction stops listening, then shuts and joins every stream.
 */
#include "LoopbackServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tovrin::test {

// The threads that write streamed bodies, each on its own copy of the connection's descriptor,
// with blocking writes: the body goes out as fast as the client takes it whether or not the
// client's thread lets the test's events run. The server's end shuts every stream still going.
struct LoopbackServer::Streams {
    // Guards `open`, which the writer threads and the destructor both change.
    std::mutex lock;
    // A thread erases and closes its descriptor under the lock, so the destructor never shuts a
    // descriptor that is already closed.
    std::vector<int> open; // descriptors still written to
    // Joined only in the destructor, so a finished thread stays in the list until then.
    std::vector<std::thread> threads;

    void start(int fd, QByteArray head, qint64 bytes)
    {
        {
            std::lock_guard<std::mutex> g(lock);
            open.push_back(fd);
        }
        threads.emplace_back([this, fd, head = std::move(head), bytes] {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            const auto sendAll = [fd](const char* data, qint64 n) {
                while (n > 0) {
                    // MSG_NOSIGNAL makes a client that went away give an error rather than
                    // SIGPIPE, so sendAll returns false and the stream stops.
                    const ssize_t sent = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
                    if (sent <= 0) return false;
                    data += sent;
                    n -= sent;
                }
                return true;
            };
            static const QByteArray filler(64 * 1024, 'x');
            bool going = sendAll(head.constData(), head.size());
            // For example, 1 MiB of streamBytes with a 100-byte body leaves 1048476 bytes: fifteen
            // full 64 KiB sends, then a last one of 65436.
            for (qint64 left = bytes; going && left > 0; left -= filler.size())
                going = sendAll(filler.constData(), std::min<qint64>(left, filler.size()));
            std::lock_guard<std::mutex> g(lock);
            std::erase(open, fd);
            ::close(fd);
        });
    }

    ~Streams()
    {
        {
            std::lock_guard<std::mutex> g(lock);
            // shutdown() wakes a send() blocked on a client that stopped reading, so the joins
            // below do not hang.
            for (const int fd : open) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : threads) t.join();
    }
};

LoopbackServer::~LoopbackServer()
{
    // Listening stops first so that no new connection comes in while the streams are being shut
    // and joined.
    m_server.close();
    m_streams.reset();
}

LoopbackServer::LoopbackServer() : m_streams(std::make_unique<Streams>())
{
    // Port 0 lets the system choose a free port; port() reads it back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (auto* s = m_server.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { handle(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void LoopbackServer::handle(QTcpSocket* s)
{
    // readyRead may bring a request in pieces, so the bytes so far are kept on the socket as a
    // property until the request is whole.
    QByteArray buf = s->property("buf").toByteArray() + s->readAll();
    s->setProperty("buf", buf);
    const auto headerEnd = buf.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    Request req;
    const auto lines = buf.left(headerEnd).split('\n');
    const auto first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].indexOf(':');
        if (colon > 0) req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int length = req.headers.value("content-length").toInt();
    // For example, a head ending at 50 with Content-Length 10 needs 50 + 4 + 10 = 64 bytes; with
    // fewer, the next readyRead adds to `buf`.
    if (buf.size() < headerEnd + 4 + length) return;
    req.body = buf.mid(headerEnd + 4, length);
    s->setProperty("buf", QByteArray());
    requests.append(req);

    // "/a?b=1" gives "/a"; a path without "?" stays whole.
    const QByteArray bare = req.path.left(req.path.indexOf('?') < 0 ? req.path.size() : req.path.indexOf('?'));
    Reply reply;
    const auto answered = responder ? responder(req) : std::nullopt;
    if (answered) reply = *answered;
    else if (!m_queued.value(req.path).isEmpty()) reply = m_queued[req.path].takeFirst();
    else if (!m_queued.value(bare).isEmpty()) reply = m_queued[bare].takeFirst();
    else if (m_replies.contains(req.path)) reply = m_replies.value(req.path);
    else if (m_replies.contains(bare)) reply = m_replies.value(bare);
    else if (m_hasDefault) reply = m_default;
    else reply = {404, "not found", "text/plain", 0, false};
    // The socket stays open without an answer until the client gives up.
    if (reply.silent) return;
    if (reply.streamBytes > 0) {
        stream(s, reply);
        return;
    }
    if (!reply.raw.isEmpty() || reply.reset) {
        sendRaw(s, reply);
        return;
    }
    // The reply is captured by value, so a delayed send has its own copy; a timer whose socket is
    // gone is dropped by Qt.
    auto send = [s, reply] {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                         "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n" +
                         reply.headers + "\r\n" + reply.body;
        s->write(out);
        s->disconnectFromHost();
    };
    if (reply.delayMs > 0) QTimer::singleShot(reply.delayMs, s, send);
    else send();
}

void LoopbackServer::stream(QTcpSocket* s, const Reply& reply)
{
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType + "\r\n";
    if (reply.streamLength) head += "Content-Length: " + QByteArray::number(reply.streamBytes) + "\r\n";
    head += "Connection: close\r\n" + reply.headers + "\r\n";
    // The thread writes on a copy of the descriptor; the socket here lets go of its own.
    const int fd = ::dup(int(s->socketDescriptor()));
    // The socket's handlers go first, so nothing more on it reaches handle(); abort() then closes
    // Qt's descriptor while the copy keeps the connection open.
    s->disconnect(this);
    s->abort();
    if (fd >= 0) m_streams->start(fd, head + reply.body, reply.streamBytes - reply.body.size());
}

void LoopbackServer::sendRaw(QTcpSocket* s, const Reply& reply)
{
    s->write(reply.raw);
    s->flush();
    if (!reply.reset) {
        s->disconnectFromHost();
        return;
    }
    // The client has the bytes before the reset comes.
    QTimer::singleShot(200, s, [s] {
        // A linger of zero seconds makes the close send a reset instead of an orderly end.
        const linger hard{1, 0};
        ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        s->abort();
    });
}

} // namespace tovrin::test
