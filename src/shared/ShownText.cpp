/*
 * Bounds what a text box is given. shownText copies a text line by line, keeping each line's own
 * ending, and appendBroken splits overlong runs that have no break place. Once maxLines lines are
 * used, shownText stops with a count line from moreLinesNote. editableWhole only measures a text
 * against the editable limits. Both walk lines with lineEnd and endSize, which treat "\r\n" as one
 * break and a lone "\r" or "\n" as one.
 */
#include "shared/ShownText.h"

#include "platform/Letters.h"

#include <QTextBoundaryFinder>

namespace tovrin::shared {

namespace {

qsizetype lineEnd(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) return i;
    return text.size();
}

qsizetype endSize(QStringView text, qsizetype e)
{
    // Gives 0 at the text's end, 2 for "\r\n" and 1 for a lone "\r" or "\n".
    if (e >= text.size()) return 0;
    return text[e] == QLatin1Char('\r') && e + 1 < text.size() && text[e + 1] == QLatin1Char('\n') ? 2 : 1;
}

// Appends the line, a break put into each run of more than kShownRun letters between two places
// where a line may break; each break takes one of the `room` lines left. False when the room ran
// out before the line's end.
bool appendBroken(QString& out, QStringView line, QStringView lineBreak, qsizetype& room)
{
    if (line.size() <= kShownRun) {
        out += line;
        return true;
    }
    QTextBoundaryFinder places(QTextBoundaryFinder::Line, line.data(), line.size());
    qsizetype written = 0, runStart = 0;
    // Walks the line-break places. A 1000-letter line with none has only the place 1000, so cuts
    // fall at 400 and 800, leaving runs of 400, 400 and 200.
    for (qsizetype at = places.toNextBoundary(); at >= 0; at = places.toNextBoundary()) {
        while (at - runStart > kShownRun) {
            qsizetype cut = platform::letterStart(line, runStart + kShownRun);
            // When letterStart gives no place after runStart, the cut falls at exactly kShownRun
            // so the loop always advances.
            if (cut <= runStart) cut = runStart + kShownRun;
            out += line.sliced(written, cut - written);
            out += lineBreak;
            written = runStart = cut;
            if (--room == 0) return false;
        }
        runStart = at;
        if (at == line.size()) break;
    }
    out += line.sliced(written);
    return true;
}

// The lines of the text from `pos` on.
qsizetype linesFrom(QStringView text, qsizetype pos)
{
    qsizetype lines = 0;
    while (pos < text.size()) {
        const qsizetype e = lineEnd(text, pos);
        // At the text's end endSize is 0, so stepping at least 1 moves pos past the end and stops
        // the loop. A trailing break therefore adds no empty last line.
        pos = e + std::max<qsizetype>(1, endSize(text, e));
        ++lines;
    }
    return lines;
}

} // namespace

QString moreLinesNote(qsizetype lines) { return QStringLiteral("（このあと %1 行は表示していません）").arg(lines); }

QString shownText(QStringView text, qsizetype maxLines)
{
    const qsizetype first = lineEnd(text, 0);
    const QStringView firstBreak = text.sliced(first, endSize(text, first));
    // A text with no break at all gets "\n" for the breaks and the note this function adds.
    const QStringView lineBreak = firstBreak.isEmpty() ? QStringView(u"\n") : firstBreak;
    QString out;
    qsizetype room = maxLines;
    for (qsizetype pos = 0; pos < text.size();) {
        if (room == 0) {
            out += moreLinesNote(linesFrom(text, pos));
            out += lineBreak;
            break;
        }
        const qsizetype e = lineEnd(text, pos);
        const qsizetype after = e + endSize(text, e);
        if (!appendBroken(out, text.sliced(pos, e - pos), lineBreak, room)) {
            out += moreLinesNote(linesFrom(text, pos)); // the line begun counts as one more
            out += lineBreak;
            break;
        }
        out += text.sliced(e, after - e);
        pos = after;
        // Each source line takes one line of room, besides the one taken by each inserted break.
        --room;
    }
    return out;
}

bool editableWhole(QStringView text)
{
    // The size check alone rejects any text over kEditableLetters before its lines are walked.
    if (text.size() > kEditableLetters) return false;
    qsizetype lines = 0;
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype e = lineEnd(text, pos);
        if (e - pos > kEditableLine || ++lines > kEditableLines) return false;
        pos = e + std::max<qsizetype>(1, endSize(text, e));
    }
    return true;
}

} // namespace tovrin::shared
