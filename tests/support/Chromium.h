#pragma once
// Header only: headless Chromium for the tests that read a page as a browser reads it.
#include "support/TempDir.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

namespace tovrin::test {

inline bool hasChromium() { return !QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty(); }

// The page as headless Chromium writes it back from its parsed form (its DOM, in UTF-8: lower
// case, the end of every paragraph written, the text of a "<noscript>" as it stood); empty when
// it did not. No request leaves the machine.
inline QByteArray chromiumDom(const QString& page)
{
    TempDir profile;
    QProcess dump;
    dump.start(QStandardPaths::findExecutable(QStringLiteral("chromium")),
               {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND"),
                QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom"),
                QUrl::fromLocalFile(page).toString()});
    if (!dump.waitForFinished(90000)) return {};
    return dump.readAllStandardOutput();
}

} // namespace tovrin::test
