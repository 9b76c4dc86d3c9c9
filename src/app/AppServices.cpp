/*
 * Sets up the services of a desktop run. makeDesktopRuntime fills each Runtime member with a
 * platform implementation, choosing some of them by environment variables, adds the document
 * services and then calls finish. finish gathers the members into one Services value, builds the
 * Session on it, hands the session to the window registry, registers the windows and adds two
 * closers to the program's end. Order matters: finish dereferences dialogs, clipboard, printer,
 * http, launcher, clock and programEnd, so each must be set before it is called.
 */
#include "AppServices.h"

#include "AppSetup.h"
#include "platform/GiflibWriter.h"
#include "platform/ImageDrawingConverter.h"
#include "platform/Printer.h"
#include "platform/QtClipboard.h"
#include "platform/RtfWordDocument.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/SystemPrinter.h"

#include <QFileInfo>

namespace tovrin::app {

void Runtime::finish()
{
    // Services is built from the dereferenced members and from raw pointers to the converter, the
    // GIF writer and the secret store, so the Runtime that owns them must outlive services and
    // session.
    services = std::make_unique<Services>(Services{*dialogs, *clipboard, *printer, *http, *launcher, *clock, events,
                                                   *programEnd, registry, log, makeWordDocument, drawingConverter.get(),
                                                   gifWriter.get(), secrets.get()});
    // The session is built only once services exists, because it is made from it.
    session = std::make_unique<Session>(*services);
    registry.setSession(session.get());
    registerAllWindows(registry);
    // A print job a window left open comes out with the program; one that cannot is said.
    programEnd->addCloser([this] {
        // The closer acts only while the printer is inside a document; if ending that document
        // fails, the user is told, along with the printer's own error text.
        if (printer->inDocument() && !printer->endDoc())
            dialogs->inform(platform::kPrintFailed + printer->errorText(), {}, platform::Icon::Exclamation);
    });
    // A request under way ends with the program, not at its time-out.
    programEnd->addCloser([this] { http->abortAll(); });
}

// An empty pdfPath means printing goes to the system printer, and any other path means a PDF file.
std::unique_ptr<platform::Printer> makeRunPrinter(const QString& pdfPath)
{
    // A relative file name is placed now: the start window makes the program folder current.
    std::unique_ptr<platform::Printer> p = pdfPath.isEmpty()
                                               ? platform::makeSystemPrinter()
                                               : platform::makePdfPrinter(QFileInfo(pdfPath).absoluteFilePath());
    // An unset or empty TOVRIN_PRINT_LOG leaves print logging off.
    const QString logPath = qEnvironmentVariable("TOVRIN_PRINT_LOG");
    if (!logPath.isEmpty()) p->setLogFile(logPath);
    return p;
}

void addDocumentServices(Runtime& rt)
{
    rt.drawingConverter = std::make_unique<platform::ImageDrawingConverter>();
    rt.gifWriter = std::make_unique<platform::GiflibWriter>();
    // This is a factory rather than an instance: every call makes a new RTF document.
    rt.makeWordDocument = [] { return std::make_unique<platform::RtfWordDocument>(); };
}

std::unique_ptr<Runtime> makeDesktopRuntime()
{
    auto rt = std::make_unique<Runtime>();
    // The event log is opened before the dialogs, HTTP, launcher and program-end services that are
    // given a pointer to it are made.
    const QString eventLog = qEnvironmentVariable("TOVRIN_EVENT_LOG");
    if (!eventLog.isEmpty()) rt->log.open(eventLog);
    rt->dialogs = std::make_unique<platform::QtDialogs>(&rt->log);
    rt->clipboard = std::make_unique<platform::QtClipboard>();
    rt->printer = makeRunPrinter(qEnvironmentVariable("TOVRIN_PDF_OUTPUT"));
    rt->http =
        std::make_unique<platform::QtHttp>(platform::parseHostMap(qEnvironmentVariable("TOVRIN_HOST_MAP")), &rt->log);
    rt->launcher = std::make_unique<platform::QtLauncher>(&rt->log);
    rt->clock = std::make_unique<platform::SystemClock>();
    rt->programEnd = std::make_unique<platform::ProgramEnd>(&rt->log);
    rt->secrets = platform::makeKeyringSecretStore();
    addDocumentServices(*rt);
    // finish comes last, after every service it dereferences has been set.
    rt->finish();
    return rt;
}

} // namespace tovrin::app
