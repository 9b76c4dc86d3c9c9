#pragma once
#include <QDate>
#include <QString>

namespace tovrin::intake {

// The on-line guide: pages of the home page's folder "/tovrin/", one per guide key
// ("ky", "qz", "mw", "pw"), cached in the program folder as help-<key>.htm.

inline const QString kGuideKeyStart = QStringLiteral("ky");

// The home page's guide folder: TOVRIN_HOME_URL, else the settings value `homeSetting`,
// followed by "/tovrin/". Empty when neither names an http(s) address: then no request is made.
QString guideBaseUrl(const QString& homeSetting);

// The page requested for a key ("help-pw.htm#pw" for pw).
QString guidePageName(const QString& key);
// The cached copy of a key in the program folder.
QString guideCacheFile(const QString& programFolder, const QString& key);

struct ProcessedGuide {
    QString text;
    QString key; // the first key whose anchor the page carries; empty when none
};

// Trims the page head between "<BODY…>" and "<!QZHELP>" (or "<div class=s"), dates it before
// its first "<BR>" (mm-dd-yyyy) and finds its key.
ProcessedGuide processGuidePage(const QString& page, const QDate& today);

// Writes the page and a line end to the key's cache file (CP932, atomically).
bool storeGuidePage(const QString& programFolder, const QString& key, const QString& text);

} // namespace tovrin::intake
