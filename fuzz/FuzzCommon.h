#pragma once
// Shared set-up of the fuzz targets: a Qt application object (some readers use Qt's
// text and image classes) and a scratch folder.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace tovrin::fuzz {

inline QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

// In memory where the system offers it: each input is written to a file and read back, and a
// disk busy with other work would make the waiting, not the reading, the cost of a run.
inline const QString& scratch()
{
    static QTemporaryDir dir = [] {
        // A run stopped by a signal leaves its folder: tools/fuzz-long gives one in TMPDIR and clears it.
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        if (qEnvironmentVariableIsEmpty("TMPDIR") && shm.isDir() && shm.isWritable())
            return QTemporaryDir(QStringLiteral("/dev/shm/tovrin-fuzz-XXXXXX"));
        return QTemporaryDir();
    }();
    static const QString path = dir.path();
    return path;
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Parts of an input that feeds several files: the seeds separate them with kPartMark.
inline const QByteArray kPartMark = QByteArrayLiteral("\n--8<--\n");
inline QList<QByteArray> parts(const QByteArray& in, int count)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const qsizetype at = in.indexOf(kPartMark, from);
        if (at < 0) break;
        out << in.mid(from, at - from);
        from = at + kPartMark.size();
    }
    out << in.mid(from);
    while (out.size() < count) out << QByteArray();
    return out;
}

// Writes bytes to a file of the scratch folder (replacing it); false when it cannot be written.
inline bool putFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(content) == content.size();
}

// A scratch sub-folder made once (its files are rewritten by every run).
inline QString folder(const QString& name)
{
    const QString f = scratch() + QLatin1Char('/') + name;
    QDir().mkpath(f);
    return f;
}

// Puts each part in the file of the same index in `folder`; an empty part stands for a
// missing file. False when a file cannot be written.
inline bool placeFiles(const QString& folder, const QStringList& names, const QList<QByteArray>& content)
{
    for (qsizetype i = 0; i < names.size() && i < content.size(); ++i) {
        const QString path = folder + QLatin1Char('/') + names[i];
        if (content[i].isEmpty()) QFile::remove(path);
        else if (!putFile(path, content[i])) return false;
    }
    return true;
}

// Keeps a result from being optimised away and gives the sanitizers every character to check.
inline void touch(const QString& s)
{
    static volatile char16_t sink;
    for (QChar c : s) sink = c.unicode();
}

} // namespace tovrin::fuzz
