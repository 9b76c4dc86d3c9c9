#include "patentweb/ClipDownload.h"

#include "patentweb/PatentWebLogin.h"
#include "platform/EventPump.h"
#include "platform/FileUtil.h"
#include "platform/GifWriter.h"
#include "platform/Http.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "shared/ServiceHosts.h"
#include "shared/NumberText.h"

#include <QFile>

#include <cmath>

namespace tovrin::patentweb {

namespace {
constexpr qint64 kSlowMs = 20000;

bool isLogin(const QByteArray& b) { return b.startsWith("NO"); }
bool isBusy(const QByteArray& b) { return b.startsWith("Con"); }
bool isPicture(const QByteArray& b) { return b.size() >= 3 && b[1] == 'P' && b[2] == 'N'; }

int wholeSeconds(qint64 ms) { return int(ms / 1000); }
} // namespace

QSizeF FitPatentWebDrawing(const QSize& pixels, double box)
{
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
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : name) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('_') ||
                        c == QLatin1Char('-');
        if (!ok) return false;
    }
    return true;
}

QString GifNameFor(const QString& clipName)
{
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
    : m_s(session), m_spec(spec), m_view(view), m_printer(reportPrinter)
{
}

QByteArray ClipDownloader::request(bool portForm, const QString& number)
{
    if (portForm) m_split[1] = wholeSeconds(m_sequence.elapsed());
    QElapsedTimer t;
    t.start();
    ++m_requests;
    const auto r = m_s.io.http.get(ClipUrl(shared::patentWebHost(), portForm, m_ticket, number), m_spec.timeoutMs);
    m_split[2] = wholeSeconds(m_sequence.elapsed());
    if (m_spec.switchHostForm && t.elapsed() > kSlowMs) m_hostChoice = portForm ? 99 : 0;
    if (!r.ok) return {};
    // Only a whole reply counts as a picture; any other status is a failed reply.
    if (r.status != 200 && isPicture(r.body)) return QByteArrayLiteral("HTTP ") + QByteArray::number(r.status);
    return r.body;
}

void ClipDownloader::reportFailure(const QByteArray& body)
{
    ++m_attempts;
    m_report += QString::fromLatin1(body.left(1000));
    if (!m_spec.pageReport) return;
    if (m_printer) {
        m_printer->print(kReportHead + QString::number(m_attempts) + kReportTail);
        m_printer->print();
        QString shown = m_report;
        for (QChar& c : shown)
            if (c < QLatin1Char(' ') && c != QLatin1Char('\n')) c = QLatin1Char(' ');
        for (const QString& line : shown.split(QLatin1Char('\n'))) m_printer->print(line);
    }
    m_view.showFailure(m_report, 0, 0);
    m_s.io.events.pump();
}

void ClipDownloader::giveUp(int recordNo)
{
    QString text = kGiveUpText + QStringLiteral(" (code=");
    if (!m_spec.numberedGiveUp) text += m_report.left(300);
    else if (!m_spec.numberedGiveUpWithCode) text = QString::number(recordNo) + kGiveUpNumbered + text;
    else text = shared::numberText(recordNo) + kGiveUpNumbered + text + m_report.left(300);
    text += QLatin1Char(')');
    m_view.showFailure(text, m_spec.giveUpLeft, m_spec.giveUpTop);
    m_report.clear();
    m_attempts = 0;
}

std::optional<QImage> ClipDownloader::download(const PatentWebRecord& r, int recordNo, const QString& folder)
{
    // Progress and the log line of the last drawing.
    m_view.setStatus(kConnectingStatus);
    const bool plain = m_hostChoice == 99;
    if (m_lastTime != 0) {
        m_view.setStatus(QStringLiteral("　★ 図面取込み中　(") + QString::number(int(m_lastTime)) +
                         (plain ? QStringLiteral("sec)　★") : QStringLiteral("sec)　")));
    }
    if (m_spec.drawingLog && m_lastTime > 0) {
        m_log += QStringLiteral("　★ 図面取込み中　(No.=") + QString::number(recordNo - 1) + QString::number(m_split[0]) +
                 QStringLiteral(", ") + QString::number(m_split[1]) + QStringLiteral(", ") + QString::number(m_split[2]) +
                 QStringLiteral(", ") + QString::number(int(m_lastTime)) + QStringLiteral("sec, Zt=") +
                 (plain ? QStringLiteral("2") : QStringLiteral("1")) + QLatin1Char(' ') +
                 (m_hostChoice < 0 ? QString() : QString::number(m_hostChoice)) + QStringLiteral(")　\r\n");
    }
    m_split[0] = m_split[1] = m_split[2] = 0;
    m_sequence.start();
    m_attempts = 0;
    int logins = 0;
    int busy = 0;
    QByteArray reply = request(!plain, r.NumberHead);
    for (;;) {
        if (m_s.io.programEnd.ended()) return std::nullopt;
        if (isLogin(reply)) {
            if (m_loginDeclined) return std::nullopt;
            if (++logins > kMaxLogins) break;
            m_view.setStatus(LoginStatusText(m_attempts, m_spec.loginStatusEnding));
            const auto outcome = PatentWebLogin(m_s, kClipScript, m_ticket);
            if (outcome == LoginOutcome::Ended) return std::nullopt;
            if (outcome == LoginOutcome::Closed) {
                m_loginDeclined = true;
                return std::nullopt;
            }
        } else if (isPicture(reply)) {
            const QString png = platform::joinPath(folder, r.ClipName);
            if (!platform::atomicWrite(png, reply)) return std::nullopt;
            return QImage(png);
        } else if (isBusy(reply)) {
            if (++busy > kMaxBusyRepeats) break;
        } else {
            reportFailure(reply);
            if (m_attempts >= kMaxFailedReplies) break;
        }
        reply = request(true, r.NumberHead);
        m_view.hideFailure();
    }
    giveUp(recordNo);
    return std::nullopt;
}

std::optional<ClipDownloader::Drawing> ClipDownloader::fetch(const PatentWebRecord& r, int recordNo)
{
    if (r.ClipName.isEmpty() || !IsPlainClipName(r.ClipName)) return std::nullopt;
    const QString folder = m_s.state.SourceFolder;
    const QString gifName = GifNameFor(r.ClipName);
    const QString gifPath = gifName.isEmpty() ? QString() : platform::joinPath(folder, gifName);
    const QString clipPath = platform::joinPath(folder, r.ClipName);
    QImage picture;
    if (!gifPath.isEmpty()) picture.load(gifPath);
    if (picture.isNull()) {
        std::optional<QImage> png;
        if (m_spec.useLocalClip && QFile::exists(clipPath)) png = QImage(clipPath);
        else png = download(r, recordNo, folder);
        if (!png) {
            m_view.hideStatus();
            return std::nullopt;
        }
        // Turned into the GIF that is loaded (and kept or deleted with the clip).
        if (!png->isNull() && !gifPath.isEmpty() && gifPath != clipPath && m_s.io.gifWriter &&
            m_s.io.gifWriter->write(*png, gifPath))
            picture.load(gifPath);
        m_view.hideStatus();
        if (!picture.isNull()) m_view.showDrawing(picture);
    }
    if (m_s.state.KeepImageFiles == 0) {
        if (!gifPath.isEmpty()) QFile::remove(gifPath);
        QFile::remove(clipPath);
    }
    if (picture.isNull()) return std::nullopt;
    return Drawing{picture, FitPatentWebDrawing(picture.size(), m_spec.box)};
}

void ClipDownloader::drawingPrinted()
{
    m_lastTime = m_sequence.isValid() ? m_sequence.elapsed() / 1000.0 : 0;
}

} // namespace tovrin::patentweb
