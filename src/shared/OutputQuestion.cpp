#include "shared/OutputQuestion.h"

#include "platform/Dialogs.h"

#include <QFileInfo>

namespace tovrin::shared {

bool mayWriteOutput(platform::Dialogs& dialogs, const QString& path, const QString& title)
{
    if (path.isEmpty()) return true;
    const QFileInfo info(path);
    // A link that leads nowhere is a name taken all the same.
    if (!info.exists() && !info.isSymLink()) return true;
    // No is the default: Enter keeps the file.
    return dialogs.message({kOutputExists + QStringLiteral("\n") + path, title, platform::Buttons::YesNo,
                            platform::Icon::Critical, 2}) == platform::Answer::Yes;
}

} // namespace tovrin::shared
