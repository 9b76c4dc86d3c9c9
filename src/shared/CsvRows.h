#pragma once
// A table a user's spreadsheet or editor wrote, read as a CSV reader reads it (the CSV download
// of the applicant statistics, the family monitoring ledger).
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/FileRead.h"

#include <vector>

namespace tovrin::shared {

struct CsvRow {
    QStringList fields;
    int line = 0;          // the line of the file (1-based) the row begins on
    QList<int> fieldLines; // the line each field begins on
};

struct CsvTable {
    QChar separator = QLatin1Char(','); // ",", a tab or ";", as the header line has them
    std::vector<CsvRow> rows;           // the header line's row first
    int unclosedLine = 0;               // the line of a quote never closed (its field runs to the end); 0: none
};

// The rows of a table's lines: the header is the first line that is not blank and decides the
// separator (outside quotes: ";" when it has semicolons and neither commas nor tabs, a tab when
// it has more tabs than commas, else a comma). A field may
// be quoted: "" inside the quotes is one quote, a line end inside them is joined with nothing
// between (the download's multi-line cell), blanks between a quote and its separator are passed
// over, text after a closing quote is kept with the blanks before it. Blank lines, and rows whose fields are all blank
// (a spreadsheet's empty row), are passed over. A row's and a field's line is the file's own
// (`TableLines::numbers`).
CsvTable readCsvRows(const platform::TableLines& lines);
// The same for every line of a file in hand, line 1 first.
CsvTable readCsvRows(const QStringList& lines);

// What the user is told of a quote never closed: its line and that the rest was one field.
QString unclosedQuoteText(int line);

} // namespace tovrin::shared
