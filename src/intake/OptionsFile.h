#pragma once
#include "shared/SettingsFile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::intake {

// The options the window loads: every option of the settings table but the program's own
// (browser, data folder). A key counts at the start of a line and its value is the whole rest of
// the line.
using SavedKey = shared::settings::Option;

struct SavedItem {
    SavedKey key;
    QString value; // the whole rest of the line after the key
};

// The lines of the settings file that carry one of the option keys, in file order.
std::vector<SavedItem> savedOptionItems(const QStringList& lines);

// An old second-server address (starting with this label) is replaced by the default one.
inline const QString kOldServer2Label = QStringLiteral("morvel-old");
inline const QString kDefaultServer2 = QStringLiteral("morvel2");
QString mendedServer2(const QString& address);

} // namespace tovrin::intake
