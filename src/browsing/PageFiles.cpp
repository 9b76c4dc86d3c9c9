#include "browsing/PageFiles.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "shared/NumberText.h"
#include "shared/ProgramMarks.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace tovrin::browsing {

using platform::joinPath;
using shared::findProgramMark;
using shared::MarkSpan;

std::vector<QString> MakePageList(const std::vector<QString>& inputFiles, int fileCount)
{
    std::vector<QString> pages;
    const int n = std::min<int>(fileCount, int(inputFiles.size()));
    for (int i = 0; i < n; ++i) {
        const QString& f = inputFiles[size_t(i)];
        if (f.isEmpty() || f.endsWith(QLatin1Char('/'))) continue;
        if (f.endsWith(QLatin1String("work.htm"), Qt::CaseInsensitive) ||
            f.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ||
            f.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            continue;
        pages.push_back(f);
    }
    return pages;
}

QString PageNumberFromTitle(const QString& title)
{
    for (int i = 5; i < title.size(); ++i)
        if (title.at(i).unicode() > u'9') return title.left(i);
    return title;
}

QString DrawingFileName(const QString& number)
{
    QString n = number;
    n.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (n == QLatin1String("..") || n == QLatin1String(".")) n = QStringLiteral("_");
    return n + QStringLiteral(".png");
}

QString DrawingPath(const QString& sourceFolder, const QString& number)
{
    return joinPath(joinPath(sourceFolder, kViewFolder), DrawingFileName(number));
}

QString ViewPath(const QString& sourceFolder) { return joinPath(joinPath(sourceFolder, kViewFolder), kViewFile); }

namespace {
// A page's line with its first drawing tag pointing at the local drawing; the number taken from
// the title line.
QString viewLine(QString line, QString& number, bool& hasDrawingTag)
{
    const QString q = QStringLiteral("\"");
    bool titled = false;
    const QString title = shared::textBetweenMarks(line, shared::kPageTitleOpen, shared::kPageTitleClose, &titled);
    if (titled) number = PageNumberFromTitle(title);
    const MarkSpan i = findProgramMark(line, shared::kImageTag);
    if (i) {
        const int gt = line.indexOf(QLatin1Char('>'), i.at);
        if (gt >= 0) {
            const QString tag = QStringLiteral("<IMAGE WIDTH=") + q + QStringLiteral("50%") + q +
                                QStringLiteral(" Align=") + q + QStringLiteral("left") + q + QStringLiteral(" src=") +
                                q + DrawingFileName(number) + q + QStringLiteral(">");
            line = line.left(i.at) + tag + line.mid(gt + 1);
            hasDrawingTag = true;
        }
    }
    return line;
}

// UTF-8 bytes with their mark: each character-set label of the head made to say UTF-8.
QByteArray labelledUtf8(QByteArray bytes)
{
    const qsizetype mark = platform::byteOrderMarkSize(bytes);
    const auto head = platform::scanPageHead(QByteArrayView(bytes).sliced(mark));
    for (auto l = head.labels.rbegin(); l != head.labels.rend(); ++l) bytes.replace(mark + l->at, l->size, "UTF-8");
    return bytes;
}
} // namespace

PageViewFile BuildPageViewFile(const std::function<std::optional<QString>()>& next)
{
    PageViewFile view;
    QByteArray bytes(platform::kUtf8Mark);
    bool any = false;
    while (const auto line = next()) {
        any = true;
        bytes += platform::encodeLineUtf8(viewLine(*line, view.number, view.hasDrawingTag));
    }
    if (any) view.bytes = labelledUtf8(std::move(bytes));
    return view;
}

QString FirstView(const QString& lineBuf, const QString& ticket)
{
    const MarkSpan t = findProgramMark(lineBuf, shared::kTicketParameter);
    if (!t) return QStringLiteral("\r\n") + kGuideText;
    const int amp = lineBuf.indexOf(QLatin1Char('&'), t.end());
    if (amp < 0) return lineBuf;
    QString text = lineBuf.left(t.end()) + QString::fromLatin1(QUrl::toPercentEncoding(ticket)) + lineBuf.mid(amp);
    if (!text.contains(QLatin1String(" width="), Qt::CaseInsensitive)) {
        const MarkSpan p = findProgramMark(text, shared::kImageTag);
        if (p && p.end() < text.size())
            text = text.left(p.end() + 1) + QStringLiteral("WIDTH=\"500\"") + text.mid(p.end());
    }
    return text;
}

QString PositionText(int position, int count)
{
    return shared::numberText(position) + QStringLiteral("/") + shared::numberText(count);
}

QString DefaultJoinFileName(const QString& sourceFolder)
{
    QString name = sourceFolder;
    const QString kob = QStringLiteral("-KOB");
    const QString kobetsu = QStringLiteral("個別");
    int i = name.indexOf(kob);
    if (i >= 0) name.remove(i, kob.size());
    else if ((i = name.indexOf(kobetsu)) >= 0) name.remove(i, kobetsu.size());
    return name + QStringLiteral("-KET") + QStringLiteral(".htm");
}

PageSource::PageSource(QByteArray bytes)
    : m_bytes(std::move(bytes)), m_mark(platform::byteOrderMarkSize(m_bytes)), m_charset(platform::pageCharset(m_bytes))
{
}

namespace {
bool utf16(platform::PageCharset charset)
{
    return charset == platform::PageCharset::Utf16Le || charset == platform::PageCharset::Utf16Be;
}
// Whether the code unit at `i` of the body is `c`: a byte, or in UTF-16 two.
bool unitIs(QByteArrayView body, qsizetype i, platform::PageCharset charset, char c)
{
    if (!utf16(charset)) return body[i] == c;
    const bool little = charset == platform::PageCharset::Utf16Le;
    return body[i + (little ? 0 : 1)] == c && body[i + (little ? 1 : 0)] == 0;
}
} // namespace

// Where the first LF at or after `from` stands in the body; -1 for none.
qsizetype PageSource::lineFeedFrom(qsizetype from) const
{
    const QByteArrayView b = body();
    if (!utf16(m_charset)) return b.indexOf('\n', from);
    for (qsizetype i = from; i + 2 <= b.size(); i += 2)
        if (unitIs(b, i, m_charset, '\n')) return i;
    return -1;
}

// Where the last LF that ends before `before` stands in the body; -1 for none.
qsizetype PageSource::lineFeedBefore(qsizetype before) const
{
    const QByteArrayView b = body();
    if (!utf16(m_charset)) return before > 0 ? b.lastIndexOf('\n', before - 1) : -1;
    for (qsizetype i = (before - 2) & ~qsizetype(1); i >= 0; i -= 2)
        if (unitIs(b, i, m_charset, '\n')) return i;
    return -1;
}

std::optional<PageSource::Line> PageSource::lineAt(qsizetype at) const
{
    const QByteArrayView b = body();
    if (at >= b.size()) return std::nullopt;
    const qsizetype unit = utf16(m_charset) ? 2 : 1;
    const qsizetype lf = lineFeedFrom(at);
    if (lf < 0) return Line{at, b.size() - at, 0};
    const bool cr = lf >= at + unit && unitIs(b, lf - unit, m_charset, '\r');
    return cr ? Line{at, lf - unit - at, 2 * unit} : Line{at, lf - at, unit};
}

std::optional<PageSource::Line> PageSource::lineBefore(qsizetype end) const
{
    if (end <= 0) return std::nullopt;
    const qsizetype unit = utf16(m_charset) ? 2 : 1;
    // The line's own LF, if it has one, stands just before `end`.
    const bool ownLf = end >= unit && end % unit == 0 && unitIs(body(), end - unit, m_charset, '\n');
    const qsizetype previous = lineFeedBefore(ownLf ? end - unit : end);
    return lineAt(previous < 0 ? 0 : previous + unit);
}

QString PageSource::text(const Line& line) const
{
    const QByteArrayView bytes = body().sliced(line.at, line.size);
    if (m_charset == platform::PageCharset::Cp932)
        return platform::cp932::decode(QByteArray::fromRawData(bytes.data(), bytes.size()));
    return platform::decodePageBytes(bytes, m_charset);
}

QString PageSource::lineEnd(const Line& line) const
{
    const qsizetype unit = utf16(m_charset) ? 2 : 1;
    return line.end == 0 ? QString() : line.end == unit ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

void PageSource::forEachLine(const std::function<bool(const Line&, const QString&)>& visit) const
{
    for (auto line = lineAt(0); line; line = lineAt(line->next()))
        if (!visit(*line, text(*line))) return;
}

QString PageSource::joinedText() const
{
    QString out;
    bool first = true;
    forEachLine([&](const Line&, const QString& text) {
        if (!first) out += QStringLiteral("\r\n");
        first = false;
        out += text;
        return true;
    });
    return out;
}

std::optional<LineEdit> EditFirstLine(const PageSource& page,
                                      const std::function<std::optional<QString>(const QString&)>& change)
{
    std::optional<LineEdit> edit;
    page.forEachLine([&](const PageSource::Line& line, const QString& text) {
        if (auto changed = change(text)) edit = LineEdit{line, std::move(*changed)};
        return !edit;
    });
    return edit;
}

bool IsMarkedPage(const PageSource& page)
{
    bool marked = false;
    page.forEachLine([&marked](const PageSource::Line&, const QString& text) {
        return !(marked = shared::hasProgramMark(text, kUnneededTest));
    });
    return marked;
}

std::optional<LineEdit> WithUnneededMark(const PageSource& page)
{
    return EditFirstLine(page, [](const QString& line) -> std::optional<QString> {
        const MarkSpan head = findProgramMark(line, shared::kNumberHeading);
        if (!head) return std::nullopt;
        return line.left(head.end()) + kUnneededMark + line.mid(head.end());
    });
}

std::optional<LineEdit> WithoutUnneededMark(const PageSource& page)
{
    return EditFirstLine(page, [](const QString& line) -> std::optional<QString> {
        const MarkSpan mark = findProgramMark(line, kUnneededMark);
        if (!mark) return std::nullopt;
        return line.left(mark.at) + line.mid(mark.end());
    });
}

void MarkCheck::line(QStringView text)
{
    // A "不要" mark: each of its ends stands in a whole one.
    for (const QString* end : {&shared::kUnneededOpen, &shared::kUnneededWord}) {
        for (MarkSpan e = findProgramMark(text, *end); e && m_damage == DamagedMark::None;
             e = findProgramMark(text, *end, e.end())) {
            // The whole mark holds this end: it starts at it or three letters ("<B>") before.
            const MarkSpan whole = findProgramMark(text, kUnneededTest, std::max<qsizetype>(0, e.at - 3));
            if (!whole || whole.at > e.at || whole.end() < e.end()) m_damage = DamagedMark::Unneeded;
        }
    }
    // A memo block: its start, the "</font>" that ends the memo, then its end, over any lines.
    qsizetype at = 0;
    while (m_damage == DamagedMark::None) {
        if (!m_inMemo) {
            const MarkSpan start = findProgramMark(text, shared::kMemoStart, at);
            if (!start) return;
            m_inMemo = true;
            m_memoClosed = false;
            at = start.end();
        }
        const MarkSpan end = findProgramMark(text, shared::kMemoEnd, at);
        if (!m_memoClosed) {
            const MarkSpan close = findProgramMark(text, shared::kMemoTextEnd, at);
            if (close && (!end || close.at < end.at)) {
                m_memoClosed = true;
                at = close.end();
                continue;
            }
            if (end) m_damage = DamagedMark::Memo; // the block ends before its memo does
            return;
        }
        if (!end) return;
        m_inMemo = false;
        at = end.end();
    }
}

DamagedMark MarkCheck::result() const
{
    return m_inMemo && m_damage == DamagedMark::None ? DamagedMark::Memo : m_damage;
}

DamagedMark DamagedMarkOf(const PageSource& page)
{
    MarkCheck check;
    page.forEachLine([&check](const PageSource::Line&, const QString& text) {
        check.line(text);
        return true;
    });
    return check.result();
}

QString DamagedMarkText(DamagedMark damage)
{
    return damage == DamagedMark::Unneeded ? kDamagedUnneededMark
           : damage == DamagedMark::Memo   ? kDamagedMemo
                                           : QString();
}

PageSource PageSourceOf(const QByteArray& bytes) { return PageSource(bytes); }

std::optional<PageSource> ReadPageSource(const QString& path)
{
    auto bytes = platform::readFileBytes(path, platform::readBound(platform::FileKind::BrowserFile));
    if (!bytes) return std::nullopt;
    return PageSource(std::move(*bytes));
}

namespace {
// The page's bytes with those of its body from `from` to `to` changed to decode to `now`.
std::optional<QByteArray> withBodyPart(const PageSource& page, qsizetype from, qsizetype to, const QString& now)
{
    const QByteArrayView body = page.body();
    const auto changed = platform::editPageBytes(body.sliced(from, to - from), page.charset(), now);
    if (!changed) return std::nullopt;
    QByteArray out;
    out.reserve(page.mark().size() + from + changed->size() + body.size() - to);
    out += page.mark();
    out += body.first(from);
    out += *changed;
    out += body.sliced(to);
    return out;
}

// Where the lines of a text given whole are parted.
constexpr QStringView kTextLineEnd = u"\r\n";

// The line of `text` (lines joined by CR LF) that ends at `end`: where it starts.
qsizetype pieceStartBefore(QStringView text, qsizetype end)
{
    const qsizetype crLf = end >= 2 ? text.lastIndexOf(kTextLineEnd, end - 2) : -1;
    return crLf < 0 ? 0 : crLf + 2;
}
// The line of `text` that starts at `at`: where it ends.
qsizetype pieceEndAfter(QStringView text, qsizetype at)
{
    const qsizetype crLf = text.indexOf(kTextLineEnd, at);
    return crLf < 0 ? text.size() : crLf;
}
} // namespace

std::optional<QByteArray> PageBytesWith(const PageSource& page, QStringView text)
{
    const qsizetype bodySize = page.body().size();
    const qsizetype noMore = text.size() + 1; // past the text's last line
    // The lines alike from the start: the page's up to `oldAt`, the text's up to `newAt`.
    qsizetype oldAt = 0;
    qsizetype newAt = 0;
    while (newAt < noMore) {
        const auto line = page.lineAt(oldAt);
        if (!line) break;
        const qsizetype end = pieceEndAfter(text, newAt);
        if (page.text(*line) != text.sliced(newAt, end - newAt)) break;
        // A last line without its end is kept only as the text's last: a line after it needs one.
        if (line->end == 0 && end != text.size()) break;
        oldAt = line->next();
        newAt = end == text.size() ? noMore : end + 2;
    }
    if (oldAt == bodySize && newAt == noMore) return page.bytes();
    // The lines alike from the end, none of them among those: the page's from `oldEnd`, the
    // text's from past `newEnd`.
    qsizetype oldEnd = bodySize;
    qsizetype newEnd = text.size();
    while (oldEnd > oldAt && newAt < noMore && newEnd >= 0) {
        const qsizetype start = pieceStartBefore(text, newEnd);
        if (start < newAt) break;
        const auto line = page.lineBefore(oldEnd);
        if (page.text(*line) != text.sliced(start, newEnd - start)) break;
        oldEnd = line->at;
        newEnd = start - 2;
    }
    // The text's lines between, each with the line end of the page's line it replaces (CR LF
    // past the old ones); the text's last line keeps the end of the page's last line, none where
    // the file ended without one.
    const auto lastLine = page.lineBefore(bodySize);
    QString now;
    auto replaced = page.lineAt(oldAt);
    if (newAt < noMore && newEnd >= newAt) {
        for (qsizetype at = newAt;;) {
            const qsizetype end = pieceEndAfter(text, at);
            now += text.sliced(at, end - at);
            if (end == text.size()) now += lastLine ? page.lineEnd(*lastLine) : kTextLineEnd.toString();
            else now += replaced && replaced->end > 0 ? page.lineEnd(*replaced) : kTextLineEnd.toString();
            if (end >= newEnd) break;
            at = end + 2;
            if (replaced) replaced = page.lineAt(replaced->next());
        }
    }
    return withBodyPart(page, oldAt, oldEnd, now);
}

std::optional<QByteArray> PageBytesWith(const PageSource& page, const LineEdit& edit)
{
    if (page.text(edit.line) == edit.text) return page.bytes();
    return withBodyPart(page, edit.line.at, edit.line.next(), edit.text + page.lineEnd(edit.line));
}

QString NotRewrittenReason(const PageSource& page)
{
    return kNotInItsSet.arg(QString::fromLatin1(platform::pageCharsetName(page.charset())));
}

RewriteStatus RewritePage(const QString& pagePath,
                          const std::function<std::optional<LineEdit>(const PageSource&)>& change, QString* error)
{
    const auto page = ReadPageSource(pagePath);
    if (!page) {
        if (error) *error = QStringLiteral("cannot read ") + pagePath;
        return RewriteStatus::Failed;
    }
    const auto changed = change(*page);
    if (!changed) return RewriteStatus::Unchanged;
    const auto bytes = PageBytesWith(*page, *changed);
    if (!bytes) {
        if (error) *error = NotRewrittenReason(*page);
        return RewriteStatus::NotInItsSet;
    }
    if (!platform::atomicWrite(pagePath, *bytes, error)) return RewriteStatus::Failed;
    return RewriteStatus::Changed;
}

} // namespace tovrin::browsing
