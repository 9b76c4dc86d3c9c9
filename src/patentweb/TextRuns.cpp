#include "patentweb/TextRuns.h"

#include <algorithm>

namespace tovrin::patentweb {

void RemoveRuns(QString& text, const QString& open, const QString& close)
{
    // The text is `out` + `held` + text[i…]. No `open` starts in `out`: the first one always
    // lies after it, and a removal can make one start only in the few characters before it,
    // which are held back and looked at again.
    const qsizetype joinable = open.size() - 1;
    QString out;
    QString held;
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return k < held.size() ? held.at(k) : text.at(i + k - held.size()); };
    for (;;) {
        const qsizetype rest = held.size() + text.size() - i;
        qsizetype a = -1; // in held + text[i…]
        for (qsizetype k = 0; k < held.size() && k + open.size() <= rest && a < 0; ++k) {
            qsizetype n = 0;
            while (n < open.size() && at(k + n) == open.at(n)) ++n;
            if (n == open.size()) a = k;
        }
        if (a < 0) {
            const qsizetype f = text.indexOf(open, i);
            if (f >= 0) a = held.size() + f - i;
        }
        if (a < 0) break;
        const qsizetype b = text.indexOf(close, i + a + open.size() - held.size());
        if (b < 0) break;
        out += QStringView(held).left(std::min(a, held.size()));
        if (a > held.size()) out += QStringView(text).mid(i, a - held.size());
        i = b + close.size();
        held = out.right(joinable);
        out.chop(held.size());
    }
    out += held;
    out += QStringView(text).mid(i);
    text = out;
}

} // namespace tovrin::patentweb
