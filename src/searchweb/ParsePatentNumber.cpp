/*
 * Finds Japanese patent numbers in pasted text and splits them into parts. ParsePatentNumber
 * normalises the text into a working copy and runs the keyword search over it. Only when that
 * finds nothing are the hit-list marks rewritten into keyword designations and the search run once
 * more. The search may rewrite the working copy, turning status markers into the label, and the
 * as-of date it finds carries from one number to the next. SplitPatentNumber cuts a designation
 * into number part, year and serial, and ToWesternYear turns a year text into two western digits.
 */
#include "searchweb/ParsePatentNumber.h"

#include "jobrunner/Bibliography.h"
#include "shared/DigitGroups.h"
#include "shared/EraDate.h"
#include "shared/TextPos.h"
#include "shared/NarrowText.h"

namespace tovrin::searchweb {

using shared::instr;
using shared::left;
using shared::mid;

namespace {

// The kind becomes the item's KindMark. A set length replaces the two characters the end scan
// otherwise counts for the keyword.
struct Keyword {
    QString text;
    QString kind;
    int length; // 0: leaves the length of the pass as it is
};

const std::vector<Keyword>& keywords()
{
    // Order matters: at the same position the earlier entry wins, so "特許公開" beats "特許" and
    // "実用新案公告" beats "実用新案".
    static const std::vector<Keyword> list = {
        {QStringLiteral("特開"), QStringLiteral("開"), 0},
        {QStringLiteral("特許公開"), QStringLiteral("開"), 4},
        {QStringLiteral("実開"), QStringLiteral("開"), 0},
        {QStringLiteral("実用新案公開"), QStringLiteral("開"), 6},
        {QStringLiteral("特表"), QStringLiteral("表"), 0},
        {QStringLiteral("実表"), QStringLiteral("表"), 0},
        {QStringLiteral("WO"), QStringLiteral("再"), 0},
        {QStringLiteral("再表"), QStringLiteral("再"), 0},
        {QStringLiteral("特公"), QStringLiteral("公"), 0},
        {QStringLiteral("特許公告"), QStringLiteral("公"), 4},
        {QStringLiteral("実公"), QStringLiteral("公"), 0},
        {QStringLiteral("実用新案公告"), QStringLiteral("公"), 6},
        {QStringLiteral("特許"), QStringLiteral("特許"), 0},
        {QStringLiteral("実用新案"), QStringLiteral("実用新案"), 0},
        {QStringLiteral("実登"), QStringLiteral("実登"), 0},
    };
    return list;
}

const QString kStatusLabel = QStringLiteral("  出願の生死情報");
const QString kStatusWords = QStringLiteral("出願の生死情報");
const QString kStatusMarkEq = QStringLiteral("◆現状=");
const QString kStatusMark = QStringLiteral("◆現状");
const QString kThreeBlanks = QStringLiteral("   ");

// Each control character (a line break, a tab) becomes " あ", whose hiragana lies above ":" and so
// ends a number in the end scan; an empty text becomes just that. Upper-casing lets "wo" match
// "WO".
QString normalise(const QString& input)
{
    QString out;
    out.reserve(input.size() + 8);
    for (const QChar c : input) {
        if (c.unicode() < 0x20) out += QStringLiteral(" あ");
        else out += c;
    }
    if (out.isEmpty()) out = QStringLiteral(" あ");
    return shared::ToHalfWidth(out).toUpper();
}

// Drops ASCII commas, full stops and blanks and the ideographic space U+3000.
QString withoutSeparators(QString d)
{
    d.remove(QLatin1Char(','));
    d.remove(QLatin1Char('.'));
    d.remove(QLatin1Char(' '));
    d.remove(QChar(0x3000));
    return d;
}

bool isBlank(const QString& c) { return c == QLatin1String(" ") || c == QStringLiteral("　"); }

bool isDigit(const QString& c) { return c.size() == 1 && c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('9'); }

// The keyword search over the working text from position 1; entries are appended.
void searchKeywords(QString& w, QString& asOfDate, std::vector<PatentNumberItem>& out)
{
    // Positions are 1-based as instr and mid take them, with 0 meaning not found; k is where the
    // next search starts.
    int k = 1;
    while (true) {
        int best = 0, L = 2;
        const Keyword* winner = nullptr;
        for (const auto& kw : keywords()) {
            const int p = instr(w, kw.text, k);
            // The earliest keyword from k wins; a tie keeps the earlier list entry.
            if (p > 0 && (best == 0 || p < best)) {
                best = p;
                winner = &kw;
                L = kw.length ? kw.length : 2;
            }
        }
        if (!winner) return;
        const int s = best;
        // "NETWORK" finds "WO" followed by "R", so the search resumes one past it.
        if (winner->text == QLatin1String("WO")) {
            // "WO" inside a word ("NETWORK") is no designation: a digit must follow.
            int at = s + 2;
            while (isBlank(mid(w, at, 1)) || mid(w, at, 1) == QLatin1String("/") ||
                   mid(w, at, 1) == QStringLiteral("／"))
                ++at;
            const QString c = mid(w, at, 1);
            if (!isDigit(c)) {
                k = s + 1;
                continue;
            }
        }
        // A bare "特許" or "実用新案" counts only when "第" or a digit follows its blanks; otherwise the
        // search goes on after the keyword and those blanks.
        if (winner->kind == QStringLiteral("特許") || winner->kind == QStringLiteral("実用新案")) {
            int at = s + int(winner->text.size());
            while (isBlank(mid(w, at, 1))) ++at;
            const QString c = mid(w, at, 1);
            if (!(c == QStringLiteral("第") || isDigit(c))) {
                k = at;
                continue;
            }
        }
        // End of the number: the first character above ":" from s + 3 + L on, a bracket (a
        // publication followed by its bracketed form, "特開2026-055501(P2026-055501A)", or one
        // written in brackets, "(特開2016-087654)"), a double quote (a spreadsheet's cell of
        // several lines, "\"WO98/33150\n特開2004-118820\""), or a mark no digit follows
        // ("特開2016-087654: title"; shared::closesNumber).
        int end = s + 51;
        for (int j = s + 3 + L; j <= s + 50 && j <= w.size(); ++j) {
            const QChar c = w.at(j - 1);
            if (c > QLatin1Char(':') || c == QLatin1Char('(') || c == QLatin1Char('"') ||
                shared::closesNumber(c, j < w.size() ? w.at(j) : QChar())) {
                end = j;
                break;
            }
        }
        const QString designation = mid(w, s, end - s);

        // Life-status note: the label (a marker is rewritten into it) up to the next blank.
        int p = instr(w, kStatusWords, s);
        if (p == 0) {
            const int m1 = instr(w, kStatusMarkEq, s);
            const int m2 = m1 ? 0 : instr(w, kStatusMark, s);
            if (m1) {
                w = left(w, m1 - 1) + kStatusLabel + mid(w, m1 + int(kStatusMarkEq.size()));
                p = m1;
            } else if (m2) {
                w = left(w, m2 - 1) + kStatusLabel + mid(w, m2 + int(kStatusMark.size()));
                p = m2;
            }
        }
        QString statusText;
        if (p) {
            int q = instr(w, QStringLiteral(" "), p + int(kStatusLabel.size()));
            if (q == 0) q = int(w.size());
            statusText = mid(w, p, q - p);
        }

        // Past the cap, numbers are still searched and markers rewritten, but no item is added.
        if (int(out.size()) < kMaxPatentNumbers) {
            PatentNumberItem item{winner->kind, withoutSeparators(designation), {}};
            if (p) {
                // The as-of date is looked for only when the number starts at 20 or later. The
                // code finds the first "/" within 30 characters from 19 before the number and
                // takes 10 characters from four before that slash, a whole yyyy/mm/dd text. The
                // date stays for later items until another is found.
                if (s >= 20) {
                    const int from = s - 19;
                    const int slash = instr(mid(w, from, 30), QStringLiteral("/"));
                    if (slash) asOfDate = mid(w, from + slash - 1 - 4, 10);
                }
                item.Status = asOfDate.isEmpty()
                                  ? statusText
                                  : statusText + QStringLiteral(" (") + asOfDate + QStringLiteral("時点)");
            }
            out.push_back(item);
        }
        k = s + 1;
    }
}

// Entries of a pasted hit list ("(P )", "(U )" marks with a number label) rewritten into
// designations. Returns how many were rewritten.
int rewriteMarkedList(QString& w)
{
    int rewritten = 0;
    // Each pass drops one mark; copied text could repeat one, so the passes are bounded.
    for (int guard = 0; guard < kMaxPatentNumbers; ++guard) {
        QString letter, mark;
        int m = 0;
        // A "(P" mark anywhere is taken before any "(U" mark, and "(P )" is tried before "(P)".
        for (const QString& candidate : {QStringLiteral("(P )"), QStringLiteral("(P)")}) {
            if ((m = instr(w, candidate))) {
                mark = candidate;
                letter = QStringLiteral("特");
                break;
            }
        }
        if (!m) {
            for (const QString& candidate : {QStringLiteral("(U )"), QStringLiteral("(U)")}) {
                if ((m = instr(w, candidate))) {
                    mark = candidate;
                    letter = QStringLiteral("実");
                    break;
                }
            }
        }
        if (!m) break;
        // e is the first ") " from the mark on; the text just after it is kept below.
        int e = instr(w, QStringLiteral(") "), m);
        if (e == 0) e = m + int(mark.size()) - 1; // no ") ": the text right after the mark
        QString kind;
        int n = instr(w, QStringLiteral("公開番号"), m);
        // A publication label must lie within 35 or 36 characters of the mark. A registration
        // label anywhere after it gives the granted kind by the mark's letter. If none of the
        // three is found, the rewriting stops.
        if (n && n <= m + 35) kind = QStringLiteral("開");
        else if ((n = instr(w, QStringLiteral("公告番号"), m)) && n <= m + 36) kind = QStringLiteral("公");
        else if ((n = instr(w, QStringLiteral("登録番号"), m)))
            kind = letter == QStringLiteral("特") ? QStringLiteral("特許") : QStringLiteral("実用新案");
        else break;
        // The year is " 昭" or " 平" within eight characters of the label; failing those, it is the
        // first " 20" after the label that two more digits follow.
        int y = instr(w, QStringLiteral(" 昭"), n);
        if (!(y && y <= n + 8)) {
            y = instr(w, QStringLiteral(" 平"), n);
            // Else a western year of this century: " 20" and two more digits ("2001", "2021").
            if (!(y && y <= n + 8)) {
                auto twoDigitsAt = [&w](int p) {
                    const QString d = mid(w, p, 2);
                    return d.size() == 2 && d.at(0).isDigit() && d.at(1).isDigit();
                };
                y = instr(w, QStringLiteral(" 20"), n);
                while (y && !twoDigitsAt(y + 3)) y = instr(w, QStringLiteral(" 20"), y + 1);
            }
        }
        if (!y) break;
        // "特" with "開" makes "特開" and "実" with "公" makes "実公"; registration kinds stand alone.
        const QString keyword = (kind == QStringLiteral("開") || kind == QStringLiteral("公")) ? letter + kind : kind;
        // The mark is cut out, and the 15 characters after e are kept. The keyword follows, then
        // the text from the year on; what lay between is dropped. With the mark gone, the next
        // pass finds the next one.
        w = left(w, m - 1) + mid(w, e + 1, 15) + keyword + mid(w, y + 1);
        ++rewritten;
    }
    return rewritten;
}

} // namespace

std::vector<PatentNumberItem> ParsePatentNumber(const QString& text)
{
    std::vector<PatentNumberItem> out;
    QString w = normalise(text);
    QString asOfDate;
    w.prepend(kThreeBlanks);
    searchKeywords(w, asOfDate, out);
    // The hit-list rewrite is tried only when the keyword search found nothing, and the as-of date
    // carries into the second search.
    if (!out.empty()) return out;
    if (rewriteMarkedList(w) == 0) return out;
    // The rewritten text gets three more blanks in front before it is searched again.
    w.prepend(kThreeBlanks);
    searchKeywords(w, asOfDate, out);
    return out;
}

PatentNumberParts SplitPatentNumber(const PatentNumberItem& item)
{
    PatentNumberParts r;
    const QString& d = item.Designation;
    int first = -1;
    for (int i = 0; i < d.size(); ++i) {
        // U+3042 (あ) sets the bound: ASCII digits, letters, "-" and "/" lie below it, kana and
        // kanji above. So "特開2016-087654" gives "2016-087654".
        if (d.at(i) < QChar(0x3042)) {
            first = i;
            break;
        }
    }
    if (first < 0) {
        r.error = kSplitNoNumber;
        return r;
    }
    r.NumberPart = d.mid(first);
    // Granted kinds get only the number part; year and serial stay empty.
    if (item.KindMark == QStringLiteral("特許") || item.KindMark == QStringLiteral("実用新案")) return r;
    const int dash = int(r.NumberPart.indexOf(QLatin1Char('-')));
    if (dash >= 0) {
        r.YearText = r.NumberPart.left(dash);
        // Years under four characters become two: "5" gives "05" and "123" gives "23", while
        // "2016" stays.
        if (r.YearText.size() < 4) r.YearText = (QStringLiteral("0") + r.YearText).right(2);
        r.Serial = r.NumberPart.mid(dash + 1);
        return r;
    }
    const int slash = int(d.lastIndexOf(QLatin1Char('/'))); // "WO/92/22643": the year is before the last "/"
    if (slash >= 0) {
        // Two characters before it, or the four digits of a year since 2004 ("WO2005/012345").
        int digits = 0;
        while (digits < slash && digits < 5 && d.at(slash - 1 - digits).isDigit()) ++digits;
        // Up to five digits are counted back from the slash. Four means a western year
        // ("WO2005/012345" gives "2005"); anything else takes two characters ("WO/92/22643" gives
        // "92" and serial "22643").
        const int width = digits == 4 ? 4 : 2;
        // qMax and qMin keep a slash near the start from reaching before the text.
        r.YearText = d.mid(qMax(0, slash - width), qMin(width, slash));
        r.Serial = d.mid(slash + 1);
        return r;
    }
    r.error = kSplitNoYear;
    return r;
}

std::optional<QString> ToWesternYear(const QString& yearText)
{
    // Up to nine leading digits are read; a text starting with anything else gives 0 and so
    // nullopt.
    qint64 v = 0;
    int digits = 0;
    for (const QChar c : yearText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || digits >= 9) break;
        v = v * 10 + (c.unicode() - '0');
        ++digits;
    }
    qint64 w;
    // Values 12 to 45 and 65 to 1999 fall through to nullopt. "2005" gives "05"; an era year gives
    // the last two digits of westernYear's result, zero-padded.
    if (v >= 46 && v <= 64) w = shared::westernYear(shared::Era::Showa, int(v));
    else if (v >= 1 && v <= 11) w = shared::westernYear(shared::Era::Heisei, int(v));
    else if (v >= 2000) w = v;
    else return std::nullopt;
    return QStringLiteral("%1").arg(w % 100, 2, 10, QLatin1Char('0'));
}

} // namespace tovrin::searchweb
