/*
 * Starts the desktop program. It fills the program folder, builds the runtime, gives the session
 * that folder and shows the first window. Once every window has closed, the program end is
 * triggered. If that has already happened while the first window was being shown, main returns
 * before the event loop.
 */
#include "AppServices.h"
#include "AppSetup.h"
#include "platform/FontMap.h"
#include "shared/Paths.h"

#include <QApplication>
#include <QDir>

using namespace tovrin;

int main(int argc, char** argv)
{
    // The embedded browser shares OpenGL contexts; this must be set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovrin"));
    platform::installFallbackFace();
    const QString programFolder = shared::defaultProgramFolder();
    // The result is not checked, so a folder that could be only partly filled still lets the
    // program start.
    app::prepareProgramFolder(programFolder);
    auto rt = app::makeDesktopRuntime();
    rt->session->state.ProgramFolder = programFolder;
    // Triggering the program end runs its closers, which finish an open print job and abort HTTP
    // requests.
    rt->registry.onLastUnloaded = [&rt] { rt->programEnd->end(QStringLiteral("all windows closed")); };
    rt->registry.show(QStringLiteral("FileSel"));
    // Showing the first window can already close every window; in that case there is no event loop
    // to enter.
    if (rt->programEnd->ended()) return 0;
    // Qt's own quit on the last closed window is turned off, so the program end decides when the
    // program stops.
    QApplication::setQuitOnLastWindowClosed(false);
    const int rc = QApplication::exec();
    return rc;
}
