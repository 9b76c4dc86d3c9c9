#pragma once
#include "shared/SharedState.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::intake {

inline const QString kVersionText = QStringLiteral("V8.342");
inline const QString kEditionCode = QStringLiteral("EX");
inline const QString kProductTitle = QStringLiteral("TovrinEx");
inline const QString kBulletGlyph = QStringLiteral("●");
inline const QString kPrintNameCaption = QStringLiteral("プリント時の名称＝");

// Sets the program constants and the default product title.
void setProgramConstants(shared::SharedState& state);

// Comma-delimited items of one line (QZkihon.INF): split at commas, blanks before an item
// skipped, an item that starts with a double quote runs to the next one (the quotes are dropped).
QStringList commaItems(const QString& line);

// What the start window takes from the settings file.
struct StartSettings {
    QString serverAddress;
    QString serverAddress2;
    QString browserPath;
    QString printName; // empty: none
    std::optional<QString> dataFolder;
};

// Reads the settings lines: each value is the whole rest of its line after the key, commas
// and all; the print name is the rest of the line after "[QZsrk.INF]".
StartSettings readStartSettings(const QStringList& lines);

// The base-package version: the last "kihon=" item of QZkihon.INF when it is a number other
// than zero, else "7.88" when the graphics library is found, else "x.xx".
QString baseVersion(const QString& programFolder, const QString& windowsFolder);

// "基本" + base + " + 最新" + version.
QString versionBoxText(const QString& base, const QString& version);

// The Windows folder stand-in: TOVRIN_WINDOWS_FOLDER without a trailing "/", else empty.
QString windowsFolder();

// The program folder without trailing "/" ("/" stays "/").
QString trimFolder(const QString& folder);

} // namespace tovrin::intake
