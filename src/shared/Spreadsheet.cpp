#include "shared/Spreadsheet.h"

#include "platform/Cp932.h"
#include "platform/DesktopEntry.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Launcher.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <QStringList>

namespace tovrin::shared {

namespace {

// The Flatpak application of LibreOffice.
const QString kLibreOfficeFlatpak = QStringLiteral("org.libreoffice.LibreOffice");

QString programName(const QString& path) { return QFileInfo(path).fileName().toLower(); }

// The CSV import options go before the file, and before the mark that opens Flatpak's forwarded
// files ("@@u %U @@") when the command has one.
SpreadsheetStart libreOfficeStart(const platform::DesktopCommand& command)
{
    const QStringList& beforeFile = command.beforeFile;
    qsizetype at = beforeFile.size();
    while (at > 1 && beforeFile[at - 1].startsWith(QLatin1String("@@"))) --at;
    QStringList options = beforeFile.mid(1, at - 1);
    options << kLibreOfficeCsvImport << beforeFile.mid(at);
    return {beforeFile.first(), options, command.afterFile, command.fileBefore, command.fileAfter};
}

SpreadsheetStart commandStart(const platform::DesktopCommand& command)
{
    if (isLibreOfficeCommand(command.beforeFile)) return libreOfficeStart(command);
    return {command.beforeFile.first(), command.beforeFile.mid(1), command.afterFile, command.fileBefore,
            command.fileAfter};
}

} // namespace

QString spreadsheetProgram() { return qEnvironmentVariable(kSpreadsheetVariable).trimmed(); }

bool isLibreOffice(const QString& program)
{
    auto named = [](const QString& path) {
        const QString name = programName(path);
        return name == QLatin1String("soffice") || name == QLatin1String("soffice.bin") ||
               name.startsWith(QLatin1String("libreoffice")) || name == QLatin1String("localc") ||
               name == QLatin1String("loffice");
    };
    if (program.isEmpty()) return false;
    if (named(program)) return true;
    // A link to LibreOffice under another name.
    const QFileInfo info(program.contains(QLatin1Char('/')) ? program : QString());
    return info.exists() && named(info.canonicalFilePath());
}

bool isLibreOfficeCommand(const QStringList& command)
{
    qsizetype i = 0;
    // env: its options and NAME=VALUE words come before the program it starts.
    while (i < command.size() && programName(command[i]) == QLatin1String("env")) {
        for (++i; i < command.size(); ++i) {
            const QString& w = command[i];
            if (w == QLatin1String("-u") || w == QLatin1String("--unset") || w == QLatin1String("-C") ||
                w == QLatin1String("--chdir"))
                ++i;
            else if (!w.startsWith(QLatin1Char('-')) && !w.contains(QLatin1Char('='))) break;
        }
    }
    if (i >= command.size()) return false;
    const QString launcher = programName(command[i]);
    if (launcher == QLatin1String("flatpak") || launcher == QLatin1String("snap")) {
        if (i + 1 >= command.size() || command[i + 1] != QLatin1String("run")) return false;
        // The first word after "run" that is no option names the application.
        for (qsizetype k = i + 2; k < command.size(); ++k) {
            if (command[k].startsWith(QLatin1Char('-'))) continue;
            if (launcher == QLatin1String("snap")) return isLibreOffice(command[k]);
            if (command[k].contains(QLatin1Char('.')))
                return command[k].compare(kLibreOfficeFlatpak, Qt::CaseInsensitive) == 0;
        }
        return false;
    }
    return isLibreOffice(command[i]);
}

SpreadsheetStart spreadsheetStart()
{
    const QString variable = spreadsheetProgram();
    if (!variable.isEmpty()) {
        // A program's path as it stands, else a command read as a desktop entry's is.
        const platform::DesktopCommand command = QFileInfo(variable).isFile() || !variable.contains(QLatin1Char(' '))
                                                     ? platform::DesktopCommand{{variable}, {}}
                                                     : platform::execCommand(variable);
        if (command.beforeFile.isEmpty()) return {};
        return commandStart(command);
    }
    const platform::DesktopCommand command =
        platform::desktopEntryCommand(platform::defaultDesktopEntry(QStringLiteral("text/csv")));
    if (isLibreOfficeCommand(command.beforeFile)) return libreOfficeStart(command);
    return {};
}

bool openInSpreadsheet(platform::Launcher& launcher, const QString& path)
{
    SpreadsheetStart start = spreadsheetStart();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.peek(3) == platform::kUtf8Mark)
        start.options.replaceInStrings(kLibreOfficeCsvImport, kLibreOfficeUtf8CsvImport);
    if (start.program.isEmpty()) return launcher.openWithDesktop(path);
    // A file inside its word ("--infile=FILE") goes with the program's own words, the file
    // itself still never read as an option.
    const bool inWord = !start.fileBefore.isEmpty() || !start.fileAfter.isEmpty();
    const bool started =
        inWord ? launcher.start(start.program,
                                start.options +
                                    QStringList{start.fileBefore + platform::outsideArgument(path) + start.fileAfter},
                                {}, start.afterFile)
               : launcher.start(start.program, start.options, {path}, start.afterFile);
    if (started) return true;
    return launcher.openWithDesktop(path);
}

QString tableText(const QString& text)
{
    const auto blanksFrom = [](const QString& cell, qsizetype i) {
        while (i < cell.size() && (cell[i] == QLatin1Char(' ') || cell[i] == QLatin1Char('\t'))) ++i;
        return i;
    };
    QStringList cells = text.split(QLatin1Char(','));
    for (QString& cell : cells) {
        qsizetype i = blanksFrom(cell, 0);
        // A quoted cell is read by what its quotes hold: the "'" goes inside them.
        qsizetype at = 0;
        if (i < cell.size() && cell[i] == QLatin1Char('"')) {
            at = i + 1;
            i = blanksFrom(cell, at);
        }
        if (i < cell.size() && QStringLiteral("=+-@").contains(cell[i])) cell.insert(at, QLatin1Char('\''));
    }
    return cells.join(QLatin1Char(','));
}

} // namespace tovrin::shared
