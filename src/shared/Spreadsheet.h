#pragma once
#include <QString>

namespace tovrin::platform {
class Launcher;
}

namespace tovrin::shared {

// The spreadsheet program that opens the statistics tables: TOVRIN_SPREADSHEET when set,
// else the desktop's choice.
inline const char* const kSpreadsheetVariable = "TOVRIN_SPREADSHEET";
QString spreadsheetProgram();

// Opens a table file in the spreadsheet program (the file as the only argument, no shell);
// falls back to the desktop's opener when the program cannot be started. False when neither started.
bool openInSpreadsheet(platform::Launcher& launcher, const QString& path);

} // namespace tovrin::shared
