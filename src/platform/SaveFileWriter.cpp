#include "platform/SaveFileWriter.h"

#include <QSaveFile>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tovrin::platform {

namespace {
// Blocks waiting for the thread before write() waits for it to catch up.
constexpr std::size_t kQueued = 2;
// The written data is synced once this much more was written and no block waits.
constexpr qint64 kSyncEvery = 4 << 20;

bool syncData(int fd)
{
#ifdef __linux__
    return ::fdatasync(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}
} // namespace

struct SaveFileWriter::Output {
    QSaveFile file;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> queued;
    std::vector<QByteArray> spare;
    bool closing = false;
    // The thread's own, read once it has ended.
    bool failed = false;
    QString error;
    qint64 written = 0;
    qint64 synced = 0;
    bool syncs = true;
    std::thread thread;

    explicit Output(const QString& path) : file(path) {}

    void run()
    {
        for (;;) {
            QByteArray block;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return !queued.empty() || closing; });
                if (queued.empty()) return;
                block = std::move(queued.front());
                queued.pop_front();
            }
            put(block);
            block.resize(0);
            bool waiting;
            {
                std::lock_guard lock(mutex);
                spare.push_back(std::move(block));
                waiting = !queued.empty();
            }
            changed.notify_all();
            if (!waiting) syncIfDue();
        }
    }

    void put(const QByteArray& block)
    {
        if (failed) return;
        if (file.write(block) != block.size()) {
            failed = true;
            error = file.errorString();
            return;
        }
        written += block.size();
    }

    // A file system that cannot sync is written without it, as the commit treats it; any other
    // failed sync fails the commit, as its error may not be reported again to the commit's own.
    void syncIfDue()
    {
        if (failed || !syncs || written - synced < kSyncEvery) return;
        if (!syncData(file.handle())) {
            if (errno == EINVAL || errno == ENOTSUP || errno == EROFS) {
                syncs = false;
                return;
            }
            failed = true;
            error = qt_error_string(errno);
            return;
        }
        synced = written;
    }

    // Ends the thread, after the queued blocks unless they are dropped.
    void finish(bool drop)
    {
        {
            std::lock_guard lock(mutex);
            closing = true;
            if (drop) queued.clear();
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }
};

SaveFileWriter::SaveFileWriter() = default;
SaveFileWriter::~SaveFileWriter() { discard(); }

bool SaveFileWriter::open(const QString& path)
{
    discard();
    m_error.clear();
    auto out = std::make_unique<Output>(path);
    // Never write into the target itself: a file that cannot be replaced is a failure.
    out->file.setDirectWriteFallback(false);
    if (!out->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = out->file.errorString();
        return false;
    }
    out->thread = std::thread([o = out.get()] { o->run(); });
    m_out = std::move(out);
    return true;
}

bool SaveFileWriter::isOpen() const { return m_out != nullptr; }

void SaveFileWriter::write(QByteArray& block)
{
    if (!m_out || block.isEmpty()) return;
    {
        std::unique_lock lock(m_out->mutex);
        m_out->changed.wait(lock, [this] { return m_out->queued.size() < kQueued; });
        m_out->queued.push_back(std::move(block));
        block = QByteArray();
        if (!m_out->spare.empty()) {
            block = std::move(m_out->spare.back());
            m_out->spare.pop_back();
        }
    }
    m_out->changed.notify_all();
}

bool SaveFileWriter::commit()
{
    if (!m_out) return false;
    m_out->finish(false);
    bool ok = !m_out->failed;
    if (ok) {
        ok = m_out->file.commit();
        if (!ok) m_error = m_out->file.errorString();
    } else {
        m_error = m_out->error;
        m_out->file.cancelWriting();
        m_out->file.commit();
    }
    m_out.reset();
    return ok;
}

void SaveFileWriter::discard()
{
    if (!m_out) return;
    m_out->finish(true);
    m_out->file.cancelWriting();
    m_out->file.commit(); // removes the temporary file, leaves the target
    m_out.reset();
}

QString SaveFileWriter::errorString() const { return m_error; }

} // namespace tovrin::platform
