#include "shared/Spreadsheet.h"

#include "platform/DesktopEntry.h"
#include "platform/Launcher.h"

#include <QFileInfo>
#include <QStringList>

namespace tovrin::shared {

QString spreadsheetProgram() { return qEnvironmentVariable(kSpreadsheetVariable).trimmed(); }

bool isLibreOffice(const QString& program)
{
    auto named = [](const QString& path) {
        const QString name = QFileInfo(path).fileName().toLower();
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

SpreadsheetStart spreadsheetStart()
{
    const QString program = spreadsheetProgram();
    if (!program.isEmpty())
        return {program, isLibreOffice(program) ? QStringList{kLibreOfficeCsvImport} : QStringList{}};
    const QStringList command = platform::desktopEntryCommand(platform::defaultDesktopEntry(QStringLiteral("text/csv")));
    if (!command.isEmpty() && isLibreOffice(command.first()))
        return {command.first(), command.mid(1) + QStringList{kLibreOfficeCsvImport}};
    return {};
}

bool openInSpreadsheet(platform::Launcher& launcher, const QString& path)
{
    const SpreadsheetStart start = spreadsheetStart();
    if (!start.program.isEmpty() && launcher.start(start.program, start.options, {path})) return true;
    return launcher.openWithDesktop(path);
}

} // namespace tovrin::shared
