#include "FileEncoding.h"

#include "Cp932.h"

#include <atomic>

namespace tovrin::platform {

namespace {
std::atomic<LostLetterCheck> g_lostCheck{nullptr};
}

void setLostLetterCheck(LostLetterCheck check) { g_lostCheck = check; }

QByteArray encodeForFile(const QString& text)
{
    if (const LostLetterCheck check = g_lostCheck; check && !cp932::canEncode(text)) check(text);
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
        out += l.toUtf8();
        out += "\r\n";
    }
    return out;
}

} // namespace tovrin::platform
