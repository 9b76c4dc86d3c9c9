/*
 * Locates the installed program files and fills the program folder from them.
 * installedProgramFiles looks for share/tovrin/program one level above the executable's folder.
 * prepareProgramFolder walks the built-in resource tree and takes each file from the installed
 * copy when one exists there. Every file already present in the target is kept, and any failed
 * copy makes the result false without stopping the others.
 */
#include "app/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tovrin::app {

QString installedProgramFiles()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tovrin/program");
    // An empty string means there is no installed tree, and prepareProgramFolder then uses only
    // the built-in copies.
    return QFileInfo(dir).isDir() ? QDir::cleanPath(dir) : QString();
}

bool prepareProgramFolder(const QString& folder)
{
    if (!QDir().mkpath(folder)) return false;
    bool ok = true;
    const QString installed = installedProgramFiles();
    QDirIterator it(QStringLiteral(":/program"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString source = it.next();
        // The relative path, for example "templates/a.rtf" taken from ":/program/templates/a.rtf",
        // is looked up both in the target and in the installed tree.
        const QString relative = source.mid(QStringLiteral(":/program/").size());
        const QString target = folder + QLatin1Char('/') + relative;
        // The check for an existing target comes before the choice of source, so a file already in
        // the folder is never replaced.
        if (QFileInfo::exists(target)) continue;
        // An installed copy (which the site may have replaced) wins over the built-in one.
        if (!installed.isEmpty() && QFileInfo(installed + QLatin1Char('/') + relative).isFile())
            source = installed + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) {
            ok = false;
            continue;
        }
        // Owner write permission is set on each copied file, since copies made from a resource are
        // read-only.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return ok;
}

} // namespace tovrin::app
