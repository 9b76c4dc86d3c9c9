/*
 * Checks what a road produced against the input it was given. accountFor collapses runs of blanks
 * (and, for a written page, reads character references as letters), then, record by record, looks
 * for the number, the title and the chosen sections and checks order; it then checks the count of
 * record marks, texts that must be absent, how every drawing is accounted for and every letter of
 * the input. Each failure becomes one rowFault string. rtfOutput turns RTF bytes into the text and
 * picture count that accountFor reads.
 */
#include "support/RoadChecks.h"

#include "shared/HtmlText.h"

#include <QRegularExpression>

#include <cctype>

namespace tovrin::test::forms {

namespace {
// A page's character references as the letters a browser shows ("M&#252;ller" → "Müller",
// "&amp;" → "&").
QString withReferencesRead(const QString& text) { return shared::decodeCharacterReferences(text); }

// Drawings the end message counts as not printed ("…図面…：N件").
int drawingsCounted(const QString& end)
{
    // Each match captures the digits before 件; all matches are summed, e.g. counts of 2 and 3 give
    // 5, and no match gives 0.
    static const QRegularExpression counted(QStringLiteral("図面[^：\\n]*：\\s*(\\d+)件"));
    int n = 0;
    for (auto it = counted.globalMatch(end); it.hasNext();) n += it.next().captured(1).toInt();
    return n;
}
} // namespace

QString rowFault(const QString& road, const QString& form, const QString& what)
{
    return road + QStringLiteral(" on ") + form + QStringLiteral(": ") + what;
}

QStringList accountFor(const QString& road, const QString& form, const Holding& holding, const RoadOutput& out,
                       const RoadShows& shows)
{
    QStringList faults;
    auto fault = [&](const QString& what) { faults << rowFault(road, form, what); };
    // Words are compared with their blanks collapsed: a printed line is spread to its width.
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // A page we write may hold a letter as its character reference, which a browser shows as
    // the letter.
    const QString text =
        QString(shows.page ? withReferencesRead(out.text) : out.text).replace(blanks, QStringLiteral(" "));
    qsizetype last = -1;
    QString lastNumber;
    for (const auto& r : holding.records) {
        // Order is judged by the first place each number appears in the text.
        const qsizetype at = text.indexOf(r.number);
        // A missing record leaves `last` unchanged, so the next record found is compared with the
        // one found before it.
        if (at < 0) {
            fault(QStringLiteral("record ") + r.number + QStringLiteral(" missing"));
            continue;
        }
        if (shows.titles && !text.contains(r.title))
            fault(QStringLiteral("the title of ") + r.number + QStringLiteral(" missing"));
        for (const auto& name : shows.sections) {
            const auto s = r.sections.find(name);
            if (s != r.sections.end() && !text.contains(s->second))
                fault(QStringLiteral("section ") + name + QStringLiteral(" of ") + r.number +
                      QStringLiteral(" missing (\"") + s->second + QStringLiteral("\")"));
        }
        // Order 1 needs positions to rise and -1 to fall: records found at 120 then 80 fail under
        // 1 and pass under -1; the first record found is never compared.
        if (shows.order != 0 && last >= 0 && (shows.order > 0 ? at < last : at > last))
            fault(r.number + QStringLiteral(" out of number order against ") + lastNumber);
        last = at;
        lastNumber = r.number;
    }
    // The mark must occur exactly once per record, so a duplicated record fails here even when
    // every number is found.
    if (!shows.recordMark.isEmpty() && text.count(shows.recordMark) != qsizetype(holding.records.size()))
        fault(QStringLiteral("%1 records shown (\"%2\") for the %3 the input holds")
                  .arg(text.count(shows.recordMark))
                  .arg(shows.recordMark)
                  .arg(holding.records.size()));
    for (const auto& a : shows.absent)
        if (text.contains(a)) fault(QStringLiteral("a record the input does not hold (\"") + a + QStringLiteral("\")"));
    if (shows.drawings) {
        const int counted = drawingsCounted(out.endMessage);
        // A drawing that gives no picture is named once, with why, as a file passed over.
        int named = 0;
        for (const auto& d : holding.drawingsPassedOver) {
            // A passed-over drawing must appear exactly once followed by the full-width
            // parenthesis that opens its reason; `named` counts those appearing at least once.
            const qsizetype times = out.endMessage.count(d + QStringLiteral("（"));
            if (times != 1) fault(QStringLiteral("the drawing %1 named %2 times, not once").arg(d).arg(times));
            named += times > 0 ? 1 : 0;
        }
        // Every drawing must be printed, counted or named: with 5 in the input, 3 printed, 1
        // counted and 1 named passes.
        if (out.drawingsPrinted + counted + named != holding.drawings())
            fault(QStringLiteral(
                      "%1 drawings printed, %2 counted and %3 named in the end message of the %4 the input names")
                      .arg(out.drawingsPrinted)
                      .arg(counted)
                      .arg(named)
                      .arg(holding.drawings()));
    }
    // With letters off the loop runs over an empty list.
    for (const auto& letter : shows.letters ? holding.letters : QStringList())
        if (!text.contains(letter)) fault(QStringLiteral("the letter ") + letter + QStringLiteral(" missing"));
    return faults;
}

RoadOutput rtfOutput(const QByteArray& rtf)
{
    RoadOutput out;
    QString text;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        // A picture group is counted and skipped by brace depth up to its closing brace, which the
        // loop's ++i then steps past; an unclosed group runs to the end.
        if (c == '{' && rtf.mid(i, 6) == "{\\pict") {
            ++out.drawingsPrinted;
            for (int depth = 0; i < rtf.size(); ++i) {
                if (rtf[i] == '{') ++depth;
                else if (rtf[i] == '}' && --depth == 0) break;
            }
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[i + 1];
            // Escaped braces and backslashes are literal text.
            if (n == '\\' || n == '{' || n == '}') {
                text += QLatin1Char(n);
                ++i;
                continue;
            }
            // A control word is its letters followed by an optional signed number.
            qsizetype j = i + 1;
            while (j < rtf.size() && std::isalpha(uchar(rtf[j]))) ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < rtf.size() && rtf[k] == '-') ++k;
            while (k < rtf.size() && std::isdigit(uchar(rtf[k]))) ++k;
            const int value = rtf.mid(j, k - j).toInt();
            if (word == "u") {
                text += QChar(char16_t(qint16(value)));
                if (k < rtf.size() && rtf[k] == '?') ++k;
            } else {
                // Only par, page and tab add text; other control words drop out with one
                // delimiting space.
                if (word == "par" || word == "page") text += QLatin1Char('\n');
                else if (word == "tab") text += QLatin1Char('\t');
                if (k < rtf.size() && rtf[k] == ' ') ++k;
            }
            // Set to k - 1 so the loop's ++i lands on k; a backslash before a non-letter leaves
            // that character to be read as text.
            i = k - 1;
        } else if (c != '{' && c != '}' && c != '\n' && c != '\r') {
            text += QLatin1Char(c);
        }
    }
    out.text = text;
    return out;
}

} // namespace tovrin::test::forms
