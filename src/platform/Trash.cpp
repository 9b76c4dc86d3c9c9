#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin::platform {

namespace {

bool failWith(QString* error, const QString& text)
{
    if (error) *error = text;
    return false;
}

bool statOf(const QString& path, struct stat* st, bool followLink = true)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLink ? ::stat(name.constData(), st) : ::lstat(name.constData(), st)) == 0;
}

// The highest folder above `folder` on its device.
QString deviceTop(const QString& folder)
{
    struct stat st {};
    if (!statOf(folder, &st)) return {};
    QString top = folder;
    while (top != QLatin1String("/")) {
        const QString up = QFileInfo(top).path();
        struct stat upSt {};
        if (!statOf(up, &upSt) || upSt.st_dev != st.st_dev) break;
        top = up;
    }
    return top;
}

// A mount point as /proc writes it, with its octal escapes ("\040" for a blank) undone.
QString unescapeMountPoint(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

// A trash folder that may be used: a real folder of the user's own (its files/ and info/ are made).
bool usableTrash(const QString& trash, bool make)
{
    if (make) ::mkdir(QFile::encodeName(trash).constData(), 0700);
    struct stat st {};
    if (!statOf(trash, &st, false) || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    for (const char* sub : {"/files", "/info"}) {
        const QString folder = trash + QLatin1String(sub);
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        struct stat subSt {};
        if (!statOf(folder, &subSt, false) || !S_ISDIR(subSt.st_mode)) return false;
    }
    return true;
}

// The volume trash for files under `top`: the administrator's "$top/.Trash/$uid" when ".Trash" is
// a real folder with the sticky bit, else the user's own "$top/.Trash-$uid".
QString volumeTrash(const QString& top)
{
    const QString base = top == QLatin1String("/") ? QString() : top;
    const QString uid = QString::number(::getuid());
    const QString shared = base + QStringLiteral("/.Trash");
    struct stat st {};
    if (statOf(shared, &st, false) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString own = shared + QLatin1Char('/') + uid;
        if (usableTrash(own, true)) return own;
    }
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    return usableTrash(own, true) ? own : QString();
}

} // namespace

QStringList mountPoints()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4) out << unescapeMountPoint(fields[4]);
    }
    return out;
}

QString volumeTop(const QString& realPath, const QStringList& mounts)
{
    if (mounts.isEmpty()) return deviceTop(realPath);
    QString top;
    for (const QString& m : mounts) {
        const bool holds = m == QLatin1String("/") || realPath == m || realPath.startsWith(m + QLatin1Char('/'));
        if (holds && m.size() > top.size()) top = m;
    }
    return top;
}

QByteArray trashInfo(const QString& path, const QDateTime& deleted)
{
    // Every byte but the unreserved ones and "/" is escaped: the reader decodes "%" and two hex
    // digits, so a "%" of the name itself must be written as "%25".
    return QByteArrayLiteral("[Trash Info]\nPath=") + QUrl::toPercentEncoding(path, "/") +
           QByteArrayLiteral("\nDeletionDate=") + deleted.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
           '\n';
}

bool moveToTrash(const QString& path, QString* error) { return moveToTrash(path, mountPoints(), error); }

bool moveToTrash(const QString& path, const QStringList& mounts, QString* error)
{
    const QFileInfo info(path);
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    struct stat st {};
    if (!statOf(absolute, &st, false)) return failWith(error, QStringLiteral("not found: ") + path);
    // Where it really lies: the links on the way are resolved (a link itself goes as a link).
    const QString parent = QFileInfo(QFileInfo(absolute).path()).canonicalFilePath();
    if (parent.isEmpty()) return failWith(error, QStringLiteral("not found: ") + QFileInfo(absolute).path());
    const QString name = QFileInfo(absolute).fileName();
    const QString real = parent == QLatin1String("/") ? QLatin1Char('/') + name : parent + QLatin1Char('/') + name;
    const QString top = volumeTop(parent, mounts);

    QString trash;
    QString recorded = real; // the Path of the entry
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty() && !QDir::isRelativePath(data)) QDir().mkpath(data);
    const QString realData =
        data.isEmpty() || QDir::isRelativePath(data) ? QString() : QFileInfo(data).canonicalFilePath();
    struct stat dataSt {
    }, parentSt{};
    if (!realData.isEmpty() && volumeTop(realData, mounts) == top && statOf(realData, &dataSt) &&
        statOf(parent, &parentSt) && dataSt.st_dev == parentSt.st_dev) {
        // On the home trash's volume: the home trash or none.
        const QString home = data + QStringLiteral("/Trash");
        if (usableTrash(home, true)) trash = home;
    } else if (!top.isEmpty()) {
        trash = volumeTrash(top);
        if (!trash.isEmpty()) recorded = top == QLatin1String("/") ? real.mid(1) : real.mid(top.size() + 1);
    }
    if (trash.isEmpty()) return failWith(error, QStringLiteral("no trash folder for ") + path);

    // The entry is made first under a name no other entry has; its file then takes that name.
    const QByteArray entry = trashInfo(recorded, QDateTime::currentDateTime());
    for (int n = 1; n < 10000; ++n) {
        const QString trashName = n == 1 ? name : name + QLatin1Char('.') + QString::number(n);
        const QByteArray infoPath =
            QFile::encodeName(trash + QStringLiteral("/info/") + trashName + QStringLiteral(".trashinfo"));
        const int fd = ::open(infoPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return failWith(error, qt_error_string(errno));
        }
        const bool written = ::write(fd, entry.constData(), size_t(entry.size())) == ssize_t(entry.size());
        int code = errno;
        if (::close(fd) != 0 && written) code = errno;
        if (!written) {
            ::unlink(infoPath.constData());
            return failWith(error, qt_error_string(code));
        }
        const QByteArray target = QFile::encodeName(trash + QStringLiteral("/files/") + trashName);
        struct stat taken {};
        if (::lstat(target.constData(), &taken) == 0) { // a file left there without its entry
            ::unlink(infoPath.constData());
            continue;
        }
        if (std::rename(QFile::encodeName(real).constData(), target.constData()) == 0) return true;
        code = errno;
        ::unlink(infoPath.constData());
        return failWith(error, qt_error_string(code));
    }
    return failWith(error, QStringLiteral("no free name in the trash for ") + path);
}

} // namespace tovrin::platform
