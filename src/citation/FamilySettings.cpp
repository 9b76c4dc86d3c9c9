#include "citation/FamilySettings.h"

#include "platform/FileRead.h"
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
    for (QString* path : {&f.ledgerFile, &f.previousDataFile, &f.currentDataFile})
        *path = platform::pathReadBack(*path);
    return f;
}

FamilySaveResult saveFamilySetting(const QString& programFolder, const QString& value, QStringList* refused)
{
    QStringList why;
    // Judged against the line the file holds: a field it holds is written as it stands; one it
    // cannot hold keeps the value it held.
    auto compose = [&](const std::optional<QString>& held) -> std::optional<QString> {
        why.clear();
        if (st::refusal(value, held, true).isEmpty()) return value;
        const FamilyFields before = splitFields(held.value_or(QString()));
        FamilyFields now = splitFields(value);
        QString* fields[] = {&now.ledgerFile, &now.previousDataFile, &now.currentDataFile, &now.senderName};
        const QString* kept[] = {&before.ledgerFile, &before.previousDataFile, &before.currentDataFile,
                                 &before.senderName};
        for (int i = 0; i < 4; ++i) {
            const QString message = st::fieldRefusal(kFamilyFieldNames[i], *fields[i], i < 3, *kept[i]);
            if (message.isEmpty()) continue;
            why << message;
            *fields[i] = *kept[i];
        }
        return now.joined();
    };
    // Without a settings file the line goes into a new one holding it alone.
    QString notReadBack;
    FamilySaveResult result = FamilySaveResult::NotWritten;
    switch (st::rewriteLine(programFolder, kFamilyKey, compose, true, &notReadBack)) {
    case st::RewriteResult::Replaced:
    case st::RewriteResult::Appended:
    case st::RewriteResult::Unchanged: result = FamilySaveResult::Saved; break;
    case st::RewriteResult::Created: result = FamilySaveResult::Created; break;
    case st::RewriteResult::NotRead: result = FamilySaveResult::NotRead; break;
    case st::RewriteResult::NotWritten: result = FamilySaveResult::NotWritten; break;
    case st::RewriteResult::Refused:
        // The line would read back as other letters: nothing is written, no field kept.
        result = FamilySaveResult::Refused;
        why = QStringList{notReadBack};
        break;
    }
    if (refused && result != FamilySaveResult::NotRead && result != FamilySaveResult::NotWritten) *refused = why;
    return result;
}

} // namespace tovrin::citation
