#include "FileEncoding.h"

#include "Cp932.h"
#include "Letters.h"

#include <atomic>

namespace tovrin::platform {

namespace {
std::atomic<LostLetterCheck> g_lostCheck{nullptr};
}

void setLostLetterCheck(LostLetterCheck check) { g_lostCheck = check; }

QByteArray encodeForFile(const QString& text)
{
    // Only a text CP932 cannot hold whole can hold a surrogate: the scans stay off the plain path.
    if (!cp932::canEncode(text)) {
        checkWholeLetters(text);
        if (const LostLetterCheck check = g_lostCheck; check && !holdsLoneSurrogate(text)) check(text);
    }
    return cp932::encode(text);
}

QByteArray encodeLines(const QStringList& lines)
{
    QByteArray out;
    for (const auto& l : lines) {
        out += encodeForFile(l);
        out += "\r\n";
    }
    return out;
}

QByteArray encodeLinesUtf8(const QStringList& lines)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const auto& l : lines) {
        checkWholeLetters(l);
        out += l.toUtf8();
        out += "\r\n";
    }
    return out;
}

} // namespace tovrin::platform
