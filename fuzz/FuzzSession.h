#pragma once
// A session for the readers that run inside a job: scripted dialogs that answer nothing (Cancel
// or the only button), a clock that stands still and moves on at each pause, and every HTTP
// request answered with one fixed reply (the fuzzed bytes).
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Windows.h"
#include "shared/Session.h"

#include <QByteArray>
#include <QDateTime>

namespace tovrin::fuzz {

class ReplyHttp : public platform::Http {
public:
    QByteArray body;
    int requests = 0;
    platform::HttpResponse get(const QString&, int, platform::HttpBounds) override { return reply(); }
    platform::HttpResponse post(const QString&, const QByteArray&, const QString&, int, platform::HttpBounds) override
    {
        return reply();
    }

private:
    platform::HttpResponse reply()
    {
        ++requests;
        platform::HttpResponse r;
        r.ok = true;
        r.status = 200;
        r.body = body;
        return r;
    }
};

class QuietPump : public platform::EventPump {
public:
    void pump() override {}
    void wait(int) override {}
};

class NoWindows : public platform::Windows {
public:
    void load(const QString&) override {}
    void show(const QString&) override {}
    void hide(const QString&) override {}
    void unload(const QString&) override {}
    bool isLoaded(const QString&) const override { return false; }
    bool isVisible(const QString&) const override { return false; }
    QObject* find(const QString&) const override { return nullptr; }
};

// Made once, as the shared state is large (its document table alone is half a million texts);
// `get()` puts back what the readers use before each input.
struct FuzzSession {
    static FuzzSession& get()
    {
        static FuzzSession s;
        s.reset();
        return s;
    }
    void reset()
    {
        dialogs.transcript.clear();
        dialogs.unanswered.clear();
        clock.set(QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0)));
        http.body.clear();
        http.requests = 0;
        auto& st = session.state;
        st.SourceFolder.clear();
        st.KeepImageFiles = 0;
        st.PatentNumberText.clear();
        st.PatWebReply.clear();
        st.PatWebLoginScript.clear();
        st.ClaimReadRange = 0;
        st.TranslationPending = 0;
        st.LastWaitSecond = 0;
    }

    platform::EventLog log;
    platform::ScriptedDialogs dialogs{&log};
    platform::MemoryClipboard clipboard;
    platform::Printer printer; // measures only
    ReplyHttp http;
    platform::RecordingLauncher launcher{&log};
    platform::FixedClock clock;
    QuietPump events;
    platform::RecordingProgramEnd programEnd{&log};
    NoWindows windows;
    Services services{dialogs, clipboard, printer, http, launcher, clock, events, programEnd, windows, log, {}};
    Session session{services};
};

} // namespace tovrin::fuzz
