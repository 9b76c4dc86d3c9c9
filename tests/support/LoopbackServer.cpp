#include "LoopbackServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace tovrin::test {

LoopbackServer::LoopbackServer()
{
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
    if (buf.size() < headerEnd + 4 + length) return;
    req.body = buf.mid(headerEnd + 4, length);
    s->setProperty("buf", QByteArray());
    requests.append(req);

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
    if (reply.silent) return;
    if (reply.streamBytes > 0) {
        stream(s, reply);
        return;
    }
    auto send = [s, reply] {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType +
                         "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n" + reply.headers + "\r\n" +
                         reply.body;
        s->write(out);
        s->disconnectFromHost();
    };
    if (reply.delayMs > 0) QTimer::singleShot(reply.delayMs, s, send);
    else send();
}

void LoopbackServer::stream(QTcpSocket* s, const Reply& reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.contentType + "\r\n";
    if (reply.streamLength) head += "Content-Length: " + QByteArray::number(reply.streamBytes) + "\r\n";
    s->write(head + "Connection: close\r\n" + reply.headers + "\r\n");
    auto left = std::make_shared<qint64>(reply.streamBytes);
    const auto more = [s, left] {
        static const QByteArray filler(64 * 1024, 'x');
        while (*left > 0 && s->bytesToWrite() < 256 * 1024) {
            const qint64 n = std::min<qint64>(*left, filler.size());
            s->write(filler.constData(), n);
            *left -= n;
        }
        if (*left == 0) {
            *left = -1;
            s->disconnectFromHost();
        }
    };
    connect(s, &QTcpSocket::bytesWritten, s, more);
    more();
}

} // namespace tovrin::test
