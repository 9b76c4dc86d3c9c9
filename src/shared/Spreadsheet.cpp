#include "shared/Spreadsheet.h"

#include "platform/Launcher.h"

#include <QStringList>

namespace tovrin::shared {

QString spreadsheetProgram() { return qEnvironmentVariable(kSpreadsheetVariable).trimmed(); }

bool openInSpreadsheet(platform::Launcher& launcher, const QString& path)
{
    const QString program = spreadsheetProgram();
    if (!program.isEmpty() && launcher.start(program, {path})) return true;
    return launcher.openWithDesktop(path);
}

} // namespace tovrin::shared
