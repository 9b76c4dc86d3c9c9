#include "Paths.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QStringBuilder>

namespace tovrin::shared {

QString defaultProgramFolder()
{
    const QString env = qEnvironmentVariable("TOVRIN_PROGRAM_FOLDER");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.local/share/tovrin");
}

QString dataRootFolder()
{
    QString root = qEnvironmentVariable("TOVRIN_DATA_ROOT");
    if (root.isEmpty()) root = QDir::homePath();
    return QDir::cleanPath(root) + QStringLiteral("/Database_Data");
}

QString patentWebDataFolder() { return dataRootFolder() + QStringLiteral("/PatentWeb"); }
QString morvelDataFolder() { return dataRootFolder() + QStringLiteral("/Morvel"); }

bool makeDataFolders()
{
    bool ok = true;
    for (const auto& d : {patentWebDataFolder(), morvelDataFolder()}) ok = QDir().mkpath(d) && ok;
    return ok;
}

QString lastComponent(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    const auto slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

QString parentFolder(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    const auto slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    if (slash == 0) return QStringLiteral("/");
    return p.left(slash);
}

QStringList listSubFolders(const QString& folder)
{
    // Paths made one at a time as the folder is read, then sorted: a batch folder holds thousands
    // of sub-folders, and a sorted QDir listing holds a file information record for each of them
    // at once (about a kilobyte a folder), which stays the process's peak memory through the
    // whole job.
    QStringList out;
    for (QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot); it.hasNext();) {
        it.next();
        out << folderJoin(folder, it.fileName());
    }
    // By name ignoring case, names that differ in case only in code order; every path has the
    // same folder before its name, so the paths compare as their names do.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QStringList listFiles(const QString& folder, const QString& pattern)
{
    // "*.*" matches every file, also one without a dot, as the system's file list does.
    const QString filter = pattern.isEmpty() || pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    return QDir(folder).entryList({filter}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString folderJoin(const QString& folder, const QString& name)
{
    // Built at its exact size: a batch's document folder paths are kept by the thousand.
    if (folder.endsWith(QLatin1Char('/'))) return folder % name;
    return folder % QLatin1Char('/') % name;
}

} // namespace tovrin::shared
