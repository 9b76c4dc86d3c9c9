#include "patentweb/RecordPrinting.h"

#include "shared/HtmlText.h"

#include "jobrunner/PaperWidth.h"
#include "patentweb/TextRuns.h"
#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "platform/Printer.h"
#include "shared/NumberText.h"

#include <cmath>

namespace tovrin::patentweb {

namespace {

using platform::fonts::kGothic;
using platform::fonts::kMincho;
using platform::fonts::kPGothic;
using platform::fonts::kPMincho;
const QString kCentury = QStringLiteral("Century");

void font(platform::Printer& p, const QString& name, double size, bool bold)
{
    p.setFontName(name);
    p.setFontSize(size);
    p.setBold(bold);
}

// Drops the last word: the text is cut at its last blank (it and all after it go); a text
// without a blank loses its last letter instead. False when nothing is left to cut.
bool dropLastWordOrLetter(QString& t)
{
    const qsizetype i = t.lastIndexOf(QLatin1Char(' '));
    if (i >= 0) t.truncate(i);
    else if (!t.isEmpty()) platform::chopLetters(t, 1);
    else return false;
    return true;
}

// Cuts `t` back while `tooWide` holds.
template <typename TooWide> void cutBackWhile(QString& t, TooWide tooWide)
{
    while (tooWide() && dropLastWordOrLetter(t)) {
    }
}

// Removes every tag that begins with `start`, through the first ">" after it; a tag without its
// ">" ends the removal.
void removeTags(QString& t, const QString& start) { RemoveRuns(t, start, QStringLiteral(">")); }

// A text is finished when nothing, a single blank or a control character is left.
bool finished(const QString& rest)
{
    return rest.isEmpty() || rest == QLatin1String(" ") || rest[0] < QLatin1Char(' ');
}

// The first word of `rest`: up to and including the first of `ends` that comes before the first
// blank (the blank itself when none does); the whole rest when there is no blank.
QString takeWord(QString& rest, const QString& ends)
{
    qsizetype end = rest.indexOf(QLatin1Char(' '));
    for (const QChar c : ends) {
        const qsizetype i = rest.indexOf(c);
        if (i >= 0 && (end < 0 || i < end)) end = i;
    }
    const QString word = end < 0 ? rest : rest.left(end + 1);
    rest.remove(0, word.size());
    return word;
}

// The longest beginning of `word` (at least one character) that fits `width`.
qsizetype fittingLength(const platform::Printer& p, const QString& word, double width)
{
    return jobrunner::fittingLength(
        word, width, [&p](const QString& t) { return p.textWidth(t); }, false, true);
}

// One widening step: blanks are inserted at each `pattern` from `from` on, left to right, until
// the line is wider than `limit`; true once it is.
bool widenStep(const platform::Printer& p, QString& line, double limit, const QString& pattern, bool after,
               qsizetype advance, qsizetype pos = 1)
{
    while (p.textWidth(line) <= limit) {
        const qsizetype q = line.indexOf(pattern, pos);
        if (q < 0) return false;
        line.insert(after ? q + pattern.size() : q, QLatin1Char(' '));
        pos = q + advance;
    }
    return true;
}

// Widens a full line until it is just wider than `limit`: after ";" and ":" (English only),
// then before single, double and triple blanks.
void widen(const platform::Printer& p, QString& line, double limit, bool english)
{
    if (english) {
        if (widenStep(p, line, limit, QStringLiteral(";"), true, 3)) return;
        if (widenStep(p, line, limit, QStringLiteral(":"), true, 3)) return;
    }
    if (widenStep(p, line, limit, QStringLiteral(" "), false, 3)) return;
    if (widenStep(p, line, limit, QStringLiteral("  "), false, 3)) return;
    if (english) widenStep(p, line, limit, QStringLiteral("   "), false, 4);
}

struct Placement {
    const TextSpec& spec;
    int slot;
    double y(int line, bool japanese) const
    {
        return (slot - 1) * spec.slotHeight + (japanese ? 5.2 : 5.0) + 4.1 * line;
    }
};

// A Japanese line: `chunk` characters, then more while it is no wider than `width`; a line that
// became wider gives characters back until the break lies where `allows` lets it (the line cut at
// the width when nowhere does).
template <typename Allows>
QString fitJapanese(const platform::Printer& p, int chunk, double width, QString& rest, Allows allows)
{
    QString line = platform::takeLetters(rest, chunk);
    while (p.textWidth(line) <= width && !rest.isEmpty()) line += platform::takeLetters(rest, 1);
    if (p.textWidth(line) <= width || rest.isEmpty()) return line;
    const QString whole = line;
    while (!line.isEmpty() && !allows(line.back()) && !allows(rest[0])) {
        const qsizetype last = platform::letterStart(line, line.size() - 1);
        rest.prepend(line.mid(last));
        line.truncate(last);
    }
    if (line.isEmpty()) {
        // No place allows a break: the line is cut at the width.
        const qsizetype n = fittingLength(p, whole, width);
        line = whole.left(n);
        rest.remove(0, n);
    }
    return line;
}

// A title breaks between Japanese characters and at blanks; a text also at ASCII signs and digits.
bool titleBreak(QChar c) { return c.unicode() > 0x3000 || c == QLatin1Char(' '); }
bool textBreak(QChar c) { return c.unicode() > 0x3000 || c < QLatin1Char('A'); }

// The next Japanese line of `rest`.
// The first `n` letters of `word`, which starts `rest`, go on the line with a hyphen.
void hyphenFront(QString& line, QString& rest, const QString& word, qsizetype n)
{
    const qsizetype front = platform::unitsOfLetters(word, n);
    line += word.left(front) + QLatin1Char('-');
    rest.remove(0, front);
}

// `bothHeads`: a "【抄録" is tried when the line before a "【請求" is too wide.
QString japaneseLine(const platform::Printer& p, const TextSpec& spec, QString& rest, bool abstract,
                     bool bothHeads = false)
{
    if (abstract) {
        for (const QString& head : {QStringLiteral("【請求"), QStringLiteral("【抄録")}) {
            const qsizetype q = rest.indexOf(head);
            if (q >= 1 && q <= 99) {
                if (p.textWidth(rest.left(q)) <= spec.japaneseHeadWidth) {
                    const QString line = rest.left(q);
                    rest.remove(0, q);
                    return line;
                }
                if (!bothHeads) break;
            }
        }
    }
    return abstract ? fitJapanese(p, spec.japaneseChunk, spec.japaneseWidth, rest, textBreak)
                    : fitJapanese(p, spec.japaneseChunk, spec.japaneseWidth, rest, titleBreak);
}

// The next title line of `rest`: whole words while the line fits the title width; a full line is
// widened at its blanks, the last line (`last`) stays as it is; a word wider than the line is cut
// at the width.
QString titleLine(const platform::Printer& p, const TextSpec& spec, QString& rest, int& emptyTakes, bool& last)
{
    QString line;
    for (;;) {
        const QString word = takeWord(rest, QStringLiteral(" "));
        line += word;
        if (rest.isEmpty() && ++emptyTakes >= 2) {
            last = true;
            return line;
        }
        if (p.textWidth(line) <= spec.titleWidth) continue;
        line.chop(word.size());
        emptyTakes = 0;
        if (line.isEmpty()) {
            const qsizetype n = fittingLength(p, word, spec.titleWidth);
            rest.prepend(word.mid(n));
            return word.left(n);
        }
        rest.prepend(word);
        widen(p, line, spec.titleWidth, false);
        return line;
    }
}

// The next English line of `rest`: words while the line fits; a full line is cut before a
// section word or at a "<BR>" (`plain`: printed as it stands), else the last word goes back or is
// hyphenated and the line is widened. The last line of the text is plain too.
struct EnglishLine {
    QString text;
    bool plain = false;
};
EnglishLine englishLine(const platform::Printer& p, const TextSpec& spec, QString& rest, int& emptyTakes)
{
    QString line;
    for (;;) {
        const QString word = takeWord(rest, spec.wordEnds);
        if (rest.isEmpty() && ++emptyTakes >= 2) return {line + word, true};
        line += word;
        if (p.textWidth(line) <= spec.englishWidth) continue;
        emptyTakes = 0;
        qsizetype cut = -1;
        for (const QString& section : spec.sectionCuts) {
            if ((cut = line.indexOf(section)) >= 0) break;
        }
        if (cut >= 0) {
            rest.prepend(line.mid(cut + 1));
            line.truncate(cut + 1);
            return {line, true};
        }
        if (const qsizetype br = line.indexOf(QStringLiteral("<BR>")); br >= 0) {
            rest.prepend(line.mid(br + 4));
            line.truncate(br);
            return {line, true};
        }
        double allowance = 0;
        if (p.textWidth(line) > spec.englishKeepWidth) {
            line.chop(word.size());
            rest.prepend(word);
            if (p.textWidth(line) < spec.hyphenBelow && p.textWidth(word) > spec.hyphenWordWider &&
                !(word[0] >= QLatin1Char('0') && word[0] <= QLatin1Char('9'))) {
                const int n = p.textWidth(line) < spec.hyphenShortBelow ? spec.hyphenCharsShort : spec.hyphenCharsLong;
                hyphenFront(line, rest, word, n);
                allowance = 2;
            } else if (line.isEmpty()) {
                // A word wider than the whole line is cut at the width.
                const qsizetype n = fittingLength(p, word, spec.englishWidth);
                rest.remove(0, n);
                return {word.left(n), true};
            }
        }
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        widen(p, line, spec.englishWidth + allowance, true);
        return {line, false};
    }
}

} // namespace

QString PrintRecordBlock(platform::Printer& p, const BlockSpec& spec, const PatentWebRecord& r, int recordNo,
                         int itemCount, int slot, int& recordLine)
{
    return PrintRecordBlockAt(p, spec, r, recordNo, itemCount, (slot - 1) * spec.slotHeight, recordLine);
}

QString PrintRecordBlockAt(platform::Printer& p, const BlockSpec& spec, const PatentWebRecord& r, int recordNo,
                           int itemCount, double top, int& recordLine)
{
    // Counter line.
    p.setFontSize(6);
    p.setFontName(kMincho);
    p.moveTo(spec.left, top + spec.counterOffset);
    p.print(shared::printedNumber(recordNo) + QLatin1Char('/') + shared::printedNumber(itemCount));
    p.setFontSize(9);

    // Number line.
    ++recordLine;
    const double numberY = top + 4.5 + 4.1 * recordLine;
    p.moveTo(spec.left, numberY);
    double w = 0;
    QString rest;
    if (!r.NumberText.isEmpty()) {
        font(p, kMincho, 11, true);
        p.printInline(r.NumberText);
        w = p.textWidth(r.NumberText);
        font(p, kPMincho, 10, false);
        rest = QLatin1Char('(') + r.IssueDate + QStringLiteral(")  ");
    }
    if (!r.EuroPCT.isEmpty()) rest += QStringLiteral(" EuroPCT;") + r.EuroPCT;
    rest += QLatin1Char(' ') + r.ApplicationNo + QStringLiteral(" (") + r.FiledDate + QStringLiteral(") ");
    if (!r.Priority.isEmpty()) rest += QStringLiteral(" 優先;") + r.Priority;
    while (p.textWidth(rest) >= 160) {
        if (rest.endsWith(QLatin1Char('+'))) rest.chop(1); // the mark of the pass before
        if (!dropLastWordOrLetter(rest)) break;
        rest += QLatin1Char('+');
    }
    p.moveTo(w + spec.restOffset, numberY);
    p.print(rest);

    // Designated states.
    if (!r.DesignatedStates.isEmpty()) {
        QString states = r.DesignatedStates;
        if (p.textWidth(states) >= 166) {
            const qsizetype letters = platform::letterCount(states);
            qsizetype n = 3;
            while (n < letters && p.textWidth(platform::leftLetters(states, n)) < 166) n += 3;
            states = platform::leftLetters(states, n) + QLatin1Char('+');
        }
        font(p, kMincho, 10, false);
        // Measured in the face it is printed in, with its head, the line and its "+" end inside
        // the printable width: where the cut above is still wider, it is cut lower.
        const QString head = QStringLiteral("指定国;");
        const QString cutMark = QStringLiteral("+");
        const double room = p.pageWidth() - spec.left - p.textWidth(head);
        if (p.textWidth(states) > room) {
            const jobrunner::TextWidthFn width = [&p](const QString& t) { return p.textWidth(t); };
            if (states.endsWith(cutMark)) states.chop(1);
            states = states.left(jobrunner::fittingLength(states, room - p.textWidth(cutMark), width, false)) + cutMark;
        }
        ++recordLine;
        p.moveTo(spec.left, top + 4.5 + 4.1 * recordLine);
        p.print(head + states);
    }

    // Assignee.
    QString assignee = r.Assignee.isEmpty() ? kNoAssignee : r.Assignee;
    qsizetype kept = assignee.size();
    if (p.textWidth(assignee) >= 175) {
        kept = platform::unitsOfLetters(assignee, 110);
        while (kept < assignee.size() && p.textWidth(assignee.left(kept)) < 172)
            kept += platform::unitsOfLetters(QStringView(assignee).sliced(kept), 1);
    }
    ++recordLine;
    p.moveTo(spec.left, top + 5 + 4.1 * recordLine);
    p.setFontSize(10);
    if (assignee != kNoAssignee) font(p, kPGothic, 10, true);
    // Measured in the face it is printed in, the line and its "+" end inside the printable width:
    // where 110 letters are already wider, the cut starts lower.
    const QString cutMark = QStringLiteral("+");
    const double room = p.pageWidth() - spec.left;
    if (kept < assignee.size() || p.textWidth(assignee) > room) {
        const jobrunner::TextWidthFn width = [&p](const QString& t) { return p.textWidth(t); };
        kept = std::min(kept, jobrunner::fittingLength(assignee, room - p.textWidth(cutMark), width, false));
        assignee = assignee.left(kept) + cutMark;
    }
    p.printInline(assignee);
    font(p, kCentury, 10, false);
    p.print(QStringLiteral(" "));

    // Classes.
    QString us = r.USClass;
    QString intl = r.IntlClass;
    const auto W = [&p](const QString& t) { return p.textWidth(t); };
    if (W(us + intl) >= 166) {
        const auto together = [&] { return W(us + intl) >= 166; };
        if (W(us) <= 83) {
            cutBackWhile(intl, together);
            intl += QStringLiteral(" +");
        } else if (W(intl) <= 83) {
            cutBackWhile(us, together);
            us += QStringLiteral(" +");
        } else {
            cutBackWhile(intl, [&] { return W(intl) >= 83; });
            intl += QStringLiteral(" +");
            cutBackWhile(us, [&] { return W(us) >= 83; });
            us += QStringLiteral(" +");
        }
    }
    while (intl.endsWith(QLatin1Char(' '))) intl.chop(1);
    if (!us.isEmpty() && !intl.isEmpty()) intl = QStringLiteral("  <") + intl + QLatin1Char('>');
    ++recordLine;
    p.moveTo(spec.left, top + 5 + 4 * recordLine);
    p.print(us + intl);

    QString title = r.Title;
    title = platform::collapseBlanks(std::move(title));
    return title;
}

QString EnglishText(const QString& abstractBlock)
{
    QString t = abstractBlock;
    if (!t.endsWith(QLatin1Char(' '))) t += QLatin1Char(' ');
    t = platform::collapseBlanks(std::move(t));
    removeTags(t, QStringLiteral("<"));
    return WithoutLeadingBlanks(shared::decodeCharacterReferences(t));
}

void PrintRecordTexts(platform::Printer& p, const TextSpec& spec, const RecordTexts& in, int& recordLine,
                      int& textColumn)
{
    const Placement place{spec, in.slot};
    const int plusLine = int(std::floor(in.drawingRoom / 4.1));
    const auto plusDue = [&](bool remains) {
        return spec.secondColumn ? (recordLine + 3 >= plusLine && remains && textColumn == 1)
                                 : (recordLine == spec.lastLine && remains);
    };

    // Title.
    if (in.translatedTitle.isEmpty()) font(p, kCentury, 10, true);
    else font(p, kPMincho, in.patentNo.contains(QLatin1String("US")) ? 9.5 : 9, false);
    QString rest = in.title + QLatin1Char(' ');
    int emptyTakes = 0;
    for (;;) {
        ++recordLine;
        if (recordLine > spec.titleWrap) {
            --recordLine; // the title ends at the wrap
            break;
        }
        bool last = false;
        const QString line = titleLine(p, spec, rest, emptyTakes, last);
        p.moveTo(spec.left, place.y(recordLine, false));
        p.print(line);
        if (last || finished(rest)) break;
    }

    // Translated title and abstract.
    if (!in.translatedTitle.isEmpty()) {
        font(p, kGothic, 10, false);
        QString jt = in.translatedTitle;
        while (!jt.isEmpty()) {
            const QString line = japaneseLine(p, spec, jt, false);
            ++recordLine;
            p.moveTo(spec.left, place.y(recordLine, true));
            p.print(line);
        }
        if (in.translatedAbstract) {
            font(p, kMincho, 10, false);
            QString ja = *in.translatedAbstract;
            do {
                QString line = japaneseLine(p, spec, ja, true);
                ++recordLine;
                bool plus = false;
                if (!spec.secondColumn) plus = recordLine == spec.lastLine;
                else plus = plusDue(!ja.isEmpty());
                if (plus) line += QLatin1Char('+');
                p.moveTo(spec.left + (spec.secondColumn ? 90.0 * textColumn : 0.0), place.y(recordLine, true));
                p.print(line);
                if (spec.secondColumn) {
                    if (plus) return;
                    if (recordLine >= spec.lastLine && textColumn == 0) {
                        textColumn = 1;
                        recordLine = 3;
                    }
                } else if (recordLine >= spec.lastLine) {
                    break;
                }
            } while (!ja.isEmpty());
        }
    }

    // English text.
    font(p, kCentury, 9.5, false);
    rest = EnglishText(in.abstractBlock);
    emptyTakes = 0;
    for (;;) {
        ++recordLine;
        if (recordLine > spec.lastLine) {
            if (!spec.secondColumn || textColumn == 1) return;
            textColumn = 1;
            recordLine = 4;
        }
        QString line = englishLine(p, spec, rest, emptyTakes).text;
        if (plusDue(!finished(rest))) line += QLatin1Char('+');
        p.moveTo(spec.left + 90.0 * textColumn, place.y(recordLine, false));
        p.print(line);
        if (spec.secondColumn && line.endsWith(QLatin1Char('+'))) return;
        if (finished(rest)) return;
    }
}

// --- One record a page -----------------------------------------------------------------------------

QString CleanEnglishText(QString t)
{
    if (!t.endsWith(QLatin1Char(' '))) t += QLatin1Char(' ');
    t = platform::collapseBlanks(std::move(t));
    t += QStringLiteral("  ");
    // The claims heading starts a line; the claims download's "Claim(s):" counts as "Claims:".
    for (const QString& heading : {QStringLiteral("Claims:"), QStringLiteral("Claim(s):"), QStringLiteral("Claim:")}) {
        if (const qsizetype at = t.indexOf(heading); at >= 0) {
            t.insert(at, QStringLiteral("<BR>"));
            break;
        }
    }
    // … and the first claim follows it on that line.
    for (const QString& heading : {QStringLiteral("Claims:</B> <BR>"), QStringLiteral("Claim(s):</B> <BR>"),
                                   QStringLiteral("Claim:</B> <BR>")}) {
        if (const qsizetype at = t.indexOf(heading); at >= 0) t.remove(at + heading.size() - 4, 4);
    }
    t.remove(QStringLiteral(".sub."));
    for (const QString& tag :
         {QStringLiteral("</p>"), QStringLiteral("<p>"), QStringLiteral("<P>"), QStringLiteral("<B>"),
          QStringLiteral("</B>"), QStringLiteral("<b>"), QStringLiteral("</b>")})
        t.remove(tag);
    removeTags(t, QStringLiteral("<p "));
    return WithoutLeadingBlanks(shared::decodeCharacterReferences(t));
}

bool PrintPageTitle(platform::Printer& p, const TextSpec& spec, const PageColumns& columns, const QString& title,
                    bool translation, const QString& patentNo, PageArea& area)
{
    if (translation) font(p, kPMincho, patentNo.contains(QLatin1String("US")) ? 9.5 : 9, false);
    else font(p, kCentury, 10, true);
    QString rest = title + QLatin1Char(' ');
    int emptyTakes = 0;
    // A title ends at its last line or at the texts' foot, whichever comes first.
    const auto pastLast = [&](int line) { return line > spec.titleWrap || line > columns.leftLimit(area.top); };
    for (;;) {
        ++area.line;
        if (pastLast(area.line)) {
            if (area.column != 0) return false;
            area.column = 1;
            area.line = columns.rightFirstLine;
        }
        bool last = false;
        QString line = titleLine(p, spec, rest, emptyTakes, last);
        const bool done = last || finished(rest);
        const bool cutHere = !done && area.column != 0 && pastLast(area.line + 1);
        if (cutHere) {
            // The right column's last line: what is left of the title is dropped, marked.
            const QString cut = QStringLiteral("+");
            const jobrunner::TextWidthFn width = [&p](const QString& t) { return p.textWidth(t); };
            line = line.left(
                       jobrunner::fittingLength(line, p.pageWidth() - area.x(spec) - p.textWidth(cut), width, false)) +
                   cut;
        }
        p.moveTo(area.x(spec), area.top + 5 + 4.1 * area.line);
        p.print(line);
        if (done) return true;
        if (cutHere) return false;
    }
}

void PrintTranslatedTitle(platform::Printer& p, const TextSpec& spec, const QString& title, PageArea& area)
{
    font(p, kGothic, 10, false);
    QString rest = title;
    do {
        const QString line = fitJapanese(p, spec.japaneseChunk, spec.japaneseWidth, rest, titleBreak);
        ++area.line;
        p.moveTo(area.x(spec), area.top + 5.2 + 4.1 * area.line);
        p.print(line);
    } while (!rest.isEmpty());
}

QString TranslatedTextLine(const platform::Printer& p, const TextSpec& spec, QString& rest)
{
    const int chunk = spec.japaneseChunk;
    const auto take = [&rest](qsizetype n) {
        const QString line = rest.left(n);
        rest.remove(0, n);
        return line;
    };
    // A heading from the second character on starts the next line.
    for (const QString& head : {QStringLiteral("【抄録】"), QStringLiteral("【請求の範囲】")}) {
        const qsizetype at = rest.indexOf(head, 1);
        if (at >= 1 && at < chunk) return take(at);
    }
    // A line ends with a colon …
    if (const qsizetype at = rest.indexOf(QStringLiteral("：")); at >= 0 && at + 1 < chunk) return take(at + 1);
    // … or with the "、" before a claim element's enumerator ("、(B)" is looked for before "、(A)").
    static const char16_t* const enumerators[] = {u"、A)",  u"、B)",  u"、C)",  u"、D)",  u"、E)",  u"、F)",
                                                  u"、G)",  u"、H)",  u"、I)",  u"、(B)", u"、(A)", u"、(C)",
                                                  u"、(D)", u"、(E)", u"、(F)", u"、(G)", u"、(H)", u"、(I)"};
    for (const char16_t* e : enumerators) {
        const qsizetype at = rest.indexOf(QString::fromUtf16(e));
        if (at >= 0 && at + 1 < chunk) return take(at + 1);
    }
    return fitJapanese(p, chunk, spec.japaneseWidth, rest, textBreak);
}

TextEnd PrintTranslatedText(platform::Printer& p, const TextSpec& spec, const PageColumns& columns, const QString& text,
                            PageArea& area)
{
    font(p, kMincho, 10, false);
    const double limit = columns.leftLimit(area.top);
    QString rest = text;
    do {
        QString line = TranslatedTextLine(p, spec, rest);
        ++area.line;
        p.moveTo(area.x(spec), area.top + 5.2 + 4.1 * area.line);
        if (area.line > limit) {
            // The column is full: what is left is dropped, marked when there is any.
            if (!rest.isEmpty()) line += QLatin1Char('+');
            p.print(line);
            if (area.column != 0) return TextEnd::NoRoom;
            area.column = 1;
            area.line = columns.rightFirstLine;
            return TextEnd::ColumnFull;
        }
        p.print(line);
    } while (!rest.isEmpty());
    return TextEnd::UsedUp;
}

void PrintEnglishText(platform::Printer& p, const TextSpec& spec, const PageColumns& columns,
                      const QString& englishBlock, PageArea& area)
{
    font(p, kCentury, 9.5, false);
    const double leftLimit = columns.leftLimit(area.top);
    const double rightLimit = columns.rightLimit(area.top);
    QString rest = CleanEnglishText(englishBlock);
    int emptyTakes = 0;
    for (;;) {
        ++area.line;
        if (area.line > leftLimit) {
            if (area.column != 0) return;
            area.column = 1;
            area.line = columns.rightFirstLine;
        }
        QString line = englishLine(p, spec, rest, emptyTakes).text;
        if (const qsizetype br = line.indexOf(QStringLiteral("<BR>")); br >= 0) {
            rest.prepend(line.mid(br + 4));
            line.truncate(br);
        }
        const bool full = area.column == 1 && area.line > rightLimit;
        if (full && !finished(rest)) line += QLatin1Char('+');
        p.moveTo(area.x(spec), area.top + 5 + 4.1 * area.line);
        p.print(line);
        if (full || finished(rest)) return;
    }
}

void PrintPageTexts(platform::Printer& p, const TextSpec& spec, const PageColumns& columns, const PageTexts& in,
                    PageArea& area)
{
    if (!PrintPageTitle(p, spec, columns, in.title, in.translation, in.patentNo, area)) return;
    if (in.translation) PrintTranslatedTitle(p, spec, in.translatedTitle, area);
    if (in.translatedText && PrintTranslatedText(p, spec, columns, *in.translatedText, area) == TextEnd::NoRoom) return;
    PrintEnglishText(p, spec, columns, in.englishBlock, area);
}

} // namespace tovrin::patentweb

namespace tovrin::patentweb {

namespace {

bool onlyBlanks(const QString& t)
{
    for (const QChar c : t)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

// A word wider than the whole column: the part that fits goes on the line, the rest back.
void cutWordAtWidth(const platform::Printer& p, QString& line, QString& rest, const QString& word, double width)
{
    const qsizetype n = fittingLength(p, word, width);
    line = word.left(n);
    rest.prepend(word.mid(n));
}

} // namespace

void PrintProcessedTexts(platform::Printer& p, const ProcessedTexts& in, double top, int& n)
{
    const TextSpec& spec = kTexts3;
    const double column = spec.titleWidth; // 110 mm for the title and the abstract
    int overflow = 0;

    // Title: runs past line 19 once onto line 1 (the abstract then moves right); a second time
    // ends the record's texts.
    if (in.translatedTitle.isEmpty()) font(p, kCentury, 10, true);
    else font(p, kPMincho, in.patentNo.contains(QLatin1String("US")) ? 9.5 : 9, false);
    QString rest = in.title;
    rest = platform::collapseBlanks(std::move(rest));
    rest += QLatin1Char(' ');
    for (;;) {
        if (++n > spec.titleWrap) {
            n = 1;
            if (overflow == 1) return;
            overflow = 1;
        }
        QString line;
        bool full = false;
        while (!onlyBlanks(rest)) {
            const QString word = takeWord(rest, QStringLiteral(" "));
            if (p.textWidth(line + word) <= column) {
                line += word;
                continue;
            }
            if (line.isEmpty()) {
                cutWordAtWidth(p, line, rest, word, column);
                break;
            }
            rest.prepend(word);
            full = true;
            break;
        }
        if (full && !widenStep(p, line, column, QStringLiteral(" "), false, 2))
            widenStep(p, line, column, QStringLiteral("  "), false, 3);
        p.moveTo(spec.left, top + 5 + 4.1 * n);
        p.print(line);
        if (onlyBlanks(rest)) break;
    }

    // Translated title, text and memo.
    if (!in.translatedTitle.isEmpty()) {
        font(p, kGothic, 10, false);
        QString jt = in.translatedTitle;
        while (!jt.isEmpty()) {
            const QString line = japaneseLine(p, spec, jt, false);
            ++n;
            p.moveTo(spec.left, top + 5.2 + 4.1 * n);
            p.print(line);
        }
        font(p, kMincho, 10, false);
        QString text = in.translatedText;
        bool memoLeft = !in.memo.isEmpty();
        while (n < spec.lastLine) {
            const QString line = japaneseLine(p, spec, text, true, true);
            ++n;
            p.moveTo(spec.left, top + 5.2 + 4.1 * n);
            p.print(n == spec.lastLine ? line + QLatin1Char('+') : line);
            if (!text.isEmpty()) continue;
            if (!memoLeft) break;
            // The memo starts on a line of its own.
            text = in.memo;
            memoLeft = false;
            font(p, kMincho, 10, false);
        }
    }

    // Abstract.
    font(p, kCentury, 9.5, false);
    rest = EnglishText(in.abstractBlock);
    const double x = spec.left + 90.0 * overflow;
    for (;;) {
        if (++n > spec.lastLine) return;
        QString line;
        double allowance = 0;
        while (!onlyBlanks(rest)) {
            const QString word = takeWord(rest, QStringLiteral(" "));
            const double with = p.textWidth(line + word);
            if (with <= column) {
                line += word;
                continue;
            }
            if (with <= spec.englishKeepWidth) {
                line += word;
                break;
            }
            rest.prepend(word);
            const double lineWidth = p.textWidth(line);
            const bool digit = word[0] >= QLatin1Char('0') && word[0] <= QLatin1Char('9');
            if (lineWidth < spec.hyphenBelow && p.textWidth(word) > spec.hyphenWordWider && !digit) {
                const int k = lineWidth < spec.hyphenShortBelow ? spec.hyphenCharsShort : spec.hyphenCharsLong;
                hyphenFront(line, rest, word, k);
                allowance = 2;
            } else if (line.isEmpty()) {
                rest.remove(0, word.size());
                cutWordAtWidth(p, line, rest, word, column);
            }
            break;
        }
        const bool last = onlyBlanks(rest);
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        const double limit = column + allowance;
        // The line with the last word keeps its blanks (only runs of blanks are widened).
        const bool done = !last && (widenStep(p, line, limit, QStringLiteral(";"), true, 3, 0) ||
                                    widenStep(p, line, limit, QStringLiteral(":"), true, 3, 0) ||
                                    widenStep(p, line, limit, QStringLiteral(" "), false, 2));
        if (!done && !widenStep(p, line, limit, QStringLiteral("  "), false, 3))
            widenStep(p, line, limit, QStringLiteral("   "), false, 4);
        if (n == spec.lastLine && !last) line += QLatin1Char('+');
        p.moveTo(x, top + 5 + 4.1 * n);
        p.print(line);
        if (last) return;
    }
}

} // namespace tovrin::patentweb
