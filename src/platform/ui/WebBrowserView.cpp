/*
 * WebBrowserView is built on one of two Impls, chosen at compile time. With WebEngine, it uses a
 * QWebEngineView with script and plugins off, and new-window requests, added cookies and finished
 * loads are passed to the owner's callbacks. Without it, a QTextBrowser follows its own links and
 * reports each navigation as finished at once. The widget fills itself with the Impl's view, turns
 * strings into URLs through toUrl, keeps the last requested URL in m_url, and passes each call on
 * to the Impl.
 */
#include "platform/ui/WebBrowserView.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#ifdef TOVRIN_HAVE_WEBENGINE
#include <QWebEngineCookieStore>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#else
#include <QTextBlock>
#include <QTextBrowser>
#endif

namespace tovrin::platform::ui {

#ifdef TOVRIN_HAVE_WEBENGINE
class WebBrowserView::Impl {
public:
    // The view is a child of the owner widget, so Qt deletes it with that widget; the Impl itself
    // is deleted in the destructor.
    explicit Impl(WebBrowserView* owner) : view(new QWebEngineView(owner))
    {
        auto* s = view->settings();
        // Script stays off until setScriptEnabled(true) turns it on.
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setDefaultTextEncoding(kDefaultEncoding);
        // The callback receives only the URL, as a string.
        QObject::connect(view->page(), &QWebEnginePage::newWindowRequested, owner,
                         [owner](QWebEngineNewWindowRequest& request) {
                             // Nothing is opened here: the caller decides (the request is dropped).
                             if (owner->onNewWindow) owner->onNewWindow(request.requestedUrl().toString());
                         });
        QObject::connect(view->page()->profile()->cookieStore(), &QWebEngineCookieStore::cookieAdded, owner,
                         [owner](const QNetworkCookie& cookie) {
                             if (owner->onCookieAdded) owner->onCookieAdded(cookie);
                         });
        // ok is false when the load failed.
        QObject::connect(view, &QWebEngineView::loadFinished, owner, [owner](bool ok) {
            if (owner->onNavigationFinished) owner->onNavigationFinished(ok);
        });
    }
    void load(const QUrl& url) { view->setUrl(url); }
    void html(const QString& h, const QUrl& base) { view->setHtml(h, base); }
    void script(bool on) { view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on); }
    void stop() { view->stop(); }
    void reload() { view->reload(); }
    // Finds the first link whose trimmed text equals `text` and returns its href and target. The
    // text is passed in as a JSON array, and [0] reads it back, so quotes or backslashes in it
    // cannot break the script.
    void followLink(WebBrowserView* owner, const QString& text, std::function<void(bool)> done)
    {
        // Read in a world of its own, so it runs whether the page's script is on or off.
        const QString find =
            QStringLiteral("(function(t){var a=document.querySelectorAll('a[href]');"
                           "for(var i=0;i<a.length;i++)if(a[i].textContent.trim()===t)"
                           "return [a[i].href,a[i].target||''];return null;})(%1[0])")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)));
        // The result comes back later; the QPointer is null if the view was destroyed in the
        // meantime, and then done(false) is called.
        QPointer<QWebEngineView> v(view);
        view->page()->runJavaScript(find, QWebEngineScript::ApplicationWorld, [owner, v, done](const QVariant& r) {
            const QVariantList link = r.toList();
            // When no link matches, the script returns null, the list is empty and done gets
            // false.
            if (!v || link.size() < 2) {
                done(false);
                return;
            }
            const QString url = link[0].toString();
            // Lowercased, so "_SELF" counts as "_self".
            const QString target = link[1].toString().toLower();
            // A named target other than the page's own frames opens a new window, as "_blank" does.
            if (!target.isEmpty() && target != QLatin1String("_self") && target != QLatin1String("_top") &&
                target != QLatin1String("_parent")) {
                if (owner->onNewWindow) owner->onNewWindow(url);
            } else {
                v->setUrl(QUrl(url));
            }
            done(true);
        });
    }
    QWebEngineView* view;
};
#else
class WebBrowserView::Impl {
public:
    explicit Impl(WebBrowserView* owner) : owner(owner), view(new QTextBrowser(owner))
    {
        // With automatic opening off, clicked links come through anchorClicked to load(), which
        // reports the navigation as finished.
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
    // The text browser runs no script, so there is nothing to switch.
    void script(bool) {}
    void followLink(WebBrowserView*, const QString& text, std::function<void(bool)> done)
    {
        // Scans every fragment of every block in order, and the first anchor whose trimmed text
        // matches wins. Its href is resolved against the current source, so relative links work.
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().isAnchor() && f.text().trimmed() == text) {
                    load(view->source().resolved(QUrl(f.charFormat().anchorHref())));
                    done(true);
                    return;
                }
            }
        }
        done(false);
    }
    // Loads finish within the call, so there is nothing to stop.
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
    // m_url holds the URL that was asked for.
    m_url = url.toString();
    m_impl->load(url);
}

void WebBrowserView::setHtml(const QString& html, const QString& baseUrl)
{
    m_url = baseUrl;
    // An empty base gives an empty QUrl instead of a file URL for "".
    m_impl->html(html, baseUrl.isEmpty() ? QUrl() : toUrl(baseUrl));
}

void WebBrowserView::setScriptEnabled(bool on) { m_impl->script(on); }

void WebBrowserView::stop() { m_impl->stop(); }

void WebBrowserView::reload() { m_impl->reload(); }

void WebBrowserView::followLink(const QString& text, std::function<void(bool found)> done)
{
    // done is called once: later, from the page's script result, under WebEngine, and before this
    // returns with the text browser.
    m_impl->followLink(this, text, std::move(done));
}

} // namespace tovrin::platform::ui
