/*
 * Turns the part of a saved page before its first record into what the processed file opens with.
 * TakeFirstPiece chooses between two outputs. One is the number-and-title table: TableHeadLines
 * gives its head lines and TableRows builds one row per entry of the page's "<PRE>" list. The
 * other is the contents section, which ContentsSection rebuilds as one line with indents and
 * breaks while it collects the link targets. Those targets go to the RecordSequence, so the record
 * pieces that follow can link to their neighbours.
 */
#include "patentweb/HtmlFile.h"
#include "patentweb/HtmlFileText.h"

#include "patentweb/ActiveContent.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/PatentWebRecord.h"
#include "patentweb/ProcessedFile.h"
#include "patentweb/TextRuns.h"
#include "patentweb/Translation.h"
#include "shared/ServiceHosts.h"
#include "shared/TextFind.h"
#include "shared/NumberText.h"

#include <QStringBuilder>
#include <QVarLengthArray>

#include <utility>

namespace tovrin::patentweb::htmlfile {

using namespace detail;
using shared::find;
using shared::holds;

// ---- Piece 1

Contents ContentsSection(QString piece)
{
    Contents out;
    // The leading empty entry keeps the first target at index 1, and it is there even when no
    // heading is found.
    out.targets << QString();
    piece.remove(QLatin1Char('\n'));
    piece.remove(QLatin1Char('\r'));
    // The marks are looked for in the page as it will be written; the line is made safe again
    // once the breaks and indents are in.
    piece = sanitizeHtml(piece);
    // Only the first image element is cut, from "<IMG " through its next '>'. An image with no '>'
    // after it stays.
    const qsizetype img = find(piece, QStringLiteral("<IMG "));
    if (img >= 0) {
        const qsizetype e = piece.indexOf(QLatin1Char('>'), img);
        if (e >= 0) piece.remove(img, e + 1 - img);
    }
    const QString heading = QStringLiteral("Table of Contents");
    qsizetype t = find(piece, heading);
    if (t < 0) return out;
    out.found = true;
    // Each target is the text between "<A HREF=" and the next '>', with quotes and '#' removed, so
    // <A HREF="#US5123456A"> gives US5123456A. The next search starts 40 characters past that '>',
    // so a closer link is skipped, and a link with no '>' ends the list.
    for (qsizetype a = find(piece, QStringLiteral("<A HREF="), t + 10); a >= 0;) {
        const qsizetype q = piece.indexOf(QLatin1Char('>'), a);
        if (q < 0) break;
        QString target = piece.mid(a + 8, q - a - 8);
        target.remove(QLatin1Char('"'));
        target.remove(QLatin1Char('#'));
        out.targets << target;
        a = find(piece, QStringLiteral("<A HREF="), q + 40);
    }
    // An indent before every "<B>" of the list, each search going on 10 characters after the last
    // "<B>"; then, in the indented text, a break after every "</B>", each search going on 46
    // characters after the last "</B>". Both found first, then built in one pass.
    const QString indent = QStringLiteral("<br>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
    const QString lineBreak = QStringLiteral("<br>");
    std::vector<qsizetype> indents;
    for (qsizetype b = find(piece, u"<B>", t + 50); b >= 0; b = find(piece, u"<B>", b + 10)) indents.push_back(b);
    std::vector<qsizetype> breaks; // after the "</B>", in the places of `piece`
    {
        std::size_t before = 0;  // indents before the "</B>"
        qsizetype next = t + 50; // in the places of the indented text
        // An indent is 40 characters. With the heading at 0, "<B>" at 60 and 120, and "</B>" at 70
        // and 130: the first "</B>" sits at 110 in the indented text, which is past 50, so it gets
        // a break at 74. The next one must reach 156, and the second, at 210, gets its break at
        // 134.
        for (qsizetype c = find(piece, u"</B>", t + 50); c >= 0; c = find(piece, u"</B>", c + 1)) {
            while (before < indents.size() && indents[before] < c) ++before;
            const qsizetype shifted = c + qsizetype(before) * indent.size();
            if (shifted < next) continue;
            breaks.push_back(c + 4);
            next = shifted + 46;
        }
    }
    out.line.reserve(piece.size() + qsizetype(indents.size()) * indent.size() +
                     qsizetype(breaks.size()) * lineBreak.size());
    qsizetype copied = 0;
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < indents.size() || k < breaks.size()) {
        // A break and an indent at one place: the break comes first.
        const bool isBreak = k < breaks.size() && (i == indents.size() || breaks[k] <= indents[i]);
        const qsizetype at = isBreak ? breaks[k++] : indents[i++];
        // When "</B>" is directly followed by "<B>", both marks fall on one place, and the text
        // becomes "</B><br><br>&nbsp;..." with the break first.
        out.line += QStringView(piece).mid(copied, at - copied);
        out.line += isBreak ? lineBreak : indent;
        copied = at;
    }
    out.line += QStringView(piece).mid(copied);
    out.line = sanitizeHtml(out.line);
    return out;
}

QStringList TableHeadLines()
{
    // Opens a bordered table with eight column widths, then a header row of eight cells: a blank,
    // number, full text, title, applicant, issue date, person in charge and comment.
    QStringList l{QStringLiteral("<table border=") + kQ + QStringLiteral("1") + kQ + QStringLiteral(">"),
                  QStringLiteral("<TR>"),
                  QStringLiteral("<td width=") + kQ + QStringLiteral("3%") + kQ + QStringLiteral(">")};
    for (const char* w : {"8%", "2%", "40%", "20%", "5%", "5%", "10%"})
        l << QStringLiteral("<td width=") + kQ + QLatin1String(w) + kQ + QStringLiteral(" VALIGN=TOP>");
    l << QStringLiteral("<tr><td>　<td>特許番号<td><font size=") + kQ + QStringLiteral("1") + kQ +
             QStringLiteral(">全文</font><td>題名<td>出願人<td>発行日<td>担当<td>コメント");
    return l;
}

QStringList TableRows(const QString& piece, const QString& cgiServer)
{
    QStringList out;
    // Without a "<PRE>" list there are no rows. Without its "</PRE>", the block runs to the end of
    // the piece.
    const qsizetype pre = find(piece, QStringLiteral("<PRE>"));
    if (pre < 0) return out;
    const LinkHosts hosts = LinkHosts::current();
    const qsizetype preEnd = find(piece, QStringLiteral("</PRE>"), pre + 10);
    QString block = preEnd >= 0 ? piece.mid(pre + 5, preEnd - pre - 5) : piece.mid(pre + 5);
    const QString top = QStringLiteral("<td VALIGN=") + kQ + QStringLiteral("TOP") + kQ + QStringLiteral(">");
    const QString topLeft = QStringLiteral("<td VALIGN=") + kQ + QStringLiteral("TOP") + kQ +
                            QStringLiteral(" ALIGN=") + kQ + QStringLiteral("left") + kQ + QStringLiteral(">");
    // Each pass reads one entry and cuts the block past its "</B>". When no "<B>"…"</B>" pair is
    // left, the loop ends and drops what that pass read.
    for (;;) {
        const qsizetype dot = find(block, QStringLiteral(". "));
        // The number read from the text before the first ". " is padded with three blanks and cut
        // to its last three characters.
        const QString number =
            (QStringLiteral("   ") + shared::numberText(shared::leniantNumber(dot >= 0 ? block.left(dot) : QString())))
                .right(3);
        QString cell2;
        QString cell3;
        const qsizetype a = find(block, QStringLiteral("<A HREF="));
        const qsizetype ae = a >= 0 ? find(block, QStringLiteral("</A>"), a) : -1;
        const qsizetype endA = find(block, QStringLiteral("</A>"));
        if (ae >= 0) {
            const QString element = block.mid(a, ae + 4 - a);
            const qsizetype hash = element.indexOf(QLatin1Char('#'));
            const qsizetype gt = hash >= 0 ? element.indexOf(QLatin1Char('>'), hash) : -1;
            // The anchor runs from after '#' to the character before the next '>', so for
            // #US5123456A"> it is US5123456A. An element under 20 characters, or one without '#'
            // or '>', leaves both cells empty.
            if (element.size() >= 20 && gt >= 0 && gt - 1 - (hash + 1) >= 0) {
                const QString anchor = element.mid(hash + 1, gt - 1 - (hash + 1));
                cell2 = cgiServer.isEmpty() ? esc(anchor)
                                            : element.left(hash) + esc(cgiServer) + esc(anchor) + kTarget +
                                                  QLatin1Char('>') + esc(anchor) + QStringLiteral("</A>");
                cell3 = TableFullTextCell(anchor, hosts);
            }
        }
        QString date;
        QString applicant;
        if (endA >= 0) {
            // Date and applicant sit at fixed offsets after the first "</A>": the date is eight
            // characters from offset 14, and the applicant runs from offset 25 to the next double
            // blank.
            date = block.mid(endA + 14, 8);
            const qsizetype dbl = find(block, QStringLiteral("  "), endA + 27);
            if (dbl >= 0 && dbl > endA + 25) applicant = block.mid(endA + 25, dbl - endA - 25);
        }
        const qsizetype b = find(block, QStringLiteral("<B>"));
        if (b < 0) break;
        const qsizetype be = find(block, QStringLiteral("</B>"), b + 5);
        if (be < 0) break;
        const QString title = block.mid(b + 3, be - b - 3);
        block = block.mid(be + 4);
        // The link, title, applicant and date are the page's text, each line made safe on its own.
        out << QStringLiteral("<tr>") + topLeft << sanitizeHtml(number + top + cell2)
            << topLeft + cell3 + QStringLiteral("</A>")
            << sanitizeHtml(top + title + QStringLiteral("<td VALIGN=TOP>") + applicant) << sanitizeHtml(top + date)
            << top + QStringLiteral("　") + top + QStringLiteral("　");
    }
    return out;
}

FirstPiece TakeFirstPiece(const QString& piece, bool table, const QString& cgiServer, RecordSequence& records)
{
    FirstPiece out;
    // With a table, or with a page lacking "Table of Contents", piece 1 ends the file itself and
    // no record pieces are written.
    if (table) {
        out.lines << TableRows(piece, cgiServer) << QStringLiteral("</table>") << processed::kLastLine;
        return out;
    }
    Contents contents = ContentsSection(piece);
    if (!contents.found) {
        out.lines << processed::kLastLine;
        return out;
    }
    out.lines << contents.line;
    // The targets reach `records` before any record piece is rendered.
    records.setTargets(std::move(contents.targets));
    out.recordsFollow = true;
    return out;
}

} // namespace tovrin::patentweb::htmlfile
