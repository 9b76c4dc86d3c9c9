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

} // namespace tovrin::shared
