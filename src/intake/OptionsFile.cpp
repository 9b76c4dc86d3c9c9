/*
 * Picks the option lines out of the settings file's lines, and replaces an old second-server
 * address with the default one.
 */
#include "OptionsFile.h"

#include "shared/SettingsFile.h"

namespace tovrin::intake {

std::vector<SavedItem> savedOptionItems(const QStringList& lines)
{
    std::vector<SavedItem> out;
    for (const QString& line : lines) {
        // A line takes the first table row whose key it carries and is then done. Program rows are
        // skipped, so their lines yield nothing.
        for (const auto& row : shared::settings::optionTable()) {
            if (row.shown == shared::settings::Shown::Program) continue;
            if (auto value = shared::settings::lineValue(line, row.key)) {
                out.push_back({row.option, *value});
                break;
            }
        }
    }
    return out;
}

QString mendedServer2(const QString& address)
{
    return address.startsWith(kOldServer2Label) ? kDefaultServer2 : address;
}

} // namespace tovrin::intake
