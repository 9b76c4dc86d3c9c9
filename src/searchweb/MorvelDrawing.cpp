/*
 * Gathers the helpers around drawings and the chosen server: drawing sizing, end-of-run messages,
 * opening the login window or a browser, and MorvelDrawingFetcher. The fetcher loads a drawing
 * from a kept file, a saved page file or the server. fetch() tries the kept file first, requests
 * only addresses that lead to the chosen server, and when it gets a login page asks
 * checkServerLogin() whether to try again.
 */
#include "searchweb/MorvelDrawing.h"

#include "jobrunner/JobRoutines.h"
#include "shared/LaunchBrowser.h"

#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Http.h"
#include "platform/Windows.h"
#include "searchweb/MorvelRecord.h"

#include <QFile>
#include <QFileInfo>

namespace tovrin::searchweb {

QSizeF FitWebDrawing(const QSize& pixels, double boxHeightMm, double boxWidthMm)
{
    // Pixels become millimetres at 15 × 0.02 = 0.3 mm each, then shrink by 10% at least once until
    // both sides fit. 1000×500 px is 300×150 mm; in a 200×200 mm box it ends at about 196.8×98.4
    // mm after four steps.
    double h = pixels.height() * 15 * 0.02;
    double w = pixels.width() * 15 * 0.02;
    do {
        h *= 0.9;
        w *= 0.9;
    } while ((h > boxHeightMm || w > boxWidthMm) && h > 0.001);
    return {w, h};
}

QString WebEndMessage(const QString& endMessage, int drawingsNotFetched, int recordsNotRead, int linkCount,
                      int drawingsRefused, int drawingsOutsidePage, bool onlyPageDrawings)
{
    QString text = endMessage;
    // Each part is added only when its count is above zero, or when its flag is set.
    if (recordsNotRead > 0)
        text += QStringLiteral("\n\n★全文へのリンク%1件のうち，%2件の記録を読み取れませんでした")
                    .arg(linkCount)
                    .arg(recordsNotRead);
    text += jobrunner::DrawingsNotFetchedText(drawingsNotFetched);
    if (drawingsRefused > 0)
        text += QStringLiteral("\n\n★サーバ以外を指す図面アドレス（取得せず）：%1件").arg(drawingsRefused);
    if (drawingsOutsidePage > 0) text += QStringLiteral("\n\n") + kOutsidePageDrawings.arg(drawingsOutsidePage);
    if (onlyPageDrawings) text += QStringLiteral("\n\n") + kOnlyPageDrawings;
    return text;
}

QString NoServerForDrawingsMessage(int serverChoice)
{
    return QStringLiteral("サーバアドレスが設定されていないため，図面をサーバから取得しません。\n"
                          "図面が必要なら，形式の設定の「%1」の欄にアドレスを入れてやり直してください。")
        .arg(serverChoice == 2 ? QStringLiteral("Kｻｰﾊﾞ") : QStringLiteral("Iｻｰﾊﾞ"));
}

void OpenServerLogin(Session& session, const QString& url)
{
    auto& windows = session.io.windows;
    windows.load(kMorvelLoginWindow);
    QObject* w = windows.find(kMorvelLoginWindow);
    // The login window's openLogin is called directly. If the window is missing or the call fails,
    // the address opens in the web browser instead.
    if (!w || !QMetaObject::invokeMethod(w, "openLogin", Qt::DirectConnection, Q_ARG(QString, url)))
        LaunchWebBrowser(session, url);
}

void LaunchWebBrowser(Session& session, const QString& target)
{
    QString t = target.trimmed();
    if (!t.contains(QStringLiteral("://")) && !t.startsWith(QLatin1Char('/'))) t = QStringLiteral("http://") + t;
    shared::launchBrowser(session.io.launcher, session.state.BrowserPath, t);
}

bool MorvelDrawingFetcher::checkServerLogin()
{
    // The count is kept on the fetcher. The first call shows the notice and opens the login, the
    // second only asks for confirmation, and the third and later report that no connection can be
    // made and return false.
    ++m_loginPrompts;
    auto& dialogs = m_s.io.dialogs;
    const QString& title = m_s.state.ProductTitle;
    if (m_loginPrompts > 2) {
        dialogs.inform(kCannotConnectMessage, title);
        return false;
    }
    if (m_loginPrompts == 1) {
        dialogs.inform(kNotConnectedMessage, title);
        OpenServerLogin(m_s, FetchAddress(ChosenServer(m_s.state)) + QStringLiteral("pat_www/"));
    }
    dialogs.inform(kConnectConfirmMessage, title);
    return true;
}

MorvelDrawingFetcher::Result MorvelDrawingFetcher::fromPage(const QString& file, QImage& picture)
{
    picture = QImage();
    platform::OpenedFile f;
    // Reading is bounded by kDrawingBounds.maxBytes. A file that cannot be read, or is not a
    // picture, gives NoPicture with an empty picture.
    const auto bytes = f.open(file, kDrawingBounds.maxBytes) ? f.readAll() : std::nullopt;
    if (!bytes || !picture.loadFromData(*bytes)) {
        picture = QImage();
        return Result::NoPicture;
    }
    return Result::Loaded;
}

MorvelDrawingFetcher::Result MorvelDrawingFetcher::fetch(const QString& url, const QString& file, QImage& picture,
                                                         const Options& options)
{
    const bool keep = m_s.state.KeepImageFiles != 0;
    picture = QImage();
    // A kept copy is used before any request; unless images are being kept, it is removed once it
    // loads. A kept copy that fails to load falls through to the server.
    if (m_files.isKept(file)) {
        if (picture.load(file)) {
            if (!keep) m_files.removeKept(file);
            return Result::Loaded;
        }
        picture = QImage();
    }
    // The last gate before a request: nothing goes to any host but the chosen server.
    const QString server = ChosenServer(m_s.state);
    if (!LeadsToServer(url, server) || (!options.firstUrl.isEmpty() && !LeadsToServer(options.firstUrl, server)))
        return Result::Elsewhere;
    platform::HttpResponse reply;
    while (true) {
        if (onBusy) onBusy(true);
        // The first address is requested before every try, and its reply is not used.
        if (!options.firstUrl.isEmpty()) m_s.io.http.get(options.firstUrl, kDrawingTimeoutMs, kDrawingBounds);
        reply = m_s.io.http.get(url, kDrawingTimeoutMs, kDrawingBounds);
        if (onBusy) onBusy(false);
        if (!reply.ok) return Result::NoReply;
        // Line breaks are removed so the login text is found even when the page splits it across
        // lines.
        const QString text = platform::cp932::decode(reply.body).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (!text.contains(kLoginPageText)) break;
        // When checkServerLogin agrees, both requests are sent again.
        if (!checkServerLogin()) return Result::Unreachable;
    }
    // An overloaded server or gateway may answer again later: that is no "no such drawing".
    if (reply.status == 502 || reply.status == 503 || reply.status == 504) return Result::Overloaded;
    // Any status other than 200, or a body that is not a picture, gives NoPicture.
    if (reply.status != 200 || !picture.loadFromData(reply.body)) {
        picture = QImage();
        return Result::NoPicture;
    }
    if (keep) {
        // The body goes to a work file first and is handed to m_files.keep; the work file is
        // removed afterwards either way.
        const QString work = m_files.workFile(QFileInfo(file).fileName());
        if (!work.isEmpty() && platform::atomicWrite(work, reply.body)) m_files.keep(work, file);
        if (!work.isEmpty()) QFile::remove(work);
    }
    return Result::Loaded;
}

} // namespace tovrin::searchweb
