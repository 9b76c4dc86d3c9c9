#pragma once
#include <QString>

namespace tovrin::platform {
class Dialogs;
}

namespace tovrin::shared {

// The question asked before an output replaces a file of its name that this job did not write:
// by mayWriteOutput (Yes/No, the path under it) and by the family run (OK/Cancel).
inline const QString kOutputExists = QStringLiteral("今回のファイル名は既にあります。上書きして良いですね。");

// Whether the output may go to the path: yes when no file stands there, else the user's answer
// (Yes replaces it; No keeps it, and the caller returns to the name so another can be given).
bool mayWriteOutput(platform::Dialogs& dialogs, const QString& path, const QString& title = {});

} // namespace tovrin::shared
