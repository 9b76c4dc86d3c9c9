#include "browsing/PageFiles.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "shared/NumberText.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace tovrin::browsing {

using platform::joinPath;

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
    const int t = line.indexOf(QLatin1String("<TITLE>"));
    if (t >= 0) {
        const int te = line.indexOf(QLatin1String("</TITLE>"), t + 7);
        if (te >= 0) number = PageNumberFromTitle(line.mid(t + 7, te - t - 7));
    }
    const int i = line.indexOf(QLatin1String("<IMAGE"));
    if (i >= 0) {
        const int gt = line.indexOf(QLatin1Char('>'), i);
        if (gt >= 0) {
            const QString tag = QStringLiteral("<IMAGE WIDTH=") + q + QStringLiteral("50%") + q +
                                QStringLiteral(" Align=") + q + QStringLiteral("left") + q + QStringLiteral(" src=") + q +
                                DrawingFileName(number) + q + QStringLiteral(">");
            line = line.left(i) + tag + line.mid(gt + 1);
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

PageView BuildPageView(const QStringList& pageLines)
{
    PageView view;
    for (const QString& line : pageLines) view.lines << viewLine(line, view.number, view.hasDrawingTag);
    return view;
}

QByteArray ViewBytes(const QStringList& lines)
{
    if (lines.isEmpty()) return {};
    // The page's own declaration would name the set it was read in: the view says UTF-8.
    return labelledUtf8(platform::encodeLinesUtf8(lines));
}

PageViewFile BuildPageViewFile(const std::function<std::optional<QString>()>& next)
{
    PageViewFile view;
    QByteArray bytes("\xEF\xBB\xBF");
    bool any = false;
    while (const auto line = next()) {
        any = true;
        bytes += viewLine(*line, view.number, view.hasDrawingTag).toUtf8();
        bytes += "\r\n";
    }
    if (any) view.bytes = labelledUtf8(std::move(bytes));
    return view;
}

QString FirstView(const QString& lineBuf, const QString& ticket)
{
    const QString key = QStringLiteral("?ticket=");
    const int t = lineBuf.indexOf(key);
    if (t < 0) return QStringLiteral("\r\n") + kGuideText;
    const int amp = lineBuf.indexOf(QLatin1Char('&'), t + key.size());
    if (amp < 0) return lineBuf;
    QString text = lineBuf.left(t + key.size()) + QString::fromLatin1(QUrl::toPercentEncoding(ticket)) + lineBuf.mid(amp);
    if (!text.contains(QLatin1String(" width=")) && !text.contains(QLatin1String(" WIDTH="))) {
        const int p = text.indexOf(QLatin1String("<IMAGE"));
        if (p >= 0 && p + 6 < text.size())
            text = text.left(p + 7) + QStringLiteral("WIDTH=\"500\"") + text.mid(p + 6);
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

bool IsMarkedPage(const QStringList& lines)
{
    for (const auto& l : lines)
        if (l.contains(kUnneededTest)) return true;
    return false;
}

std::optional<QStringList> WithUnneededMark(const QStringList& lines)
{
    const QString head = QStringLiteral("<CENTER><B>");
    QStringList out = lines;
    for (auto& l : out) {
        const int p = l.indexOf(head);
        if (p < 0) continue;
        l = l.left(p + head.size()) + kUnneededMark + l.mid(p + head.size());
        return out;
    }
    return std::nullopt;
}

std::optional<QStringList> WithoutUnneededMark(const QStringList& lines)
{
    QStringList out = lines;
    for (auto& l : out) {
        const int p = l.indexOf(kUnneededMark);
        if (p < 0) continue;
        const int q = l.indexOf(QLatin1String("</font>"), p);
        l = l.left(p) + l.mid(q + 7);
        return out;
    }
    return std::nullopt;
}

PageSource PageSourceOf(const QByteArray& bytes)
{
    PageSource page;
    page.charset = platform::pageCharset(bytes);
    const qsizetype mark = platform::byteOrderMarkSize(bytes);
    page.mark = bytes.left(mark);
    const QByteArrayView body = QByteArrayView(bytes).sliced(mark);
    using platform::PageCharset;
    // A line ends at LF, its CR before it taken off the text; in UTF-16 each is a code unit of
    // two bytes.
    const bool utf16 = page.charset == PageCharset::Utf16Le || page.charset == PageCharset::Utf16Be;
    const qsizetype unit = utf16 ? 2 : 1;
    const bool little = page.charset == PageCharset::Utf16Le;
    auto is = [&](qsizetype i, char c) {
        if (!utf16) return body[i] == c;
        return body[i + (little ? 0 : 1)] == c && body[i + (little ? 1 : 0)] == 0;
    };
    qsizetype from = 0;
    for (qsizetype i = 0; i + unit <= body.size(); i += unit) {
        if (!is(i, '\n')) continue;
        const qsizetype textEnd = i >= from + unit && is(i - unit, '\r') ? i - unit : i;
        page.raw << body.sliced(from, i + unit - from).toByteArray();
        page.lines << platform::decodePageBytes(body.sliced(from, textEnd - from), page.charset);
        from = i + unit;
    }
    if (from < body.size()) {
        page.raw << body.sliced(from).toByteArray();
        page.lines << platform::decodePageBytes(body.sliced(from), page.charset);
    }
    return page;
}

std::optional<PageSource> ReadPageSource(const QString& path)
{
    const auto bytes = platform::readFileBytes(path, platform::readBound(platform::FileKind::BrowserFile));
    if (!bytes) return std::nullopt;
    return PageSourceOf(*bytes);
}

std::optional<QByteArray> PageBytesWith(const PageSource& page, const QStringList& lines)
{
    const qsizetype oldCount = page.lines.size();
    const qsizetype newCount = lines.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && page.lines[head] == lines[head]) ++head;
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head && page.lines[oldCount - 1 - tail] == lines[newCount - 1 - tail]) ++tail;
    if (head == oldCount && head == newCount) return page.mark + page.raw.join();
    auto lineEnd = [&](qsizetype i) -> QString {
        if (i < 0 || i >= oldCount) return QStringLiteral("\r\n");
        const QString text = platform::decodePageBytes(page.raw[i], page.charset);
        if (text.endsWith(QStringLiteral("\r\n"))) return QStringLiteral("\r\n");
        if (text.endsWith(QLatin1Char('\n'))) return QStringLiteral("\n");
        return {};
    };
    // The lines that differ, as one piece of bytes and the text it is to decode to: each line
    // with the line end of the line it replaces (CR LF past the old ones; the last keeps the old
    // last line's end, none where the file ended without one).
    QByteArray was;
    for (qsizetype i = head; i < oldCount - tail; ++i) was += page.raw[i];
    QString now;
    for (qsizetype i = head; i < newCount - tail; ++i) {
        QString end = i == newCount - 1 ? lineEnd(oldCount - 1) : lineEnd(i);
        if (end.isEmpty() && i != newCount - 1) end = QStringLiteral("\r\n");
        now += lines[i] + end;
    }
    const auto changed = platform::editPageBytes(was, page.charset, now);
    if (!changed) return std::nullopt;
    QByteArray out = page.mark;
    for (qsizetype i = 0; i < head; ++i) out += page.raw[i];
    out += *changed;
    for (qsizetype i = oldCount - tail; i < oldCount; ++i) out += page.raw[i];
    return out;
}

QString NotRewrittenReason(const PageSource& page)
{
    return kNotInItsSet.arg(QString::fromLatin1(platform::pageCharsetName(page.charset)));
}

RewriteStatus RewritePage(const QString& pagePath, const std::function<std::optional<QStringList>(const QStringList&)>& change,
                          QString* error)
{
    const auto page = ReadPageSource(pagePath);
    if (!page) {
        if (error) *error = QStringLiteral("cannot read ") + pagePath;
        return RewriteStatus::Failed;
    }
    const auto changed = change(page->lines);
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
