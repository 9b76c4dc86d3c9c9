#include "batchprint/TextRoutines.h"

#include "platform/Letters.h"

#include <QStringList>

#include <algorithm>

namespace tovrin::batchprint {

int pos(const QString& text, const QString& what, int from)
{
    if (from < 1) from = 1;
    if (from > text.size() + 1) return 0;
    return int(text.indexOf(what, from - 1)) + 1;
}

QString StripMarkupTags(Layout layout, const QString& text)
{
    QString t = platform::withoutHitMarks(text);
    if (layout == Layout::Two) return t;
    // Then the pieces of marks, one run after the other: in one pass each, a run that ends the
    // text kept so far is cut off at once, so a run that a removal forms goes too. The runs
    // overlap no copy of themselves, so this removes exactly what removing the first occurrence
    // again and again would.
    for (const QStringView run : {u"<H0", u"<H", u"</H0", u"</H", u"</"})
        if (t.contains(run)) platform::removeMarks(t, {run});
    return t;
}

namespace {
using platform::kHitEnd;
using platform::kHitStart;

// Length of the hit mark that starts at `at`; 0 when none does.
qsizetype markLengthAt(const QString& text, qsizetype at)
{
    const QStringView rest = QStringView(text).mid(at);
    if (rest.startsWith(kHitStart)) return kHitStart.size();
    if (rest.startsWith(kHitEnd)) return kHitEnd.size();
    return 0;
}
} // namespace

qsizetype FindHitMark(const QString& text, qsizetype from)
{
    for (auto at = text.indexOf(QLatin1Char('<'), std::max<qsizetype>(0, from)); at >= 0;
         at = text.indexOf(QLatin1Char('<'), at + 1))
        if (markLengthAt(text, at) > 0) return at;
    return -1;
}

QString MarkedSpan(const QString& text, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    const qsizetype longest = kHitEnd.size() - 1;
    for (qsizetype k = std::max<qsizetype>(0, from - longest); k < from; ++k)
        if (const auto n = markLengthAt(text, k); n > 0 && k + n > from) {
            from = k + n;
            break;
        }
    for (qsizetype k = std::max<qsizetype>(0, to - longest); k < to; ++k)
        if (const auto n = markLengthAt(text, k); n > 0 && k + n > to) {
            to = k;
            break;
        }
    QString span = text.mid(from, std::max<qsizetype>(0, to - from));
    bool open = false;
    for (auto at = FindHitMark(span, 0); at >= 0; at = FindHitMark(span, at + 1))
        open = markLengthAt(span, at) == kHitStart.size();
    if (open) span += kHitEnd;
    return span;
}

qsizetype VisibleLength(const QString& text)
{
    return text.size() - text.count(kHitStart) * kHitStart.size() - text.count(kHitEnd) * kHitEnd.size();
}

QString ShortenCompanyName(Layout layout, const QString& names)
{
    QString t = names;
    const QString company = QStringLiteral("株式会社");
    if (const auto at = t.indexOf(company); at >= 0) t.remove(at, company.size());
    return layout == Layout::Six ? CutForeignCompanyEnding(t) : t;
}

QString CutForeignCompanyEnding(const QString& names)
{
    QString t = names;
    static const QStringList endings{QStringLiteral("　インコーポ"),       QStringLiteral("・インコーポ"),
                                     QStringLiteral("　コーポレー"),       QStringLiteral("・コーポレー"),
                                     QStringLiteral("　カンパニ"),         QStringLiteral("・カンパニ"),
                                     QStringLiteral("　アクチェンゲゼル"), QStringLiteral("　アクチエンゲゼル"),
                                     QStringLiteral("・アクチェンゲゼル"), QStringLiteral("・アクチエンゲゼル")};
    for (const QString& e : endings)
        if (const auto at = t.indexOf(e); at >= 0) t = t.left(at);
    return t;
}

FittedLine FitLineWidth(const QString& text, int n)
{
    const qsizetype units = platform::unitsOfLetters(text, n);
    return {text.left(units), text.mid(units)};
}

} // namespace tovrin::batchprint
