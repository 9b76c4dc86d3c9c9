#include "searchweb/MorvelDrawing.h"

#include "intake/LaunchBrowser.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/FileUtil.h"
#include "platform/Http.h"

#include <QFile>

namespace tovrin::searchweb {

QSizeF FitWebDrawing(const QSize& pixels, double boxHeightMm, double boxWidthMm)
{
    double h = pixels.height() * 15 * 0.02;
    double w = pixels.width() * 15 * 0.02;
    do {
        h *= 0.9;
        w *= 0.9;
    } while ((h > boxHeightMm || w > boxWidthMm) && h > 0.001);
    return {w, h};
}

void LaunchWebBrowser(Session& session, const QString& target)
{
    QString t = target.trimmed();
    if (!t.contains(QStringLiteral("://")) && !t.startsWith(QLatin1Char('/'))) t = QStringLiteral("http://") + t;
    intake::launchBrowser(session.io.launcher, session.state.BrowserPath, t);
}

bool MorvelDrawingFetcher::checkServerLogin()
{
    ++m_loginPrompts;
    auto& dialogs = m_s.io.dialogs;
    const QString& title = m_s.state.ProductTitle;
    if (m_loginPrompts > 2) {
        dialogs.inform(kCannotConnectMessage, title);
        return false;
    }
    if (m_loginPrompts == 1) {
        dialogs.inform(kNotConnectedMessage, title);
        const auto& st = m_s.state;
        LaunchWebBrowser(m_s, (st.ServerChoice == 2 ? st.ServerAddress2 : st.ServerAddress) + QStringLiteral("/pat_www/"));
    }
    dialogs.inform(kConnectConfirmMessage, title);
    return true;
}

MorvelDrawingFetcher::Result MorvelDrawingFetcher::fetch(const QString& url, const QString& file, QImage& picture,
                                                         const Options& options)
{
    picture = QImage();
    if (!picture.load(file)) {
        while (true) {
            if (onBusy) onBusy(true);
            if (!options.firstUrl.isEmpty()) m_s.io.http.get(options.firstUrl, kDrawingTimeoutMs);
            const auto reply = m_s.io.http.get(url, kDrawingTimeoutMs);
            const QByteArray bytes = reply.ok ? reply.body : QByteArray();
            QFile out(file);
            const bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
            out.close();
            if (onBusy) onBusy(false);
            if (!written) return Result::NoPicture;
            const QString text = platform::cp932::decode(bytes).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            if (!text.contains(kLoginPageText)) break;
            if (!checkServerLogin()) return Result::Unreachable;
        }
        picture.load(file);
    }
    if (m_s.state.KeepImageFiles == 0 && !(options.keepNonPicture && picture.isNull())) QFile::remove(file);
    return picture.isNull() ? Result::NoPicture : Result::Loaded;
}

} // namespace tovrin::searchweb
