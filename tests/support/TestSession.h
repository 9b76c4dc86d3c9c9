#pragma once
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/Http.h"
#include "platform/GiflibWriter.h"
#include "platform/ImageDrawingConverter.h"
#include "platform/Launcher.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SecretStore.h"
#include "support/RecordingPrinter.h"
#include "platform/Windows.h"
#include "shared/Session.h"
#if TOVRIN_TEST_WIDGETS
#include "shared/ui/FormRegistry.h"
#endif

#include <QStringList>

#include <memory>

namespace tovrin::test {

// A session wired to fakes: scripted dialogs, memory clipboard, recording printer, launcher
// and program end, a fixed clock, and the windows below.
struct TestSession {
    // `otherClock`: the clock the session runs by instead of the fixed one (the benches give the
    // system clock, as a user's run has).
    explicit TestSession(platform::Clock* otherClock = nullptr);
    ~TestSession();
    platform::EventLog log;
    platform::ScriptedDialogs dialogs{&log};
    platform::MemoryClipboard clipboard;
    RecordingPrinter printer;
    platform::QtHttp http;
    platform::RecordingLauncher launcher{&log};
    platform::FixedClock clock;
    platform::QtEventPump events;
    platform::RecordingProgramEnd programEnd{&log};
    platform::ImageDrawingConverter drawingConverter;
    platform::GiflibWriter gifWriter;
    platform::MemorySecretStore secrets;
    // The window tests (built with TOVRIN_TEST_WIDGETS) run the real window registry, where a
    // name the test did not register opens a placeholder window; the core tests, built without
    // Widgets, get windows that only record themselves, logged as the registry logs a placeholder.
#if TOVRIN_TEST_WIDGETS
    shared::ui::FormRegistry windows{&log};
#else
    platform::RecordingWindows windows{&log, &programEnd};
#endif
    std::unique_ptr<Services> services;
    std::unique_ptr<Session> session;

    shared::SharedState& state() { return session->state; }
    // Texts printed so far, in order.
    QStringList printedTexts() const;
};

} // namespace tovrin::test
