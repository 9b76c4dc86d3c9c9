#include "PatentWebPage.h"

namespace tovrin::shared {

namespace {
const QString kPatentWebSigns[] = {QStringLiteral("<TITLE>MicroPatent"), QStringLiteral("<TITLE>Patent Web"),
                                   QStringLiteral("<TITLE>PatSearch"), QStringLiteral("MicroPatent</font"),
                                   QStringLiteral("PatSearch FullTex")};
} // namespace

bool hasPatentWebSign(const QString& text)
{
    for (const QString& sign : kPatentWebSigns)
        if (text.contains(sign)) return true;
    return false;
}

} // namespace tovrin::shared
