/*
 * Fetches the drawing for one patent record, to print beside it. fetchClip tries three sources in
 * order: a clip saved inside the input page, then a drawing that an earlier run kept in the source
 * folder, then the clip service by record number. For the service, download() loops over request()
 * replies until a picture arrives or a limit runs out, and failed replies may be printed into the
 * record's empty drawing box. A downloaded PNG is turned into a GIF by the session's gif writer,
 * shown, optionally kept beside the page, and its work files are deleted. The ticket, address
 * form, timers and dead-service answer persist across records of one job; drawingPrinted()
 * supplies the time shown with the next record.
 */
#include "patentweb/ClipDownload.h"

#include "jobrunner/PaperWidth.h"
#include "patentweb/PatentWebLogin.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/FontMap.h"
#include "platform/GifWriter.h"
#include "platform/Letters.h"
#include "platform/Http.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "shared/NumberText.h"
#include "shared/SavedPage.h"
#include "shared/ServiceHosts.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <cmath>

namespace tovrin::patentweb {

namespace {
// With switchHostForm, a single request slower than this moves the next record's first request to
// the other address form.
constexpr qint64 kSlowMs = 20000;

bool isLogin(const QByteArray& b) { return b.startsWith("NO"); }
bool isBusy(const QByteArray& b) { return b.startsWith("Con"); }
// Bytes 1 and 2 of the PNG signature; byte 0 is not checked.
bool isPicture(const QByteArray& b) { return b.size() >= 3 && b[1] == 'P' && b[2] == 'N'; }
bool isGifReply(const QByteArray& b) { return b.startsWith("GIF8"); }

// The report's reply text: tags and control characters gone, blanks run together.
QString replyText(const QByteArray& body)
{
    // Only the first 1000 bytes are read, as Latin-1, so any byte maps to one character.
    QString t = QString::fromLatin1(body.left(1000));
    QString out;
    bool inTag = false;
    for (const QChar c : std::as_const(t)) {
        if (c == QLatin1Char('<')) inTag = true;
        else if (c == QLatin1Char('>') && inTag) {
            inTag = false;
            // A closing '>' becomes a blank so the words on either side of a tag stay apart, e.g.
            // "<b>Err</b>or" gives " Err or" before simplifying.
            out += QLatin1Char(' ');
        } else if (!inTag) out += c < QLatin1Char(' ') ? QLatin1Char(' ') : c;
    }
    // Trims the ends and folds each run of whitespace into one blank.
    return out.simplified();
}

// The longest head of `text` that is no wider than `width` on the printer.
qsizetype fittingLength(const platform::Printer& p, const QString& text, double width)
{
    return jobrunner::fittingLength(
        text, width, [&p](const QString& t) { return p.textWidth(t); }, false, false);
}

constexpr double kReportFontSize = 7;
constexpr double kReportLine = 3.2;
constexpr int kReplyLines = 2;

// Truncates, so 1999 ms counts as 1 second.
int wholeSeconds(qint64 ms) { return int(ms / 1000); }
} // namespace

QSizeF FitPatentWebDrawing(const QSize& pixels, double box)
{
    // Example: 100x60 pixels is 1500x900 twips; with box 75 the loop runs 29 times (0.9^29 ≈
    // 0.047), giving about 70.6x42.4.
    double w = pixels.width() * 15.0;
    double h = pixels.height() * 15.0;
    do {
        w *= 0.9;
        h *= 0.9;
    } while (h > box || w > box);
    return {w, h};
}

bool IsPlainClipName(const QString& name)
{
    // Only the listed characters pass, so a name can hold no path separator; the leading-dot test
    // rules out "." and "..".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                        c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!ok) return false;
    }
    return true;
}

bool IsGifClip(const QString& clipName) { return clipName.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive); }

QString GifNameFor(const QString& clipName)
{
    // The ".png" search is case-sensitive: "a.PNG" gives an empty name, "abc.png.x" gives
    // "abc.gif".
    const qsizetype png = clipName.indexOf(QStringLiteral(".png"));
    if (png >= 0) return clipName.left(png) + QStringLiteral(".gif");
    return clipName.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive) ? clipName : QString();
}

QString ClipUrl(const QString& host, bool portForm, const QString& ticket, const QString& number)
{
    return QStringLiteral("http://") + host + (portForm ? QStringLiteral(":80") : QString()) +
           QStringLiteral("/cgi-bin/getclip?ticket=") + shared::urlPart(ticket) + QStringLiteral("&patent=") +
           shared::urlPart(number);
}

ClipDownloader::ClipDownloader(Session& session, const ClipSpec& spec, ClipView& view, platform::Printer* reportPrinter)
    : m_s(session), m_spec(spec), m_view(view), m_printer(reportPrinter), m_files(session.state.ProgramFolder)
{
}

QByteArray ClipDownloader::request(bool portForm, const QString& number)
{
    // Split 1 records the seconds into the sequence before a port-form request, and split 2 the
    // seconds after any request; both go into the drawing log.
    if (portForm) m_split[1] = wholeSeconds(m_sequence.elapsed());
    QElapsedTimer t;
    t.start();
    ++m_requests;
    const auto r =
        m_s.io.http.get(ClipUrl(shared::patentWebHost(), portForm, m_ticket, number), m_spec.timeoutMs, kClipBounds);
    m_split[2] = wholeSeconds(m_sequence.elapsed());
    // After a slow port-form request the choice becomes 99, so download() starts the next record
    // in plain form; after a slow plain request it becomes 0.
    if (m_spec.switchHostForm && t.elapsed() > kSlowMs) m_hostChoice = portForm ? 99 : 0;
    // A reply that came but not whole is a failed reply, not a silent service.
    m_lastNoReply =
        !r.ok && (r.failure == platform::HttpFailure::NoReply || r.failure == platform::HttpFailure::TimedOut);
    // With no reply, an empty array is returned; it matches none of download()'s reply tests and
    // so counts as a failed reply.
    if (!r.ok) return m_lastNoReply ? QByteArray() : r.error.toUtf8();
    // Only a whole reply counts as a picture; a picture (PNG or GIF) under any other status is a
    // failed reply.
    if (r.status != 200 && (isPicture(r.body) || isGifReply(r.body)))
        return QByteArrayLiteral("HTTP ") + QByteArray::number(r.status);
    // A non-picture body under any status is returned as it is, so a "NO" login page is still
    // recognised.
    return r.body;
}

void ClipDownloader::reportFailure(const QByteArray& body)
{
    // Counted even when pageReport is off, so download()'s limit of failed replies holds either
    // way.
    ++m_attempts;
    m_report += QString::fromLatin1(body.left(1000));
    if (!m_spec.pageReport) return;
    // The page report is printed only when the caller passed a valid box.
    if (m_printer && m_reportBox.isValid()) printReport(body);
    m_view.showFailure(m_report, 0, 0);
    // Lets the window repaint while download() is still in its retry loop.
    m_s.io.events.pump();
}

void ClipDownloader::reportLost(const QString& text)
{
    m_view.showFailure(text, m_spec.giveUpLeft, m_spec.giveUpTop);
    if (m_spec.drawingLog) m_log += text + QStringLiteral("\r\n");
}

void ClipDownloader::askOnDeadService()
{
    // Asked at most once per downloader, whatever the answer.
    if (m_askedDead) return;
    m_askedDead = true;
    const auto answer = m_s.io.dialogs.message(
        {kDeadClipService, m_s.state.ProductTitle, platform::Buttons::YesNo, platform::Icon::Question, 1});
    // Yes makes fetchClip skip download() for every later record of the job.
    m_dropDrawings = answer == platform::Answer::Yes;
}

void ClipDownloader::printReport(const QByteArray& body)
{
    // Inside the record's drawing box, which stays empty: the head line and the reply's first
    // lines, each cut to the box's width; what the box cannot hold is left out.
    auto& p = *m_printer;
    // The caller's font is saved here and restored at the end.
    const platform::PrintFont font = p.font();
    p.setFontName(platform::fonts::kMincho);
    p.setFontSize(kReportFontSize);
    p.setBold(false);
    // The box may reach past the printable width; the report stops at the paper's edge.
    const double width = std::min(m_reportBox.right(), p.pageWidth()) - m_reportBox.left();
    const auto put = [&](const QString& text) {
        // m_reportY is kept between failures of one record, so later reports go on below earlier
        // ones until the box is full.
        if (m_reportY + kReportLine > m_reportBox.bottom()) return false;
        p.moveTo(m_reportBox.left(), m_reportY);
        p.print(text);
        m_reportY += kReportLine;
        return true;
    };
    // m_attempts has already been raised, so the first failure is headed "ND=1".
    const QString head = kReportHead + QString::number(m_attempts) + kReportTail;
    if (put(head.left(fittingLength(p, head, width)))) {
        QString rest = replyText(body);
        for (int i = 0; i < kReplyLines && !rest.isEmpty(); ++i) {
            // The lower bound from unitsOfLetters keeps a cut from being shorter than that length
            // even when the width fits less.
            const qsizetype n = std::max(platform::unitsOfLetters(rest, 1), fittingLength(p, rest, width));
            if (!put(rest.left(n))) break;
            // The next line begins after the cut, without leading blanks.
            rest = rest.mid(n).trimmed();
        }
    }
    p.setFont(font);
}

void ClipDownloader::giveUp(int recordNo)
{
    QString text = kGiveUpText + QStringLiteral(" (code=");
    // Three forms: unnumbered with up to 300 characters of the report, numbered with an empty
    // code, or numbered in numberText form with the report.
    if (!m_spec.numberedGiveUp) text += m_report.left(300);
    else if (!m_spec.numberedGiveUpWithCode) text = QString::number(recordNo) + kGiveUpNumbered + text;
    else text = shared::numberText(recordNo) + kGiveUpNumbered + text + m_report.left(300);
    text += QLatin1Char(')');
    m_view.showFailure(text, m_spec.giveUpLeft, m_spec.giveUpTop);
    // Clears the report and the count, so the next record starts fresh.
    m_report.clear();
    m_attempts = 0;
}

bool ClipDownloader::download(const PatentWebRecord& r, int recordNo, const QString& file)
{
    // Progress and the log line of the last drawing.
    m_view.setStatus(kConnectingStatus);
    // Only the first request of a record can use the plain form; retries always use the port form.
    const bool plain = m_hostChoice == 99;
    // m_lastTime is 0 until drawingPrinted() has run after a download, so the first record shows
    // no time.
    if (m_lastTime != 0) {
        const int seconds = int(m_lastTime);
        m_view.setStatus(QStringLiteral("　★ 図面取込み中　(") +
                         (m_spec.statusSignPlace ? shared::numberText(seconds) : QString::number(seconds)) +
                         (plain ? QStringLiteral("sec)　★") : QStringLiteral("sec)　")));
    }
    if (m_spec.drawingLog && m_lastTime > 0) {
        m_log += QStringLiteral("　★ 図面取込み中　(No.=") + QString::number(recordNo - 1) +
                 QString::number(m_split[0]) + QStringLiteral(", ") + QString::number(m_split[1]) +
                 QStringLiteral(", ") + QString::number(m_split[2]) + QStringLiteral(", ") +
                 QString::number(int(m_lastTime)) + QStringLiteral("sec, Zt=") +
                 (plain ? QStringLiteral("2") : QStringLiteral("1")) + QLatin1Char(' ') +
                 (m_hostChoice < 0 ? QString() : QString::number(m_hostChoice)) + QStringLiteral(")　\r\n");
    }
    // The splits are reset and the sequence timer restarted; drawingPrinted() later reads this
    // timer.
    m_split[0] = m_split[1] = m_split[2] = 0;
    m_sequence.start();
    m_attempts = 0;
    int logins = 0;
    int busy = 0;
    bool anyReply = false; // a reply of any kind came this record
    QByteArray reply = request(!plain, r.NumberHead);
    for (;;) {
        // Any reply counts here, including error text; only time-outs and no-reply failures do
        // not.
        anyReply = anyReply || !m_lastNoReply;
        // Checked after every reply, so ending the program stops the retries.
        if (m_s.io.programEnd.ended()) return false;
        if (isLogin(reply)) {
            if (m_loginDeclined) return false;
            // The fourth "NO" reply of a record gives up instead of logging in again.
            if (++logins > kMaxLogins) break;
            m_view.setStatus(LoginStatusText(m_attempts, m_spec.loginStatusEnding, m_spec.statusSignPlace));
            const auto outcome = PatentWebLogin(m_s, kClipScript, m_ticket);
            if (outcome == LoginOutcome::Ended) return false;
            if (outcome == LoginOutcome::Closed) {
                m_loginDeclined = true;
                return false;
            }
        } else if (isPicture(reply) || (IsGifClip(r.ClipName) && isGifReply(reply))) {
            if (!platform::atomicWrite(file, reply)) {
                reportLost(QString::number(recordNo) + kClipNotSaved + file);
                return false;
            }
            return true;
        } else if (isBusy(reply)) {
            // Busy replies are retried up to kMaxBusyRepeats times and are not counted as failed
            // replies.
            if (++busy > kMaxBusyRepeats) break;
        } else {
            reportFailure(reply);
            // The third failed reply (kMaxFailedReplies) gives up.
            if (m_attempts >= kMaxFailedReplies) break;
        }
        reply = request(true, r.NumberHead);
        // The previous failure stays shown until the next reply has come.
        m_view.hideFailure();
    }
    giveUp(recordNo);
    // The dead-service question follows only a record in which no try got any reply.
    if (!anyReply && !m_s.io.programEnd.ended()) askOnDeadService();
    return false;
}

void ClipDownloader::keepFile(const QString& workFile, const QString& name)
{
    if (!QFile::exists(workFile)) return;
    const auto kept = m_files.keep(workFile, platform::joinPath(m_s.state.SourceFolder, name));
    // An empty path means the copy failed; a renamed copy logs the name it got.
    if (kept.path.isEmpty()) m_log += kNotKept.arg(name);
    else if (kept.renamed) m_log += kKeptAs.arg(name, QFileInfo(kept.path).fileName());
}

std::optional<ClipDownloader::Drawing> ClipDownloader::fetch(const PatentWebRecord& r, int recordNo,
                                                             const QRectF& reportBox)
{
    // A record without any clip name has no drawing and is not counted as not fetched.
    if (r.ClipName.isEmpty() && r.UnusableClipName.isEmpty()) return std::nullopt;
    auto drawing = fetchClip(r, recordNo, reportBox);
    // A fetch cut short by the program's end is not counted.
    if (!drawing && !m_s.io.programEnd.ended()) ++m_notFetched;
    return drawing;
}

std::optional<ClipDownloader::Drawing> ClipDownloader::fetchClip(const PatentWebRecord& r, int recordNo,
                                                                 const QRectF& reportBox)
{
    // The clip a page saved complete holds in its own folders, read only; else asked by number.
    if (!r.ClipSource.isEmpty()) {
        // Only a file placed within the saved page is read; any other address falls through to the
        // name-based path.
        const auto local = shared::pageFileAddress(r.ClipSource, m_s.state.InputFileName);
        if (local.kind == shared::PageFileAddress::InPage) {
            // Opened once and read from the opened file: a regular file within the clip's bound.
            platform::OpenedFile f;
            const auto bytes = f.open(local.path, kClipBounds.maxBytes) ? f.readAll() : std::nullopt;
            QImage picture;
            if (bytes && picture.loadFromData(*bytes)) {
                m_view.showDrawing(picture);
                return Drawing{picture, FitPatentWebDrawing(picture.size(), m_spec.box)};
            }
        }
    }
    // When ClipName is empty, the unusable name is what gets reported.
    if (!IsPlainClipName(r.ClipName)) {
        reportLost(QString::number(recordNo) + kClipNameUnusable +
                   (r.ClipName.isEmpty() ? r.UnusableClipName : r.ClipName));
        return std::nullopt;
    }
    // The box and its first line are set for each record, so its report starts at the box's top.
    m_reportBox = reportBox;
    m_reportY = reportBox.top();
    const QString folder = m_s.state.SourceFolder;
    const bool keep = m_s.state.KeepImageFiles != 0;
    const QString gifName = GifNameFor(r.ClipName);
    const QString keptGif = gifName.isEmpty() ? QString() : platform::joinPath(folder, gifName);
    const QString keptClip = platform::joinPath(folder, r.ClipName);
    QImage picture;
    // A drawing that an earlier run kept beside the page; a file of the user's is never taken.
    QString kept;
    // A kept GIF is preferred; the kept clip itself is used only with useLocalClip.
    if (!keptGif.isEmpty() && m_files.isKept(keptGif)) kept = keptGif;
    else if (m_spec.useLocalClip && m_files.isKept(keptClip)) kept = keptClip;
    if (!kept.isEmpty() && picture.load(kept)) {
        // Without "keep image files", the kept files are deleted once loaded.
        if (!keep) {
            if (!keptGif.isEmpty()) m_files.removeKept(keptGif);
            m_files.removeKept(keptClip);
        }
    } else {
        picture = QImage();
        const QString workClip = m_files.workFile(r.ClipName);
        // An empty work path means the work folder could not be had.
        if (workClip.isEmpty()) {
            m_view.showFailure(kNoWorkFolder, m_spec.giveUpLeft, m_spec.giveUpTop);
            return std::nullopt;
        }
        if (m_dropDrawings || !download(r, recordNo, workClip)) {
            m_view.hideStatus();
            QFile::remove(workClip);
            return std::nullopt;
        }
        // The GIF the clip is turned into: its name up to the first "." + ".gif". A GIF that
        // came as such is loaded as it is.
        const QString converted = r.ClipName.left(r.ClipName.indexOf(QLatin1Char('.'))) + QStringLiteral(".gif");
        QString workGif;
        QFile clipFile(workClip);
        // The saved file's first 4 bytes decide this, not the clip name.
        const bool cameAsGif = clipFile.open(QIODevice::ReadOnly) && isGifReply(clipFile.read(4));
        clipFile.close();
        if (cameAsGif) {
            picture.load(workClip);
        } else {
            workGif = m_files.workFile(converted);
            const QImage png(workClip);
            // Without a gif writer, or if the PNG fails to load or convert, the picture stays null
            // and fetchClip returns nullopt.
            if (!png.isNull() && m_s.io.gifWriter && m_s.io.gifWriter->write(png, workGif)) picture.load(workGif);
        }
        m_view.hideStatus();
        if (!picture.isNull()) m_view.showDrawing(picture);
        // Copies are made before the work files are deleted below.
        if (keep) {
            keepFile(workClip, r.ClipName);
            if (!workGif.isEmpty()) keepFile(workGif, converted);
        }
        QFile::remove(workClip);
        if (!workGif.isEmpty()) QFile::remove(workGif);
    }
    if (picture.isNull()) return std::nullopt;
    return Drawing{picture, FitPatentWebDrawing(picture.size(), m_spec.box)};
}

// A drawing from a page or kept file does not restart m_sequence, so its time counts from the
// latest download's start; with no download yet it is 0.
void ClipDownloader::drawingPrinted() { m_lastTime = m_sequence.isValid() ? m_sequence.elapsed() / 1000.0 : 0; }

} // namespace tovrin::patentweb
