/*
 * File helpers for tests. TempDir builds paths inside a temporary folder that removes itself,
 * writes bytes or encoded lines while making the parent folders, and makes folders. The free
 * functions read files back: raw bytes, JSON-lines logs, PDF text and word boxes through the
 * external pdftotext tool, and table lines through the program's own table reader.
 */
#include "TempDir.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

namespace tovrin::test {

// Auto-removal deletes the folder and everything in it when the TempDir is destroyed.
TempDir::TempDir() { m_dir.setAutoRemove(true); }

QString TempDir::file(const QString& relative) const { return path() + QLatin1Char('/') + relative; }

QString TempDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    // If the file cannot be opened nothing is written, yet the path is still returned.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return p;
}

QString TempDir::writeLines(const QString& relative, const QStringList& lines) const
{
    return write(relative, platform::encodeLines(lines));
}

QString TempDir::mkdir(const QString& relative) const
{
    const QString p = file(relative);
    QDir().mkpath(p);
    return p;
}

// An unreadable file gives empty bytes rather than a failure.
QByteArray readAll(const QString& path) { return platform::readFileBytes(path).value_or(QByteArray()); }

QList<QJsonObject> logEntries(const QString& path)
{
    QList<QJsonObject> out;
    for (const auto& line : readAll(path).split('\n'))
        if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds; when pdftotext is missing or fails, the output and so the text are
    // empty.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QList<PdfWord> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern matches either a page opening (captures 1 and 2) or a word (captures 3 to 7), so
    // pages and words come in document order.
    const QRegularExpression item(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)"|<word xMin="([\d.]+)" )re"
                       R"re(yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // Points to mm: a 595.28 pt page width becomes 210 mm.
    constexpr double ptToMm = 25.4 / 72;
    QList<PdfWord> words;
    PdfWord page;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The page number starts at 0, so the first page opening makes it 1; each word copies the
        // current page's number and paper size.
        if (!m.captured(1).isEmpty()) {
            ++page.page;
            page.paperWidth = m.captured(1).toDouble() * ptToMm;
            page.paperHeight = m.captured(2).toDouble() * ptToMm;
            continue;
        }
        PdfWord w = page;
        w.xMin = m.captured(3).toDouble() * ptToMm;
        w.yMin = m.captured(4).toDouble() * ptToMm;
        w.xMax = m.captured(5).toDouble() * ptToMm;
        w.yMax = m.captured(6).toDouble() * ptToMm;
        w.text = m.captured(7);
        words << w;
    }
    return words;
}

std::optional<platform::TableLines> readTableLines(const QString& path)
{
    const auto bytes = platform::readFileBytes(path, platform::readBound(platform::FileKind::Table));
    // A failed read, within the table kind's bound, gives nullopt.
    if (!bytes) return std::nullopt;
    return platform::tableLines(*bytes);
}

QStringList readLines(const QString& path)
{
    const auto lines = readTableLines(path);
    return lines ? lines->all() : QStringList();
}

} // namespace tovrin::test
