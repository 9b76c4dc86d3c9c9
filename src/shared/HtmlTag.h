#pragma once
#include <QString>
#include <QStringView>

#include <optional>

namespace tovrin::shared {

// The value of `attribute` (its name in any case) in the tag that starts at `tagStart` (its "<"),
// read as a browser reads it: the value without its quotes (double, single or none), blanks
// around "=" allowed, other attributes anywhere. A tag without its ">" ends at the next "<".
// nullopt when the tag has no such attribute.
std::optional<QString> tagAttribute(QStringView text, qsizetype tagStart, QStringView attribute);

// Where the next start tag `name` ("a", "img"; in any case) begins at or after `from`, or -1.
qsizetype findStartTag(QStringView text, QStringView name, qsizetype from = 0);

} // namespace tovrin::shared
