#include "ScriptRunner.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "platform/ProcessUser.h"
#include "platform/TestSeam.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>

#include <cstdio>

namespace {
void printErr(const QString& text)
{
    std::fputs(("tovrin-drive: " + text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// Sizes the offscreen platform's one screen through its configuration file, which must exist
// while the application starts; false on another platform.
bool sizeOffscreenScreen(const QSize& size, const QTemporaryDir& dir)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.startsWith("offscreen")) return false;
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("Screen")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), size.width()},
                             {QStringLiteral("height"), size.height()},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1}};
    const QString file = dir.filePath(QStringLiteral("screen.json"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
    f.close();
    qputenv("QT_QPA_PLATFORM", platform + ":configfile=" + QFile::encodeName(file));
    return true;
}
// A test's run (TOVRIN_WRITE_LOG): every file written, every text that lost a letter in
// Shift-JIS and every one written holding a lone surrogate, a JSON object a line, which the test checks as it checks its own writes.
QMutex g_writeLogLock;
std::FILE* g_writeLog = nullptr;

void logWrite(const char* key, const QString& value)
{
    const QByteArray line =
        QJsonDocument(QJsonObject{{QLatin1String(key), value}}).toJson(QJsonDocument::Compact) + '\n';
    const QMutexLocker lock(&g_writeLogLock);
    std::fwrite(line.constData(), 1, size_t(line.size()), g_writeLog);
    std::fflush(g_writeLog);
}

void startWriteLog()
{
    const QByteArray path = qgetenv("TOVRIN_WRITE_LOG");
    if (path.isEmpty() || !(g_writeLog = std::fopen(path.constData(), "ab"))) return;
    tovrin::platform::TestSeam seam;
    seam.written = [](const QString& file) { logWrite("written", file); };
    seam.lostLetter = [](const QString& text) { logWrite("lost", text); };
    seam.loneSurrogate = [](const QString& text) { logWrite("lone", text); };
    tovrin::platform::setTestSeam(seam);
}
} // namespace

int main(int argc, char** argv)
{
    startWriteLog();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The embedded browser refuses to start as root with its sandbox (CI runs scripts as root).
    if (tovrin::platform::runsAsAdministrator() && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The command line and the script are read before the program starts.
    tovrin::drive::ScriptRunner::Options options;
    options.startFolder = QDir::currentPath();
    QString scriptPath;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        auto next = [&]() -> QString { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(tovrin::drive::ScriptRunner::helpText().toUtf8().constData(), stdout);
            return 0;
        }
        QString* option = a == QLatin1String("--log")     ? &options.logPath
                          : a == QLatin1String("--pdf")   ? &options.pdfPath
                          : a == QLatin1String("--state") ? &options.statePath
                                                          : nullptr;
        if (option) {
            *option = next();
            if (option->isEmpty()) {
                printErr(a + QStringLiteral(" needs a file"));
                return 2;
            }
        } else if (scriptPath.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            scriptPath = QDir(options.startFolder).absoluteFilePath(a);
        } else {
            printErr(QStringLiteral("unexpected argument ") + a + QStringLiteral(" (see tovrin-drive --help)"));
            return 2;
        }
    }
    if (scriptPath.isEmpty()) {
        std::fputs(tovrin::drive::ScriptRunner::helpText().toUtf8().constData(), stderr);
        return 2;
    }
    const auto bytes = tovrin::platform::readFileBytes(scriptPath);
    if (!bytes) {
        printErr(QStringLiteral("cannot read ") + scriptPath);
        return 2;
    }
    options.scriptFolder = QFileInfo(scriptPath).absolutePath();
    const auto script = tovrin::drive::ScriptRunner::parse(
        tovrin::platform::cp932::splitLines(QString::fromUtf8(*bytes)), scriptPath, options);
    if (!script.error.isEmpty()) {
        printErr(script.error);
        return 1;
    }
    // Another platform keeps its own screen; the script's `screen` line then checks its size.
    QTemporaryDir screenDir;
    if (script.screen.isValid()) sizeOffscreenScreen(script.screen, screenDir);

    // The embedded browser shares OpenGL contexts; this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tovrin::platform::installFallbackFace();
    tovrin::drive::ScriptRunner runner(options);
    if (!runner.run(script, scriptPath)) {
        printErr(runner.error());
        return 1;
    }
    return 0;
}
