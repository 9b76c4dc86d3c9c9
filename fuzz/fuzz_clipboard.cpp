#include "FuzzCommon.h"
#include "intake/ClipboardIntake.h"
#include "platform/Cp932.h"

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::intake;

// Clipboard text from outside (taken as CP932 bytes, which carry every sign the classes look
// for), its class, the prompt shown for it and the file name proposed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = platform::cp932::decode(fuzz::bytes(data, size));
    const ClipboardClass c = classifyClipboard(text);
    if (int(c) < int(ClipboardClass::PatentWebCiting) || int(c) > int(ClipboardClass::Other)) std::abort();
    const QString code = clipboardClassCode(c);
    if (isWebPage(c) != !code.isEmpty()) std::abort();
    // The same text as UTF-16 straight from the bytes: any code unit, lone surrogates included.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2) units[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    (void)classifyClipboard(units);

    const int length = int(text.size());
    if (clipboardSizeText(length).isEmpty()) std::abort();
    (void)clipboardPageMessage(c, length);
    (void)conceptTextMessage(length);
    if (isWebPage(c)) {
        const QString file = proposedPageFile(QStringLiteral("/data/work"), c, QDate(2001, 2, 3));
        if (!file.startsWith(QStringLiteral("/data/work/") + code) || !file.endsWith(QStringLiteral(".htm")))
            std::abort();
    }
    const QString answer = text.left(300);
    (void)pageFileFromAnswer(answer, QStringLiteral("/prog"));
    return 0;
}
