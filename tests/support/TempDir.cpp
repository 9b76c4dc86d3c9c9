#include "TempDir.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

namespace tovrin::test {

TempDir::TempDir() { m_dir.setAutoRemove(true); }

QString TempDir::file(const QString& relative) const { return path() + QLatin1Char('/') + relative; }

QString TempDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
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
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList readLines(const QString& path) { return platform::readTextLines(path).value_or(QStringList()); }

} // namespace tovrin::test
