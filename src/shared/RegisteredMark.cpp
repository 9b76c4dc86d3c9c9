/*
 * Decides whether a job prints the registered mark. It looks only at the first document folder's
 * name and at its parent folder's name.
 */
#include "shared/RegisteredMark.h"

#include "shared/Paths.h"

namespace tovrin::shared {

bool isRegisteredBatch(const QString& firstDocumentFolder, Qt::CaseSensitivity cs)
{
    if (firstDocumentFolder.isEmpty()) return false;
    const auto named = [cs](const QString& name) {
        return name.startsWith(QStringLiteral("PP"), cs) || name.startsWith(QStringLiteral("QQ"), cs);
    };
    const QString parent = parentFolder(firstDocumentFolder);
    // A root or bare name has no parent, so only its own name is tested.
    return named(lastComponent(firstDocumentFolder)) || (!parent.isEmpty() && named(lastComponent(parent)));
}

} // namespace tovrin::shared
