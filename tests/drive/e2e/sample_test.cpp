#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using tovrin::test::TempDir;

namespace {
const QString kDrive = QStringLiteral(TOVRIN_BIN_DIR "/tovrin-drive");
const QString kSamples = QStringLiteral(TOVRIN_TEST_DATA "/../../samples");

int runDrive(const QString& script, const QStringList& extra, QString* err = nullptr, const QString& drive = kDrive)
{
    QProcess p;
    p.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.remove(QStringLiteral("TOVRIN_HOME_URL"));
        return env;
    }());
    p.start(drive, QStringList{script} + extra);
    if (!p.waitForFinished(120000)) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const auto& e : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (e.isDir()) copyTree(e.filePath(), to + QLatin1Char('/') + e.fileName());
        else QFile::copy(e.filePath(), to + QLatin1Char('/') + e.fileName());
    }
}
} // namespace

TEST(SampleSession, RunsOnAFreshProgramFolderAndPrints)
{
    TempDir out;
    copyTree(kSamples + QStringLiteral("/batch"), out.file(QStringLiteral("home/batch")));
    QString script = QString::fromUtf8(tovrin::test::readAll(kSamples + QStringLiteral("/session.tovrin")));
    ASSERT_FALSE(script.isEmpty());
    script.replace(QStringLiteral("@OUT@"), out.path());
    const QString scriptPath = out.write(QStringLiteral("session.tovrin"), script.toUtf8());
    QString err;
    const QString pdf = out.file(QStringLiteral("printed.pdf"));
    ASSERT_EQ(runDrive(scriptPath, {QStringLiteral("--pdf"), pdf}, &err), 0) << err.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char16_t* title : {u"紙送り装置", u"インク残量検出方法", u"画像読取装置"})
        EXPECT_TRUE(printed.contains(QString::fromUtf16(title))) << printed.toStdString();
    // The data folders were made under the data root.
    EXPECT_TRUE(QFileInfo(out.file(QStringLiteral("home/Database_Data/PatentWeb"))).isDir());
    EXPECT_TRUE(QFileInfo(out.file(QStringLiteral("home/Database_Data/Morvel"))).isDir());
}

// Runs a program to its end; its exit code, or -1.
int run(const QString& program, const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(SampleSession, InstalledProgramRunsTheSampleWithItsInstalledFiles)
{
    TempDir out;
    const QString prefix = out.file(QStringLiteral("prefix"));
    QString output;
    ASSERT_EQ(run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(TOVRIN_BIN_DIR "/.."),
                                            QStringLiteral("--prefix"), prefix}, &output), 0)
        << output.toStdString();

    const QString entry = prefix + QStringLiteral("/share/applications/tovrin.desktop");
    ASSERT_EQ(run(QStringLiteral("desktop-file-validate"), {entry}, &output), 0) << output.toStdString();
    const QStringList lines = QString::fromUtf8(tovrin::test::readAll(entry)).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=TovrinEx")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"") + prefix + QStringLiteral("/bin/tovrin\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=tovrin")));
    EXPECT_FALSE(QImage(prefix + QStringLiteral("/share/icons/hicolor/48x48/apps/tovrin.png")).isNull());
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/tovrin")).isExecutable());

    // A site's own attachment text in the installed files reaches a new program folder.
    const QString installed = prefix + QStringLiteral("/share/tovrin/program/S添付なし.txt");
    ASSERT_TRUE(QFile::exists(installed));
    QFile::remove(installed);
    out.write(QStringLiteral("prefix/share/tovrin/program/S添付なし.txt"), "site copy\r\n");

    const QString samples = prefix + QStringLiteral("/share/tovrin/samples");
    copyTree(samples + QStringLiteral("/batch"), out.file(QStringLiteral("run/home/batch")));
    QString script = QString::fromUtf8(tovrin::test::readAll(samples + QStringLiteral("/session.tovrin")));
    ASSERT_FALSE(script.isEmpty());
    script.replace(QStringLiteral("@OUT@"), out.file(QStringLiteral("run")));
    const QString scriptPath = out.write(QStringLiteral("session.tovrin"), script.toUtf8());
    const QString pdf = out.file(QStringLiteral("printed.pdf"));
    QString err;
    ASSERT_EQ(runDrive(scriptPath, {QStringLiteral("--pdf"), pdf}, &err, prefix + QStringLiteral("/bin/tovrin-drive")), 0)
        << err.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(tovrin::test::readAll(out.file(QStringLiteral("run/program/S添付なし.txt"))), QByteArray("site copy\r\n"));
    EXPECT_TRUE(QFile::exists(out.file(QStringLiteral("run/program/QzSrkZ.doc"))));
}

TEST(SampleSession, StartingTheProgramWritesTheDefaultSettings)
{
    TempDir out;
    const QString script = QStringLiteral("program-folder %1/prog\ndata-root %1/home\nopen FileSel\n").arg(out.path());
    const QString scriptPath = out.write(QStringLiteral("start.tovrin"), script.toUtf8());
    QString err;
    ASSERT_EQ(runDrive(scriptPath, {}, &err), 0) << err.toStdString();
    const QStringList lines = tovrin::test::readLines(out.file(QStringLiteral("prog/QZsrk.INF")));
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines[3], QStringLiteral("ヘッダ=適宜変更してください"));
    EXPECT_EQ(lines[26], QStringLiteral("Hyperlink=1001011"));
    EXPECT_EQ(tovrin::test::readAll(out.file(QStringLiteral("prog/QZsrk.INF"))).count("\r\n"), 29);
}

TEST(SampleSession, UnansweredPromptExitsNonZeroNamingIt)
{
    TempDir out;
    copyTree(kSamples + QStringLiteral("/batch"), out.file(QStringLiteral("home/batch")));
    // The start question is left unanswered.
    const QString script = QStringLiteral("program-folder %1/prog\ndata-root %1/home\nopen FileSel\n"
                                          "set FileSel.Dir1 %1/home/batch\nclick FileSel.Command1\n"
                                          "click KEISIKI.Option1\nclick KEISIKI.Option11\nclick KEISIKI.Command1\n")
                               .arg(out.path());
    const QString scriptPath = out.write(QStringLiteral("s.tovrin"), script.toUtf8());
    QString err;
    EXPECT_EQ(runDrive(scriptPath, {}, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("件数は妥当ですか？"))) << err.toStdString();
}
