/*
 * Builds and writes the two citation count files. CountRow makes each "target,count" row, and
 * RowCount reads the count back. SortCountRows puts the rows in count order, and WriteCountFiles
 * turns the rows into file bytes, once in input order and once sorted.
 */
#include "citation/CountFiles.h"

#include "platform/FileReplace.h"
#include "shared/NumberText.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"

namespace tovrin::citation {

QString CountRow(const QString& target, const QString& countText)
{
    return shared::tableText(target) + QLatin1Char(',') + countText;
}

int RowCount(const QString& row)
{
    const qsizetype comma = row.indexOf(QLatin1Char(','));
    // A row with no comma counts 0; otherwise the text after the first comma is read leniently.
    return comma < 0 ? 0 : shared::leniantInt(row.mid(comma + 1));
}

void SortCountRows(std::vector<QString>& rows)
{
    std::vector<int> counts;
    counts.reserve(rows.size());
    for (const auto& r : rows) counts.push_back(RowCount(r));
    // Each slot j holds a row and scans the later ones. Any strictly larger count swaps into the
    // hold, and the displaced row goes to that later slot. Counts move in step with their rows, so
    // RowCount runs once per row.
    for (size_t j = 0; j < rows.size(); ++j) {
        QString hold = rows[j];
        int hc = counts[j];
        for (size_t k = j + 1; k < rows.size(); ++k) {
            if (counts[k] > hc) {
                std::swap(rows[k], hold);
                std::swap(counts[k], hc);
            }
        }
        rows[j] = hold;
        counts[j] = hc;
    }
}

QStringList CountFileLines(const QString& head, const QDate& date, const std::vector<QString>& rows)
{
    // Head with the date as month-day-year, a blank line, the column line, then one line per row.
    QStringList lines{head + date.toString(QStringLiteral("MM-dd-yyyy")), QString(), kCountColumns};
    for (const auto& r : rows) lines << r;
    return lines;
}

bool WriteCountFiles(const QString& inputOrderPath, const QString& byCountPath, std::vector<QString>& rows,
                     const QDate& date, QString* error)
{
    // A table, in UTF-8 with its mark when a row holds a letter Shift-JIS lacks.
    const QByteArray first = shared::tableFileBytes(CountFileLines(kCountHeadInputOrder, date, rows));
    SortCountRows(rows);
    const QByteArray second = shared::tableFileBytes(CountFileLines(kCountHeadByCount, date, rows));
    if (!platform::atomicWrite(inputOrderPath, first, error)) return false;
    return platform::atomicWrite(byCountPath, second, error);
}

} // namespace tovrin::citation
