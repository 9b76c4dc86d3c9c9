// Child process of the kill-during-write tests: rewrites one file again and again with
// alternating contents until it is killed.
//   tovrin_write_loop settings FOLDER   the options file, then a one-line rewrite, in turn
//   tovrin_write_loop file PATH         an atomic replace of PATH with "A…" / "B…" contents
//   tovrin_write_loop marks FOLDER      the document's not-needed mark, "1" and "0" in turn
//   tovrin_write_loop list FOLDER       a text list of kListDocuments documents into FOLDER/list.TXT,
//                                       titled "版A" and "版B" in turn
#include "jobrunner/ListFiles.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/FileUtil.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "shared/SettingsFile.h"
#include "shared/ui/FormRegistry.h"
#include "viewer/Marks.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

using namespace tovrin;

namespace {
constexpr int kListDocuments = 3000;

// A text list written the way the job runner writes one, with no section files.
void writeList(Session& session, unsigned round)
{
    jobrunner::ListFiles list(session, QStringLiteral("6"), kListDocuments);
    if (!list.open()) return;
    for (int i = 1; i <= kListDocuments; ++i) {
        jobrunner::ListDocument doc;
        doc.record.PatentNumber = QStringLiteral("特許%1").arg(3000000 + i);
        doc.record.Title = (round % 2) ? QStringLiteral("版B") : QStringLiteral("版A");
        doc.record.Applicants = QStringLiteral("架空工業");
        doc.takenCount = doc.serial = i;
        doc.sections = [](jobrunner::SectionFile) { return std::optional<QStringList>(); };
        list.document(doc);
    }
    list.close();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    platform::EventLog log;
    platform::ScriptedDialogs dialogs{&log};
    platform::MemoryClipboard clipboard;
    platform::RecordingPrinter printer;
    platform::QtHttp http;
    platform::RecordingLauncher launcher{&log};
    platform::FixedClock clock;
    platform::QtEventPump events;
    platform::RecordingProgramEnd programEnd{&log};
    shared::ui::FormRegistry windows{&log};
    Services services{dialogs, clipboard, printer, http, launcher, clock, events, programEnd, windows, log, {}, nullptr, nullptr};
    Session session(services);
    session.state.DataFolder = target;
    session.state.ProgramFolder = target;
    session.state.OutputFileName = QStringLiteral("list.TXT");

    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (unsigned i = 0;; ++i) {
        if (mode == QLatin1String("settings")) {
            shared::settings::OptionLines o;
            o.header = (i % 2) ? QStringLiteral("見出しB") : QStringLiteral("見出しA");
            shared::settings::writeOptions(target, o);
            shared::settings::rewriteLine(target, QStringLiteral("HyperLink="), (i % 2) ? QStringLiteral("11111111") : QStringLiteral("00000000"),
                                          QStringLiteral("wk.inf"), true);
        } else if (mode == QLatin1String("marks")) {
            viewer::writeNeedMark(target, i % 2 == 0);
        } else if (mode == QLatin1String("list")) {
            writeList(session, i);
        } else {
            const QByteArray body((i % 2) ? 200000 : 100000, (i % 2) ? 'B' : 'A');
            platform::atomicWrite(target, body);
        }
    }
}
