#include "searchweb/ui/MorvelLogin.h"

#include "platform/Http.h"
#include "platform/Windows.h"
#include "platform/ui/WebBrowserView.h"
#include "searchweb/MorvelDrawing.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrin::searchweb::ui {

namespace {
// The job waits while the window is up; the line says how to let it go on.
const QString kCloseWhenDone = QStringLiteral("ログインが済んだら、このウィンドウを閉じてください。");
const QString kCloseCaption = QStringLiteral("閉じる");
} // namespace

MorvelLogin::MorvelLogin(Session& session) : Form(session, kMorvelLoginWindow)
{
    setWindowTitle(QStringLiteral("サーバ接続（ログイン）"));
    resize(shared::ui::mmToPx(200), shared::ui::mmToPx(150));
    m_view = new platform::ui::WebBrowserView(this);
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    // The login form may need its page script.
    m_view->setScriptEnabled(true);
    auto* note = make<QLabel>(QStringLiteral("Label1"), kCloseWhenDone);
    note->setWordWrap(true);
    auto* close = make<QPushButton>(QStringLiteral("Command1"), kCloseCaption);
    connect(close, &QPushButton::clicked, this, [this] { this->session().io.windows.hide(kMorvelLoginWindow); });
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(note, 1);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    m_view->onCookieAdded = [this, &session](const QNetworkCookie& cookie) {
        session.io.http.addCookie(cookie, QUrl(m_view->currentUrl()));
    };
}

void MorvelLogin::openLogin(const QString& url)
{
    QString target = url;
    // Requests of the run go to mapped hosts (tests); the login must reach the same server.
    if (auto* http = dynamic_cast<platform::QtHttp*>(&session().io.http))
        target = platform::mapHost(QUrl::fromUserInput(url), http->hostMap()).toString();
    m_view->navigate(target);
    // Through the registry, so that scripted sessions see the window open and can act on it.
    session().io.windows.show(kMorvelLoginWindow);
    raise();
    QEventLoop wait;
    m_wait = &wait;
    if (isVisible()) wait.exec();
    m_wait = nullptr;
}

void MorvelLogin::closeEvent(QCloseEvent* event)
{
    hide();
    event->ignore(); // the window stays for a later login of the run
}

void MorvelLogin::hideEvent(QHideEvent* event)
{
    Form::hideEvent(event);
    if (m_wait) m_wait->quit();
}

} // namespace tovrin::searchweb::ui
