#pragma once
// A table a user's spreadsheet or editor wrote, read as a CSV reader reads it (the CSV download
// of the applicant statistics, the family monitoring ledger).
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/FileRead.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tovrin::shared {

struct CsvRow {
    // The fields a row keeps, the header's too: far more than any download or ledger has columns
    // (a spreadsheet's own limit), so that a row of millions of empty fields costs what its bytes
    // cost. The fields past them are only counted.
    static constexpr int kMaxFields = 16384;
    QStringList fields;      // the first kMaxFields fields, empty ones included
    int line = 0;            // the line of the file (1-based) the row begins on
    QList<int> fieldLines;   // the line each field kept begins on
    QString text;            // the row's first line as typed
    qint64 fieldsPassed = 0; // fields after the first kMaxFields, counted only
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
// (a spreadsheet's empty row), are passed over. A row's and a field's line is the file's own.
//
// Rows are made one at a time from lines fed in order and handed to the visitor, which may
// take them apart; none is kept.
class CsvRowReader {
public:
    // False stops the reading.
    using RowVisitor = std::function<bool(CsvRow& row)>;
    explicit CsvRowReader(RowVisitor row) : m_visit(std::move(row)) {}
    // The file's next line that holds a character, with its line number; false once the visitor stopped.
    bool add(const QString& line, int number);
    // The end of the file: a row a quote never closed left open is handed over.
    void finish();
    QChar separator() const { return m_separator; }
    int unclosedLine() const { return m_unclosedLine; }

private:
    void endField();
    void endRow();

    RowVisitor m_visit;
    QChar m_separator = QLatin1Char(',');
    bool m_headerSeen = false;
    bool m_stopped = false;
    CsvRow m_row;
    QString m_field;
    QString m_pending; // blanks after a closing quote: kept only when text follows them
    bool m_inQuotes = false;
    bool m_closed = false;  // the field's closing quote has been read
    bool m_started = false; // the field holds text (blanks before an opening quote do not count)
    int m_fieldLine = 0;
    bool m_passedText = false; // a field past the kept ones holds text
    int m_quoteLine = 0;
    int m_unclosedLine = 0;
};

// How a table file read row by row ended.
struct CsvEnd {
    QChar separator = QLatin1Char(',');
    int unclosedLine = 0;
    int lineCount = 0; // lines read, empty ones included
};
// The rows of the table file at `path` (platform::forEachTableLine), one at a time; nullopt when
// it cannot be read.
std::optional<CsvEnd> forEachCsvRow(const QString& path, const CsvRowReader::RowVisitor& row,
                                    qint64 bound = platform::readBound(platform::FileKind::Table));

// The rows of lines in hand, kept.
CsvTable readCsvRows(const platform::TableLines& lines);
// The same for every line of a file in hand, line 1 first.
CsvTable readCsvRows(const QStringList& lines);

// Line numbers a message names: the first twenty kept, the rest only counted.
class NamedLines {
public:
    static constexpr int kNamed = 20;
    void add(int line)
    {
        if (m_first.size() < kNamed) m_first << line;
        ++m_count;
        m_last = line;
    }
    const QList<int>& first() const { return m_first; }
    int count() const { return m_count; }
    int last() const { return m_last; }
    bool isEmpty() const { return m_count == 0; }

private:
    QList<int> m_first;
    int m_count = 0;
    int m_last = 0;
};

// What the user is told of a quote never closed: its line and that the rest was one field.
QString unclosedQuoteText(int line);

} // namespace tovrin::shared
