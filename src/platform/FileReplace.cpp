#include "FileReplace.h"

#include "Cp932.h"
#include "SaveFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tovrin::platform {

bool atomicWrite(const QString& path, const QByteArray& bytes, QString* error)
{
    SaveFileWriter out;
    if (out.open(path)) {
        out.write(bytes);
        if (out.commit()) return true;
    }
    if (error) *error = out.errorString();
    return false;
}

namespace {

// The permissions of a new file under the user's umask, as atomicWrite() gives them.
constexpr mode_t kNewFileMode = 0666;

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Whether an open file can be named by its /proc path (there is a /proc).
bool procFdPaths()
{
    static const bool there = QFileInfo::exists(QStringLiteral("/proc/self/fd"));
    return there;
}

bool failWith(QString* error, int code)
{
    if (error) *error = qt_error_string(code);
    return false;
}

// Gives the unnamed file open as `fd` the name `name`; false (errno set) when it cannot.
bool linkOpenFile(int fd, const char* name)
{
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, proc, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
}

// Names the whole file open as `fd` under a fresh name beside `target`, then renames it over
// `target`: for a name that is taken.
bool renameOver(int fd, const QByteArray& target, QString* error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (!linkOpenFile(fd, temp.constData())) {
            if (errno == EEXIST) continue;
            return failWith(error, errno);
        }
        if (std::rename(temp.constData(), target.constData()) == 0) return true;
        const int code = errno;
        ::unlink(temp.constData());
        return failWith(error, code);
    }
    return failWith(error, EEXIST);
}

} // namespace

bool ReplaceMany::write(const QString& path, const QByteArray& bytes, QString* error)
{
    return write(path, [&bytes](const Piece& put) { return put(bytes); }, error);
}

// The bytes go to an unnamed file in the folder, which is given its name only once it is whole:
// a run cut short leaves neither a part of a file nor a temporary one. A name that is taken is
// replaced by a rename, so that the old file stays whole until the new one is.
bool ReplaceMany::write(const QString& path, const std::function<bool(const Piece&)>& fill, QString* error)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QByteArray target = QFile::encodeName(path);
    const int fd = procFdPaths() ? ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode) : -1;
    if (fd < 0) {
        // A file system without unnamed files: a named temporary file renamed into place.
        if (!procFdPaths() || errno == EOPNOTSUPP || errno == EISDIR) return writeThroughTemporary(path, fill, error);
        return failWith(error, errno);
    }
    int code = 0;
    bool ok = fill([fd, &code](QByteArrayView piece) {
        if (writeAll(fd, piece)) return true;
        code = errno;
        return false;
    });
    if (!ok) {
        failWith(error, code ? code : EIO);
    } else if (!linkOpenFile(fd, target.constData())) {
        ok = errno == EEXIST ? renameOver(fd, target, error) : failWith(error, errno);
    }
    ::close(fd);
    if (ok) written(folder);
    return ok;
}

void ReplaceMany::written(const QString& folder)
{
    const QMutexLocker lock(&m_lock);
    if (folder == m_lastFolder) return;
    m_lastFolder = folder;
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (!m_folders.contains(absolute)) m_folders << absolute;
}

bool ReplaceMany::writeThroughTemporary(const QString& path, const std::function<bool(const Piece&)>& fill, QString* error)
{
    QTemporaryFile tmp(path + QStringLiteral(".XXXXXX"));
    tmp.setAutoRemove(true);
    const bool filled = tmp.open() && fill([&tmp](QByteArrayView piece) {
        return tmp.write(piece.data(), piece.size()) == piece.size();
    });
    if (!filled || !tmp.flush()) {
        if (error) *error = tmp.errorString();
        return false;
    }
    // The temporary file is private; the usual permissions of a new file.
    tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    tmp.close();
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return failWith(error, errno);
    tmp.setAutoRemove(false);
    written(QFileInfo(path).absolutePath());
    return true;
}

bool ReplaceMany::sync()
{
    const QMutexLocker lock(&m_lock);
    bool ok = true;
    for (const QString& folder : std::as_const(m_folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            ok = false;
            continue;
        }
        if (::syncfs(fd) != 0) ok = false;
        ::close(fd);
    }
    m_folders.clear();
    m_lastFolder.clear();
    return ok;
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray out;
    for (const auto& l : lines) {
        out += cp932::encode(l);
        out += "\r\n";
    }
    return out;
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error)
{
    return atomicWrite(path, encodeLines(lines), error);
}


} // namespace tovrin::platform
