#pragma once
#include "SharedState.h"

#include <functional>
#include <memory>

namespace tovrin::platform {
class Dialogs;
class Clipboard;
class Printer;
class Http;
class Launcher;
class Clock;
class EventPump;
class ProgramEnd;
class Windows;
class EventLog;
class WordDocument;
class DrawingConverter;
class GifWriter;
class BrowserView;
class SecretStore;
} // namespace tovrin::platform

namespace tovrin {

// The platform services a run uses: real ones in the program, fakes in tests and scripted sessions.
struct Services {
    platform::Dialogs& dialogs;
    platform::Clipboard& clipboard;
    platform::Printer& printer;
    platform::Http& http;
    platform::Launcher& launcher;
    platform::Clock& clock;
    platform::EventPump& events;
    platform::ProgramEnd& programEnd;
    platform::Windows& windows;
    platform::EventLog& log;
    // Made per use; null where the run has none.
    std::function<std::unique_ptr<platform::WordDocument>()> makeWordDocument;
    platform::DrawingConverter* drawingConverter = nullptr;
    platform::GifWriter* gifWriter = nullptr;
    // Where passwords are kept; null (or not available) keeps none.
    platform::SecretStore* secrets = nullptr;
};

// What every window and job is given: the shared state and the services.
struct Session {
    shared::SharedState state;
    Services& io;
    explicit Session(Services& services) : io(services) {}
};

} // namespace tovrin
