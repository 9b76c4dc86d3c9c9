#include "FuzzCommon.h"
#include "platform/Cp932.h"
#include "statistics/ApplicantYearStats.h"
#include "statistics/ClaimsPagesStats.h"
#include "statistics/InventorIpcAnalysis.h"
#include "statistics/TextItems.h"
#include "statistics/YearTable.h"

#include <QDate>

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::statistics;

namespace {
const QStringList kNames = {QStringLiteral("bij"), QStringLiteral("CLJ"), QStringLiteral("download.csv")};
const int kMaxYearSpan = QDate::currentDate().year() + 1 - 1868;
} // namespace

// The statistics readers over outside files: a document folder's bij and CLJ (pages, title,
// claims; publication lines and inventor/IPC keys of the bij items), the applicants CSV download,
// and a text list read item by item for names and codes. Parts as in kNames, then the list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    if (size < 1) return 0;
    static const QString folder = fuzz::folder(QStringLiteral("00054321"));
    const uint8_t opt = data[0];
    const QList<QByteArray> in = fuzz::parts(fuzz::bytes(data + 1, size - 1), int(kNames.size()) + 1);
    if (!fuzz::placeFiles(folder, kNames, in)) return 0;

    QString lineBuf;
    (void)ReadPageAndTitle(folder, {}, lineBuf);
    if (const auto counts = CountDocumentClaims(folder)) {
        if (counts->claims < 0 || counts->dependent < 0) std::abort();
    }
    const QStringList bijItems = ReadItems(platform::cp932::decode(in[0]).split(QLatin1Char('\n')));
    for (const QString& item : bijItems) {
        bool broken = false;
        (void)TakePublicationLine(item, opt & 1, &broken);
        if (MakeInventorKey(item).size() != 7 || MakeIpcKey(item).size() != 14) std::abort();
        (void)MakeListCodeKey(item);
    }

    ApplicantTable applicants;
    (void)applicants.read(folder + QStringLiteral("/download.csv"));
    if (applicants.rows().size() > size_t(in[2].size()) + 1) std::abort();
    (void)applicants.tableLines((opt & 2) ? ApplicantOrder::ByTotal : ApplicantOrder::AsMet);
    // Written years reach only years a document can have (明治 to next year).
    const auto span = [](std::pair<int, int> r) { return r.second - r.first; };
    if (span(applicants.yearRange()) > kMaxYearSpan) std::abort();

    const QStringList listItems = ReadItems(platform::cp932::decode(in[3]).split(QLatin1Char('\n')));
    YearTable names(50), codes(50);
    ListCount count;
    count.publicationKind = QStringLiteral("特開");
    ReadListForNames(listItems, count, names, lineBuf);
    ListCount codeCount = count;
    (void)ReadListForCodes(listItems, codeCount, codes, lineBuf);
    if (span(names.yearRange()) > kMaxYearSpan || span(codes.yearRange()) > kMaxYearSpan) std::abort();
    (void)names.lines(YearTable::Sort::ByTotal);
    (void)codes.lines(YearTable::Sort::ByCode6);
    return 0;
}
