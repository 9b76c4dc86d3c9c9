#include "FileEncoding.h"

#include "Cp932.h"
#include "Letters.h"
#include "TestSeam.h"

namespace tovrin::platform {

QByteArray encodeForFile(const QString& text)
{
    // Only a text CP932 cannot hold whole can hold a surrogate: the scans stay off the plain path.
    if (!cp932::canEncode(text)) {
        checkWholeLetters(text);
        if (const auto check = testSeam().lostLetter; check && !holdsLoneSurrogate(text)) check(text);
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

QByteArray encodeLineUtf8(const QString& line)
{
    checkWholeLetters(line);
    return line.toUtf8() + "\r\n";
}

QByteArray encodeLinesUtf8(const QStringList& lines)
{
    QByteArray out(kUtf8Mark);
    for (const auto& l : lines) out += encodeLineUtf8(l);
    return out;
}

} // namespace tovrin::platform
