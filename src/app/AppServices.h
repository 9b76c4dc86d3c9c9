#pragma once
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DrawingConverter.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/GifWriter.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/SecretStore.h"
#include "platform/WordDocument.h"
#include "shared/Session.h"
#include "shared/ui/FormRegistry.h"

#include <memory>

namespace tovrin::app {

// Everything one run owns: the services, the window registry and the session.
struct Runtime {
    platform::EventLog log;
    std::unique_ptr<platform::Dialogs> dialogs;
    std::unique_ptr<platform::Clipboard> clipboard;
    std::unique_ptr<platform::Printer> printer;
    std::unique_ptr<platform::QtHttp> http;
    std::unique_ptr<platform::Launcher> launcher;
    std::unique_ptr<platform::Clock> clock;
    platform::QtEventPump events;
    std::unique_ptr<platform::ProgramEnd> programEnd;
    std::unique_ptr<platform::DrawingConverter> drawingConverter;
    std::unique_ptr<platform::GifWriter> gifWriter;
    std::unique_ptr<platform::SecretStore> secrets;
    std::function<std::unique_ptr<platform::WordDocument>()> makeWordDocument;
    shared::ui::FormRegistry registry{&log};
    std::unique_ptr<Services> services;
    std::unique_ptr<Session> session;

    // Builds `services` and `session` from the members above and registers the windows.
    void finish();
};

// The printer a run uses: a PDF file when TOVRIN_PDF_OUTPUT names one, else the system
// printer; every operation is logged to TOVRIN_PRINT_LOG when it is set.
std::unique_ptr<platform::Printer> makeRunPrinter(const QString& pdfPath);

// The in-process drawing converter, the GIF writer and the RTF Word document, shared by every
// kind of run.
void addDocumentServices(Runtime& rt);

// The services of the desktop program.
std::unique_ptr<Runtime> makeDesktopRuntime();

} // namespace tovrin::app
