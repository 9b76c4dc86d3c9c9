/*
 * Opens a file in the program named by the spreadsheet environment variable, or with the desktop's
 * default handler when none is named or it fails to start.
 */
#include "statistics/Spreadsheet.h"

#include "platform/Launcher.h"

#include <QStringList>

namespace tovrin::statistics {

QString SpreadsheetProgram() { return qEnvironmentVariable(kSpreadsheetVariable).trimmed(); }

bool OpenInSpreadsheet(platform::Launcher& launcher, const QString& path)
{
    const QString program = SpreadsheetProgram();
    if (!program.isEmpty() && launcher.start(program, {path})) return true;
    return launcher.openWithDesktop(path);
}

} // namespace tovrin::statistics
