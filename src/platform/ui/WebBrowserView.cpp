#include "platform/ui/WebBrowserView.h"

#include <QDir>
#include <QUrl>
#include <QVBoxLayout>

#ifdef TOVRIN_HAVE_WEBENGINE
#include <QWebEngineCookieStore>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#else
#include <QTextBrowser>
#endif

namespace tovrin::platform::ui {

#ifdef TOVRIN_HAVE_WEBENGINE
class WebBrowserView::Impl {
public:
    explicit Impl(WebBrowserView* owner) : view(new QWebEngineView(owner))
    {
        auto* s = view->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setDefaultTextEncoding(kDefaultEncoding);
        QObject::connect(view->page(), &QWebEnginePage::newWindowRequested, owner,
                         [owner](QWebEngineNewWindowRequest& request) {
                             // Nothing is opened here: the caller decides (the request is dropped).
                             if (owner->onNewWindow) owner->onNewWindow(request.requestedUrl().toString());
                         });
        QObject::connect(view->page()->profile()->cookieStore(), &QWebEngineCookieStore::cookieAdded, owner,
                         [owner](const QNetworkCookie& cookie) {
                             if (owner->onCookieAdded) owner->onCookieAdded(cookie);
                         });
        QObject::connect(view, &QWebEngineView::loadFinished, owner, [owner](bool ok) {
            if (owner->onNavigationFinished) owner->onNavigationFinished(ok);
        });
    }
    void load(const QUrl& url) { view->setUrl(url); }
    void html(const QString& h, const QUrl& base) { view->setHtml(h, base); }
    void script(bool on) { view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on); }
    void stop() { view->stop(); }
    void reload() { view->reload(); }
    QWebEngineView* view;
};
#else
class WebBrowserView::Impl {
public:
    explicit Impl(WebBrowserView* owner) : owner(owner), view(new QTextBrowser(owner))
    {
        view->setOpenLinks(false);
        QObject::connect(view, &QTextBrowser::anchorClicked, owner, [this](const QUrl& url) { load(url); });
    }
    // The text browser loads at once: the navigation has finished when the call returns.
    void finished()
    {
        if (owner->onNavigationFinished) owner->onNavigationFinished(true);
    }
    void load(const QUrl& url)
    {
        view->setSource(url);
        finished();
    }
    void html(const QString& h, const QUrl&)
    {
        view->setHtml(h);
        finished();
    }
    void script(bool) {}
    void stop() {}
    void reload()
    {
        view->reload();
        finished();
    }
    WebBrowserView* owner;
    QTextBrowser* view;
};
#endif

WebBrowserView::WebBrowserView(QWidget* parent) : QWidget(parent), m_impl(new Impl(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_impl->view);
}

WebBrowserView::~WebBrowserView() { delete m_impl; }

QUrl WebBrowserView::toUrl(const QString& urlOrFile)
{
    const QUrl url(urlOrFile);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file") ||
        scheme == QLatin1String("about"))
        return url;
    return QUrl::fromLocalFile(QDir::cleanPath(urlOrFile));
}

void WebBrowserView::navigate(const QString& urlOrFile)
{
    const QUrl url = toUrl(urlOrFile);
    m_url = url.toString();
    m_impl->load(url);
}

void WebBrowserView::setHtml(const QString& html, const QString& baseUrl)
{
    m_url = baseUrl;
    m_impl->html(html, baseUrl.isEmpty() ? QUrl() : toUrl(baseUrl));
}

void WebBrowserView::setScriptEnabled(bool on) { m_impl->script(on); }

void WebBrowserView::stop() { m_impl->stop(); }

void WebBrowserView::reload() { m_impl->reload(); }

} // namespace tovrin::platform::ui
