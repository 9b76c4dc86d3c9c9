#pragma once
#include <QFile>
#include <QString>

namespace tovrin::viewer {

inline const QString kSortFileName = QStringLiteral("sortdt.txt");

// The sort file opened for reading records by number, kept open until closed.
class SortFileRecords {
public:
    bool open(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }
    // The document folder of record n (the text between its first and second comma); empty
    // for a record past the end or a missing file.
    QString folderAt(int record);

private:
    QFile m_file;
};

} // namespace tovrin::viewer
