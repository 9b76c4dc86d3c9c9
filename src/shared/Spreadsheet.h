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

// The import options LibreOffice needs for our CSV files (Windows' Shift-JIS, comma-separated),
// and for a table written in UTF-8 (tableFileBytes).
inline const QString kLibreOfficeCsvImport = QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,60,1");
inline const QString kLibreOfficeUtf8CsvImport = QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,76,1");
// Whether a program is LibreOffice (soffice, libreoffice, localc…; a link to it too).
bool isLibreOffice(const QString& program);
// Whether a command (program and arguments) starts LibreOffice, itself or through a launcher:
// "env [NAME=VALUE…]", "flatpak run … org.libreoffice.LibreOffice", "snap run libreoffice…".
bool isLibreOfficeCommand(const QStringList& command);

// How the program that will open a table file is started: the program, its own options (the CSV
// import options when it is LibreOffice), then the file, then its own words that follow the file.
// `program` empty: the desktop's opener.
struct SpreadsheetStart {
    QString program;
    QStringList options;
    QStringList afterFile;
    QString fileBefore; // the file's own word around it ("--infile=" of "--infile=%f")
    QString fileAfter;
};
// TOVRIN_SPREADSHEET when set (a program, or a command with its arguments), else the desktop's
// default application for CSV when it is LibreOffice (found through its desktop entry); otherwise
// the desktop's opener.
SpreadsheetStart spreadsheetStart();

// Opens a table file in the spreadsheet program (no shell; the file after the program's own
// options; LibreOffice reads a file that starts with UTF-8's byte order mark as UTF-8); falls
// back to the desktop's opener when the program cannot be started. False when neither started.
bool openInSpreadsheet(platform::Launcher& launcher, const QString& path);

// Text as it is written into a table file for the spreadsheet: every comma-separated cell of it
// that begins (after blanks) with "=", "+", "-" or "@" gets "'" before it, so that the spreadsheet
// shows it as text and never takes it for a formula; a cell that opens with a double quote is
// judged by what follows the quote and gets its "'" just inside it. A text none of whose cells
// begins so is returned as it is. For text cells only: numbers are written as they are and stay
// numbers.
QString tableText(const QString& text);

} // namespace tovrin::shared
