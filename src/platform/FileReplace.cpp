#include "FileReplace.h"

#include "Cp932.h"
#include "Letters.h"
#include "SaveFileWriter.h"
#include "TestSeam.h"

#include "Replacement.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin::platform {

bool atomicWrite(const QString& path, const QByteArray& bytes, QString* error, LinkRule links)
{
    SaveFileWriter out;
    if (out.open(path, links)) {
        out.write(bytes);
        if (out.commit()) return true;
    }
    if (error) *error = out.errorString();
    return false;
}

namespace detail {

namespace {

// The permissions of a new file under the user's umask; a replaced file keeps its own.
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

// Whether an open file can be named by its /proc path (there is a /proc), so that unnamed files
// can be given a name.
bool procFdPaths()
{
    static const bool there = QFileInfo::exists(QStringLiteral("/proc/self/fd"));
    const std::atomic<bool>* without = testSeam().withoutUnnamedFiles;
    return there && !(without && *without);
}

// Gives the unnamed file open as `fd` the name `name`; false (errno set) when it cannot.
bool linkOpenFile(int fd, const char* name)
{
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, proc, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
}

// What every hidden name of ours carries after the file's name: a mark no user or other program
// writes, then the host, the process and a random part, each after a "~".
const QString kLeftoverMark = QStringLiteral(".tovrin~k7q3x~");
const QChar kPartSeparator = QLatin1Char('~');

QString hostPart(const QString& host)
{
    QString out = host.left(64);
    for (QChar& c : out)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// A fresh hidden name beside `target`, for this process.
QByteArray freshHiddenName(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return target.left(slash + 1) +
           QFile::encodeName(hiddenName(QFile::decodeName(target.mid(slash + 1)), ::getpid(), thisHost()));
}

// The process of this computer that made a leftover's name, or 0 when the name is not one of
// ours or was made on another computer.
pid_t leftoverProcess(const QString& name)
{
    if (!name.startsWith(QLatin1Char('.'))) return 0;
    const qsizetype mark = name.lastIndexOf(kLeftoverMark);
    if (mark <= 1) return 0;
    const QStringList parts = name.mid(mark + kLeftoverMark.size()).split(kPartSeparator);
    if (parts.size() != 3 || parts[0] != thisHost() || parts[2].isEmpty()) return 0;
    for (const QChar c : parts[2])
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))) return 0;
    bool ok = false;
    const long pid = parts[1].toLong(&ok);
    return ok && pid > 0 && !parts[1].startsWith(QLatin1Char('+')) ? pid_t(pid) : 0;
}

} // namespace

QString hiddenName(const QString& fileName, qint64 pid, const QString& host)
{
    const QString tail = kLeftoverMark + hostPart(host) + kPartSeparator + QString::number(pid) + kPartSeparator +
                         QString::number(QRandomGenerator::global()->generate(), 36);
    // A long file name is cut so that the hidden name stays within a name's 255 bytes.
    constexpr qsizetype kNameMax = 255;
    QString name = fileName;
    while (!name.isEmpty() && QFile::encodeName(QLatin1Char('.') + name + tail).size() > kNameMax)
        name.truncate(letterStart(name, name.size() - 1));
    return QLatin1Char('.') + name + tail;
}

QString thisHost()
{
    static const QString host = [] {
        char name[256] = {};
        if (::gethostname(name, sizeof name - 1) != 0) return hostPart(QString());
        return hostPart(QString::fromLocal8Bit(name));
    }();
    return host;
}

Replacement::~Replacement()
{
    if (m_fd >= 0) ::close(m_fd);
    if (!m_hidden.isEmpty()) ::unlink(m_hidden.constData());
}

bool Replacement::fail(int code)
{
    if (!m_error) m_error = code ? code : EIO;
    return false;
}

QString Replacement::errorString() const { return m_error ? qt_error_string(m_error) : QString(); }

namespace {
// Whether `real` (a resolved path) lies directly in the folder that holds `path`.
bool inFolderOf(const QString& real, const QString& path)
{
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && QFileInfo(real).path() == folder;
}
} // namespace

bool Replacement::open(const QString& path, LinkRule links, bool replaceLink)
{
    QString target = path;
    const QFileInfo info(path);
    if (!replaceLink && info.isSymLink() && info.exists()) {
        const QString real = info.canonicalFilePath();
        if (links == LinkRule::Follow || inFolderOf(real, path)) target = real;
    }
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    m_folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : target.left(slash);
    m_target = QFile::encodeName(target);
    // A link left as the name to replace counts as a new file: the file it leads to is not looked at.
    struct stat st {};
    m_existing = ::lstat(m_target.constData(), &st) == 0;
    if (m_existing && S_ISDIR(st.st_mode)) return fail(EISDIR);
    m_replacesLink = m_existing && S_ISLNK(st.st_mode);
    removeLeftovers(m_folder);
    m_fd = procFdPaths()
               ? ::open(QFile::encodeName(m_folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode)
               : -1;
    if (m_fd < 0) {
        if (procFdPaths() && errno != EOPNOTSUPP && errno != EISDIR) return fail(errno);
        // A file system without unnamed files: the file is written under a hidden name.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_hidden = freshHiddenName(m_target);
            m_fd = ::open(m_hidden.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, kNewFileMode);
            if (m_fd < 0 && errno != EEXIST) break;
        }
        if (m_fd < 0) {
            m_hidden.clear();
            return fail(errno);
        }
    }
    if (m_existing && !m_replacesLink) (void)::fchmod(m_fd, st.st_mode & 07777);
    return true;
}

bool Replacement::write(QByteArrayView bytes)
{
    if (m_fd < 0 || m_error) return false;
    return writeAll(m_fd, bytes) || fail(errno);
}

// Names the whole file under a fresh hidden name beside the target, then renames it over the
// target: for a name that is taken.
bool Replacement::renameOver(const QByteArray& from)
{
    if (std::rename(from.constData(), m_target.constData()) == 0) return true;
    const int code = errno;
    ::unlink(from.constData());
    return fail(code);
}

bool Replacement::place(bool sync)
{
    if (m_fd < 0 || m_error) return false;
    if (sync && ::fsync(m_fd) != 0) return fail(errno);
    bool ok = false;
    if (!m_hidden.isEmpty()) {
        ok = renameOver(m_hidden);
        m_hidden.clear();
    } else if (linkOpenFile(m_fd, m_target.constData())) {
        ok = true;
    } else if (errno != EEXIST) {
        fail(errno);
    } else {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray hidden = freshHiddenName(m_target);
            if (linkOpenFile(m_fd, hidden.constData())) {
                ok = renameOver(hidden);
                break;
            }
            if (errno != EEXIST) {
                fail(errno);
                break;
            }
        }
        if (!ok) fail(EEXIST);
    }
    ::close(m_fd);
    m_fd = -1;
    if (const auto check = testSeam().written; ok && check) check(QFile::decodeName(m_target));
    return ok;
}

void removeLeftovers(const QString& folder)
{
    static QMutex lock;
    static QSet<QString> cleaned; // the folders as their callers name them
    {
        const QMutexLocker locked(&lock);
        if (cleaned.contains(folder)) return;
        cleaned.insert(folder);
    }
    const QByteArray path = QFile::encodeName(folder);
    DIR* dir = ::opendir(path.constData());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* e = ::readdir(dir)) {
        const pid_t owner = leftoverProcess(QFile::decodeName(e->d_name));
        if (owner == 0 || owner == self) continue;
        // A process that is still there may be writing the file now.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace detail

bool ReplaceMany::write(const QString& path, const QByteArray& bytes, QString* error)
{
    return write(
        path, [&bytes](const Piece& put) { return put(bytes); }, error);
}

// The bytes go to an unnamed file in the folder, which is given its name only once it is whole:
// a run cut short leaves neither a part of a file nor a file under another name that a reader
// takes. A name that is taken is replaced by a rename, so that the old file stays whole until the
// new one is.
bool ReplaceMany::write(const QString& path, const std::function<bool(const Piece&)>& fill, QString* error)
{
    detail::Replacement file;
    const bool ok = file.open(path, LinkRule::StayInFolder, true) &&
                    fill([&file](QByteArrayView piece) { return file.write(piece); }) && file.place(false);
    if (!ok) {
        if (error) *error = file.errorString().isEmpty() ? qt_error_string(EIO) : file.errorString();
        return false;
    }
    written(file.folder());
    return true;
}

void ReplaceMany::written(const QString& folder)
{
    const QMutexLocker lock(&m_lock);
    if (folder == m_lastFolder) return;
    m_lastFolder = folder;
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (!m_folders.contains(absolute)) m_folders << absolute;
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

bool writeTextLines(const QString& path, const QStringList& lines, QString* error, LinkRule links)
{
    return atomicWrite(path, encodeLines(lines), error, links);
}

} // namespace tovrin::platform
