// PatWeb3 over a generated saved Patent Web page whose drawings are kept as GIFs beside it.
//
//   tovrin-bench-patweb gen FOLDER RECORDS   writes FOLDER/pw.htm (CP932, CR LF) and a GIF a record
//   tovrin-bench-patweb compare FOLDER       the page's read and CP932 decode (best of 3), then the
//                                            PatWeb3 job printing every record to a PDF file: its
//                                            time, pages a second, the ratio to the read and the
//                                            peak memory
#include "support/QuietJobView.h"
#include "PeakMemory.h"
#include "patentweb/PatWebPrintJob.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/GiflibWriter.h"
#include "platform/Printer.h"
#include "shared/DownloadFolder.h"
#include "support/PatentWebPage.h"
#include "support/TestSession.h"
#include "BenchProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace tovrin;

namespace {

int generate(const QString& folder, int count)
{
    auto records = test::NumberedPatentWebRecords(count);
    QString abstract;
    for (int i = 0; i < 6; ++i)
        abstract += QStringLiteral(
            "A laminated sheet of two layers bonded by a thin adhesive film; the film holds the layers apart. ");
    platform::GiflibWriter gif;
    QImage drawing(300, 200, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    {
        QPainter p(&drawing);
        p.drawRect(20, 20, 260, 160);
        p.drawLine(20, 20, 280, 180);
    }
    // The drawings are kept as a run with "keep image files" keeps them (the page's folder is
    // also the program folder of the compare run), so that they serve without a request.
    shared::DownloadFolder kept(folder);
    const QString work = kept.workFile(QStringLiteral("drawing.gif"));
    if (work.isEmpty() || !gif.write(drawing, work)) return 1;
    for (auto& r : records) {
        r.abstract = abstract;
        r.designatedStates = QStringLiteral("DE FR GB IT");
        const QString name = QString(r.clip).replace(QStringLiteral(".png"), QStringLiteral(".gif"));
        if (kept.keep(work, platform::joinPath(folder, name)).path.isEmpty()) return 1;
    }
    return platform::atomicWrite(platform::joinPath(folder, QStringLiteral("pw.htm")), test::PatentWebPage(records))
               ? 0
               : 1;
}

int compare(const QString& folder)
{
    const QString page = platform::joinPath(folder, QStringLiteral("pw.htm"));
    qint64 readMs = -1;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        const auto lines = platform::readTextLines(page);
        if (!lines) return 1;
        readMs = readMs < 0 ? t.elapsed() : std::min(readMs, t.elapsed());
    }
    test::TestSession ts;
    const QString pdf = platform::joinPath(folder, QStringLiteral("out.pdf"));
    auto printer = platform::makePdfPrinter(pdf);
    Services services{ts.dialogs,    ts.clipboard, *printer, ts.http, ts.launcher, ts.clock,      ts.events,
                      ts.programEnd, ts.windows,   ts.log,   {},      nullptr,     &ts.gifWriter, &ts.secrets};
    Session session(services);
    auto& s = session.state;
    s.InputFileName = page;
    s.SourceFolder = folder;
    s.ProgramFolder = folder;
    s.KeepImageFiles = 1;
    s.ProductTitle = QStringLiteral("Tovrin");
    s.VersionText = QStringLiteral("V8.342");
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:")});
    test::QuietJobView view;
    patentweb::PatWebPrintJob job(session, patentweb::patWeb3Spec(), view);
    QElapsedTimer t;
    t.start();
    job.run();
    const double runMs = double(t.elapsed());
    const int pages = s.PageNo;
    std::printf(
        "records %d pages %d requests %d read_ms %lld run_ms %.0f pages_per_s %.1f ratio_to_read %.1f peak_mb %.0f\n",
        s.ItemCount, pages, job.clipRequests(), static_cast<long long>(readMs), runMs,
        runMs > 0 ? pages * 1000.0 / runMs : 0.0, readMs > 0 ? runMs / double(readMs) : 0.0, bench::peakRssMb());
    return job.clipRequests() == 0 && view.failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    tovrin::bench::startAsTheProgram();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("gen")) return generate(args[2], args[3].toInt());
    if (args.size() >= 3 && args[1] == QLatin1String("compare")) return compare(args[2]);
    std::fprintf(stderr, "usage: tovrin-bench-patweb gen FOLDER RECORDS | compare FOLDER\n");
    return 2;
}
