#pragma once
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tovrin::test {

// Compares `actual` with the stored file tests/data/golden/NAME (UTF-8) and fails the test
// with the first differing line when they differ. With TOVRIN_UPDATE_GOLDEN=1 in the
// environment the file is written instead (to be read over and committed). Inline: the test
// data folder is known to the test executables only.
inline void expectGolden(const QString& name, const QString& actual)
{
    const QString path = QStringLiteral(TOVRIN_TEST_DATA "/golden/") + name;
    if (qEnvironmentVariableIntValue("TOVRIN_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no stored outputs " << path.toStdString();
    const QString stored = QString::fromUtf8(in.readAll());
    if (stored == actual) return;
    const QStringList a = stored.split(QLatin1Char('\n')), b = actual.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << name.toStdString() << " differs from the stored outputs at line " << i + 1 << ":\n  stored: "
                  << a.value(i).toStdString() << "\n  now:    " << b.value(i).toStdString();
}

} // namespace tovrin::test
