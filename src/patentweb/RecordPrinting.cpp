#include "patentweb/RecordPrinting.h"

#include "patentweb/TextRuns.h"
#include "platform/Printer.h"
#include "shared/VbText.h"

#include <cmath>

namespace tovrin::patentweb {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kCentury = QStringLiteral("Century");

void font(platform::Printer& p, const QString& name, double size, bool bold)
{
    p.setFontName(name);
    p.setFontSize(size);
    p.setBold(bold);
}

// Cuts at the last blank (it and all after it go); false when there is none.
bool cutAtLastBlank(QString& t)
{
    const qsizetype i = t.lastIndexOf(QLatin1Char(' '));
    if (i < 0) return false;
    t.truncate(i);
    return true;
}

void collapseBlanks(QString& t)
{
    while (t.contains(QStringLiteral("  "))) t.replace(QStringLiteral("  "), QStringLiteral(" "));
}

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
    qsizetype n = 1;
    while (n < word.size() && p.textWidth(word.left(n + 1)) <= width) ++n;
    return n;
}

// One widening step: blanks are inserted at each `pattern` from `from` on, left to right, until
// the line is wider than `limit`; true once it is.
bool widenStep(const platform::Printer& p, QString& line, double limit, const QString& pattern, bool after,
               qsizetype advance)
{
    qsizetype pos = 1;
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

// The next Japanese line of `rest`.
QString japaneseLine(const platform::Printer& p, const TextSpec& spec, QString& rest, bool abstract)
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
                break;
            }
        }
    }
    QString line = rest.left(spec.japaneseChunk);
    rest.remove(0, line.size());
    while (p.textWidth(line) <= spec.japaneseWidth && !rest.isEmpty()) {
        line += rest[0];
        rest.remove(0, 1);
    }
    if (p.textWidth(line) <= spec.japaneseWidth || rest.isEmpty()) return line;
    const auto allows = [abstract](QChar c) {
        return c.unicode() > 0x3000 || (abstract ? c < QLatin1Char('A') : c == QLatin1Char(' '));
    };
    const QString whole = line;
    while (!line.isEmpty() && !allows(line.back()) && !allows(rest[0])) {
        rest.prepend(line.back());
        line.chop(1);
    }
    if (line.isEmpty()) {
        // No place allows a break: the line is cut at the width.
        const qsizetype n = fittingLength(p, whole, spec.japaneseWidth);
        line = whole.left(n);
        rest.remove(0, n);
    }
    return line;
}

} // namespace

QString PrintRecordBlock(platform::Printer& p, const BlockSpec& spec, const PatentWebRecord& r, int recordNo,
                         int itemCount, int slot, int& recordLine)
{
    const double top = (slot - 1) * spec.slotHeight;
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
    while (p.textWidth(rest) >= 160 && cutAtLastBlank(rest)) rest += QLatin1Char('+');
    p.moveTo(w + spec.restOffset, numberY);
    p.print(rest);

    // Designated states.
    if (!r.DesignatedStates.isEmpty()) {
        QString states = r.DesignatedStates;
        if (p.textWidth(states) >= 166) {
            qsizetype n = 3;
            while (n < states.size() && p.textWidth(states.left(n)) < 166) n += 3;
            states = states.left(n) + QLatin1Char('+');
        }
        font(p, kMincho, 10, false);
        ++recordLine;
        p.moveTo(spec.left, top + 4.5 + 4.1 * recordLine);
        p.print(QStringLiteral("指定国;") + states);
    }

    // Assignee.
    QString assignee = r.Assignee.isEmpty() ? kNoAssignee : r.Assignee;
    if (p.textWidth(assignee) >= 175) {
        qsizetype n = std::min<qsizetype>(110, assignee.size());
        while (n < assignee.size() && p.textWidth(assignee.left(n)) < 172) ++n;
        assignee = assignee.left(n) + QLatin1Char('+');
    }
    ++recordLine;
    p.moveTo(spec.left, top + 5 + 4.1 * recordLine);
    p.setFontSize(10);
    if (assignee != kNoAssignee) font(p, kPGothic, 10, true);
    p.printInline(assignee);
    font(p, kCentury, 10, false);
    p.print(QStringLiteral(" "));

    // Classes.
    QString us = r.USClass;
    QString intl = r.IntlClass;
    const auto W = [&p](const QString& t) { return p.textWidth(t); };
    if (W(us + intl) >= 166) {
        if (W(us) <= 83) {
            do {
                if (!cutAtLastBlank(intl)) break;
            } while (W(us + intl) >= 166);
            intl += QStringLiteral(" +");
        } else if (W(intl) <= 83) {
            do {
                if (!cutAtLastBlank(us)) break;
            } while (W(us + intl) >= 166);
            us += QStringLiteral(" +");
        } else {
            do {
                if (!cutAtLastBlank(intl)) break;
            } while (W(intl) >= 83);
            intl += QStringLiteral(" +");
            do {
                if (!cutAtLastBlank(us)) break;
            } while (W(us) >= 83);
            us += QStringLiteral(" +");
        }
    }
    while (intl.endsWith(QLatin1Char(' '))) intl.chop(1);
    if (!us.isEmpty() && !intl.isEmpty()) intl = QStringLiteral("  <") + intl + QLatin1Char('>');
    ++recordLine;
    p.moveTo(spec.left, top + 5 + 4 * recordLine);
    p.print(us + intl);

    QString title = r.Title;
    collapseBlanks(title);
    return title;
}

QString EnglishText(const QString& abstractBlock)
{
    QString t = abstractBlock;
    if (!t.endsWith(QLatin1Char(' '))) t += QLatin1Char(' ');
    collapseBlanks(t);
    RemoveRuns(t, QStringLiteral("<"), QStringLiteral(">"));
    qsizetype i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
    return t.mid(i);
}

void PrintRecordTexts(platform::Printer& p, const TextSpec& spec, const RecordTexts& in, int& recordLine, int& textColumn)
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
        QString line;
        bool last = false;
        for (;;) {
            const QString word = takeWord(rest, QStringLiteral(" "));
            if (rest.isEmpty() && ++emptyTakes >= 2) {
                last = true;
                break;
            }
            line += word;
            if (p.textWidth(line) <= spec.titleWidth) continue;
            line.chop(word.size());
            if (line.isEmpty()) {
                // A word wider than the line is cut at the width.
                const qsizetype n = fittingLength(p, word, spec.titleWidth);
                line = word.left(n);
                rest.prepend(word.mid(n));
                emptyTakes = 0;
                break;
            }
            rest.prepend(word);
            emptyTakes = 0;
            widen(p, line, spec.titleWidth, false);
            break;
        }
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
        QString line;
        bool plain = false; // the last line, or one cut at a section: printed as it stands
        for (;;) {
            const QString word = takeWord(rest, spec.wordEnds);
            if (rest.isEmpty() && ++emptyTakes >= 2) {
                plain = true;
                break;
            }
            line += word;
            if (p.textWidth(line) <= spec.englishWidth) continue;
            emptyTakes = 0;
            qsizetype cut = -1;
            for (const QString& section : {QStringLiteral(" Abstract:"), QStringLiteral(" Claims:"), QStringLiteral(" Claim:")}) {
                if ((cut = line.indexOf(section)) >= 0) break;
            }
            if (cut >= 0) {
                rest.prepend(line.mid(cut + 1));
                line.truncate(cut + 1);
                plain = true;
                break;
            }
            if (const qsizetype br = line.indexOf(QStringLiteral("<BR>")); br >= 0) {
                rest.prepend(line.mid(br + 4));
                line.truncate(br);
                plain = true;
                break;
            }
            double allowance = 0;
            if (p.textWidth(line) > spec.englishKeepWidth) {
                line.chop(word.size());
                rest.prepend(word);
                if (p.textWidth(line) < spec.hyphenBelow && p.textWidth(word) > spec.hyphenWordWider &&
                    !(word[0] >= QLatin1Char('0') && word[0] <= QLatin1Char('9'))) {
                    const int n = p.textWidth(line) < spec.hyphenShortBelow ? spec.hyphenCharsShort : spec.hyphenCharsLong;
                    line += word.left(n) + QLatin1Char('-');
                    rest.remove(0, std::min<qsizetype>(n, word.size()));
                    allowance = 2;
                } else if (line.isEmpty()) {
                    // A word wider than the whole line is cut at the width.
                    const qsizetype n = fittingLength(p, word, spec.englishWidth);
                    line = word.left(n);
                    rest.remove(0, n);
                    plain = true;
                    break;
                }
            }
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
            widen(p, line, spec.englishWidth + allowance, true);
            break;
        }
        if (plusDue(!finished(rest))) line += QLatin1Char('+');
        p.moveTo(spec.left + 90.0 * textColumn, place.y(recordLine, false));
        p.print(line);
        if (spec.secondColumn && line.endsWith(QLatin1Char('+'))) return;
        if (finished(rest)) return;
    }
}

} // namespace tovrin::patentweb
