/*
 * Turns text lines into CSV rows with a streaming state machine. add() feeds one line at a time,
 * endField() closes a field, and endRow() hands a row that is not blank to the visitor. Quote
 * state carries across lines, so one quoted field can span several lines. forEachCsvRow drives the
 * reader from a file and readCsvRows from lines in hand. Both call finish() last, so a row left
 * open by an unclosed quote is still handed over.
 */
#include "shared/CsvRows.h"

#include <utility>

namespace tovrin::shared {

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kTab = QLatin1Char('\t');

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == kTab; }

bool blankText(const QString& s)
{
    for (const QChar c : s)
        if (!c.isSpace()) return false;
    return true;
}

QChar separatorOf(const QString& header)
{
    int commas = 0, tabs = 0, semicolons = 0;
    bool quoted = false;
    // Quotes toggle a flag so that separators inside a quoted header cell are not counted. For
    // example, a,"b;c";d counts one comma and one semicolon, so the comma wins.
    for (const QChar c : header) {
        if (c == kQuote) quoted = !quoted;
        else if (!quoted && c == QLatin1Char(',')) ++commas;
        else if (!quoted && c == kTab) ++tabs;
        else if (!quoted && c == QLatin1Char(';')) ++semicolons;
    }
    // A spreadsheet of a locale whose decimal mark is the comma separates by ";".
    if (semicolons > 0 && commas == 0 && tabs == 0) return QLatin1Char(';');
    // Ties go to the comma: a header with no separator at all, or with as many tabs as commas,
    // splits on ','.
    return tabs > commas ? kTab : QLatin1Char(',');
}

} // namespace

void CsvRowReader::endField()
{
    // Past kMaxFields only a count survives, along with whether any passed field held text. That
    // text still stops the row from counting as blank.
    if (m_row.fields.size() < CsvRow::kMaxFields) {
        m_row.fields << m_field;
        m_row.fieldLines << m_fieldLine;
    } else {
        ++m_row.fieldsPassed;
        if (!m_passedText && !blankText(m_field)) m_passedText = true;
    }
    m_field.clear();
    m_pending.clear();
    // Resetting these lets the next field open with a quote again.
    m_closed = m_started = false;
}

void CsvRowReader::endRow()
{
    endField();
    // A row is dropped only when every kept field and every passed field is blank. A false from
    // the visitor sets m_stopped, and after that every add() returns false at once.
    bool blank = !m_passedText;
    for (const QString& f : m_row.fields)
        if (!blankText(f)) blank = false;
    if (!blank && !m_visit(m_row)) m_stopped = true;
    m_row = CsvRow();
    m_passedText = false;
}

bool CsvRowReader::add(const QString& line, int lineNumber)
{
    if (m_stopped) return false;
    if (!m_inQuotes) {
        // A blank line adds nothing outside quotes; the first line that is not blank is the header.
        if (blankText(line)) return true;
        if (!m_headerSeen) {
            m_separator = separatorOf(line);
            m_headerSeen = true;
        }
        // These are set only outside quotes, so a line that continues a quoted field leaves the
        // row's line and text as its first line.
        m_row.line = m_fieldLine = lineNumber;
        m_row.text = line;
    }
    const QChar sep = m_separator;
    for (qsizetype p = 0; p < line.size(); ++p) {
        const QChar c = line[p];
        // Inside quotes, a doubled quote adds one quote and skips the second. A lone quote closes
        // the field. Later text on the line still joins the field with its blanks, so "ab"  x
        // gives ab  x.
        if (m_inQuotes) {
            if (c != kQuote) m_field += c;
            else if (p + 1 < line.size() && line[p + 1] == kQuote) m_field += kQuote, ++p;
            else m_inQuotes = false, m_closed = true;
            continue;
        }
        if (c == sep) {
            endField();
            m_fieldLine = lineNumber;
        } else if (c == kQuote && !m_started && !m_closed) {
            m_field.clear(); // the blanks before the opening quote
            m_inQuotes = m_started = true;
            m_quoteLine = lineNumber;
        } else if (m_closed && isBlank(c)) {
            m_pending += c;
        } else {
            m_field += std::exchange(m_pending, QString()) + c;
            if (!isBlank(c)) m_started = true;
        }
    }
    // A line that ends inside quotes leaves the row open. The next add() continues the same field
    // with nothing between the lines.
    if (!m_inQuotes) endRow();
    return !m_stopped;
}

void CsvRowReader::finish()
{
    // Only a row left open inside quotes is still pending; add() has already handed over every
    // other row.
    if (!m_inQuotes || m_stopped) return;
    m_unclosedLine = m_quoteLine;
    m_inQuotes = false;
    endRow();
}

std::optional<CsvEnd> forEachCsvRow(const QString& path, const CsvRowReader::RowVisitor& row, qint64 bound)
{
    CsvRowReader reader(row);
    const auto count = platform::forEachTableLine(
        path, [&reader](const QString& line, int number) { return reader.add(line, number); }, bound);
    // A file that cannot be read gives nullopt, and finish() is not called.
    if (!count) return std::nullopt;
    reader.finish();
    return CsvEnd{reader.separator(), reader.unclosedLine(), *count};
}

CsvTable readCsvRows(const QStringList& lines) { return readCsvRows(platform::TableLines::of(lines)); }

CsvTable readCsvRows(const platform::TableLines& table)
{
    CsvTable t;
    CsvRowReader reader([&t](CsvRow& row) {
        t.rows.push_back(std::move(row));
        return true;
    });
    // Each row's line comes from table.numbers, not from the index i. The visitor always returns
    // true, so add()'s result is not needed.
    for (qsizetype i = 0; i < table.lines.size(); ++i) reader.add(table.lines[i], table.numbers[i]);
    reader.finish();
    t.separator = reader.separator();
    t.unclosedLine = reader.unclosedLine();
    return t;
}

QString unclosedQuoteText(int line)
{
    return QStringLiteral(
               "%1行目の「\"」が閉じられていないため，そこからファイルの終わりまでを一つの項目として読みました。")
        .arg(line);
}

} // namespace tovrin::shared
