/*
 * Splits comma-separated lines into items: a quoted item is taken up to its closing quote with its
 * commas, an unquoted one loses its trailing blanks. ReadItems works on lists in memory,
 * ForEachTableItem streams a table file to a callback, and TextItems::next pulls lines from CP932
 * text one at a time.
 */
#include "statistics/TextItems.h"

#include "platform/Cp932.h"

namespace tovrin::statistics {

namespace {
void appendItems(QStringList& items, QStringView line)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    // The loop runs while i <= n, so an empty line or a trailing comma gives one empty item; "a,
    // \"b,c\" ,d" gives "a", "b,c" and "d", and text between a closing quote and the next comma is
    // dropped.
    do {
        while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))) ++i;
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            items << line.mid(i + 1, end - i - 1).toString();
            const qsizetype comma = close < 0 ? -1 : line.indexOf(QLatin1Char(','), close + 1);
            i = comma < 0 ? n + 1 : comma + 1;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            QString item = line.mid(i, end - i).toString();
            while (item.endsWith(QLatin1Char(' '))) item.chop(1);
            items << item;
            i = comma < 0 ? n + 1 : comma + 1;
        }
    } while (i <= n);
}
} // namespace

QStringList ReadItems(const QStringList& lines)
{
    QStringList items;
    for (const QString& line : lines) appendItems(items, line);
    return items;
}

QStringList ReadItems(const platform::TableLines& lines)
{
    QStringList items;
    int last = 0;
    for (qsizetype k = 0; k < lines.lines.size(); ++k) {
        if (lines.numbers[k] > last + 1) items << QString();
        appendItems(items, lines.lines[k]);
        last = lines.numbers[k];
    }
    if (lines.lineCount > last) items << QString();
    return items;
}

bool ForEachTableItem(const QString& path, const std::function<bool(const QString&)>& item)
{
    int last = 0;
    bool going = true;
    QStringList items;
    const auto take = [&] {
        for (const QString& i : std::as_const(items))
            if (!(going = item(i))) break;
        items.clear();
        return going;
    };
    // A false from the callback stops the line reading too; nullopt from forEachTableLine (the
    // file could not be read) is the only false result, an early stop still returns true.
    const auto count = platform::forEachTableLine(path, [&](const QString& line, int number) {
        if (number > last + 1) items << QString();
        appendItems(items, line);
        last = number;
        return take();
    });
    if (!count) return false;
    if (going && *count > last) {
        items << QString();
        take();
    }
    return true;
}

std::optional<QString> TextItems::next()
{
    // A line with no items still gives one empty item, so each pass refills at least one; nullopt
    // comes only at the end of the text.
    while (m_taken >= m_items.size()) {
        const auto line = platform::cp932::nextLine(m_text, m_pos);
        if (!line) return std::nullopt;
        m_items.clear();
        m_taken = 0;
        appendItems(m_items, *line);
    }
    return m_items.at(m_taken++);
}

} // namespace tovrin::statistics
