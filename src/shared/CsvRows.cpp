#include "shared/CsvRows.h"

#include <utility>

namespace tovrin::shared {

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kTab = QLatin1Char('\t');

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == kTab;
}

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
    for (const QChar c : header) {
        if (c == kQuote)
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == kTab)
            ++tabs;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    // A spreadsheet of a locale whose decimal mark is the comma separates by ";".
    if (semicolons > 0 && commas == 0 && tabs == 0) return QLatin1Char(';');
    return tabs > commas ? kTab : QLatin1Char(',');
}

} // namespace

CsvTable readCsvRows(const QStringList& lines)
{
    return readCsvRows(platform::TableLines::of(lines));
}

CsvTable readCsvRows(const platform::TableLines& table)
{
    // An empty line passed over by the reader would add nothing, inside quotes or out.
    const QStringList& lines = table.lines;
    CsvTable t;
    qsizetype first = 0;
    while (first < lines.size() && blankText(lines[first]))
        ++first;
    if (first == lines.size()) return t;
    t.separator = separatorOf(lines[first]);
    const QChar sep = t.separator;

    CsvRow row;
    QString field;
    QString pending; // blanks after a closing quote: kept only when text follows them
    bool inQuotes = false;
    bool closed = false;  // the field's closing quote has been read
    bool started = false; // the field holds text (blanks before an opening quote do not count)
    int fieldLine = 0;
    int quoteLine = 0;
    auto endField = [&] {
        row.fields << field;
        row.fieldLines << fieldLine;
        field.clear();
        pending.clear();
        closed = started = false;
    };
    auto endRow = [&] {
        endField();
        bool blank = true;
        for (const QString& f : row.fields)
            if (!blankText(f)) blank = false;
        if (!blank) t.rows.push_back(std::move(row));
        row = CsvRow();
    };
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int lineNumber = table.numbers[i];
        if (!inQuotes) {
            if (blankText(line)) continue;
            row.line = fieldLine = lineNumber;
        }
        for (qsizetype p = 0; p < line.size(); ++p) {
            const QChar c = line[p];
            if (inQuotes) {
                if (c != kQuote)
                    field += c;
                else if (p + 1 < line.size() && line[p + 1] == kQuote)
                    field += kQuote, ++p;
                else
                    inQuotes = false, closed = true;
                continue;
            }
            if (c == sep) {
                endField();
                fieldLine = lineNumber;
            } else if (c == kQuote && !started && !closed) {
                field.clear(); // the blanks before the opening quote
                inQuotes = started = true;
                quoteLine = lineNumber;
            } else if (closed && isBlank(c)) {
                pending += c;
            } else {
                field += std::exchange(pending, QString()) + c;
                if (!isBlank(c)) started = true;
            }
        }
        if (!inQuotes) endRow();
    }
    if (inQuotes) {
        t.unclosedLine = quoteLine;
        endRow();
    }
    return t;
}

QString unclosedQuoteText(int line)
{
    return QStringLiteral(
               "%1行目の「\"」が閉じられていないため，そこからファイルの終わりまでを一つの項目として読みました。")
        .arg(line);
}

} // namespace tovrin::shared
