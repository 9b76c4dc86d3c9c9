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

} // namespace tovrin::shared
