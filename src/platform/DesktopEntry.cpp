/*
 * Finds the default application for a MIME type by following the XDG search order, and turns that
 * application's Exec line into a command split around the place of the file. defaultDesktopEntry()
 * yields a desktop ID. desktopEntryCommand() looks that ID up in the applications folders and
 * reads its Exec and Name. execCommand() then undoes escapes, splits the line into words and
 * expands the field codes.
 */
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <vector>

namespace tovrin::platform {

namespace {

// The home folder comes first, then the colon-separated list; each variable falls back to its
// default when unset or empty. For example, with XDG_DATA_DIRS unset the result is ~/.local/share,
// /usr/local/share, /usr/share.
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

// The value of `key` in the group `group` of a desktop-style key file (blanks around "=" allowed);
// empty when not there.
QString keyValue(const QString& path, const QString& group, const QString& key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextStream in(&f);
    bool inGroup = false;
    while (!in.atEnd()) {
        // Lines are trimmed, so indented headers and keys still match.
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group; a later header of the same group starts it again.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
        } else if (inGroup && line.startsWith(key)) {
            const QString rest = line.mid(key.size()).trimmed();
            // "Name[ja]=..." or "ExecX=..." does not match key "Name" or "Exec", because what
            // follows the key must start with "=". The first matching line wins.
            if (rest.startsWith(QLatin1Char('='))) return rest.mid(1).trimmed();
        }
    }
    return {};
}

// A string value with its escapes undone.
QString unescapeString(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end stays as it is.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar c = value[++i];
        if (c == QLatin1Char('s')) out += QLatin1Char(' ');
        else if (c == QLatin1Char('t')) out += QLatin1Char('\t');
        else if (c == QLatin1Char('n')) out += QLatin1Char('\n');
        else if (c == QLatin1Char('r')) out += QLatin1Char('\r');
        else if (c == QLatin1Char('\\')) out += QLatin1Char('\\');
        else out += QLatin1Char('\\') + QString(c);
    }
    return out;
}

// The words of an Exec line: blanks split, double quotes group, a backslash takes the next
// character as it is. A word that holds a quoted part is marked: it is never the file's place.
struct Word {
    QString text;
    bool quoted = false;
};
std::vector<Word> splitWords(const QString& exec)
{
    std::vector<Word> words;
    Word word;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            word.text += exec[++i];
            any = true;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // A pair of quotes with nothing between them still makes an empty word, because `any`
            // is set.
            word.quoted = any = true;
        } else if ((c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) && !quoted) {
            // Runs of blanks produce no empty words.
            if (any) words.push_back(word);
            word = {};
            any = false;
        } else {
            word.text += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

QString findEntry(const QString& desktopId)
{
    // Refuses an empty ID or one with a slash. The ID is looked for only as a file name directly
    // in each folder, and the first folder that has it wins.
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
    // Entries are separated by ";" and trimmed; an entry that is not installed is passed over.
    for (const QString& id : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!findEntry(id.trimmed()).isEmpty()) return id.trimmed();
    return {};
}

} // namespace

QString defaultDesktopEntry(const QString& mimeType)
{
    QStringList lists;
    // For example, XDG_CURRENT_DESKTOP "ubuntu:GNOME" makes each config folder list
    // ubuntu-mimeapps.list and gnome-mimeapps.list before its plain mimeapps.list.
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : configDirs()) {
        for (const QString& desktop : desktops)
            lists << dir + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        lists << dir + QStringLiteral("/mimeapps.list");
    }
    for (const QString& dir : applicationDirs()) lists << dir + QStringLiteral("/mimeapps.list");
    // A list that names only entries which are not installed falls through to the next list.
    for (const QString& list : lists) {
        const QString id = firstInstalled(keyValue(list, QStringLiteral("Default Applications"), mimeType));
        if (!id.isEmpty()) return id;
    }
    // mimeinfo.cache is read only after every mimeapps.list has failed.
    for (const QString& dir : applicationDirs()) {
        const QString id =
            firstInstalled(keyValue(dir + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType));
        if (!id.isEmpty()) return id;
    }
    return {};
}

DesktopCommand execCommand(const QString& exec, const QString& name, const QString& entryPath)
{
    DesktopCommand command;
    bool filePlaced = false;
    // Escapes are undone before splitting, so "\s" becomes a blank that separates words unless it
    // is inside quotes.
    for (const Word& w : splitWords(unescapeString(exec))) {
        static const QString fileCodes = QStringLiteral("fFuU");
        // A bare file code marks the file's place. For example, "gimp %U --new" gives beforeFile
        // [gimp] and afterFile [--new].
        if (!w.quoted && w.text.size() == 2 && w.text[0] == QLatin1Char('%') && fileCodes.contains(w.text[1])) {
            filePlaced = true; // a second file code has no file left for it
            continue;
        }
        QString text;
        qsizetype fileAt = -1; // where a %f or %u inside the word puts the file
        for (qsizetype i = 0; i < w.text.size(); ++i) {
            if (w.text[i] != QLatin1Char('%') || i + 1 == w.text.size()) {
                text += w.text[i];
                continue;
            }
            // "%%" gives "%", "%c" gives the entry's Name and "%k" gives the entry's path.
            const QChar code = w.text[++i];
            if (code == QLatin1Char('%')) text += QLatin1Char('%');
            else if (code == QLatin1Char('c')) text += name;
            else if (code == QLatin1Char('k')) text += entryPath;
            else if ((code == QLatin1Char('f') || code == QLatin1Char('u')) && !w.quoted && !filePlaced && fileAt < 0)
                fileAt = text.size();
            // %i, %F and %U inside a word, a second file code and the deprecated codes give nothing.
        }
        if (fileAt >= 0) {
            // "--infile=%f": the file goes inside its word.
            filePlaced = true;
            // For example, "--infile=%f.txt" gives fileBefore "--infile=" and fileAfter ".txt";
            // the word itself goes into neither list.
            command.fileBefore = text.left(fileAt);
            command.fileAfter = text.mid(fileAt);
            continue;
        }
        // A word that expanded to nothing (such as "%i") is dropped, but a word that was empty
        // from the start (written as "") is kept as an empty argument.
        if (!text.isEmpty() || w.text.isEmpty()) (filePlaced ? command.afterFile : command.beforeFile) << text;
    }
    // With no program word before the file, the result is an empty command, the same as a missing
    // Exec gives.
    if (command.beforeFile.isEmpty()) command = {};
    return command;
}

DesktopCommand desktopEntryCommand(const QString& desktopId)
{
    const QString path = findEntry(desktopId);
    // An ID that is not installed gives an empty command.
    if (path.isEmpty()) return {};
    const QString group = QStringLiteral("Desktop Entry");
    // The unlocalized Name is what "%c" expands to.
    return execCommand(keyValue(path, group, QStringLiteral("Exec")), keyValue(path, group, QStringLiteral("Name")),
                       path);
}

} // namespace tovrin::platform
