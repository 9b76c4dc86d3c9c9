/*
 * Reads a sort file of fixed 150-byte records by record number. open closes any previous file
 * first, and folderAt seeks straight to the record.
 */
#include "viewer/SortFileRecords.h"

#include "platform/Cp932.h"

namespace tovrin::viewer {

namespace {
constexpr qint64 kRecordLength = 150;
}

bool SortFileRecords::open(const QString& path)
{
    m_file.close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

QString SortFileRecords::folderAt(int record)
{
    if (!m_file.isOpen() || record < 1) return {};
    // Record n starts at byte (n − 1) × 150, so record 3 starts at byte 300.
    if (!m_file.seek((record - 1) * kRecordLength)) return {};
    const QString text = platform::cp932::decode(m_file.read(kRecordLength));
    const qsizetype first = text.indexOf(QLatin1Char(','));
    if (first < 0) return {};
    const qsizetype second = text.indexOf(QLatin1Char(','), first + 1);
    if (second < 0) return {};
    // The record is returned empty when it has fewer than two commas.
    return text.mid(first + 1, second - first - 1);
}

} // namespace tovrin::viewer
