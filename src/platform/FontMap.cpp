#include "FontMap.h"

#include <QHash>

namespace tovrin::platform {

QString substituteFont(const QString& windowsName)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ ＵＩ ゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ゴシック"), QStringLiteral("IPAGothic")},
    };
    const auto it = table.constFind(windowsName.trimmed());
    if (it != table.constEnd()) return it.value();
    if (windowsName.trimmed().isEmpty()) return QStringLiteral("IPAMincho");
    return windowsName;
}

} // namespace tovrin::platform
