#include "FuzzCommon.h"
#include "jobrunner/UsBibliography.h"
#include "platform/Cp932.h"
#include "platform/Letters.h"

#include <QDir>

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::jobrunner;

// A US document folder's usbij from outside, and the same bytes as its abstract.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    static const QString folder = [] {
        const QString f = fuzz::scratch() + QStringLiteral("/00088888");
        QDir().mkpath(f);
        return f;
    }();
    const QByteArray in = fuzz::bytes(data, size);
    if (!fuzz::putFile(folder + QStringLiteral("/usbij"), in)) return 0;
    if (!fuzz::putFile(folder + QStringLiteral("/usabj"), in)) return 0;

    QString last;
    const auto r = readUsBibliography(folder, &last);
    if (!r) std::abort();
    const QString text = platform::cp932::decode(in);
    const QStringList lines = platform::cp932::splitLines(text);
    // Fields are cut from the lines; lists add a separator or brackets a line.
    const qsizetype bound = text.size() + 4 * lines.size() + 8;
    for (const QString* f :
         {&r->PatentNumber, &r->IssueDate, &r->ApplicationNumber, &r->FilingDate, &r->Title, &r->ClaimCount,
          &r->PageCount, &r->InventorList, &r->AssigneeList, &r->UsClassList, &r->IpcClassList})
        if (f->size() > bound) std::abort();
    if (last.size() > text.size()) std::abort();
    // Class lists lose their blanks: only the separators hold any.
    for (QString list : {r->UsClassList, r->IpcClassList})
        if (list.remove(QStringLiteral(";  ")).contains(QLatin1Char(' '))) std::abort();

    const auto joined = readUsJoinedText(folder, kUsAbstractFile);
    if (!joined || joined->size() > text.size() + 1) std::abort();
    (void)platform::withoutHitMarks(text);
    return 0;
}
