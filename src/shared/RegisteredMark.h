#pragma once
#include <QString>

namespace tovrin::shared {

// The mark printed on the pages of a job over registered patents or utility models.
inline const QString kRegisteredMark = QStringLiteral("■登録公報■");

// The one rule for that mark: the job's first document folder, or the batch folder holding it, is
// named beginning with "PP" (registered patents) or "QQ" (registered utility models). Only those
// two names count: the folders above the batch folder (the home folder, the data root) never
// decide it, so a login name "PPaul" marks nothing. Each window keeps the letter case its
// printing has always compared with.
bool isRegisteredBatch(const QString& firstDocumentFolder, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace tovrin::shared
