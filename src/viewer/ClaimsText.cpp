/*
 * Turns the claims file of a document folder into one running text for the viewer. composeClaims
 * walks the file's lines and skips empty lines, the no-item notice and the claims heading. It
 * rewrites claim numbers written in several forms into 【請求項n】 tags with a CR LF before each, adds
 * a missing 。 before a new claim and joins the lines without breaks. Each helper in the anonymous
 * namespace rewrites one line in place. readClaims finds and reads the file and hands its lines to
 * composeClaims.
 */
#include "viewer/ClaimsText.h"
#include "jobrunner/DocumentFiles.h"

#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "viewer/TextSteps.h"

namespace tovrin::viewer {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoItems = QStringLiteral("この文書に指定された項目はありません");

bool isDigitAfter(QChar c)
{
    // True for half-width 1 to 9 and full-width 0 to 9; a digit right after the delimiter, as in
    // "1.5mm", shows that the number belongs to the text.
    const char16_t u = c.unicode();
    return (u >= u'1' && u <= u'9') || (u >= 0xFF10 && u <= 0xFF19);
}

// "(12)…" at the start of a line: the number between the brackets with half-width digits.
bool bracketedNumber(QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('('));
    // With "(" at index 0 or 1 and ")" at index 3 or less, at most two characters lie between the
    // brackets.
    if (open < 0 || open > 1) return false;
    const qsizetype close = line.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0 || close > 3) return false;
    const QString inner = line.mid(open + 1, close - open - 1);
    // This is a plain string comparison: a half-width inner such as "12" sorts below "9999" and is
    // kept, while full-width digits or letters sort above it and the line is left unchanged.
    // Example: "(12)装置" becomes "【請求項12】装置".
    if (inner > QStringLiteral("9999") || inner > QStringLiteral("９９９９")) return false;
    line = QStringLiteral("【請求項") + inner + QStringLiteral("】") + line.mid(close + 1);
    return true;
}

// Position of the delimiter after a claim number at the start of the line, or -1.
qsizetype numberDelimiter(const QString& line, bool previousClosed)
{
    const qsizetype bracket = line.indexOf(QStringLiteral("）"));
    // The full-width ")" counts only after a line that closed with 。 or 】, so a bracket inside
    // running text is not read as a number.
    if (bracket >= 0 && bracket <= 4 && previousClosed) return bracket;
    for (const auto& d : {QStringLiteral("．"), QStringLiteral("."), QStringLiteral("、")}) {
        const qsizetype at = line.indexOf(d);
        if (at >= 1 && at <= 6) return at;
    }
    // Two half-width blanks from index 1 on also end a number, as in "3  装置", where the pair
    // starts at 1.
    const qsizetype pair = line.indexOf(QStringLiteral("  "), 1);
    if (pair >= 1 && pair <= 6) return pair;
    return -1;
}

void claimNumberAtStart(QString& line, bool previousClosed)
{
    const qsizetype at = numberDelimiter(line, previousClosed);
    if (at < 0) return;
    QString number = line.left(at);
    number.remove(QLatin1Char(' '));
    number.remove(QChar(0x3000));
    number.remove(QStringLiteral("（"));
    number.remove(QStringLiteral("）"));
    const qsizetype word = number.indexOf(QStringLiteral("請求項"));
    if (word >= 0) number.remove(word, 3);
    if (number.isEmpty()) return;
    // Compared as strings: "12" lies between "1" and "999", but "9999" sorts above "999" and is
    // refused. Example: in "請求項３、装置" the 、 is at 4, the number reduces to "３", and the line
    // becomes CR LF, "【請求項３】", an ideographic space and "装置".
    const bool inRange = (number >= QStringLiteral("1") && number < QStringLiteral("999")) ||
                         (number >= QStringLiteral("１") && number < QStringLiteral("９９９"));
    if (!inRange) return;
    if (at + 1 < line.size() && isDigitAfter(line[at + 1])) return;
    line = kCrLf + QStringLiteral("【請求項") + number + QStringLiteral("】　") + line.mid(at + 1);
}

// Takes the half-width blanks out of the line's first eleven characters, the characters after
// each moving up, until those eleven hold none. In one pass: every other character is kept and
// blanks are dropped until eleven are kept; the rest then moves up once.
void dropBlanksFromTheHead(QString& line)
{
    constexpr qsizetype kHead = 11;
    const qsizetype first = line.indexOf(QLatin1Char(' '));
    // Example: in "A B C" the first blank is at 1; B and C move up to 1 and 2, and the two
    // trailing characters are removed, giving "ABC".
    if (first < 0 || first >= kHead) return;
    QChar* t = line.data();
    qsizetype kept = first, at = first;
    for (; at < line.size() && kept < kHead; ++at)
        if (t[at] != QLatin1Char(' ')) t[kept++] = t[at];
    line.remove(kept, at - kept);
}

} // namespace

QString composeClaims(jobrunner::DocumentLines cljLines, const QString& bullet)
{
    QString text;
    bool previousClosed = true;
    bool previousFullStop = true;
    for (qsizetype pos = 0; const auto fileLine = cljLines.next(pos);) {
        if (fileLine->isEmpty() || fileLine->contains(kNoItems) || fileLine->contains(QStringLiteral("請求の範囲】")))
            continue;
        QString line = fileLine->toString();
        // A "(n)" number becomes a tag here, and the tag branch below then catches it, so "(2)装置"
        // gets a CR LF before "【請求項2】".
        bracketedNumber(line);

        bool firstClaim = false;
        // Only the full-width first claim gets the bullet, and it gets no CR LF; the number check
        // further down is skipped for it.
        if (line.contains(QStringLiteral("【請求項１】"))) {
            line = bullet + line;
            firstClaim = true;
        } else if (const qsizetype tag = line.indexOf(QStringLiteral("【請求")); tag >= 0) {
            // A claim that ended without 。 is closed before the next tag starts.
            if (!previousFullStop) text += QStringLiteral("。");
            line.insert(tag, kCrLf);
        } else if (const qsizetype open = line.indexOf(QStringLiteral("【")); open >= 0) {
            const qsizetype word = line.indexOf(QStringLiteral("求項"));
            const qsizetype gap = word - open;
            if (word >= 0 && gap >= 1 && gap <= 3) {
                // A damaged tag ("【講求項３】"): rebuilt from the text after "求項".
                line = QStringLiteral("【請求項") + line.mid(word + 2);
                if (!previousFullStop) text += QStringLiteral("。");
                line.insert(qMin(open, line.size()), kCrLf);
            }
        }

        if (!firstClaim) {
            // previousClosed is taken from this line's own ending, while the number check uses the
            // state of the line before.
            const bool formerClosed = previousClosed;
            previousClosed = line.endsWith(QStringLiteral("。")) || line.endsWith(QStringLiteral("】"));
            qsizetype lead = 0;
            while (lead < line.size() && line[lead] == QLatin1Char(' ')) ++lead;
            line.remove(0, lead);
            claimNumberAtStart(line, formerClosed);
        }

        dropBlanksFromTheHead(line);
        // This decides whether the next tag needs a 。 added in front of it.
        previousFullStop = line.contains(QStringLiteral("。"));
        line = platform::withoutHitMarks(std::move(line));
        line = platform::collapseBlanks(std::move(line));
        // Lines join with no separator; only the inserted CR LFs break the text.
        text += line;
    }
    return text;
}

QString readClaims(const QString& folder, const QString& bullet)
{
    // The file is looked up by name without regard to case. A missing or unreadable file gives an
    // empty string; otherwise a closing CR LF is added.
    const QString path = platform::findFileNoCase(folder, QStringLiteral("CLJ"));
    if (path.isEmpty()) return {};
    const auto text = jobrunner::ReadDocumentText(path);
    if (!text) return {};
    return composeClaims(jobrunner::DocumentLines::ofText(*text), bullet) + kCrLf;
}

} // namespace tovrin::viewer
