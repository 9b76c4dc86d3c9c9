#include "PatentWebPage.h"

#include "platform/PageText.h"
#include "shared/TextFind.h"

namespace tovrin::shared {

namespace {
const QString kPatentWebSigns[] = {QStringLiteral("<TITLE>MicroPatent"), QStringLiteral("<TITLE>Patent Web"),
                                   QStringLiteral("<TITLE>PatSearch"), QStringLiteral("MicroPatent</font"),
                                   QStringLiteral("PatSearch FullTex")};
// The marks that cut a page into records and a record into its fields, as the server writes them.
const QString kRecordMarks[] = {QStringLiteral("<B>Record "), QStringLiteral("<HR>"), QStringLiteral("<CENTER>"),
                                QStringLiteral("</CENTER>"), QStringLiteral("<B>"), QStringLiteral("</B>")};
} // namespace

bool hasPatentWebSign(const QString& text)
{
    for (const QString& sign : kPatentWebSigns)
        if (findNoCase(text, sign) >= 0) return true;
    return false;
}

void canonicalPatentWebMarks(QString& line)
{
    if (!line.contains(QLatin1Char('<'))) return;
    for (const QString& mark : kRecordMarks) {
        for (qsizetype at = findNoCase(line, mark); at >= 0; at = findNoCase(line, mark, at + mark.size())) {
            if (QStringView(line).sliced(at, mark.size()) != mark) line.replace(at, mark.size(), mark);
        }
    }
}

std::optional<QStringList> readPatentWebPageLines(const QString& path)
{
    auto lines = platform::readPageLines(path);
    if (lines)
        for (QString& line : *lines) canonicalPatentWebMarks(line);
    return lines;
}

bool forEachPatentWebPageLine(const QString& path, const std::function<bool(const QString&)>& line)
{
    return platform::forEachPageLine(path, [&line](const QString& l) {
        QString t = l;
        canonicalPatentWebMarks(t);
        return line(t);
    });
}

} // namespace tovrin::shared
