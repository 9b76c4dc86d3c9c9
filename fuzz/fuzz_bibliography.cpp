#include "FuzzCommon.h"
#include "jobrunner/Bibliography.h"
#include "platform/Cp932.h"
#include "shared/NarrowText.h"

#include <QDir>

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::jobrunner;

namespace {
const QString kKinds[] = {QStringLiteral("AA"), QStringLiteral("YY"), QStringLiteral("TT"),
                          QStringLiteral("OO"), QStringLiteral("PP"), QStringLiteral("QQ")};

void checkKey(const QString& number)
{
    const DocumentKeyParts k = MakeDocumentKey(number);
    if (!k.KindCode.isEmpty() && std::find(std::begin(kKinds), std::end(kKinds), k.KindCode) == std::end(kKinds))
        std::abort();
    if (k.DocumentKey.size() > 8) std::abort();
    if (!k.EraMark.isEmpty() && k.EraMark != QLatin1String("h") && k.EraMark != QLatin1String("s")) std::abort();
    if (k.key().size() > 2 * number.size() + 16) std::abort();
}
} // namespace

// A document folder's bij from outside: the record, the list number and the server key built
// from it; and the key builder fed the first line directly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    static const QString folder = [] {
        const QString f = fuzz::scratch() + QStringLiteral("/00012345");
        QDir().mkpath(f);
        return f;
    }();
    const QByteArray in = fuzz::bytes(data, size);
    if (!fuzz::putFile(folder + QStringLiteral("/bij"), in)) return 0;

    const auto record = ReadBibliography(folder);
    if (!record) std::abort();
    const QString text = platform::cp932::decode(in);
    const QStringList lines = platform::cp932::splitLines(text);
    // Every field is built from the file's text: half-width forms at most double it, and each
    // line adds at most a short label or separator.
    const qsizetype bound = 2 * text.size() + 16 * lines.size() + 64;
    for (const QString* field :
         {&record->PatentNumber, &record->RegistrationDate, &record->IssueDate, &record->ExaminedNumber,
          &record->ExaminedDate, &record->PublicationNumber, &record->PublicationDate, &record->ApplicationNumber,
          &record->ApplicationDate, &record->ExamRequest, &record->ClaimCount, &record->PageCount, &record->Applicants,
          &record->Inventors, &record->IpcText, &record->Title})
        if (field->size() > bound) std::abort();

    const QString listNumber = MakeListNumber(*record);
    if (record->PatentNumber.isEmpty() && listNumber.size() > 13) std::abort();
    checkKey(listNumber);
    if (!lines.isEmpty()) checkKey(lines.first());
    (void)shared::ToHalfWidth(text);
    return 0;
}
