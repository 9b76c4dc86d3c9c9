#include "browsing/JoinPages.h"

#include "browsing/PageFiles.h"
#include "patentweb/ActiveContent.h"
#include "patentweb/ClipDownload.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "platform/SaveFileWriter.h"
#include "shared/HtmlEscape.h"
#include "shared/HtmlTag.h"
#include "shared/NumberText.h"
#include "shared/ProgramMarks.h"
#include "shared/SavedPage.h"

#include <QRegularExpression>

#include <functional>

namespace tovrin::browsing {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kQ = QStringLiteral("\"");
namespace processed = patentweb::processed;
const QString& kScriptFile = processed::kScriptPage;
// The notice line by which the options window knows Patent Web output.
const QString kNoticeLine = QStringLiteral("<font size=2>Patent Web / MicroPatent</font><BR>");

using shared::findProgramMark;
using shared::hasProgramMark;
using shared::MarkSpan;

// The page's marks and heads are found as the program writes them and as a browser writes them
// back (shared/ProgramMarks.h).
QString between(const QString& line, const QString& open, const QString& close, bool* found)
{
    return shared::textBetweenMarks(line, open, close, found);
}

// The page body lines of one page as the join keeps them; the script and memo states run over
// the whole join.
struct BodyState {
    bool inScript = false;
    bool inMemo = false;
};

// A page saved complete names its clip by the file the browser kept beside it ("…_files/getclip",
// also with an extension or a copy's number). Where the clip image tag at `at` has such an
// address, where the tag goes on after it (past its quote); else -1.
qsizetype savedClipEnd(const QString& line, qsizetype at)
{
    static const QRegularExpression kSavedClip(QStringLiteral("^getclip(\\(\\d+\\))?(\\.[A-Za-z0-9]{1,5})?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const std::optional<QString> value = shared::tagAttribute(line, at, u"src");
    if (!value || value->isEmpty()) return -1;
    const QString address = shared::browserAddress(shared::attributeText(*value));
    const bool local =
        shared::isPageRelative(address) || address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
    if (!local || address.contains(QLatin1Char('?'))) return -1;
    if (!kSavedClip.match(address.mid(address.lastIndexOf(QLatin1Char('/')) + 1)).hasMatch()) return -1;
    static const QRegularExpression kSrc(QStringLiteral("\\ssrc\\s*=\\s*['\"]?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch src = kSrc.match(line, at);
    qsizetype end = src.hasMatch() ? line.indexOf(*value, src.capturedEnd()) : -1;
    if (end < 0) return -1;
    end += value->size();
    if (end < line.size() && (line[end] == QLatin1Char('"') || line[end] == QLatin1Char('\''))) ++end;
    return end;
}

// `number` is the page's number (its title), which names its clip where the page's own address
// for it does not.
QString cleanLine(QString line, const QString& number, const JoinOptions& o, BodyState& st, bool* drop)
{
    *drop = false;
    int i = line.indexOf(QLatin1String("<BODY>"));
    if (i < 0) i = line.indexOf(QLatin1String("<body>"));
    if (i >= 0) line = line.mid(i + 6);
    int e = line.indexOf(QLatin1String("</BODY>"));
    if (e < 0) e = line.indexOf(QLatin1String("</body>"));
    if (e >= 0) line = line.left(e);
    const QString spaces(11, QChar(0x3000));
    if ((i = line.indexOf(spaces)) >= 0) line.remove(i, spaces.size());

    if (!st.inScript) {
        if ((i = line.indexOf(QLatin1String("<script "))) >= 0) {
            line = line.left(i);
            st.inScript = true;
        }
    } else if ((i = line.indexOf(QLatin1String("</script>"))) >= 0) {
        line = line.mid(i + 9);
    }

    if (const MarkSpan image = findProgramMark(line, shared::kImageTag)) {
        const QString clipTag = QStringLiteral("<IMAGE widh=") + kQ + QStringLiteral("500") + kQ +
                                QStringLiteral(" Align = ") + kQ + QStringLiteral("left") + kQ +
                                QStringLiteral(" NAME=") + kQ + processed::kClipPrefix;
        if (const MarkSpan p = findProgramMark(line, shared::kPatentParameter, image.end()))
            line = line.left(image.at) + clipTag + line.mid(p.end());
        else if (const qsizetype rest = savedClipEnd(line, image.at); rest >= 0 && !number.isEmpty())
            line = line.left(image.at) + clipTag + number + kQ + line.mid(rest);
    }

    if (!o.keepMemos) {
        const QString& start = processed::kMemoStart;
        const QString& end = processed::kMemoEnd;
        MarkSpan ms;
        MarkSpan me;
        if (!st.inMemo) {
            ms = findProgramMark(line, start);
            if (ms) me = findProgramMark(line, end, ms.end());
        } else {
            me = findProgramMark(line, end);
        }
        if (st.inMemo || ms) {
            if (me) {
                line = (ms ? line.left(ms.at) : QString()) + line.mid(me.end());
                st.inMemo = false;
            } else if (ms) {
                line = line.left(ms.at);
                st.inMemo = true;
            } else {
                *drop = true;
            }
        }
    }
    return line;
}

} // namespace

namespace {
// Each line of a page to `f` until it returns false: lines in hand, or a page read into one block.
template <typename F> void eachLine(const QStringList& page, F f)
{
    for (const QString& line : page)
        if (!f(line)) return;
}
template <typename F> void eachLine(platform::PageLines& page, F f)
{
    page.rewind();
    while (const auto line = page.next())
        if (!f(*line)) return;
}
template <typename Page> bool isMarked(Page& page)
{
    bool marked = false;
    eachLine(page, [&marked](const QString& line) { return !(marked = hasProgramMark(line, kUnneededTest)); });
    return marked;
}

// The joined file handed to `write` in pieces: its head, then the pages' part made safe as one
// text, encoded a block at a time. Each page (of `lists`) is let go once its text is in the
// pages' part, so that no more than two texts of the pages are held.
template <typename Page>
void joinedPieces(std::vector<Page>& lists, const QStringList& script, const QString& headerText, const JoinOptions& o,
                  int* countOut, const std::function<void(QByteArrayView)>& write)
{
    std::vector<Page*> order;
    for (auto& p : lists) order.push_back(&p);
    if (o.newestFirst) std::reverse(order.begin(), order.end());

    int count = int(lists.size());
    if (o.excludeUnneeded) {
        count = 0;
        for (auto& page : lists)
            eachLine(page, [&count](const QString& line) {
                if (hasProgramMark(line, shared::kPageTitleOpen)) ++count;
                if (!hasProgramMark(line, kUnneededTest)) return true;
                --count;
                return false;
            });
    }
    if (countOut) *countOut = count;

    // The header is the user's text: it is shown, never read as markup.
    const QString header = shared::escapeHtmlWithQuotes(headerText);
    QString head;
    // The policy lets the browser run the clip loader and its load handler, nothing of the pages.
    const QStringList code = patentweb::scriptTexts(script);
    head += QStringLiteral("<HTML><HEAD>") +
            patentweb::contentSecurityPolicyMeta(code, code.isEmpty() ? QString() : processed::kLoadHandler) + kCrLf;
    head += processed::MetaLine() + kCrLf;
    head += processed::kProcessedFileMarker + kCrLf;
    head += QStringLiteral("<TITLE>") + header + QStringLiteral("</TITLE>") + kCrLf;
    head += QStringLiteral("</HEAD>") + kCrLf;
    head += processed::BodyLine() + kCrLf;
    head += kCrLf;
    for (const auto& l : script) head += l + kCrLf;
    // What follows holds the pages' texts.
    QString out;
    out += QStringLiteral("　<Font Size =4>") + header + QStringLiteral("</FONT><BR>") + kCrLf;
    out += QStringLiteral("<Font Size =3>") + kNoticeLine + kCrLf;
    out += QStringLiteral("<BR>") + kCrLf;
    out += QStringLiteral("　　　") + shared::numberText(count) + QStringLiteral(" patents selected <BR>") + kCrLf;
    out += QStringLiteral("<BR>") + kCrLf;
    out += QStringLiteral("<font size =4>Table of Contents<BR></font>") + kCrLf;
    out += QStringLiteral("<BR>") + kCrLf;
    out += kCrLf;

    // Table of contents; title and display title carry over from page to page.
    QStringList toc{QString()}; // 1-based
    int entry = 0;
    QString title;
    QString display;
    for (Page* page : order) {
        // A marked page is left out wherever its mark stands, as the count and the page blocks do,
        // so that the entries and the anchors stay in step.
        if (o.excludeUnneeded && isMarked(*page)) continue;
        bool dropped = false;
        // The display title as the page holds it: on its marker's line or on the lines after it
        // (the split breaks the line before its "<CENTER>"), the lines joined by a blank.
        QString displayLines;
        bool inDisplay = false;
        eachLine(*page, [&](const QString& line) {
            qsizetype from = 0;
            if (!inDisplay) {
                bool found = false;
                const QString t = between(line, shared::kPageTitleOpen, shared::kPageTitleClose, &found);
                if (found) {
                    title = t;
                    ++entry;
                    while (toc.size() <= entry) toc << QString();
                    toc[entry] = title;
                }
                if (o.excludeUnneeded && hasProgramMark(line, kUnneededTest)) {
                    --entry;
                    dropped = true;
                    return false;
                }
                const MarkSpan open = findProgramMark(line, processed::kTitleOpen);
                if (!open) return true;
                inDisplay = true;
                from = open.end();
            } else {
                displayLines += QLatin1Char(' ');
            }
            const MarkSpan close = findProgramMark(line, processed::kTitleClose, from);
            displayLines += QStringView(line).sliced(from, (close ? close.at : line.size()) - from);
            if (!close) return true;
            display = displayLines;
            if (const MarkSpan c = findProgramMark(display, QStringLiteral("<CENTER>"))) display = display.mid(c.end());
            return false;
        });
        if (dropped) continue;
        out += shared::numberText(entry) + QStringLiteral(". <A HREF=") + kQ + QStringLiteral("#") + title + kQ +
               QStringLiteral(">") + title + QStringLiteral("</A>") + QStringLiteral("<br>") + kCrLf;
        out += QStringLiteral("　　　") + display + QStringLiteral("<BR>") + kCrLf;
    }
    out += QStringLiteral("<BR>") + kCrLf + kCrLf;

    auto tocAt = [&toc](int i) { return i >= 0 && i < toc.size() ? toc[i] : QString(); };
    BodyState st;
    int k = 0;
    for (Page* page : order) {
        ++k;
        // The block goes straight into the text; a page found marked part way is cut off again.
        const qsizetype blockStart = out.size();
        out += processed::kRecordSeparator + kCrLf;
        out += QStringLiteral("  <A NAME=") + kQ + tocAt(k) + kQ + QStringLiteral("></A>") + QStringLiteral("<B>") +
               shared::numberText(k) + QStringLiteral("/") + QString::number(count) + QStringLiteral(" <FONT SIZE=4>");
        out += processed::NavElement(k == 1 ? QString() : tocAt(k - 1), processed::kBackText);
        out += QChar(0x3000);
        out += processed::NavElement(k == count ? QString() : tocAt(k + 1), processed::kNextText);
        out += QStringLiteral(" </font></B>");
        bool unneeded = false;
        bool dropped = false;
        QString number;
        eachLine(*page, [&](const QString& raw) {
            if (number.isEmpty()) {
                bool found = false;
                const QString t = between(raw, shared::kPageTitleOpen, shared::kPageTitleClose, &found).trimmed();
                if (found && patentweb::IsPlainClipName(t)) number = t;
            }
            if (hasProgramMark(raw, kUnneededTest)) unneeded = true;
            if (unneeded && o.excludeUnneeded) {
                --k;
                dropped = true;
                return false;
            }
            bool drop = false;
            const QString line = cleanLine(raw, number, o, st, &drop);
            if (!drop) {
                out += kCrLf;
                out += line;
            }
            return true;
        });
        if (dropped) out.truncate(blockStart);
        else out += kCrLf + kCrLf;
        *page = Page(); // gone over for the last time
    }
    order.clear();
    lists.clear();
    // The pages' titles and bodies are made safe as one text, as the browser reads them.
    const QString safe = patentweb::sanitizeHtml(out);
    out = QString();
    // Shift-JIS under the Shift_JIS declaration of its head: a letter the code page lacks goes in as
    // a character reference. The pages' part a block at a time, never parting a surrogate pair.
    write(platform::encodePageText(head, platform::PageCharset::Cp932));
    constexpr qsizetype kBlock = qsizetype(1) << 20;
    for (qsizetype at = 0; at < safe.size();) {
        qsizetype n = std::min(kBlock, safe.size() - at);
        if (at + n < safe.size() && safe[at + n - 1].isHighSurrogate()) --n;
        write(platform::encodePageText(safe.sliced(at, n), platform::PageCharset::Cp932));
        at += n;
    }
}
} // namespace

namespace {
// A damaged mark of an individual file (one that carries the marker within its first ten lines).
DamagedMark damagedMarkOf(platform::PageLines& page)
{
    int n = 0;
    bool individual = false;
    MarkCheck check;
    eachLine(page, [&](const QString& line) {
        if (++n <= 10 && hasProgramMark(line, shared::kIndividualFileMarker)) individual = true;
        check.line(line);
        return true;
    });
    page.rewind();
    return individual ? check.result() : DamagedMark::None;
}
} // namespace

QByteArray JoinedFileBytes(const std::vector<QStringList>& pages, const QStringList& script, const QString& headerText,
                           const JoinOptions& options, int* count)
{
    std::vector<QStringList> lists = pages;
    QByteArray bytes;
    joinedPieces(lists, script, headerText, options, count, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

JoinResult JoinPages(const std::vector<QString>& pages, const QString& joinFile, const QString& programFolder,
                     const QString& headerText, const JoinOptions& options)
{
    JoinResult result;
    // Each page in the set it declares, read once into one block and gone over line by line.
    std::vector<platform::PageLines> lists;
    QStringList readPages;
    for (const auto& p : pages) {
        auto lines = platform::PageLines::read(p, platform::readBound(platform::FileKind::BrowserFile));
        if (lines) {
            lists.push_back(std::move(*lines));
            readPages << p;
        } else {
            result.skippedPages << p;
        }
    }
    // An individual file whose "不要" mark or memo block cannot be read whole would be joined
    // as it cannot be told: each is named and nothing is written.
    for (size_t i = 0; i < lists.size(); ++i) {
        const DamagedMark damage = damagedMarkOf(lists[i]);
        if (damage != DamagedMark::None)
            result.damagedPages << DamagedMarkText(damage) + QStringLiteral("：") + readPages[i];
    }
    if (!result.damagedPages.isEmpty()) return result;
    QStringList script;
    const QString scriptPath = platform::findFileNoCase(programFolder, kScriptFile);
    if (!scriptPath.isEmpty())
        if (auto l = platform::readTextLines(scriptPath)) script = *l;
    platform::SaveFileWriter file;
    if (!file.open(joinFile)) {
        result.error = file.errorString();
        return result;
    }
    joinedPieces(lists, script, headerText, options, &result.count,
                 [&file](QByteArrayView piece) { file.write(piece); });
    result.written = file.commit();
    if (!result.written) result.error = file.errorString();
    return result;
}

} // namespace tovrin::browsing
