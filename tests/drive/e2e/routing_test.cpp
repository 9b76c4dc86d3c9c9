#include "ScriptRunner.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tovrin;

// A batch folder of US document folders (usbij, no bij) goes from the start window through the
// options window and the job runner to the US job window.
TEST(Routing, UsBatchFolderReachesTheUsJobWindow)
{
    test::TempDir dir;
    for (const char* name : {"0512345678", "0512345679"})
        dir.write(QStringLiteral("us/%1/usbij").arg(QLatin1String(name)), "Patent Number: 5123456\r\n");
    drive::ScriptRunner::Options o;
    o.logPath = dir.file(QStringLiteral("log.jsonl"));
    drive::ScriptRunner runner(o);
    const QString script = QStringLiteral("program-folder %1/prog\ndata-root %1/home\nopen FileSel\n"
                                          "set FileSel.Dir1 %1/us\nclick FileSel.Command1\nclick KEISIKI.Option1\n"
                                          "answer text:N\nanswer OK\nclick KEISIKI.Command1\n")
                               .arg(dir.path());
    ASSERT_TRUE(runner.run(script.split(QLatin1Char('\n')), QStringLiteral("us"))) << runner.error().toStdString();
    EXPECT_EQ(runner.runtime().session->state.InputKind, 2);
    EXPECT_EQ(runner.runtime().session->state.OutputModeCode, QStringLiteral("12"));
    const QString log = QString::fromUtf8(test::readAll(o.logPath));
    EXPECT_TRUE(log.contains(QStringLiteral("{\"event\":\"open\",\"window\":\"QZUS2\"}"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("placeholder")));
}
