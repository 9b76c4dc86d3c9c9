/*
 * Builds, as pure functions, the text of a US patent entry and the head and tail lines of the list
 * files, from `UsRecord` fields and a `UsListFrame`. Most functions branch on text or HTML: the
 * HTML form escapes field text with `escapeHtmlWithQuotes` but leaves its own fixed markup as
 * written. The head and tail of an HTML list carry a logoff link, made only when a server address
 * is set. Nothing is shared between calls except constant strings.
 */
#include "jobrunner/UsListRows.h"

#include "jobrunner/SectionExtractor.h"
#include "platform/Letters.h"
#include "shared/NumberText.h"
#include "shared/HtmlEscape.h"

namespace tovrin::jobrunner {

using shared::escapeHtmlWithQuotes;

namespace {

const QString kNoAssignee = QStringLiteral("No Assignee");
const QString kNoInventor = QStringLiteral(" No Inventor Data");
const QString kIdeoBlank = QStringLiteral("　");
const QString kNoAbstract = QStringLiteral("；(分野，要約，手段なし)");
const QString kListTitle = QStringLiteral("特許リスト 　(");
const QString kListNote = QStringLiteral("　注．２行目は，題名；分野（または要約，手段）が書かれています。");
const QString kHtmlNote =
    QStringLiteral("　注．番号部分をクリックすると，Morvel/Webに接続し抄録や明細書を見られます。");
const QString kEndOfData = QStringLiteral("--- End of Data ---     ");
const QString kBr = QStringLiteral("<BR>");

// Nothing without an address: "http:///…" would lead nowhere.
QString logoffLink(const QString& serverAddress)
{
    // An empty address returns an empty string, so appending it to a line adds nothing.
    if (serverAddress.isEmpty()) return {};
    return QStringLiteral("　<A HREF=\"http://") + escapeHtmlWithQuotes(serverAddress) +
           QStringLiteral("/pat_www/logoff\">【Morvelログオフ】</a>");
}

} // namespace

QString usOrderText(int outputOrder)
{
    // Only 1 means oldest first; 0, negative or any other value reads as newest first.
    return outputOrder == 1 ? QStringLiteral("【古い順】") : QStringLiteral("【新しい順】");
}

QString usFilingLine(const UsRecord& r, const QString& issueDateText)
{
    // The issue-date text goes directly before the application number with no separator, so any
    // gap must already be in `issueDateText`.
    return issueDateText + r.ApplicationNumber + QStringLiteral(" (") + r.FilingDate + QStringLiteral(")  ") +
           r.ClaimCount + QStringLiteral("項 (") + r.PageCount + QStringLiteral("頁)");
}

// Only an empty list is replaced; a list of blanks is returned as it is.
QString usAssigneeText(const UsRecord& r) { return r.AssigneeList.isEmpty() ? kNoAssignee : r.AssigneeList; }
QString usInventorText(const UsRecord& r) { return r.InventorList.isEmpty() ? kNoInventor : r.InventorList; }

QString usClassLine(const QString& us, const QString& ipc)
{
    return us + QStringLiteral("   <") + ipc + QLatin1Char('>');
}

QString cleanUsTitle(const QString& title)
{
    QString t = title;
    // Only the first carriage return is removed; a second one stays in the text handed to
    // `collapseBlanks`.
    const qsizetype cr = t.indexOf(QChar(13));
    if (cr >= 0) t.remove(cr, 1);
    return platform::collapseBlanks(std::move(t));
}

std::optional<QString> usAbstractText(const QString& joined)
{
    QString t = platform::withoutHitMarks(joined);
    // The test runs after the hit marks are removed, and either heading anywhere rejects the whole
    // text.
    if (t.contains(QStringLiteral("SUMMARY:")) || t.contains(QStringLiteral("CLAIMS:"))) return std::nullopt;
    const qsizetype at = t.indexOf(QStringLiteral("RACT:"));
    // "RACT:" is five characters, so `mid(at + 5)` keeps what follows the colon: "xxABSTRACT: foo"
    // becomes "ABSTRACT: foo", and anything before the heading is dropped.
    if (at >= 0) t = QStringLiteral("ABSTRACT:") + t.mid(at + 5);
    return t;
}

QString usClaimsText(const QString& joined)
{
    QString t = platform::withoutHitMarks(joined);
    const qsizetype at = t.indexOf(QStringLiteral("AIMS:"));
    // Only the first "AIMS:" gets the blank: "CLAIMS:1." becomes "CLAIMS: 1.".
    if (at >= 0) t.insert(at + 5, QLatin1Char(' '));
    return t;
}

// Five zeros are prefixed before the last three characters are kept: 7 gives "000007", then "007";
// 1234 gives "234", so serials repeat after 999.
QString usListSerial(int ordinal) { return (QStringLiteral("00000") + QString::number(ordinal)).right(3); }

QString usAssigneeColumn(const QString& assigneeList)
{
    // The cut to 30 comes before the replacements, so it counts the original letters.
    QString col = platform::leftLetters(assigneeList, 30);
    col.replace(QLatin1Char(';'), QStringLiteral("；"));
    for (qsizetype at = col.indexOf(QStringLiteral("  ")); at >= 0; at = col.indexOf(QStringLiteral("  ")))
        col.replace(at, 2, kIdeoBlank);
    return platform::padLetters(col, 22, kIdeoBlank[0]);
}

QStringList usListRowLines(UsListKind kind, int ordinal, const UsRecord& r)
{
    const bool html = kind == UsListKind::Html;
    const QString column = usAssigneeColumn(r.AssigneeList);
    // Escaping comes after the column is cut and padded, so HTML entities do not count toward its
    // width.
    const QString row = usListSerial(ordinal) + QLatin1Char(' ') + (html ? escapeHtmlWithQuotes(column) : column) +
                        QLatin1Char('*') + (html ? escapeHtmlWithQuotes(r.PatentNumber) : r.PatentNumber) +
                        QLatin1Char(' ');
    if (html) return {kBr, row + kBr};
    return {QString(), row};
}

std::optional<QString> usListAbstractLine(UsListKind kind, const QString& abstract, const QString& title)
{
    // An abstract of exactly 10 characters still gives nullopt.
    if (abstract.size() <= 10) return std::nullopt;
    const bool html = kind == UsListKind::Html;
    QString text = abstract;
    const qsizetype close = text.indexOf(QStringLiteral("】"));
    // Everything up to and including the first "】" is dropped; text without one is kept whole.
    if (close >= 0) text = text.mid(close + 1);
    if (html) {
        // In HTML only the abstract is cut at its first sentence, so the title's bold is closed.
        const qsizetype stop = text.indexOf(QStringLiteral("。"));
        if (stop >= 0) text.truncate(stop + 1);
        return QStringLiteral("<B>") + escapeHtmlWithQuotes(title) + QStringLiteral("</B>；") +
               escapeHtmlWithQuotes(text);
    }
    QString line = title + QStringLiteral("；") + text;
    // The cut is made on title and abstract joined, so a "。" inside the title ends the line there.
    const qsizetype stop = line.indexOf(QStringLiteral("。"));
    if (stop >= 0) line.truncate(stop + 1);
    return line;
}

QString usNoAbstractLine(UsListKind kind, const QString& title)
{
    if (kind == UsListKind::Html)
        return QStringLiteral("<B>") + escapeHtmlWithQuotes(title) + QStringLiteral("</B>") + kNoAbstract;
    return title + kNoAbstract;
}

QStringList usListHeadLines(ListKind list, const UsListFrame& f)
{
    const bool html = list == ListKind::Html;
    const bool rows = html || list == ListKind::Rows;
    auto esc = [&](const QString& s) { return html ? escapeHtmlWithQuotes(s) : s; };
    QStringList lines;
    if (html)
        lines << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>") << QStringLiteral("<TITLE>特許リスト</TITLE>")
              << QStringLiteral("</HEAD>") << QStringLiteral("<BODY BGCOLOR=\"#FFFFFFFF\" >")
              << QStringLiteral("<FONT SIZE=3>") << QStringLiteral("<TT>");
    // Fixed texts and the number are not escaped; only the frame's fields go through `esc`.
    QString title = kListTitle + shared::numberText(f.itemCount) + QStringLiteral("件) ") + usOrderText(f.outputOrder) +
                    QLatin1Char(' ') + esc(f.outputFileName) + QStringLiteral("  (") + esc(f.headerText) +
                    QStringLiteral(")  ") + esc(f.productTitle) + QLatin1Char(' ') + esc(f.versionText);
    if (html) title += logoffLink(f.serverAddress);
    lines << title;
    if (html) lines << kBr;
    // The note goes into rows and HTML lists; a plain text list gets only the title.
    if (rows) lines << kListNote;
    if (html) lines << kBr << kHtmlNote << kBr;
    return lines;
}

QStringList usListTailLines(ListKind list, const UsListFrame& f)
{
    if (list == ListKind::Html)
        return {kBr + QStringLiteral("　") + kEndOfData + escapeHtmlWithQuotes(f.productTitle) + QLatin1Char(' ') +
                    escapeHtmlWithQuotes(f.versionText) + logoffLink(f.serverAddress),
                QStringLiteral("</BODY></HTML>")};
    // A text list ends with an empty line and then the end marker.
    return {QString(), kEndOfData};
}

} // namespace tovrin::jobrunner
