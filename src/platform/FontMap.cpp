#include "FontMap.h"

#include <QFont>
#include <QHash>

namespace tovrin::platform {

namespace {
const QString kIpaMincho = QStringLiteral("IPAMincho");
const QString kIpaGothic = QStringLiteral("IPAGothic");
const QString kIpaPMincho = QStringLiteral("IPAPMincho");
const QString kIpaPGothic = QStringLiteral("IPAPGothic");
} // namespace

QString substituteFont(const QString& windowsName)
{
    static const QHash<QString, QString> table = {
        {fonts::kMincho, kIpaMincho},
        {fonts::kGothic, kIpaGothic},
        {fonts::kPMincho, kIpaPMincho},
        {fonts::kPGothic, kIpaPGothic},
        {fonts::kUiGothic, kIpaPGothic},
        {QStringLiteral("MS UI Gothic"), kIpaPGothic},
        {QStringLiteral("MS Mincho"), kIpaMincho},
        {QStringLiteral("MS Gothic"), kIpaGothic},
        {QStringLiteral("MS PMincho"), kIpaPMincho},
        {QStringLiteral("MS PGothic"), kIpaPGothic},
        {fonts::kPlainMincho, kIpaMincho},
        {fonts::kPlainGothic, kIpaGothic},
    };
    const auto it = table.constFind(windowsName.trimmed());
    if (it != table.constEnd()) return it.value();
    if (windowsName.trimmed().isEmpty()) return kIpaMincho;
    return windowsName;
}

QStringList mappedFaces() { return {kIpaMincho, kIpaGothic, kIpaPMincho, kIpaPGothic}; }

void installFallbackFace()
{
    // Qt tries a family's substitutes before the faces the system offers for a missing letter.
    // It keeps each name once (in lower case), so a second call leaves the list as it is.
    for (const QString& face : mappedFaces()) {
        QStringList substitutes = QFont::substitutes(face);
        substitutes.prepend(fonts::kFallbackFace);
        QFont::removeSubstitutions(face);
        QFont::insertSubstitutions(face, substitutes);
    }
}

} // namespace tovrin::platform
