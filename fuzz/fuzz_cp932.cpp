#include "FuzzCommon.h"
#include "platform/Cp932.h"

#include <cstdlib>

using namespace tovrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in = fuzz::bytes(data, size);
    const QString text = platform::cp932::decode(in);
    // Every byte is accounted for: nothing is dropped, at most one character a byte.
    if (text.size() > in.size()) std::abort();
    // Text made of encodable characters survives a round trip.
    const QByteArray again = platform::cp932::encode(text);
    if (platform::cp932::decode(again) != text && platform::cp932::canEncode(text)) std::abort();
    const QStringList lines = platform::cp932::splitLines(text);
    qsizetype total = 0;
    for (const auto& l : lines) total += l.size();
    if (total > text.size()) std::abort();
    return 0;
}
