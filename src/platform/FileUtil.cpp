#include "FileUtil.h"

#include "Cp932.h"
#include "SaveFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin::platform {

QString findFileNoCase(const QString& folder, const QString& name)
{
    const QString exact = joinPath(folder, name);
    if (QFileInfo::exists(exact)) return exact;
    const QDir dir(folder);
    const auto entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const auto& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    }
    return {};
}

std::optional<QString> readTextFileNoCase(const QString& folder, const QString& name)
{
    if (auto text = readTextFile(joinPath(folder, name))) return text;
    const QString file = findFileNoCase(folder, name);
    return file.isEmpty() ? std::nullopt : readTextFile(file);
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty()) return name;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

std::optional<QByteArray> readFileBytes(const QString& path)
{
    // Qt's resource files (":/…") through QFile; every other file with the plain system calls,
    // which are much lighter than QFile's for the many small files of a batch.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        QByteArray data = f.readAll();
        if (f.error() != QFileDevice::NoError) return std::nullopt;
        return data;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Read to the end without asking the size first (a folder fails here, as with QFile); a
    // small file takes one read and one allocation of its own size.
    QByteArray data;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.isEmpty()) {
            data = QByteArray(chunk, qsizetype(n));
            // A file larger than one chunk gets its whole size at once: growing step by step
            // would touch fresh memory several times its size.
            struct stat st {};
            if (n == ssize_t(sizeof chunk) && ::fstat(fd, &st) == 0 && st.st_size > n) data.reserve(qsizetype(st.st_size) + 1);
        } else {
            data.append(chunk, qsizetype(n));
        }
    }
    ::close(fd);
    return data;
}

namespace {
// The path with its existing part resolved through the file system and the rest cleaned.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    const QFileInfo parent(QFileInfo(absolute).path());
    if (parent.exists()) return QDir::cleanPath(parent.canonicalFilePath() + QLatin1Char('/') + QFileInfo(absolute).fileName());
    return absolute;
}
} // namespace

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    struct stat sa {};
    struct stat sb {};
    const QByteArray pa = QFile::encodeName(a), pb = QFile::encodeName(b);
    if (::stat(pa.constData(), &sa) == 0 && ::stat(pb.constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

bool pathExists(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char(':'))) return QFileInfo::exists(path);
    return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

std::optional<QString> readTextFile(const QString& path)
{
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return cp932::decode(*bytes);
}

std::optional<QStringList> readTextLines(const QString& path)
{
    // Each line decoded from the bytes on its own: CR and LF are never part of a double-byte
    // code, so the lines are those of the decoded text, without holding that text whole.
    const auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    QStringList lines;
    const char* data = bytes->constData();
    const qsizetype n = bytes->size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] != '\r' && data[i] != '\n') continue;
        lines.append(cp932::decode(QByteArray::fromRawData(data + start, i - start)));
        if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(cp932::decode(QByteArray::fromRawData(data + start, n - start)));
    return lines;
}

TextLineReader::TextLineReader() = default;
TextLineReader::~TextLineReader() = default;

bool TextLineReader::open(const QString& path)
{
    m_file = std::make_unique<QFile>(path);
    m_block.clear();
    m_pos = 0;
    m_nextLf = -1;
    m_afterCr = m_eof = m_failed = false;
    return m_file->open(QIODevice::ReadOnly);
}

// Where the line from m_pos ends in the block: its first CR or LF, or the block's end. The LF
// found is kept, so that a file of CR-ended lines is not searched to the block's end per line.
qsizetype TextLineReader::lineEnd()
{
    const char* data = m_block.constData();
    const qsizetype n = m_block.size();
    if (m_nextLf < m_pos) {
        const auto* lf = static_cast<const char*>(std::memchr(data + m_pos, '\n', size_t(n - m_pos)));
        m_nextLf = lf ? lf - data : n;
    }
    const auto* cr = static_cast<const char*>(std::memchr(data + m_pos, '\r', size_t(m_nextLf - m_pos)));
    return cr ? cr - data : m_nextLf;
}

std::optional<QString> TextLineReader::next()
{
    if (!m_file || !m_file->isOpen()) return std::nullopt;
    QByteArray pending;
    for (;;) {
        if (m_pos >= m_block.size()) {
            if (m_eof) break;
            m_block = m_file->read(1 << 20);
            m_pos = 0;
            m_nextLf = -1;
            if (m_block.isEmpty()) {
                m_eof = true;
                m_failed = m_file->error() != QFileDevice::NoError;
                break;
            }
        }
        if (m_afterCr) {
            m_afterCr = false;
            if (pending.isEmpty() && m_block[m_pos] == '\n') {
                ++m_pos;
                continue;
            }
        }
        const qsizetype i = lineEnd();
        if (i == m_block.size()) {
            pending.append(m_block.constData() + m_pos, i - m_pos);
            m_pos = i;
            continue;
        }
        // A line within the block is decoded where it lies.
        const QByteArray line = pending.isEmpty() ? QByteArray::fromRawData(m_block.constData() + m_pos, i - m_pos)
                                                  : pending.append(m_block.constData() + m_pos, i - m_pos);
        m_afterCr = m_block[i] == '\r';
        m_pos = i + 1;
        return cp932::decode(line);
    }
    if (m_failed || pending.isEmpty()) return std::nullopt;
    return cp932::decode(pending);
}

bool forEachTextLine(const QString& path, const std::function<bool(const QString&)>& line)
{
    TextLineReader reader;
    if (!reader.open(path)) return false;
    while (const auto l = reader.next())
        if (!line(*l)) return true;
    return !reader.failed();
}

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

bool moveToTrash(const QString& path, QString* error)
{
    // QFile::moveToTrash falls back to the home trash when the volume has none; when that one
    // cannot be made either, it moves the file into the working folder instead. So the home
    // trash is made first, and a move that did not land at an absolute place is undone.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString homeTrash = data + QStringLiteral("/Trash");
    if (data.isEmpty() || QDir::isRelativePath(data) || !QDir().mkpath(homeTrash) || !QFileInfo(homeTrash).isDir()) {
        if (error) *error = QStringLiteral("no trash folder: ") + homeTrash;
        return false;
    }
    QFile file(path);
    if (!file.moveToTrash()) {
        if (error) *error = file.errorString();
        return false;
    }
    const QString landed = file.fileName();
    if (QDir::isRelativePath(landed)) {
        QDir().rename(landed, path);
        if (error) *error = QStringLiteral("no trash folder for ") + path;
        return false;
    }
    return true;
}

} // namespace tovrin::platform
