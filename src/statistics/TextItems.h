#pragma once
// Item-by-item input: the statistics' reader of tables and bij files, an item at a time.
#include "platform/FileRead.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::statistics {

// Items of text lines as item-by-item input reads them: an item ends at a comma or the line's
// end, leading blanks are dropped, an item that begins with a double quote runs to the closing quote.
QStringList ReadItems(const QStringList& lines);
// The same for a table's lines: a run of empty lines the reader passed over gives one empty item
// (an empty line is one), which the readers of items take as they would take the whole run.
QStringList ReadItems(const platform::TableLines& lines);
// The same for a table file, its items handed one at a time to `item` (false stops), none kept;
// false when the file cannot be read.
bool ForEachTableItem(const QString& path, const std::function<bool(const QString&)>& item);
// The items of a text's lines (CR LF, LF or CR ends a line) one at a time, as ReadItems cuts
// them; only the line in hand is cut, so a text of many short lines costs the text (a document's
// bij read item by item).
class TextItems {
public:
    explicit TextItems(QString text) : m_text(std::move(text)) {}
    std::optional<QString> next();

private:
    QString m_text;
    qsizetype m_pos = 0;   // where the next line starts
    QStringList m_items;   // of the line in hand
    qsizetype m_taken = 0; // of m_items
};

} // namespace tovrin::statistics
