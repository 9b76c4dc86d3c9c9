#include "patentweb/IndividualFiles.h"

#include "patentweb/ActiveContent.h"
#include "patentweb/ClipDownload.h"
#include "patentweb/ProcessedFile.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace tovrin::patentweb {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Drops `text` up to and including the first `mark`, when it holds one.
void dropThrough(QString& text, const QString& mark)
{
    const qsizetype i = text.indexOf(mark);
    if (i >= 0) text.remove(0, i + mark.size());
}

// The attribute text "name=value " of the tag `tag`, written with `name`: found in any case, its
// value bare also where a browser put it in quotes, up to the first blank after it or the tag's
// end; empty when the tag has none.
QString attribute(const QString& tag, const QString& name)
{
    const qsizetype a = tag.indexOf(name, 0, Qt::CaseInsensitive);
    if (a < 0) return {};
    const qsizetype v = a + name.size();
    if (v < tag.size() && (tag[v] == QLatin1Char('"') || tag[v] == QLatin1Char('\''))) {
        const qsizetype q = tag.indexOf(tag[v], v + 1);
        const QStringView value = QStringView(tag).mid(v + 1, q < 0 ? -1 : q - v - 1);
        if (!value.contains(QLatin1Char(' '))) return name + value.toString() + QLatin1Char(' ');
    }
    qsizetype e = tag.indexOf(QLatin1Char(' '), a);
    if (e < 0) e = tag.size();
    return name + tag.mid(v, e - v) + QLatin1Char(' ');
}
// A line break before every link, centring and font tag, in one pass over the text.
QString breakBeforeMarks(const QString& text)
{
    static const QLatin1StringView marks[] = {QLatin1StringView("<A HREF="), QLatin1StringView("<A HRef="),
                                              QLatin1StringView("<CENTER>"), QLatin1StringView("<center>"),
                                              QLatin1StringView("<FONT ")};
    QString out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0; i = text.indexOf(QLatin1Char('<'), i + 1)) {
        const QStringView rest = QStringView(text).mid(i);
        for (const auto& mark : marks) {
            if (rest.startsWith(mark)) {
                out.append(QStringView(text).mid(from, i - from));
                out.append(kCrLf);
                from = i;
                break;
            }
        }
    }
    out.append(QStringView(text).mid(from));
    return out;
}
} // namespace

QString DefaultKobFolder(const QString& input)
{
    const qsizetype slash = input.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = input.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash + 1 ? input.left(dot) : input;
    return stem + kKobSuffix;
}

QString KobFolderPath(const QString& answer, const QString& inputFileName)
{
    if (QDir::isAbsolutePath(answer)) return answer;
    return QDir::cleanPath(QFileInfo(inputFileName).absoluteDir().filePath(answer));
}

bool IsPlainFileName(const QString& number) { return IsPlainClipName(number); }

QString IndividualFileText(const QString& record, const QString& number, const QString& host)
{
    QString r = record;
    // The navigation head ends "</font></b>"; a "</b>" further on is body text and stays.
    if (r.contains(processed::kNextText)) {
        dropThrough(r, QStringLiteral("</font>"));
        qsizetype i = 0;
        while (i < r.size() && r[i] == QLatin1Char(' ')) ++i;
        if (QStringView(r).mid(i).startsWith(QLatin1String("</b>"))) r.remove(0, i + 4);
    }
    r.remove(QStringLiteral("&nbsp;"));
    r.remove(QStringLiteral("nbsp;"));
    if (const qsizetype p = r.indexOf(QStringLiteral("<P>")); p >= 0)
        r.replace(p, 3, QStringLiteral("</FONT>") + kCrLf);
    if (const qsizetype c = r.indexOf(QStringLiteral("<CENTER>")); c >= 0)
        r = QStringLiteral("<center>") + r.left(c) + QStringLiteral("</center>") + r.mid(c);
    // A record that holds a memo block, also as a browser wrote it back, gets no second one.
    if (!shared::hasProgramMark(r, processed::kMemoStart)) {
        if (const auto a = shared::findProgramMark(r, QStringLiteral("<B>Abstract:")))
            r.insert(a.at, kCrLf + processed::kMemoOpen + processed::kMemoClose + kCrLf);
    }

    QString d = kIndividualFileFirstLine + kCrLf;
    // The page runs no script: its policy, on the META line, says so to the browser.
    d += QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">") +
         contentSecurityPolicyMeta({}) + kCrLf;
    d += QStringLiteral("<TITLE>") + number + QStringLiteral("</TITLE>") + kCrLf;
    d += QStringLiteral("<BODY>") + r + QStringLiteral("</BODY></HTML>") + kCrLf;
    d = breakBeforeMarks(d);

    // The first image asks the clip service; its width and height are its own. A page that
    // spelt it "<IMG " gets the same tag: the first "<IMG " that carries a name of its own. Both
    // are read in any case, as a browser writes a record back.
    const auto cs = Qt::CaseInsensitive;
    qsizetype i = d.indexOf(QStringLiteral("<IMAGE "), 0, cs);
    if (i < 0) {
        qsizetype name = -1; // the next "NAME=" at or after k
        qsizetype end = -1;  // the next ">" at or after k
        for (qsizetype k = d.indexOf(QStringLiteral("<IMG "), 0, cs); k >= 0;
             k = d.indexOf(QStringLiteral("<IMG "), k + 5, cs)) {
            if (name < k && (name = d.indexOf(QStringLiteral("NAME="), k, cs)) < 0) break;
            if (end < k) end = d.indexOf(QLatin1Char('>'), k);
            if (end < 0 || name < end) {
                i = k;
                break;
            }
        }
    }
    const qsizetype nameAt = i < 0 ? -1 : d.indexOf(QStringLiteral("NAME="), i, cs);
    const qsizetype close = nameAt < 0 ? -1 : d.indexOf(QLatin1Char('>'), nameAt);
    if (close >= 0) {
        const QString tag = d.mid(i, close - i);
        const QString tagText = QStringLiteral("<IMAGE ") + attribute(tag, QStringLiteral("width=")) +
                                attribute(tag, QStringLiteral("height=")) +
                                QStringLiteral("Align=\"left\" src=\"http://") + host +
                                QStringLiteral(":80/cgi-bin/getclip?ticket=&patent=") + number + QLatin1Char('"');
        d.replace(i, close - i, tagText);
    }
    // The record is the page's text: the file keeps only what an abstract page shows.
    return sanitizeHtml(d) + kCrLf;
}

// ---- IndividualFileWriter

namespace {
// Records a worker takes at a time (handing over each record alone costs more than its file),
// and batches queued per worker: enough to keep them busy, few enough that memory stays flat.
constexpr qsizetype kBatchSize = 32;
constexpr qsizetype kBatchesPerWorker = 4;
} // namespace

IndividualFileWriter::IndividualFileWriter(platform::ReplaceMany& files, QString folder, QString host, Report report)
    : m_files(files), m_folder(std::move(folder)), m_host(std::move(host)), m_report(std::move(report))
{
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
    m_batch.reserve(kBatchSize);
    m_writer = std::thread([this] { writeInOrder(); });
}

IndividualFileWriter::~IndividualFileWriter()
{
    {
        std::lock_guard lock(m_lock);
        m_dropping = true;
    }
    stopWriter();
    m_pool.waitForDone();
}

void IndividualFileWriter::add(QString recordText, int recordNo)
{
    m_batch.push_back({std::move(recordText), recordNo});
    if (qsizetype(m_batch.size()) >= kBatchSize) submit();
}

void IndividualFileWriter::finish()
{
    submit();
    stopWriter();
    reportDone();
}

int IndividualFileWriter::notWritten() const
{
    std::lock_guard lock(m_lock);
    return m_notWritten;
}

IndividualFileWriter::Page IndividualFileWriter::make(const Item& item) const
{
    const processed::Record record = processed::ParseRecord(processed::NormaliseRecordText(item.text));
    const QString& number = record.number;
    const QString no = QString::number(item.recordNo) + QStringLiteral("件目：");
    if (number.isEmpty()) return {{}, {}, no + QStringLiteral("番号がないので個別ファイルを作りませんでした。")};
    if (!IsPlainFileName(number))
        return {{},
                {},
                no + QStringLiteral("番号「") + number +
                    QStringLiteral("」はファイル名にできないので個別ファイルを作りませんでした。")};
    const QString path = platform::joinPath(m_folder, number + QStringLiteral(".htm"));
    // The line it gets should its file not be written.
    return {path, platform::encodeForFile(IndividualFileText(record.text, number, m_host)), no + kNotWritten + path};
}

void IndividualFileWriter::submit()
{
    if (!m_batch.empty()) {
        auto done = std::make_shared<std::promise<std::vector<Page>>>();
        auto pages = done->get_future();
        m_pool.start([this, done, batch = std::move(m_batch)] {
            std::vector<Page> made;
            made.reserve(batch.size());
            for (const Item& item : batch) made.push_back(make(item));
            done->set_value(std::move(made));
        });
        m_batch = {};
        m_batch.reserve(kBatchSize);
        const std::size_t room = std::size_t(m_pool.maxThreadCount()) * kBatchesPerWorker;
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this, room] { return m_queue.size() < room; });
        m_queue.push_back(std::move(pages));
    }
    m_changed.notify_all();
    reportDone();
}

void IndividualFileWriter::writeInOrder()
{
    for (;;) {
        std::future<std::vector<Page>> batch;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
            if (m_queue.empty()) return;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_changed.notify_all();
        const std::vector<Page> pages = batch.get();
        QStringList lines;
        for (const Page& page : pages) {
            if (!page.path.isEmpty()) {
                {
                    std::lock_guard lock(m_lock);
                    if (m_dropping) break;
                }
                if (m_files.write(page.path, page.bytes)) continue;
            }
            lines << page.line;
        }
        std::lock_guard lock(m_lock);
        m_notWritten += int(lines.size());
        m_lines += lines;
    }
}

void IndividualFileWriter::reportDone()
{
    QStringList lines;
    {
        std::lock_guard lock(m_lock);
        lines.swap(m_lines);
    }
    for (const QString& line : lines) m_report(line);
}

void IndividualFileWriter::stopWriter()
{
    if (!m_writer.joinable()) return;
    {
        std::lock_guard lock(m_lock);
        m_closing = true;
    }
    m_changed.notify_all();
    m_writer.join();
}

} // namespace tovrin::patentweb
