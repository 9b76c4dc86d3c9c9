#pragma once
// What the settings fuzz targets hold of a writer: every line it does not own keeps its bytes.
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace tovrin::fuzz {

// Pairs of a line of the file as read before a writer and the line of the written file it must be.
using KeptLines = std::vector<std::pair<qsizetype, qsizetype>>;

// Whether the settings file at `path`, written over `before`, holds each kept line where it is
// paired: with the bytes it was read with, ended by CR LF as the writers end every line; in
// UTF-16, which is written whole, with the text it was read as.
inline bool keepsLines(const platform::LinesInSet& before, const QString& path, const KeptLines& kept)
{
    using platform::TableSet;
    if (before.set == TableSet::Utf16LE || before.set == TableSet::Utf16BE) {
        const auto after = platform::readLinesInSet(path);
        if (!after) return false;
        for (const auto& [from, to] : kept)
            if (to >= after->lines.size() || after->lines[to] != before.lines[from]) return false;
        return true;
    }
    const auto bytes = platform::readFileBytes(path);
    if (!bytes) return false;
    QByteArrayView rest(*bytes);
    if (before.set == TableSet::Utf8Marked) {
        if (!rest.startsWith(QByteArrayView(platform::kUtf8Mark))) return false;
        rest = rest.sliced(3);
    }
    QList<QByteArrayView> lines;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(QByteArrayView("\r\n"));
        if (end < 0) return false;
        lines << rest.first(end);
        rest = rest.sliced(end + 2);
    }
    for (const auto& [from, to] : kept)
        if (to >= lines.size() || lines[to] != QByteArrayView(before.bytes[from])) return false;
    return true;
}

// The lines of `before` whose text does not start with `key`, each kept at its place: what a
// rewrite of the key's lines leaves.
inline KeptLines linesWithout(const platform::LinesInSet& before, const QString& key)
{
    KeptLines kept;
    for (qsizetype i = 0; i < before.lines.size(); ++i)
        if (!before.lines[i].startsWith(key)) kept.emplace_back(i, i);
    return kept;
}

} // namespace tovrin::fuzz
