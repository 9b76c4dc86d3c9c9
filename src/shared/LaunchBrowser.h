#pragma once
#include <QString>

namespace tovrin::platform {
class Launcher;
}

namespace tovrin::shared {

// Starts an outside web browser on a web address or a local file, without waiting for it:
// first the browser of the settings (`browserPath`), then the desktop's opener. Only http(s)
// addresses and existing local files (a path or a file:// address) are passed on. False when
// the target was refused or no browser started.
bool launchBrowser(platform::Launcher& launcher, const QString& browserPath, const QString& target);

// Whether a target may be handed to a browser.
bool isBrowsableTarget(const QString& target);

// Whether a link is a web address (http or https with a host): the only links from a page that
// may go to an outside program.
bool isWebAddress(const QString& url);

// A link clicked in a page (a guide or browser pane): a web address goes to the outside browser
// as `launchBrowser` does; file: and other addresses are refused (false, nothing started).
bool openPageLink(platform::Launcher& launcher, const QString& browserPath, const QString& url);

// The local file a link names when it is one of our own pages, a file directly in `folder`
// (the program folder, where the guide pages are kept); empty otherwise. Such a page opens in
// our own view.
QString ownPageFile(const QString& url, const QString& folder);

} // namespace tovrin::shared
