#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace tovrin::test {

// True when the stored outputs are to be rewritten (TOVRIN_UPDATE_GOLDEN=1 in the environment).
inline bool updatingGolden() { return qEnvironmentVariableIntValue("TOVRIN_UPDATE_GOLDEN") == 1; }

// Compares `actual` byte for byte with the stored file at `path` and fails the test with the
// first differing line (shown through `decode`) when they differ. When updating, the file is
// written instead (to be read over and committed).
inline void expectStoredFile(
    const QString& path, const QByteArray& actual,
    QString (*decode)(const QByteArray&) = [](const QByteArray& b) { return QString::fromUtf8(b); })
{
    if (updatingGolden()) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual);
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no stored outputs " << path.toStdString();
    const QByteArray stored = in.readAll();
    ASSERT_FALSE(stored.isEmpty()) << "no stored outputs " << path.toStdString();
    if (stored == actual) return;
    const QList<QByteArray> a = stored.split('\n'), b = actual.split('\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << QFileInfo(path).fileName().toStdString() << " differs from the stored outputs at line " << i + 1
                  << ":\n  stored: " << decode(a.value(i)).toStdString()
                  << "\n  now:    " << decode(b.value(i)).toStdString();
}

// The same for a UTF-8 text stored as tests/data/golden/NAME. Inline: the test data folder is
// known to the test executables only.
inline void expectGolden(const QString& name, const QString& actual)
{
    expectStoredFile(QStringLiteral(TOVRIN_TEST_DATA "/golden/") + name, actual.toUtf8());
}

} // namespace tovrin::test
