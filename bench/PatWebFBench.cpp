// PatWebF over a generated saved Patent Web full-record page, against reading the page.
//
//   tovrin-bench-patwebf gen FOLDER RECORDS   writes FOLDER/pw.htm (CP932, CR LF) and FOLDER/JPN.txt
//   tovrin-bench-patwebf job FOLDER [TIMES]  the PatWebF job alone, for a profiler
//   tovrin-bench-patwebf compare FOLDER       the PatWebF job (processed file, translation on),
//                                             with the peak memory after its first run; the split
//                                             of the processed file into individual files
//                                             (PatWeb3K "8") with its time and the peak memory
//                                             after it; the page's in-process read and CP932
//                                             decode, line by line as the job reads it (the
//                                             yardstick) and whole into a list of lines; the
//                                             job's frame without its rendering (the page cut into
//                                             pieces, written unchanged and committed); the job,
//                                             the reads and the frame best of 3 each; and the
//                                             active-content rule on a megabyte of nested frame
//                                             pieces
#include "support/QuietJobView.h"
#include "PeakMemory.h"
#include "patentweb/ActiveContent.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileJob.h"
#include "patentweb/PatWeb3KJob.h"
#include "patentweb/ProcessedFile.h"
#include "support/FullRecordPage.h" // the tests' page builder
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Clock.h"
#include "platform/TextLineReader.h"
#include "support/TestSession.h"
#include "BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>

using namespace tovrin;

namespace {

// The jobs run by the system clock, as a user's run does (the progress is shown and events run
// once a time slice).
platform::SystemClock systemClock;

int generate(const QString& folder, int count)
{
    QList<test::FullRecord> records;
    QString abstract;
    for (int i = 0; i < 8; ++i)
        abstract += QStringLiteral(
            "A motor control device has a rotor, a stator and a sensor that reports the rotor's angle. ");
    QStringList jpn;
    for (int i = 0; i < count; ++i) {
        const QString number = QStringLiteral("US%1 B1").arg(5000000 + i);
        records.append({number, QStringLiteral("Motor control device number %1").arg(i + 1), abstract});
        if (i % 2 == 0)
            jpn << number << QStringLiteral("TI：モータ制御装置")
                << QStringLiteral(
                       "AB：フィールド：本発明は、モータに関する。このモータ制御装置は回転速度を精密に制御する。")
                << QStringLiteral("【抄録】ロータとステータとセンサを有するモータ制御装置。") << QStringLiteral("ED：");
    }
    return platform::writeTextLines(platform::joinPath(folder, QStringLiteral("pw.htm")),
                                    test::fullRecordPage(records)) &&
                   platform::writeTextLines(platform::joinPath(folder, QStringLiteral("JPN.txt")), jpn)
               ? 0
               : 1;
}

// The split of the processed file into individual files (PatWeb3K, code "8"), timed; none when
// it did not write a file for every record.
std::optional<double> splitBench(const QString& processedFile, const QString& folder, int records)
{
    test::TestSession ts(&systemClock);
    auto& s = ts.state();
    s.InputFileName = processedFile;
    s.SourceFolder = QFileInfo(processedFile).absolutePath();
    s.OutputModeCode = QStringLiteral("8");
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:") + folder});
    test::QuietJobView view;
    patentweb::PatWeb3KJob job(*ts.session, view);
    QElapsedTimer t;
    t.start();
    job.run();
    const double ms = double(t.elapsed());
    const qsizetype written = QDir(folder).entryList(QDir::Files).size();
    if (written != records) {
        std::fprintf(stderr, "split wrote %lld files for %d records\n", static_cast<long long>(written), records);
        return std::nullopt;
    }
    return ms;
}

double cpuMsSince(std::clock_t start) { return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC; }

// The PatWebF job alone, `times` times over (for a profiler).
// One PatWebF run over FOLDER/pw.htm in a session of its own: wall and processor time, and the
// processed file it wrote (empty when none).
struct JobRun {
    double ms = 0;
    double cpuMs = 0;
    QString output;
    int records = 0;
};

JobRun runJob(const QString& folder)
{
    test::TestSession ts(&systemClock);
    auto& s = ts.state();
    s.InputFileName = platform::joinPath(folder, QStringLiteral("pw.htm"));
    s.SourceFolder = folder;
    s.ProgramFolder = folder;
    s.OutputFileName = QStringLiteral("pw-F.htm");
    s.TranslationFlag = 1;
    s.ProductTitle = QStringLiteral("Tovrin");
    s.VersionText = QStringLiteral("V8.342");
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    test::QuietJobView view;
    patentweb::HtmlFileJob job(*ts.session, view);
    QElapsedTimer t;
    t.start();
    const std::clock_t c0 = std::clock();
    job.run();
    JobRun run{double(t.elapsed()), cpuMsSince(c0), job.outputPath(), s.ItemCount};
    if (!QFileInfo(run.output).isFile()) run.output.clear();
    return run;
}

// The PatWebF job alone, `times` times over (for a profiler).
int jobOnly(const QString& folder, int times)
{
    for (int i = 0; i < times; ++i) std::printf("patwebf_ms %.0f\n", runJob(folder).ms);
    return 0;
}

int compare(const QString& folder)
{
    const QString page = platform::joinPath(folder, QStringLiteral("pw.htm"));
    // Best of 3, as the yardstick below: one run swings with the machine's load by more than the
    // doubling's goal allows. The peak memory is the first run's.
    const JobRun first = runJob(folder);
    const double peak = bench::peakRssMb();
    if (first.output.isEmpty()) return 1;
    double runMs = first.ms;
    double runCpuMs = first.cpuMs;
    for (int i = 0; i < 2; ++i) {
        const JobRun again = runJob(folder);
        if (again.output.isEmpty()) return 1;
        runMs = std::min(runMs, again.ms);
        runCpuMs = std::min(runCpuMs, again.cpuMs);
    }
    const QString out = first.output;
    int records = 0;
    // Counted line by line, so that the peak after the split is the job's and the split's own.
    platform::forEachTextLine(out, [&records](const QString& line) {
        records += patentweb::processed::CountRecordsInLine(line);
        return true;
    });

    const auto splitMs = splitBench(out, platform::joinPath(folder, QStringLiteral("pw-F-KOB")), records);
    const double splitPeak = bench::peakRssMb();

    // The yardstick: the page read as the job reads it, line by line and decoded (best of 3);
    // steady, as it holds one line at a time. The whole read into a list of lines is shown beside
    // it: it touches fresh memory of several times the page's size, which on a machine with
    // costly page faults makes it swing from run to run.
    const auto best = [](const std::function<bool()>& read, double& ms, double& cpuMs) {
        ms = cpuMs = -1;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer r;
            r.start();
            const std::clock_t rc = std::clock();
            if (!read()) return false;
            const double wall = double(r.elapsed());
            ms = ms < 0 ? wall : std::min(ms, wall);
            cpuMs = cpuMs < 0 ? cpuMsSince(rc) : std::min(cpuMs, cpuMsSince(rc));
        }
        return true;
    };
    double readMs = -1;
    double readCpuMs = -1;
    const bool lineRead = best(
        [&page] {
            qsizetype chars = 0;
            return platform::forEachTextLine(page, [&chars](const QString& line) {
                chars += line.size();
                return true;
            });
        },
        readMs, readCpuMs);
    double wholeMs = -1;
    double wholeCpuMs = -1;
    const bool wholeRead = best([&page] { return platform::readTextLines(page).has_value(); }, wholeMs, wholeCpuMs);
    // What the job's frame costs without its rendering: the page read, cut into pieces and each
    // piece written unchanged through the processed-file writer, committed to disk.
    double copyMs = -1;
    double copyCpuMs = -1;
    const QString copyPath = platform::joinPath(folder, QStringLiteral("pw-copy.htm"));
    const bool copied = best(
        [&page, &copyPath] {
            patentweb::processed::Writer w;
            if (!w.open(copyPath)) return false;
            patentweb::htmlfile::PieceCutter cutter;
            std::vector<QString> pieces;
            const bool read = platform::forEachTextLine(page, [&](const QString& line) {
                cutter.addLine(line, pieces);
                for (const auto& p : pieces) w.text(p);
                pieces.clear();
                return true;
            });
            w.text(cutter.finish());
            return read && w.commit();
        },
        copyMs, copyCpuMs);
    QFile::remove(copyPath);
    if (!lineRead || !wholeRead || !copied) return 1;
    // The active-content rule on its worst page: a megabyte of nested frame pieces, read in one
    // pass (the tests bound it at 2 s).
    QString nest;
    while (nest.size() < (1 << 20)) nest += QStringLiteral("<ifr<iframe>ame>");
    double nestMs = -1;
    double nestCpuMs = -1;
    best([&nest] { return !patentweb::sanitizeHtml(nest).isEmpty(); }, nestMs, nestCpuMs);
    std::printf("records %d written %d page_bytes %lld read_ms %.0f patwebf_ms %.0f ratio_to_read %.2f peak_mb %.0f",
                first.records, records, static_cast<long long>(QFileInfo(page).size()), readMs, runMs,
                readMs > 0 ? runMs / readMs : 0.0, peak);
    // Processor time: steadier than wall time on a shared machine.
    std::printf(" patwebf_cpu_ms %.0f read_cpu_ms %.0f cpu_ratio_to_read %.2f", runCpuMs, readCpuMs,
                readCpuMs > 0 ? runCpuMs / readCpuMs : 0.0);
    if (splitMs)
        std::printf(" split_ms %.0f split_ratio_to_read %.2f split_peak_mb %.0f", *splitMs,
                    readMs > 0 ? *splitMs / readMs : 0.0, splitPeak);
    std::printf(" whole_read_ms %.0f whole_read_cpu_ms %.0f patwebf_ratio_to_whole_read %.2f", wholeMs, wholeCpuMs,
                wholeMs > 0 ? runMs / wholeMs : 0.0);
    std::printf(" copy_ms %.0f copy_ratio_to_read %.2f", copyMs, readMs > 0 ? copyMs / readMs : 0.0);
    std::printf(" nested_1mb_sanitize_ms %.0f", nestMs);
    std::printf("\n");
    return records == first.records && splitMs ? 0 : 1;
}

// The split alone, of the processed file a compare run left, into FOLDER/pw-F-KOB, which must not
// exist (for a profiler).
int splitOnly(const QString& folder)
{
    const QString processed = platform::joinPath(folder, QStringLiteral("pw-F.htm"));
    int records = 0;
    platform::forEachTextLine(processed, [&records](const QString& line) {
        records += patentweb::processed::CountRecordsInLine(line);
        return true;
    });
    const QString into = platform::joinPath(folder, QStringLiteral("pw-F-KOB"));
    if (QFileInfo::exists(into)) return 2;
    const auto ms = splitBench(processed, into, records);
    if (!ms) return 1;
    std::printf("records %d split_ms %.0f\n", records, *ms);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tovrin::bench::startAsTheProgram();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("gen")) return generate(args[2], args[3].toInt());
    if (args.size() >= 3 && args[1] == QLatin1String("compare")) return compare(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("split")) return splitOnly(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("job"))
        return jobOnly(args[2], args.size() >= 4 ? args[3].toInt() : 1);
    std::fprintf(
        stderr,
        "usage: tovrin-bench-patwebf gen FOLDER RECORDS | compare FOLDER | job FOLDER [TIMES] | split FOLDER\n");
    return 2;
}
