#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace tovrin::platform {

namespace {

QStringList searchPath(const char* homeVariable, const QString& homeDefault, const char* dirsVariable,
                       const QString& dirsDefault)
{
    QString home = qEnvironmentVariable(homeVariable);
    if (home.isEmpty()) home = QDir::homePath() + homeDefault;
    QString dirs = qEnvironmentVariable(dirsVariable);
    if (dirs.isEmpty()) dirs = dirsDefault;
    return QStringList{home} + dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QStringList configDirs()
{
    return searchPath("XDG_CONFIG_HOME", QStringLiteral("/.config"), "XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

// The "applications" folders, most important first.
QStringList applicationDirs()
{
    QStringList out;
    for (const QString& d : searchPath("XDG_DATA_HOME", QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                                       QStringLiteral("/usr/local/share:/usr/share")))
        out << d + QStringLiteral("/applications");
    return out;
}

// The value of `key` in the group `group` of a desktop-style key file; empty when not there.
QString keyValue(const QString& path, const QString& group, const QString& key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextStream in(&f);
    bool inGroup = false;
    const QString prefix = key + QLatin1Char('=');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
        else if (inGroup && line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
    }
    return {};
}

QString findEntry(const QString& desktopId)
{
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/'))) return {};
    for (const QString& dir : applicationDirs()) {
        const QString path = dir + QLatin1Char('/') + desktopId;
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

// The first listed entry that is installed.
QString firstInstalled(const QString& list)
{
    for (const QString& id : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!findEntry(id.trimmed()).isEmpty()) return id.trimmed();
    return {};
}

} // namespace

QString defaultDesktopEntry(const QString& mimeType)
{
    QStringList lists;
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : configDirs()) {
        for (const QString& desktop : desktops) lists << dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        lists << dir + QStringLiteral("/mimeapps.list");
    }
    for (const QString& dir : applicationDirs()) lists << dir + QStringLiteral("/mimeapps.list");
    for (const QString& list : lists) {
        const QString id = firstInstalled(keyValue(list, QStringLiteral("Default Applications"), mimeType));
        if (!id.isEmpty()) return id;
    }
    for (const QString& dir : applicationDirs()) {
        const QString id = firstInstalled(keyValue(dir + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType));
        if (!id.isEmpty()) return id;
    }
    return {};
}

QStringList desktopEntryCommand(const QString& desktopId)
{
    const QString path = findEntry(desktopId);
    if (path.isEmpty()) return {};
    const QString exec = keyValue(path, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
    // Words split at blanks; double quotes group, a backslash takes the next character as it is.
    QStringList words;
    QString word;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            word += exec[++i];
            any = true;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any) words << word;
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words << word;
    QStringList command;
    for (const QString& w : words) {
        if (w.size() == 2 && w[0] == QLatin1Char('%')) continue; // a field code
        command << w;
    }
    return command;
}

} // namespace tovrin::platform
