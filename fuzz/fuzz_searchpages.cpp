#include "FuzzCommon.h"
#include "platform/Cp932.h"
#include "platform/Letters.h"
#include "searchweb/AbstractText.h"
#include "searchweb/AbstractsFromNumbers.h"
#include "searchweb/MorvelRecord.h"
#include "searchweb/ParsePatentNumber.h"

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::searchweb;

// Pages of the in-house search system from outside: a saved result page cut into records (and
// each record's abstract made ready for print), pasted text read for patent numbers (each split
// and given its document key), and a document page rewritten for the abstract file. The parts
// are separated by the part mark; the first byte picks the options.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), 3);

    // The result page.
    MorvelScanSettings settings;
    settings.ServerChoice = opt % 3;
    settings.ServerAddress = QStringLiteral("srv01.example");
    settings.ServerAddress2 = QStringLiteral("srv02-long-name.example");
    settings.FigureSize = QStringLiteral("50");
    settings.SourceFolder = fuzz::scratch();
    settings.PageFile = fuzz::scratch() + QStringLiteral("/page.htm");
    settings.fullPrinter = opt & 4;
    const platform::PageLines resultPage(in[0]);
    (void)CountMorvelRecords(resultPage);
    MorvelRecordScanner scanner(settings);
    scanner.setLines(resultPage);
    // Records end at "<HR>" (several may share a line): no more come out than the page has ends.
    const qsizetype pageChars = in[0].size();
    qsizetype records = 0;
    while (const auto r = scanner.next()) {
        if (++records > pageChars / 4 + 1) std::abort();
        fuzz::touch(PrepareAbstractText(r->AbstractText, opt & 8));
        fuzz::touch(StripTitleTags(r->TitleLine));
        fuzz::touch(r->DrawingFile);
        // A drawing asked of the server is kept directly in the source folder; one of the page's
        // own lies in the page's folder; neither anywhere outside it.
        if (!r->DrawingFile.isEmpty() && !r->DrawingFile.startsWith(settings.SourceFolder + QLatin1Char('/')))
            std::abort();
        if (r->Drawing == DrawingSource::Server) {
            const QString name = r->DrawingFile.mid(settings.SourceFolder.size() + 1);
            if (!r->DrawingFile.startsWith(settings.SourceFolder + QLatin1Char('/')) ||
                name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
                std::abort();
        }
    }

    // The number list.
    const QString pasted = platform::cp932::decode(in[1]);
    const std::vector<PatentNumberItem> numbers = ParsePatentNumber(pasted);
    if (numbers.size() > size_t(kMaxPatentNumbers)) std::abort();
    for (const PatentNumberItem& item : numbers) {
        const PatentNumberParts parts = SplitPatentNumber(item);
        if (parts.ok()) (void)ChooseDocumentKey(item.Designation, parts);
        (void)ToWesternYear(parts.YearText);
    }
    fuzz::touch(platform::collapseBlanks(StripTags(pasted)));

    // The document page.
    PageRewrite rw;
    rw.index = 1;
    rw.count = 2;
    rw.serverRoot = QStringLiteral("http://srv01.example");
    rw.status = (opt & 16) ? QStringLiteral("  出願の生死情報：架空") : QString();
    rw.widthMm = [](const QString& s) { return 2.5 * double(s.size()); };
    const QString page = platform::cp932::decode(in[2]);
    fuzz::touch(RewriteDocumentPage(page, rw));
    fuzz::touch(ReduceDependentClaims(page));
    (void)ReadAbSettings(page.split(QLatin1Char('\n')));
    return 0;
}
