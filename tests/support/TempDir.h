#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "platform/FileRead.h"

namespace tovrin::test {

// A temporary folder removed at the end of the test, with small file helpers.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const;
    // Writes bytes, making the folders on the way; returns the path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    // Writes lines in CP932 with CR LF; returns the path.
    QString writeLines(const QString& relative, const QStringList& lines) const;
    QString mkdir(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString& path);
// The objects of a JSON-lines file (a session log, a print log), in order.
QList<QJsonObject> logEntries(const QString& path);
// The text of a PDF file as pdftotext lays it out; empty when it cannot be read.
QString pdfText(const QString& pdf);
// A word of a PDF page as `pdftotext -bbox` finds it: its box in mm from the paper's top left.
struct PdfWord {
    int page = 0;
    double paperWidth = 0, paperHeight = 0; // mm
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};
// Every word of a PDF file, page by page; empty when it cannot be read.
QList<PdfWord> pdfWords(const QString& pdf);
// The lines of a table file as the program's table reader reads them; nullopt when it cannot be read.
std::optional<platform::TableLines> readTableLines(const QString& path);
// Lines of a CP932 file, or of one in UTF-8 or UTF-16 by its byte order mark.
QStringList readLines(const QString& path);

} // namespace tovrin::test
