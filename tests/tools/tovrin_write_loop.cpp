// Child process of the kill-during-write tests: rewrites its files again and again with
// alternating contents ("A" in even rounds, "B" in odd ones).
//   tovrin_write_loop settings FOLDER   the options file, then a one-line rewrite, in turn
//   tovrin_write_loop file PATH         an atomic replace of PATH with "A…" / "B…" contents
//   tovrin_write_loop marks FOLDER      the document's not-needed mark, "1" and "0" in turn
//   tovrin_write_loop list FOLDER       a text list of kListDocuments documents into FOLDER/list.TXT,
//                                       titled "版A" and "版B" in turn
//   tovrin_write_loop wordlist FOLDER   the same list as a Word document FOLDER/list.doc, from the
//                                       template FOLDER/QzSrkZ.doc
//   tovrin_write_loop pagemark FOLDER   FOLDER/p.htm: the not-needed mark set and taken out in turn
//   tovrin_write_loop memo FOLDER       FOLDER/p.htm: its memo saved as "版A…" and "版B…" in turn
//   tovrin_write_loop join FOLDER       FOLDER/p.htm joined into FOLDER/joined.htm, headed "結合X"/"結合Y"
//   tovrin_write_loop worddata FOLDER   FOLDER/worddata.txt of kWordDataWords keywords "A…"/"B…"
//   tovrin_write_loop summary FOLDER    a statistics summary block appended to FOLDER/QZBNSK2.DAT
//   tovrin_write_loop counts FOLDER     both citation count files FOLDER/CT-K.csv and CT-KS.csv of
//                                       kCountRows rows, the counts of "B" rounds one higher
//   tovrin_write_loop citation FOLDER   the citation analysis of the saved page FOLDER/pageA.htm or
//                                       pageB.htm as an HTML report: FOLDER/data/CT.htm, its count
//                                       files and citprint.htm
//   tovrin_write_loop family FOLDER     the family monitoring run of this month's page FOLDER/wkA.htm or
//                                       wkB.htm against the ledger FOLDER/fam/daicho.csv and last
//                                       month's FOLDER/fam/prev.htm: FOLDER/fam/cur.htm, the reports
//                                       and kiroku.txt in FOLDER/fam/cur/, the settings line in FOLDER
//   tovrin_write_loop patwebf FOLDER    the Patent Web HTML file job over the saved page
//                                       FOLDER/data/PWA.htm or PWB.htm: FOLDER/data/PW-out.htm
//   tovrin_write_loop split FOLDER      the processed file FOLDER/resultA.htm or resultB.htm split into
//                                       individual files in FOLDER/kob
//
// The kill point comes from the environment, so a test needs no timing:
//   TOVRIN_KILL_AT_WRITE=N   the child kills itself inside its N-th write to a regular file, after
//                            writing the first half of that write's bytes (and saying so on stderr);
//   TOVRIN_KILL_AT_RENAME=N  the child kills itself just before its N-th rename (a whole new file
//                            under its second name, about to take the old one's);
//   TOVRIN_WRITE_ROUNDS=N    the child writes N whole rounds, prints "writes W" (its count of
//                            writes to regular files) and exits.
// Without either it runs until it is killed from outside.
#include "browsing/JoinPages.h"
#include "browsing/MemoBlock.h"
#include "browsing/PageFiles.h"
#include "citation/CitationRun.h"
#include "citation/CountFiles.h"
#include "citation/FamilyRun.h"
#include "jobrunner/ListFiles.h"
#include "keywords/WordData.h"
#include "patentweb/HtmlFileJob.h"
#include "patentweb/PatWeb3KJob.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/EventLog.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Http.h"
#include "platform/Launcher.h"
#include "support/RecordingPrinter.h"
#include "platform/ProgramEnd.h"
#include "platform/RtfWordDocument.h"
#include "platform/ScriptedDialogs.h"
#include "shared/SettingsFile.h"
#include "shared/ui/FormRegistry.h"
#include "statistics/ClaimsPagesStats.h"
#include "support/QuietCitationViews.h"
#include "support/QuietJobView.h"
#include "viewer/Marks.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace tovrin;

namespace {
long g_fileWrites = 0;
long g_killAt = 0; // 0: no kill point
long g_renames = 0;
long g_killAtRename = 0;

bool isRegularFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

// Every write of the program and of Qt goes through here (the executable's definition takes the
// place of the C library's): writes to regular files are counted, and the chosen one is cut.
extern "C" ssize_t write(int fd, const void* buf, size_t n)
{
    if (fd > 2 && isRegularFile(fd) && ++g_fileWrites == g_killAt) {
        if (n > 1) ::syscall(SYS_write, fd, buf, n / 2);
        static const char said[] = "killed at the chosen write\n";
        ::syscall(SYS_write, 2, said, sizeof said - 1);
        ::kill(::getpid(), SIGKILL);
    }
    return ::syscall(SYS_write, fd, buf, n);
}

extern "C" int rename(const char* from, const char* to)
{
    if (++g_renames == g_killAtRename) {
        static const char said[] = "killed at the chosen write (before a rename)\n";
        ::syscall(SYS_write, 2, said, sizeof said - 1);
        ::kill(::getpid(), SIGKILL);
    }
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {
constexpr int kListDocuments = 3000;
constexpr int kWordDataWords = 5000;
constexpr int kCountRows = 2000;

// A fresh set of fakes for each round: runs that end the program end only their round.
struct ChildSession {
    platform::EventLog log;
    platform::ScriptedDialogs dialogs{&log};
    platform::MemoryClipboard clipboard;
    test::RecordingPrinter printer;
    platform::QtHttp http;
    platform::RecordingLauncher launcher{&log};
    platform::FixedClock clock;
    platform::QtEventPump events;
    platform::RecordingProgramEnd programEnd{&log};
    shared::ui::FormRegistry windows{&log};
    Services services{dialogs,    clipboard, printer, http, launcher, clock,  events,
                      programEnd, windows,   log,     {},   nullptr,  nullptr};
    Session session{services};
};

// A text list written the way the job runner writes one, with no section files.
void writeList(Session& session, const QString& code, unsigned round)
{
    jobrunner::ListFiles list(session, jobrunner::OutputMeaningOf(code), kListDocuments);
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

void citationReport(Session& session, const QString& folder, const QString& version)
{
    session.state.DataFolder = folder + QStringLiteral("/data");
    session.state.ProgramFolder = folder;
    session.state.VersionText = version;
    session.state.InputFileName = folder + QStringLiteral("/page") + version + QStringLiteral(".htm");
    test::QuietCitationView view;
    citation::LoadResult load;
    load.firstTarget = QStringLiteral("US5123456");
    citation::CitationRun run(session, view, load);
    citation::RunOptions options;
    options.fullText = true;
    options.html = true;
    options.reportName = QStringLiteral("CT.htm");
    auto state = run.start(options);
    while (state == citation::CitationRun::State::Waiting) state = run.answer(citation::OwnerMerger::Different);
}

void familyRun(ChildSession& c, const QString& folder, const QString& version)
{
    auto& s = c.session.state;
    s.ProgramFolder = folder;
    s.ProductTitle = QStringLiteral("Tovrin");
    s.VersionText = version;
    s.InputFileName = folder + QStringLiteral("/wk") + version + QStringLiteral(".htm");
    citation::FamilyFields fields;
    fields.ledgerFile = folder + QStringLiteral("/fam/daicho.csv");
    fields.previousDataFile = folder + QStringLiteral("/fam/prev.htm");
    fields.currentDataFile = folder + QStringLiteral("/fam/cur.htm");
    fields.senderName = QStringLiteral("知財部");
    c.dialogs.queue(QStringLiteral("OK")); // replace this month's data file
    test::QuietFamilyView view;
    citation::runFamilyMonitoring(c.session, view, fields);
}

void processedPatentWebFile(ChildSession& c, const QString& folder, const QString& version)
{
    auto& s = c.session.state;
    s.ProgramFolder = folder;
    s.SourceFolder = folder + QStringLiteral("/data");
    s.InputFileName = s.SourceFolder + QStringLiteral("/PW") + version + QStringLiteral(".htm");
    s.OutputFileName = QStringLiteral("PW-out.htm");
    s.HeaderText = QStringLiteral("Team ") + version;
    s.ProductTitle = QStringLiteral("Tovrin");
    c.dialogs.queue(QStringLiteral("text:Y"));
    test::QuietJobView view;
    patentweb::HtmlFileJob(c.session, view).run();
}

void individualFiles(ChildSession& c, const QString& folder, const QString& version)
{
    auto& s = c.session.state;
    s.ProgramFolder = s.SourceFolder = folder;
    s.InputFileName = folder + QStringLiteral("/result") + version + QStringLiteral(".htm");
    s.OutputModeCode = QStringLiteral("8");
    s.InputKind = 3;
    s.ProcessedInputFlag = 1;
    c.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:") + folder + QStringLiteral("/kob")});
    test::QuietJobView view;
    patentweb::PatWeb3KJob(c.session, view).run();
}

void writeRound(const QString& mode, const QString& target, unsigned i)
{
    ChildSession c;
    Session& session = c.session;
    session.state.DataFolder = target;
    session.state.ProgramFolder = target;
    session.state.OutputFileName = QStringLiteral("list.TXT");
    const QString version = (i % 2) ? QStringLiteral("B") : QStringLiteral("A");

    if (mode == QLatin1String("settings")) {
        shared::settings::OptionLines o;
        o.header = QStringLiteral("見出し") + version;
        shared::settings::writeOptions(target, o);
        shared::settings::rewriteLine(target, QStringLiteral("HyperLink="),
                                      (i % 2) ? QStringLiteral("11111111") : QStringLiteral("00000000"), true);
    } else if (mode == QLatin1String("marks")) {
        viewer::writeNeedMark(target, i % 2 == 0);
    } else if (mode == QLatin1String("list")) {
        writeList(session, QStringLiteral("6"), i);
    } else if (mode == QLatin1String("wordlist")) {
        c.services.makeWordDocument = [] { return std::make_unique<platform::RtfWordDocument>(); };
        writeList(session, QStringLiteral("5"), i);
    } else if (mode == QLatin1String("pagemark")) {
        // Marked and unmarked in turn, from whichever state a killed run left.
        browsing::RewritePage(target + QStringLiteral("/p.htm"), [](const browsing::PageSource& page) {
            return browsing::IsMarkedPage(page) ? browsing::WithoutUnneededMark(page)
                                                : browsing::WithUnneededMark(page);
        });
    } else if (mode == QLatin1String("memo")) {
        const QString page =
            platform::cp932::decode(platform::readFileBytes(target + QStringLiteral("/p.htm")).value_or(QByteArray()));
        const QString memo = QString(QStringLiteral("版") + version).repeated(20000);
        if (const auto withMemo = browsing::PageWithMemo(page, browsing::MemoForPage(memo)))
            platform::atomicWrite(target + QStringLiteral("/p.htm"),
                                  platform::cp932::encode(*withMemo + QStringLiteral("\r\n")));
    } else if (mode == QLatin1String("join")) {
        browsing::JoinPages(std::vector<QString>(200, target + QStringLiteral("/p.htm")),
                            target + QStringLiteral("/joined.htm"), target,
                            (i % 2) ? QStringLiteral("結合Y") : QStringLiteral("結合X"), {});
    } else if (mode == QLatin1String("worddata")) {
        session.state.SourceFolder = target;
        session.state.KwTotal = kWordDataWords;
        for (int n = 1; n <= kWordDataWords; ++n) {
            session.state.KwWord[size_t(n)] = QStringLiteral("%1語%2").arg(version).arg(n);
            session.state.KwDocCount[size_t(n)] = 1;
            session.state.KwDocList[size_t(n)] = QStringLiteral("00012345,");
        }
        keywords::SaveWordData(session.state);
    } else if (mode == QLatin1String("summary")) {
        statistics::AppendSummaryBlock(target + QStringLiteral("/QZBNSK2.DAT"),
                                       QStringList(200, QStringLiteral("版") + version));
    } else if (mode == QLatin1String("counts")) {
        std::vector<QString> rows;
        for (int n = 0; n < kCountRows; ++n)
            rows.push_back(citation::CountRow(QStringLiteral("US%1").arg(5000000 + n),
                                              QStringLiteral(" %1").arg(n % 50 + int(i % 2))));
        citation::WriteCountFiles(target + QStringLiteral("/CT-K.csv"), target + QStringLiteral("/CT-KS.csv"), rows,
                                  QDate(2026, 3, 9), nullptr);
    } else if (mode == QLatin1String("citation")) {
        citationReport(session, target, version);
    } else if (mode == QLatin1String("family")) {
        familyRun(c, target, version);
    } else if (mode == QLatin1String("patwebf")) {
        processedPatentWebFile(c, target, version);
    } else if (mode == QLatin1String("split")) {
        individualFiles(c, target, version);
    } else {
        const QByteArray body((i % 2) ? 200000 : 100000, (i % 2) ? 'B' : 'A');
        platform::atomicWrite(target, body);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    g_killAt = std::atol(std::getenv("TOVRIN_KILL_AT_WRITE") ? std::getenv("TOVRIN_KILL_AT_WRITE") : "0");
    g_killAtRename = std::atol(std::getenv("TOVRIN_KILL_AT_RENAME") ? std::getenv("TOVRIN_KILL_AT_RENAME") : "0");
    const long rounds = std::atol(std::getenv("TOVRIN_WRITE_ROUNDS") ? std::getenv("TOVRIN_WRITE_ROUNDS") : "0");

    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (unsigned i = 0; rounds <= 0 || i < unsigned(rounds); ++i) writeRound(mode, target, i);
    std::printf("writes %ld\n", g_fileWrites);
    return 0;
}
