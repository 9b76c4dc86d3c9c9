// Child process of the kill-during-write tests: rewrites one file again and again with
// alternating contents until it is killed.
//   tovrin_write_loop settings FOLDER   the options file, then a one-line rewrite, in turn
//   tovrin_write_loop file PATH         an atomic replace of PATH with "A…" / "B…" contents
//   tovrin_write_loop marks FOLDER      the document's not-needed mark, "1" and "0" in turn
//   tovrin_write_loop list FOLDER       a text list of kListDocuments documents into FOLDER/list.TXT,
//                                       titled "版A" and "版B" in turn
//   tovrin_write_loop pagemark FOLDER   FOLDER/p.htm: the not-needed mark set and taken out in turn
//   tovrin_write_loop memo FOLDER       FOLDER/p.htm: its memo saved as "版A…" and "版B…" in turn
//   tovrin_write_loop join FOLDER       FOLDER/p.htm joined into FOLDER/joined.htm, headed "結合X"/"結合Y"
//   tovrin_write_loop worddata FOLDER   FOLDER/worddata.txt of kWordDataWords keywords "A…"/"B…"
//   tovrin_write_loop summary FOLDER    a statistics summary block appended to FOLDER/QZBNSK2.DAT
#include "browsing/JoinPages.h"
#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "jobrunner/ListFiles.h"
#include "keywords/WordData.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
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
#include "statistics/ClaimsPagesStats.h"
#include "viewer/Marks.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

using namespace tovrin;

namespace {
constexpr int kListDocuments = 3000;
constexpr int kWordDataWords = 5000;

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
        } else if (mode == QLatin1String("pagemark")) {
            // Marked and unmarked in turn, from whichever state a killed run left.
            browsing::RewritePage(target + QStringLiteral("/p.htm"), target, [](const QStringList& lines) {
                return browsing::IsMarkedPage(lines) ? browsing::WithoutUnneededMark(lines) : browsing::WithUnneededMark(lines);
            });
        } else if (mode == QLatin1String("memo")) {
            const QString page = platform::cp932::decode(platform::readFileBytes(target + QStringLiteral("/p.htm")).value_or(QByteArray()));
            const QString memo = QString((i % 2) ? QStringLiteral("版B") : QStringLiteral("版A")).repeated(20000);
            if (const auto withMemo = browsing::PageWithMemo(page, browsing::MemoForPage(memo)))
                platform::atomicWrite(target + QStringLiteral("/p.htm"), platform::cp932::encode(*withMemo + QStringLiteral("\r\n")));
        } else if (mode == QLatin1String("join")) {
            browsing::JoinPages(std::vector<QString>(200, target + QStringLiteral("/p.htm")), target + QStringLiteral("/joined.htm"),
                                target, (i % 2) ? QStringLiteral("結合Y") : QStringLiteral("結合X"), {});
        } else if (mode == QLatin1String("worddata")) {
            session.state.SourceFolder = target;
            session.state.KwTotal = kWordDataWords;
            for (int n = 1; n <= kWordDataWords; ++n) {
                session.state.KwWord[size_t(n)] = QStringLiteral("%1語%2").arg(QChar((i % 2) ? u'B' : u'A')).arg(n);
                session.state.KwDocCount[size_t(n)] = 1;
                session.state.KwDocList[size_t(n)] = QStringLiteral("00012345,");
            }
            keywords::SaveWordData(session.state);
        } else if (mode == QLatin1String("summary")) {
            statistics::AppendSummaryBlock(target + QStringLiteral("/QZBNSK2.DAT"),
                                           QStringList(200, (i % 2) ? QStringLiteral("版B") : QStringLiteral("版A")));
        } else {
            const QByteArray body((i % 2) ? 200000 : 100000, (i % 2) ? 'B' : 'A');
            platform::atomicWrite(target, body);
        }
    }
}
