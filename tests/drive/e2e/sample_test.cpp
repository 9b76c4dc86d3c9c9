/*
 * Runs the bundled sample session end to end and checks what it leaves behind: the printed PDF's
 * text and document order, outputs landing relative to the starting folder, failures that name the
 * script line, the tree that `cmake --install` lays out, and the default settings file written on
 * first start. Printed PDFs are read back as text by pdfText, and expectSamplePrinted holds the
 * checks shared by each full sample run. Each test works in its own TempDir, copying the samples
 * first where the session needs them, and run starts tools other than the drive program.
 */
#include "DriveProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using tovrin::test::copyTree;
using tovrin::test::kDrive;
using tovrin::test::kSamples;
using tovrin::test::runDrive;
using tovrin::test::TempDir;

namespace {

// Extracts the PDF's text with pdftotext, whose `-` argument sends it to standard output, waiting
// up to 30 seconds.
QString pdfText(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Every document of the sample, and the sections of the one written in today's form (headings
// on their own line, numbered paragraphs).
void expectSamplePrinted(const QString& pdf)
{
    const QString printed = pdfText(pdf);
    // Four titles are looked for, and the last two strings each join a bracketed heading with the
    // start of its text, so they match only when that layout is kept.
    for (const char16_t* text : {u"紙送り装置", u"インク残量検出方法", u"画像読取装置", u"給紙カセット",
                                 u"●【分野】本発明は、複写機", u"●【手段】底板を二本のばねで押し上げる。"})
        EXPECT_TRUE(printed.contains(QString::fromUtf16(text))) << pdf.toStdString() << printed.toStdString();
    // Newest first, the two of 2003 by their serials (their number lines end "(P…A)").
    const QStringList order{QStringLiteral("特開2003-401234"), QStringLiteral("特開2003-345678"),
                            QStringLiteral("特開2002-234567"), QStringLiteral("特開2001-123456")};
    // Each neighbouring pair is checked, e.g. for i = 1 the 2003-401234 number must be found and
    // come before 2003-345678; a missing later number gives -1 and fails the ordering check.
    for (int i = 1; i < order.size(); ++i) {
        EXPECT_GE(printed.indexOf(order[i - 1]), 0) << order[i - 1].toStdString();
        EXPECT_LT(printed.indexOf(order[i - 1]), printed.indexOf(order[i]))
            << order[i - 1].toStdString() << " after " << order[i].toStdString();
    }
}
} // namespace

// The sample session runs as it stands from a copy of its folder, started from another folder:
// the relative outputs of the command line and of the script land in the starting folder, not in
// the program folder the start window makes current.
TEST(SampleSession, RunsFromACopyAnywhereAndWritesRelativeOutputsWhereStarted)
{
    TempDir out;
    copyTree(kSamples, out.file(QStringLiteral("s")));
    // The copy's script gets an extra grab with a relative name, so the test also sees where
    // outputs named in the script go.
    out.write(QStringLiteral("s/session.tovrin"),
              tovrin::test::readAll(kSamples + QStringLiteral("/session.tovrin")) + "grab FileSel w.png\n");
    QDir().mkpath(out.file(QStringLiteral("run")));
    QString err;
    // The script path, out.pdf and st.json are all relative to the working folder `run`, and all
    // three outputs are then expected there, not beside the script.
    ASSERT_EQ(runDrive(QStringLiteral("../s/session.tovrin"),
                       {QStringLiteral("--pdf"), QStringLiteral("out.pdf"), QStringLiteral("--state"),
                        QStringLiteral("st.json")},
                       &err, kDrive, out.file(QStringLiteral("run"))),
              0)
        << err.toStdString();
    expectSamplePrinted(out.file(QStringLiteral("run/out.pdf")));
    EXPECT_GT(QFileInfo(out.file(QStringLiteral("run/st.json"))).size(), 0);
    EXPECT_FALSE(QImage(out.file(QStringLiteral("run/w.png"))).isNull());
    // The program and data folders were made in the copy.
    EXPECT_TRUE(QFile::exists(out.file(QStringLiteral("s/program/QZsrk.INF"))));
    EXPECT_TRUE(QFileInfo(out.file(QStringLiteral("s/Database_Data/PatentWeb"))).isDir());
    EXPECT_TRUE(QFileInfo(out.file(QStringLiteral("s/Database_Data/Morvel"))).isDir());
    // With `--pdf` given, the notice that nothing printed is kept must not appear.
    EXPECT_FALSE(err.contains(QStringLiteral("nothing printed is kept"))) << err.toStdString();
}

// Without --pdf the run prints to TOVRIN_PDF_OUTPUT (a relative name from the starting folder);
// without either it says once that nothing printed is kept.
TEST(SampleSession, PrintsToThePdfOfTheEnvironmentOrSaysNothingIsKept)
{
    TempDir out;
    copyTree(kSamples, out.file(QStringLiteral("s")));
    QString err;
    // No `--pdf` is passed, but the environment names env.pdf, which resolves against the starting
    // folder out.path().
    ASSERT_EQ(
        runDrive(out.file(QStringLiteral("s/session.tovrin")), {}, &err, kDrive, out.path(), QStringLiteral("env.pdf")),
        0)
        << err.toStdString();
    expectSamplePrinted(out.file(QStringLiteral("env.pdf")));

    // A second fresh copy lets this run start from untouched sample files.
    copyTree(kSamples, out.file(QStringLiteral("t")));
    ASSERT_EQ(runDrive(out.file(QStringLiteral("t/session.tovrin")), {}, &err, kDrive, out.path()), 0)
        << err.toStdString();
    // err now holds only the second run's output, and the notice must appear exactly once in it.
    EXPECT_EQ(err.count(QStringLiteral("nothing printed is kept")), 1) << err.toStdString();
}

// A print, a state file or a grab that cannot be written fails the run, naming the line.
TEST(SampleSession, OutputsThatCannotBeWrittenFailTheRun)
{
    TempDir out;
    copyTree(kSamples, out.file(QStringLiteral("s")));
    const QString script = out.file(QStringLiteral("s/session.tovrin"));
    const QByteArray session = tovrin::test::readAll(script);
    QString err;
    EXPECT_EQ(runDrive(script, {QStringLiteral("--pdf"), QStringLiteral("no/out.pdf")}, &err, kDrive, out.path()), 1);
    EXPECT_TRUE(err.contains(
        QStringLiteral("session.tovrin:18: click KEISIKI.Command1: the printed output could not be written")))
        << err.toStdString();
    EXPECT_EQ(runDrive(script, {QStringLiteral("--state"), QStringLiteral("no/st.json")}, &err, kDrive, out.path()), 1);
    // The state file error gives the absolute path, resolved against the starting folder.
    EXPECT_TRUE(err.contains(QStringLiteral("cannot write the state file ") + out.file(QStringLiteral("no/st.json"))))
        << err.toStdString();
    out.write(QStringLiteral("s/session.tovrin"), session + "grab FileSel no/w.png\n");
    EXPECT_EQ(runDrive(script, {}, &err, kDrive, out.path()), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("session.tovrin:20: grab FileSel no/w.png: cannot write ") +
                             out.file(QStringLiteral("no/w.png"))))
        << err.toStdString();
    // A mistyped command stops the run before the program starts.
    out.write(QStringLiteral("s/session.tovrin"), session + "clik FileSel.Command1\n");
    // The program folder is removed first, so its absence afterwards shows the run never got to
    // create it.
    QDir(out.file(QStringLiteral("s/program"))).removeRecursively();
    EXPECT_EQ(runDrive(script, {}, &err, kDrive, out.path()), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("session.tovrin:20: clik FileSel.Command1: unknown command: clik")))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(out.file(QStringLiteral("s/program"))));
}

// Runs a program to its end; its exit code, or -1.
int run(const QString& program, const QStringList& args, QString* output)
{
    QProcess p;
    // Merged channels put standard error into the same output, so a message from either stream
    // reaches the caller.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Installs the build into a fresh prefix, checks the desktop entry, icon, executable and
// documents, then runs the installed drive program on the installed samples.
TEST(SampleSession, InstalledProgramRunsTheSampleWithItsInstalledFiles)
{
    TempDir out;
    const QString prefix = out.file(QStringLiteral("prefix"));
    QString output;
    // The folder above TOVRIN_BIN_DIR is passed to `cmake --install` as the build folder.
    ASSERT_EQ(
        run(QStringLiteral("cmake"),
            {QStringLiteral("--install"), QStringLiteral(TOVRIN_BIN_DIR "/.."), QStringLiteral("--prefix"), prefix},
            &output),
        0)
        << output.toStdString();

    const QString entry = prefix + QStringLiteral("/share/applications/tovrin.desktop");
    ASSERT_EQ(run(QStringLiteral("desktop-file-validate"), {entry}, &output), 0) << output.toStdString();
    const QStringList lines = QString::fromUtf8(tovrin::test::readAll(entry)).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=TovrinEx")));
    // The Exec line must quote the absolute installed path of the program.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"") + prefix + QStringLiteral("/bin/tovrin\"")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=tovrin")));
    EXPECT_FALSE(QImage(prefix + QStringLiteral("/share/icons/hicolor/48x48/apps/tovrin.png")).isNull());
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/tovrin")).isExecutable());

    // A site's own attachment text in the installed files reaches a new program folder.
    const QString installed = prefix + QStringLiteral("/share/tovrin/program/S添付なし.txt");
    // The installed attachment text is replaced by a site's own copy; after the run the new
    // program folder must hold this copy, not the one from the build.
    ASSERT_TRUE(QFile::exists(installed));
    QFile::remove(installed);
    out.write(QStringLiteral("prefix/share/tovrin/program/S添付なし.txt"), "site copy\r\n");

    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/share/doc/tovrin/README.md")));
    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/share/doc/tovrin/copyright")));

    // The samples come from the installed share folder, not the source tree.
    copyTree(prefix + QStringLiteral("/share/tovrin/samples"), out.file(QStringLiteral("run")));
    const QString scriptPath = out.file(QStringLiteral("run/session.tovrin"));
    const QString pdf = out.file(QStringLiteral("printed.pdf"));
    QString err;
    ASSERT_EQ(runDrive(scriptPath, {QStringLiteral("--pdf"), pdf}, &err, prefix + QStringLiteral("/bin/tovrin-drive")),
              0)
        << err.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Comparing the exact bytes, CRLF included, shows the site's copy arrived unchanged.
    EXPECT_EQ(tovrin::test::readAll(out.file(QStringLiteral("run/program/S添付なし.txt"))),
              QByteArray("site copy\r\n"));
    // A file the test did not touch must also reach the new program folder.
    EXPECT_TRUE(QFile::exists(out.file(QStringLiteral("run/program/QzSrkZ.doc"))));
}

// Opening the start window with a fresh program folder must create QZsrk.INF holding the default
// settings.
TEST(SampleSession, StartingTheProgramWritesTheDefaultSettings)
{
    TempDir out;
    const QString script = QStringLiteral("program-folder %1/prog\ndata-root %1/home\nopen FileSel\n").arg(out.path());
    const QString scriptPath = out.write(QStringLiteral("start.tovrin"), script.toUtf8());
    QString err;
    // The script gives absolute paths, so no working folder is passed.
    ASSERT_EQ(runDrive(scriptPath, {}, &err), 0) << err.toStdString();
    const QStringList lines = tovrin::test::readLines(out.file(QStringLiteral("prog/QZsrk.INF")));
    // Exactly 29 lines are expected, and the count of CRLF pairs below shows each one ends in
    // CRLF; indices 3 and 26 are checked by value.
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines[3], QStringLiteral("ヘッダ=適宜変更してください"));
    EXPECT_EQ(lines[26], QStringLiteral("Hyperlink=1001011"));
    EXPECT_EQ(tovrin::test::readAll(out.file(QStringLiteral("prog/QZsrk.INF"))).count("\r\n"), 29);
}

// The script reaches the job runner but never queues an answer for its start question, so the run
// must fail with exit code 1.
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
    // The prompt's text must appear on standard error, naming the question left unanswered.
    EXPECT_TRUE(err.contains(QStringLiteral("件数は妥当ですか？"))) << err.toStdString();
}
