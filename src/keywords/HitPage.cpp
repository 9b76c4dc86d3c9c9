/*
 * Builds one HTML hit page from the documents listed for a keyword node. BuildHitPage drives the
 * whole path: it reads each document's sel.htm, walks it with NextPageLine, and passes each line
 * through RewriteHitLine, which drops bold marks, underlines the keyword and points the previous
 * and next links at anchors inside the page. Each line then goes to a callback. HitPageLines
 * gathers the lines in memory, and WriteHitPage streams them into work.htm. A document whose id is
 * not plain or whose page cannot be read still gets its anchor and counter, so its neighbours'
 * links land.
 */
#include "keywords/HitPage.h"

#include "jobrunner/DocumentFiles.h"
#include "jobrunner/SectionExtractor.h"
#include "keywords/TextCompare.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Letters.h"
#include "platform/PageText.h"
#include "platform/SaveFileWriter.h"
#include "shared/HtmlEscape.h"

namespace tovrin::keywords {

namespace {
const QString kQ = QStringLiteral("\"");
const QString kPrevLink = QStringLiteral(">前の抄録");
const QString kNextLink = QStringLiteral(">次の抄録");
const QString kLocalImage = QStringLiteral("./KeyImg");
const QString kNobr = QStringLiteral("</NOBR><BR>");
const QString kUtf8Declaration =
    QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
const QString kMissingPage = QStringLiteral("（この文書のページを開けません）");

// A negative p returns -1 at once, because lastIndexOf would count a negative start from the end.
// The folded copy keeps one character per character, so its positions are positions in s.
qsizetype lastOpenAtOrBefore(const QString& s, qsizetype p, bool exact)
{
    if (p < 0) return -1;
    return (exact ? s : fold(s)).lastIndexOf(QLatin1Char('<'), p);
}

// For example, i=2 and n=5 give "<FONT SIZE=1> 2/5</FONT>".
QString counter(int i, int n)
{
    return QStringLiteral("<FONT SIZE=1> ") + QString::number(i) + QLatin1Char('/') + QString::number(n) +
           QStringLiteral("</FONT>");
}
// The text without "<B>" and "</B>" (case and width ignored unless exact), also those that a
// removal forms ("<<B>B>").
QString withoutBoldMarks(QString text, bool exact)
{
    if (exact) {
        platform::removeMarks(text, {u"<B>", u"</B>"});
        return text;
    }
    // The folded marks are made once, on first use, and are shared by every later call.
    static const QString bold = fold(u"<B>"), boldEnd = fold(u"</B>");
    QString folded = fold(text);
    // The folded copy is searched, so "<b>" or a wide-letter form matches, while the letters that
    // stay in text are left as the page had them.
    platform::removeMarks(text, {bold, boldEnd}, &folded);
    return text;
}

} // namespace

std::optional<QStringView> NextPageLine(QStringView text, qsizetype& pos)
{
    // After a last line with no CR, pos is size+1, so this test catches both ends.
    if (pos >= text.size()) return std::nullopt;
    qsizetype end = text.indexOf(QLatin1Char('\r'), pos);
    if (end < 0) end = text.size();
    const QStringView line = text.sliced(pos, end - pos);
    // For "ab\r\ncd" from 0, the line is "ab" and pos becomes 4. A lone CR at the very end moves
    // pos to size, so the next call gives nullopt.
    pos = end + (end + 1 < text.size() && text[end + 1] == QLatin1Char('\n') ? 2 : 1);
    return line;
}

bool IsPlainDocumentId(const QString& id)
{
    // "." and ".." would name the source folder itself or its parent.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) return false;
    if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\'))) return false;
    // A drive letter followed by ":" (as in "C:x") would make joinPath leave the source folder.
    const bool drive = id.size() >= 2 && id[1] == QLatin1Char(':') && id[0].isLetter();
    return !drive;
}

std::optional<QString> ReadDocumentPage(const QString& sourceFolder, const QString& id, platform::Refusal* refused)
{
    // This check is repeated here, so a caller that skips it still reads nothing outside the
    // source folder.
    if (!IsPlainDocumentId(id)) return std::nullopt;
    const QString folder = platform::joinPath(sourceFolder, id);
    const QString file = platform::findFileNoCase(folder, QStringLiteral("sel.htm"));
    // No sel.htm in any case: this returns before `refused` is touched, so BuildHitPage shows the
    // missing-page text.
    if (file.isEmpty()) return std::nullopt;
    return platform::readPageText(file, platform::readBound(platform::FileKind::DocumentPage), refused);
}

QString HeadingWord(const QString& nodeText)
{
    const qsizetype p = nodeText.indexOf(QLatin1Char(' '));
    // "装置 (12)" gives "装置"; a text with no blank comes back whole.
    return p < 0 ? nodeText : nodeText.left(p);
}

QString NodeCount(const QString& nodeText)
{
    const qsizetype a = nodeText.indexOf(QLatin1Char('('));
    const qsizetype b = nodeText.indexOf(QLatin1Char(')'));
    // A missing "(" or ")", or a ")" before the first "(", gives an empty count; "装置 (12)" gives
    // "12".
    if (a < 0 || b < a) return {};
    return nodeText.mid(a + 1, b - a - 1);
}

QString MarkedKeyword(const HitPageRequest& r)
{
    if (r.fromMap) return HeadingWord(r.nodeText);
    const qsizetype p = r.nodeText.indexOf(QStringLiteral(" ("));
    // Only " (" ends a typed keyword, so "ab cd (3)" marks "ab cd" with its blank kept.
    return p < 0 ? r.nodeText : r.nodeText.left(p);
}

QString RewriteHitLine(const QString& line, const QString& keyword, const QStringList& ids, int i, bool exact)
{
    QString s = line;
    const int n = int(ids.size());
    // i is 1-based and must be within 1..n; ids[i - 1] is this document's id.
    const QString& id = ids[i - 1];
    // Bold marks, also those that a removal forms ("<<B>B>"), in one pass.
    s = withoutBoldMarks(std::move(s), exact);
    // Keyword: every hit left to right, the text after a mark searched on (never the mark itself).
    if (!keyword.isEmpty()) {
        const QString marked = QStringLiteral("<U><B>") + keyword + QStringLiteral("</B></U>");
        // Exact or folded, a keyword typed with "〜" finds the page's "～".
        const QString hay = exact ? platform::cp932::windowsForms(s) : fold(s);
        const QString needle = exact ? platform::cp932::windowsForms(keyword) : fold(keyword);
        QString out;
        qsizetype from = 0;
        // Positions found in hay are used in s, so hay must keep s's positions. Each hit is
        // replaced by the keyword as typed. For s "abab" and keyword "ab", both hits become marked
        // and from ends at 4.
        for (qsizetype p; (p = hay.indexOf(needle, from)) >= 0; from = p + keyword.size())
            out += s.mid(from, p - from) + marked;
        s = out + s.mid(from);
    }
    // Previous link: an anchor for this document, the counter and a jump to the one before.
    if (qsizetype p = textFind(s, kPrevLink, 0, exact); p >= 0) {
        // j is the "<" that opens the tag whose ">" starts the link text, so the whole anchor
        // element is replaced.
        if (qsizetype j = lastOpenAtOrBefore(s, p, exact); j >= 0) {
            // This anchor lets the other documents' "#id" links jump to this document.
            s.insert(j, QStringLiteral("<A NAME=") + kQ + shared::escapeHtmlWithQuotes(id) + kQ +
                            QStringLiteral("> </A>"));
            // The insertion shifted every position, so both marks are found again.
            p = textFind(s, kPrevLink, 0, exact);
            j = lastOpenAtOrBefore(s, p, exact);
            if (i == 1) {
                // For the first document there is no earlier one. The 5 characters of ">前の抄録" plus
                // 4 for its "</A>", clamped to the line's end, become the counter and plain text.
                const qsizetype end = std::min(s.size(), p + kPrevLink.size() + 4);
                s.replace(j, end - j, counter(i, n) + QStringLiteral(" 前の抄録"));
            } else if (const qsizetype q = textFind(s, QStringLiteral("</A>"), p, exact); q >= 0) {
                // The span from "<" through the first "</A>" after the text becomes the counter
                // and a jump to ids[i - 2], the document before.
                s.replace(j, q + 4 - j,
                          counter(i, n) + QStringLiteral(" <A HREF=") + kQ + QLatin1Char('#') +
                              shared::escapeHtmlWithQuotes(ids[i - 2]) + kQ + QStringLiteral(">前の抄録</A>"));
            }
        }
    }
    // Next link.
    if (const qsizetype p = textFind(s, kNextLink, 0, exact); p >= 0) {
        if (const qsizetype j = lastOpenAtOrBefore(s, p, exact); j >= 0) {
            if (i == n) {
                // The last document has no next one, so the link up to its text becomes plain
                // text.
                s.replace(j, p + kNextLink.size() - j, QStringLiteral("次の抄録"));
            } else {
                qsizetype q = textFind(s, QStringLiteral("</A>"), p, exact);
                qsizetype len = 4;
                // With no "</A>" the link ends at "</FONT>"; with neither, the line keeps its link
                // as it was.
                if (q < 0) {
                    q = textFind(s, QStringLiteral("</FONT>"), p, exact);
                    len = 7;
                }
                if (q >= 0)
                    s.replace(j, q + len - j,
                              QStringLiteral("<A HREF=") + kQ + QLatin1Char('#') +
                                  shared::escapeHtmlWithQuotes(ids[i]) + kQ + QStringLiteral(">次の抄録</A>"));
            }
        }
    }
    return s;
}

void BuildHitPage(const HitPageRequest& r, const std::function<void()>& pump,
                  const std::function<void(const QString&)>& out)
{
    // Only map labels compare exactly; node texts ignore case and width.
    const bool exact = r.fromMap;
    const QString keyword = MarkedKeyword(r);
    // The page is UTF-8, declared first in its head: the pages' own declarations, copied below,
    // no longer rule, and every letter of every page reads back.
    out(QStringLiteral("<HTML>"));
    out(QStringLiteral("<HEAD>") + kUtf8Declaration + QStringLiteral(" </HEAD>"));
    out(QStringLiteral("<BODY>"));
    // For example, "装置 (12)" heads the page as "◆ 装置 ・・・ 12件".
    out(QStringLiteral("◆ ") + shared::escapeHtmlKeepingQuotes(HeadingWord(r.nodeText)) + QStringLiteral(" ・・・ ") +
        shared::escapeHtmlKeepingQuotes(NodeCount(r.nodeText)) + QStringLiteral("件<BR><BR>"));
    QStringList ids;
    for (const QString& id : r.docList.split(QLatin1Char(','))) ids << id;
    // Splitting "A,B," gives "A", "B", "", and the last part is dropped. An empty list leaves no
    // ids, and a list without a final comma loses its last id.
    ids.removeLast(); // the text after the last comma is no id
    const int n = int(ids.size());
    for (int i = 1; i <= n; ++i) {
        const QString& id = ids[i - 1];
        // The pump runs before each document, so events are served between pages as well as
        // between lines.
        if (pump) pump();
        // An id that is not a plain folder name (a hand-edited or foreign worddata.txt) is never
        // read: it could name a page outside the source folder.
        platform::Refusal refused;
        const auto page = IsPlainDocumentId(id) ? ReadDocumentPage(r.sourceFolder, id, &refused) : std::nullopt;
        if (!page) {
            // A page passed over is named as the document files are.
            const QString why =
                refused.why == platform::ReadRefusal::None
                    ? kMissingPage
                    : QStringLiteral("　") + shared::escapeHtmlKeepingQuotes(jobrunner::UnreadFileEntry(
                                                 refused.path, refused.why == platform::ReadRefusal::TooLarge));
            // The placeholder keeps the anchor and counter, so links from the neighbouring
            // documents still have a target.
            out(QStringLiteral("<A NAME=") + kQ + shared::escapeHtmlWithQuotes(id) + kQ + QStringLiteral("> </A>") +
                counter(i, n) + QLatin1Char(' ') + shared::escapeHtmlKeepingQuotes(id) + why);
        } else {
            // The key drawing: the local file where the page refers to it, else the server's,
            // once, after the first "</NOBR><BR>".
            bool local = false;
            qsizetype at = 0;
            // The first pass only decides whether the page refers to a local key drawing anywhere;
            // it stops at the first match.
            while (const auto line = NextPageLine(*page, at))
                if (textFind(*line, kLocalImage, 0, exact) >= 0) {
                    local = true;
                    break;
                }
            bool imageDone = false;
            // The same page is walked again from the start for the rewrite.
            at = 0;
            while (const auto line = NextPageLine(*page, at)) {
                if (pump) pump();
                // The line read in place from the page's text, which outlives it: no copy of a long line.
                QString s = RewriteHitLine(QString::fromRawData(line->data(), line->size()), keyword, ids, i, exact);
                if (!imageDone && local) {
                    if (const qsizetype p = textFind(s, kLocalImage, 0, exact); p >= 0) {
                        // The 12 characters replaced are those of "./KeyImg.gif". They become the
                        // quoted path sourceFolder/id/KeyImg.gif, and only the first reference on
                        // the page is changed.
                        s.replace(p, 12,
                                  kQ +
                                      platform::joinPath(platform::joinPath(r.sourceFolder, id),
                                                         QStringLiteral("KeyImg.gif")) +
                                      kQ);
                        imageDone = true;
                    }
                } else if (!imageDone) {
                    if (const qsizetype p = textFind(s, kNobr, 0, exact); p >= 0) {
                        // The server's drawing goes on a new line right after the first
                        // "</NOBR><BR>". Its query is the last two characters of the source folder
                        // followed by the id. A page without that mark gets no drawing.
                        s.insert(p + kNobr.size(), QStringLiteral("\r\n<IMG SRC=http://") + r.serverAddress +
                                                       QStringLiteral("/pat_www/image?") + r.sourceFolder.right(2) +
                                                       shared::escapeHtmlWithQuotes(id) +
                                                       QStringLiteral("/KeyImg.gif BORDER=") + kQ + QLatin1Char('0') +
                                                       kQ + QStringLiteral(" ALIGN=RIGHT>"));
                        imageDone = true;
                    }
                }
                out(s);
            }
        }
        // Each document, read or not, ends with two breaks and an empty line.
        out(QStringLiteral("<BR><BR>"));
        out(QString());
    }
    out(QStringLiteral("</BODY>"));
    out(QStringLiteral("</HTML>"));
}

QStringList HitPageLines(const HitPageRequest& r, const std::function<void()>& pump)
{
    QStringList lines;
    // The lines are gathered in the order BuildHitPage hands them out.
    BuildHitPage(r, pump, [&lines](const QString& line) { lines << line; });
    return lines;
}

QString WriteHitPage(const QString& dataFolder, const HitPageRequest& r, const std::function<void()>& pump)
{
    const QString path = platform::joinPath(dataFolder, QString::fromUtf16(kHitPageFile));
    platform::SaveFileWriter file;
    // A file that cannot be opened gives an empty path, and nothing is built.
    if (!file.open(path)) return {};
    // The UTF-8 mark goes first, before any line.
    file.write(platform::kUtf8Mark);
    BuildHitPage(r, pump, [&file](const QString& line) { file.write(platform::encodeLineUtf8(line)); });
    // The path comes back only when the writer commits; a failed commit gives an empty string.
    return file.commit() ? path : QString();
}

} // namespace tovrin::keywords
