#include "FuzzCommon.h"
#include "intake/InputClassifier.h"
#include "platform/Cp932.h"
#include "platform/PageText.h"

#include <QDir>

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::intake;

// An input file chosen in the options window: its kind, the marker checks of its head, and
// the same bytes as a document folder's usbij.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    static const QString folder = [] {
        const QString f = fuzz::scratch() + QStringLiteral("/00077777");
        QDir().mkpath(f);
        return f;
    }();
    const QByteArray in = fuzz::bytes(data, size);
    const QString file = folder + QStringLiteral("/USBIJ");
    if (!fuzz::putFile(file, in)) return 0;

    const InputClass c = ClassifyInputFile(file);
    if (c.inputKind != kBatchInput && c.inputKind != kPatentWebInput && c.inputKind != kMorvelWebInput) std::abort();
    // The classifier reads the file as a page (by its byte order mark or declared set); the
    // individual-file scan reads a document folder's file as code page 932.
    const QStringList pageLines = platform::cp932::splitLines(platform::decodePage(in));
    const InputClass direct = classifyInputLines(pageLines);
    if (direct.inputKind != c.inputKind || direct.processed != c.processed) std::abort();

    const QStringList lines = platform::cp932::splitLines(platform::cp932::decode(in));
    const bool marker = hasIndividualFileMarker(lines.mid(0, 10));
    // The scan reads the head of the file itself; both see the same first ten lines (a line
    // of 64 KB or more is cut by the scan).
    if (in.size() < 65000 && FindIndividualFiles({file}, 0) != marker) std::abort();
    if (!isUsDocumentFolder(folder)) std::abort();
    return 0;
}
