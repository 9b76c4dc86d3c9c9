// gtest main that builds the application first, on the offscreen platform: a QApplication for
// the window tests (built with TOVRIN_TEST_WIDGETS), a QGuiApplication for the core tests (the
// printer measures text with the real font engine).
#if TOVRIN_TEST_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/FontMap.h"
#include "support/TestSeam.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The desktop's folders (its default programs, its trash) are empty folders of the run, so
    // that no test sees what the machine's desktop chose; a test that needs them sets its own.
    QTemporaryDir desktop;
    if (desktop.isValid()) {
        for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            const QString folder = desktop.filePath(QString::fromLatin1(variable).toLower());
            QDir().mkpath(folder);
            qputenv(variable, QFile::encodeName(folder));
        }
    }
#if TOVRIN_TEST_WIDGETS
    // The embedded browser shares OpenGL contexts; this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    tovrin::platform::installFallbackFace(); // as the program does at start-up
    ::testing::InitGoogleTest(&argc, argv);
    // Every text printed and every file written by any test keeps the rules of its kind.
    tovrin::test::installTestSeam();
    return RUN_ALL_TESTS();
}
