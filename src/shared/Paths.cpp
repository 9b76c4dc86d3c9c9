#include "Paths.h"

#include <QDir>
#include <QStandardPaths>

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
    for (const auto& d : {patentWebDataFolder(), morvelDataFolder()})
        ok = QDir().mkpath(d) && ok;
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
    QDir dir(folder);
    QStringList out;
    for (const auto& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        out << folderJoin(folder, name);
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
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace tovrin::shared
