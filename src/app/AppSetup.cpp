/*
 * Copies the program's built-in files, the ":/program" resource tree, into a folder on disk. Files
 * already in the folder are kept. A copy that fails makes the result false, but the remaining
 * files are still copied.
 */
#include "AppSetup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tovrin::app {

bool prepareProgramFolder(const QString& folder)
{
    if (!QDir().mkpath(folder)) return false;
    bool ok = true;
    QDirIterator it(QStringLiteral(":/program"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = source.mid(QStringLiteral(":/program/").size());
        const QString target = folder + QLatin1Char('/') + relative;
        // An existing file is never overwritten, so changes made in the folder survive later
        // starts.
        if (QFileInfo::exists(target)) continue;
        QDir().mkpath(QFileInfo(target).path());
        // A failure is recorded and the loop goes on to the next file.
        if (!QFile::copy(source, target)) {
            ok = false;
            continue;
        }
        // Copies of Qt resource files come out read-only, so owner write permission is added here.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ok;
}

} // namespace tovrin::app
