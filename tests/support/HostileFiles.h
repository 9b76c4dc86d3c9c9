#pragma once
// Files that are not files, as archives from outside bring them into a batch: a link to an
// endless device and a named pipe no one writes to.
#include <QFile>
#include <QString>

#include <sys/stat.h>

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

} // namespace tovrin::test
