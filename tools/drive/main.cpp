#include "ScriptRunner.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The embedded browser refuses to start as root with its sandbox (CI runs scripts as root).
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The embedded browser shares OpenGL contexts; this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tovrin::drive::ScriptRunner::Options options;
    QString script;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--log")) options.logPath = next();
        else if (a == QLatin1String("--pdf")) options.pdfPath = next();
        else if (a == QLatin1String("--state")) options.statePath = next();
        else if (script.isEmpty()) script = a;
        else {
            std::fprintf(stderr, "tovrin-drive: unexpected argument %s\n", qPrintable(a));
            return 2;
        }
    }
    if (script.isEmpty()) {
        std::fprintf(stderr, "usage: tovrin-drive SCRIPT [--log FILE] [--pdf FILE] [--state FILE]\n");
        return 2;
    }
    const auto bytes = tovrin::platform::readFileBytes(script);
    if (!bytes) {
        std::fprintf(stderr, "tovrin-drive: cannot read %s\n", qPrintable(script));
        return 2;
    }
    const QString text = QString::fromUtf8(*bytes);
    tovrin::drive::ScriptRunner runner(options);
    const bool ok = runner.run(tovrin::platform::cp932::splitLines(text), script);
    if (!ok) {
        std::fprintf(stderr, "tovrin-drive: %s\n", runner.error().toUtf8().constData());
        return 1;
    }
    return 0;
}
