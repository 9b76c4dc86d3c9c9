#pragma once
#include "shared/SettingsFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovrin::citation {

// The settings line "ファミリー=": the monitoring ledger, last month's data file, this month's
// data file and the sender name of the family reports, joined by ",".
inline const QString kFamilyKey = shared::settings::optionKey(shared::settings::Option::Family);

struct FamilyFields {
    QString ledgerFile;
    QString previousDataFile;
    QString currentDataFile;
    QString senderName;

    // The value written after the key: the four fields joined by ",".
    QString joined() const;
};

// The value the settings lines give: every line that holds the key anywhere sets it to the line
// from its seventh character on, so a later line wins; nullopt without such a line.
std::optional<QString> familySettingFrom(const QStringList& settingsLines);

// The four fields of a value, split at its first three commas: without a comma all are empty;
// with one only the ledger is kept; with two the third field runs to the end of the value; the
// sender takes everything after the third comma, commas included. Each file is the one the
// settings file's CP932 names (platform::pathReadBack).
FamilyFields splitFamilySetting(const QString& value);

// Refused: the line would read back as other letters (settings::kNotReadBackRefused); nothing is
// written, and the message goes to `refused`.
enum class FamilySaveResult { Saved, Created, NotRead, NotWritten, Refused };

// The names the settings messages give the four fields.
inline const QString kFamilyFieldNames[4] = {QStringLiteral("監視台帳ファイル"), QStringLiteral("前回のファイル"),
                                             QStringLiteral("今回のファイル"), QStringLiteral("送信者名")};

// Writes key + value into the settings file: every line that holds the key is replaced, the line
// is appended when none does, the file is replaced atomically. A missing settings file becomes a
// file of that one line; a file that cannot be read is left alone. A field the file holds is
// written as it stands; one it cannot hold (a line end, a character outside CP932) keeps the one
// the file held, and the others are written; each such field's message (settings::fieldRefusal:
// the value kept, or nothing stored when the file held none) goes to `refused` once the line is
// written (Saved, Created).
FamilySaveResult saveFamilySetting(const QString& programFolder, const QString& value, QStringList* refused = nullptr);

} // namespace tovrin::citation
