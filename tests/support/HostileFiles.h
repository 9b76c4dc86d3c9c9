#pragma once
// Files that are not files, as archives from outside bring them into a batch: a link to an
// endless device and a named pipe no one writes to; a pipe with bytes in it, and a watch that
// counts the opens of a path, to show a file was never opened or read.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin::test {

// Replaces `path` (a file or nothing) by a symbolic link to /dev/zero.
inline bool linkToDevZero(const QString& path)
{
    QFile::remove(path);
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// Replaces `path` (a file or nothing) by a named pipe.
inline bool makePipe(const QString& path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A named pipe at `path` that holds `bytes` while it lives: this side holds it open for reading
// and writing, so a reader that opened it would not wait and would take the bytes.
class FilledPipe {
public:
    FilledPipe(const QString& path, const QByteArray& bytes) : m_bytes(bytes)
    {
        if (!makePipe(path)) return;
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0 && ::write(m_fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size())) close();
    }
    ~FilledPipe() { close(); }
    FilledPipe(const FilledPipe&) = delete;
    FilledPipe& operator=(const FilledPipe&) = delete;
    bool ok() const { return m_fd >= 0; }
    // Whether every byte is still in the pipe (read out here, so asked once).
    bool untouched()
    {
        if (m_fd < 0) return false;
        QByteArray left(m_bytes.size() + 1, '\0');
        const ssize_t n = ::read(m_fd, left.data(), size_t(left.size()));
        return n >= 0 && left.left(qsizetype(n)) == m_bytes;
    }

private:
    void close()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    QByteArray m_bytes;
    int m_fd = -1;
};

// Counts the opens of the file at `path` (a pipe included) from now on, by any process.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~OpenWatch()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool ok() const { return m_fd >= 0; }
    // The opens seen since the last call; -1 when the watch could not be set.
    int opens()
    {
        if (m_fd < 0) return -1;
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->mask & IN_OPEN) ++count;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return count;
    }

private:
    int m_fd = -1;
};

} // namespace tovrin::test
