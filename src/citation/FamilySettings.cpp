#include "citation/FamilySettings.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "shared/SettingsFile.h"

namespace tovrin::citation {

namespace st = shared::settings;

QString FamilyFields::joined() const
{
    const QChar comma = QLatin1Char(',');
    return ledgerFile + comma + previousDataFile + comma + currentDataFile + comma + senderName;
}

namespace {
FamilyFields splitFields(const QString& value)
{
    FamilyFields f;
    const qsizetype c1 = value.indexOf(QLatin1Char(','));
    if (c1 < 0) return f;
    f.ledgerFile = value.left(c1);
    const qsizetype c2 = value.indexOf(QLatin1Char(','), c1 + 1);
    if (c2 < 0) return f;
    f.previousDataFile = value.mid(c1 + 1, c2 - c1 - 1);
    const qsizetype c3 = value.indexOf(QLatin1Char(','), c2 + 1);
    if (c3 < 0) {
        f.currentDataFile = value.mid(c2 + 1);
        return f;
    }
    f.currentDataFile = value.mid(c2 + 1, c3 - c2 - 1);
    f.senderName = value.mid(c3 + 1);
    return f;
}
} // namespace

std::optional<QString> familySettingFrom(const QStringList& settingsLines)
{
    return st::heldValue(settingsLines, kFamilyKey);
}

FamilyFields splitFamilySetting(const QString& value)
{
    FamilyFields f = splitFields(value);
    // The files as the settings file's CP932 gives them back: "〜" in a folder name reads as "～".
    for (QString* path : {&f.ledgerFile, &f.previousDataFile, &f.currentDataFile}) *path = platform::pathReadBack(*path);
    return f;
}

FamilySaveResult saveFamilySetting(const QString& programFolder, const QString& value, QString* refused)
{
    if (const QString why = st::refusal(value); !why.isEmpty()) {
        if (refused) *refused = why;
        return FamilySaveResult::Refused;
    }
    if (platform::findFileNoCase(programFolder, st::kFileName).isEmpty()) {
        const QString path = platform::joinPath(programFolder, st::kFileName);
        const bool ok = platform::atomicWrite(path, platform::encodeLines({kFamilyKey + value}), nullptr,
                                              platform::LinkRule::Follow);
        return ok ? FamilySaveResult::Created : FamilySaveResult::NotWritten;
    }
    switch (st::rewriteLine(programFolder, kFamilyKey, value, true)) {
    case st::RewriteResult::Replaced:
    case st::RewriteResult::Appended:
    case st::RewriteResult::Unchanged: return FamilySaveResult::Saved;
    case st::RewriteResult::NotRead: return FamilySaveResult::NotRead;
    case st::RewriteResult::NotWritten: return FamilySaveResult::NotWritten;
    case st::RewriteResult::Refused: return FamilySaveResult::Refused;
    }
    return FamilySaveResult::NotWritten;
}

} // namespace tovrin::citation
