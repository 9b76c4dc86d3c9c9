#include "FontMap.h"

#include <QHash>

namespace tovrin::platform {

QString substituteFont(const QString& windowsName)
{
    static const QHash<QString, QString> table = {
        {fonts::kMincho, QStringLiteral("IPAMincho")},
        {fonts::kGothic, QStringLiteral("IPAGothic")},
        {fonts::kPMincho, QStringLiteral("IPAPMincho")},
        {fonts::kPGothic, QStringLiteral("IPAPGothic")},
        {fonts::kUiGothic, QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
        {fonts::kPlainMincho, QStringLiteral("IPAMincho")},
        {fonts::kPlainGothic, QStringLiteral("IPAGothic")},
    };
    const auto it = table.constFind(windowsName.trimmed());
    if (it != table.constEnd()) return it.value();
    if (windowsName.trimmed().isEmpty()) return QStringLiteral("IPAMincho");
    return windowsName;
}

} // namespace tovrin::platform
