#pragma once
#include <QString>
#include <QStringList>

namespace tovrin::platform {
class Launcher;
}

namespace tovrin::shared {

// The spreadsheet program that opens the statistics tables: TOVRIN_SPREADSHEET when set,
// else the desktop's choice.
inline const char* const kSpreadsheetVariable = "TOVRIN_SPREADSHEET";
QString spreadsheetProgram();

// The import options LibreOffice needs for our CSV files (Windows' Shift-JIS, comma-separated).
inline const QString kLibreOfficeCsvImport = QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,60,1");
// Whether a program is LibreOffice (soffice, libreoffice, localc…; a link to it too).
bool isLibreOffice(const QString& program);

// How the program that will open a table file is started: the program, its own options (the CSV
// import options when it is LibreOffice), then the file. `program` empty: the desktop's opener.
struct SpreadsheetStart {
    QString program;
    QStringList options;
};
// TOVRIN_SPREADSHEET when set, else the desktop's default application for CSV when it is LibreOffice
// (found through its desktop entry); otherwise the desktop's opener.
SpreadsheetStart spreadsheetStart();

// Opens a table file in the spreadsheet program (no shell; the file after the program's own
// options); falls back to the desktop's opener when the program cannot be started. False when
// neither started.
bool openInSpreadsheet(platform::Launcher& launcher, const QString& path);

} // namespace tovrin::shared
