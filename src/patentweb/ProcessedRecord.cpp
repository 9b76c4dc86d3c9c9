#include "patentweb/ProcessedRecord.h"

#include "patentweb/RecordPrinting.h"
#include "patentweb/Translation.h"

namespace tovrin::patentweb {

QString ProcessedTranslatedTitle(const QString& text)
{
    const qsizetype f = text.indexOf(QStringLiteral("<FONT COLOR="));
    if (f < 0) return {};
    const qsizetype e = text.indexOf(QStringLiteral("</FONT>"), f);
    if (e < 0 || e < f + 22) return {};
    return text.mid(f + 22, e - f - 22);
}

ProcessedTranslation TakeProcessedTranslation(const QString& record)
{
    ProcessedTranslation out;
    const qsizetype f = record.indexOf(QStringLiteral("【分野】"));
    const qsizetype b = record.indexOf(QStringLiteral("【抄録】"));
    if (b < 0) return out;
    const qsizetype start = f >= 0 && f < b ? f : b;
    qsizetype end = -1;
    for (const QString& mark : {QStringLiteral("<!■>"), QStringLiteral("</FONT>"), QStringLiteral("<B>Abstract:")})
        if ((end = record.indexOf(mark, start)) >= 0) break;
    if (end < 0) return out;
    QString text = record.mid(start, end - start);
    if (const qsizetype br = text.indexOf(QStringLiteral("<BR>")); br >= 0) {
        text.replace(br, 4, QStringLiteral("\r\n"));
        const QString colour = QStringLiteral("=#dd0099>");
        if (const qsizetype c = text.indexOf(colour); c >= 0) out.memo = text.mid(c + colour.size());
        if (const qsizetype m = text.indexOf(QStringLiteral("<!■メモ>")); m >= 0) text.truncate(m);
    }
    // The line end that stood for the "<BR>" is not printed: the printer breaks the lines.
    const auto clean = [](const QString& t) {
        return CleanTranslatedAbstract(RemoveTags(t).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    };
    out.text = clean(text);
    if (!out.memo.isEmpty()) out.memo = clean(out.memo);
    return out;
}

} // namespace tovrin::patentweb
