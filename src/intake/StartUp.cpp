/*
 * Start-up helpers for the start window: the fixed program constants, a comma-delimited line
 * splitter, the values taken from the settings lines, the base-package version, the version box
 * text and folder trimming. readStartSettings turns already-read settings lines into a
 * StartSettings. baseVersion looks in QZkihon.INF first and falls back to searching for the
 * graphics library. The remaining helpers work only on their arguments or on the shared state.
 */
#include "intake/StartUp.h"

#include "platform/FileRead.h"
#include "platform/TextLineReader.h"
#include "shared/SettingsFile.h"
#include "shared/NumberText.h"

#include <QFile>

namespace tovrin::intake {

namespace {
// The option keys are looked up once, when the program starts, from the shared settings key table.
const QString kServer1Key = shared::settings::optionKey(shared::settings::Option::Address1);
const QString kServer2Key = shared::settings::optionKey(shared::settings::Option::Address2);
const QString kDataFolderKey = shared::settings::optionKey(shared::settings::Option::DataFolder);
const QString kBrowserKey = shared::settings::optionKey(shared::settings::Option::Browser);
const QString kBaseFile = QStringLiteral("QZkihon.INF");
const QString kBaseKey = QStringLiteral("kihon=");
const QString kGraphicsLibrary = QStringLiteral("janGraphics.dll");

// Returns the text after the first occurrence of the key; for example, "kihon=7.5" gives "7.5". It
// is only called for items known to contain the key.
QString restAfter(const QString& item, const QString& key) { return item.mid(item.indexOf(key) + key.size()); }

bool canRead(const QString& path) { return platform::isReadableFile(path); }
} // namespace

void setProgramConstants(shared::SharedState& state)
{
    state.VersionText = kVersionText;
    state.EditionCode = kEditionCode;
    state.ProductTitle = kProductTitle;
    state.BulletGlyph = kBulletGlyph;
    // The built-in title is kept apart so that a print-name rename can later be undone by
    // restoring it.
    state.DefaultProductTitle = state.ProductTitle;
}

// Trace of " a , \"b,c\" x, d": the first item is "a" with its trailing blank chopped, the quoted
// item is "b,c" (the comma inside the quotes is kept, and " x" after the closing quote is
// skipped), and the last is "d".
QStringList commaItems(const QString& line)
{
    QStringList items;
    int i = 0;
    const int n = line.size();
    // Because the loop runs while i <= n, a trailing comma or an empty line yields a final empty
    // item. After the last item, i is set to n + 1, which ends the loop.
    while (i <= n) {
        while (i < n && line[i] == QLatin1Char(' ')) ++i;
        QString item;
        if (i < n && line[i] == QLatin1Char('"')) {
            const int close = line.indexOf(QLatin1Char('"'), i + 1);
            // A quote with no closing quote runs to the end of the line.
            const int end = close < 0 ? n : close;
            item = line.mid(i + 1, end - i - 1);
            i = end + 1;
            // Anything between the closing quote and the next comma belongs to no item.
            const int comma = line.indexOf(QLatin1Char(','), i);
            i = comma < 0 ? n + 1 : comma + 1;
        } else {
            const int comma = line.indexOf(QLatin1Char(','), i);
            const int end = comma < 0 ? n : comma;
            item = line.mid(i, end - i);
            while (item.endsWith(QLatin1Char(' '))) item.chop(1);
            i = comma < 0 ? n + 1 : comma + 1;
        }
        items << item;
    }
    return items;
}

StartSettings readStartSettings(const QStringList& lines)
{
    const shared::settings::Values values(lines);
    StartSettings s;
    s.serverAddress = values.text(kServer1Key);
    s.serverAddress2 = values.text(kServer2Key);
    // Paths as written in CP932: a folder named with "〜" on this desktop is read back as "～".
    if (const auto folder = values.value(kDataFolderKey)) s.dataFolder = platform::pathReadBack(*folder);
    s.browserPath = platform::pathReadBack(values.text(kBrowserKey));
    s.printName = values.printName();
    return s;
}

QString baseVersion(const QString& programFolder, const QString& windowsFolder)
{
    QString base;
    const QString file = platform::findFileNoCase(programFolder, kBaseFile);
    if (!file.isEmpty()) {
        // Every item of every line is checked and each match overwrites base, so the last "kihon="
        // item in the file wins.
        platform::forEachTextLine(file, [&base](const QString& line) {
            for (const auto& item : commaItems(line))
                if (item.contains(kBaseKey)) base = restAfter(item, kBaseKey);
            // Returning true keeps the reader going to the end of the file.
            return true;
        });
    }
    // A missing, zero or non-numeric base falls through to the library search.
    if (shared::leniantNumber(base) != 0) return base;
    QStringList places;
    // With no Windows folder, only the program folder is searched; otherwise system32 comes first,
    // then system, then the program folder.
    if (!windowsFolder.isEmpty()) {
        places << platform::findFileNoCase(windowsFolder + QStringLiteral("/system32"), kGraphicsLibrary)
               << platform::findFileNoCase(windowsFolder + QStringLiteral("/system"), kGraphicsLibrary);
    }
    places << platform::findFileNoCase(programFolder, kGraphicsLibrary);
    for (const auto& p : places)
        if (canRead(p)) return QStringLiteral("7.88");
    return QStringLiteral("x.xx");
}

QString versionBoxText(const QString& base, const QString& version)
{
    return QStringLiteral("基本") + base + QStringLiteral(" + 最新") + version;
}

QString windowsFolder() { return trimFolder(qEnvironmentVariable("TOVRIN_WINDOWS_FOLDER")); }

QString trimFolder(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
    return f;
}

} // namespace tovrin::intake
