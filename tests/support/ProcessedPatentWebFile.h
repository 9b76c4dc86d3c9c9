#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tovrin::test {

// One record of a fictional processed Patent Web file, as our HTML file job writes it and the
// page browser's join leaves it (unneeded mark, memo block).
struct ProcessedFileRecord {
    QString number = QStringLiteral("US5123456 B1"); // the heading text
    QString anchor = QStringLiteral("US5123456");
    QString title = QStringLiteral("Laminated sheet material");
    QString assignee = QStringLiteral("Acme <I>Sheet</I> Works");
    QString abstract = QStringLiteral("A sheet of two layers bonded by a thin adhesive film is described.");
    QString clip = QStringLiteral("US5123456"); // the GETCLIP_ name; empty: no image
    QString imageAttributes = QStringLiteral("width=120 height=90");
    QString translatedTitle; // with translation: the #800000 blocks
    QString translatedText;  // e.g. "【抄録】…"
    QString memo;            // a memo block (the join keeps it)
    bool unneeded = false;   // the join's "■不要■" mark
};

// The file's lines: the head (marker on line 4), a script line, the contents line, the records
// ("[Next]" in every header line), the closing line and the last line.
QStringList ProcessedFileLines(const QList<ProcessedFileRecord>& records);
// The same in CP932 with CR LF.
QByteArray ProcessedFile(const QList<ProcessedFileRecord>& records);
// Records US 5123451, US 5123452… each with its clip.
QList<ProcessedFileRecord> NumberedProcessedRecords(int count);

} // namespace tovrin::test
