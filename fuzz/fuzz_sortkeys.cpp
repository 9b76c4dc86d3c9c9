#include "FuzzCommon.h"
#include "jobrunner/SortPass.h"
#include "platform/Cp932.h"

#include <cstdlib>
#include <vector>

using namespace tovrin;
using namespace tovrin::jobrunner;

// The sort pass's key builders over a bij from outside. The first byte picks the output order
// and the layout; the rest is the file. The record built from the keys must give the folder
// back, and the arrangement of n records must be a permutation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int outputOrder = data[0] % 10;
    const int sortMode = (data[0] / 10) % 3;
    const QByteArray in = fuzz::bytes(data + 1, size - 1);
    const QStringList lines = platform::cp932::splitLines(platform::cp932::decode(in));

    const SortKeys keys = SortKeysFromLines(lines, outputOrder);
    // The keys read from the bytes, decoding only the lines that can hold one, are those of the
    // decoded lines.
    const SortKeys fromBytes = SortKeysFromBij(in, outputOrder);
    if (fromBytes.numberKey != keys.numberKey || fromBytes.orderField != keys.orderField) std::abort();
    if (outputOrder >= 3 && outputOrder <= 8) {
        if (!keys.orderField.isEmpty() && keys.orderField.size() != 20) std::abort();
    } else if (!keys.orderField.isEmpty()) {
        std::abort();
    }
    for (const QString& folder : {QStringLiteral("/data/batch/00012345"), QStringLiteral("/data/a,b/00000001"),
                                  lines.isEmpty() ? QString() : lines.last()}) {
        const QString record = RecordText(keys, folder);
        if (FolderOfRecord(record) != folder) std::abort();
    }

    const int n = int(size % 2048);
    const std::vector<int> place = Arrangement(n, sortMode, outputOrder);
    if (int(place.size()) != n) std::abort();
    std::vector<bool> seen(size_t(n), false);
    for (int p : place) {
        if (p < 0 || p >= n || seen[size_t(p)]) std::abort();
        seen[size_t(p)] = true;
    }
    return 0;
}
