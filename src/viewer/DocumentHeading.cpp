#include "viewer/DocumentHeading.h"

#include "platform/FileRead.h"
#include "shared/NarrowText.h"
#include "shared/NumberText.h"
#include "jobrunner/Bibliography.h"
#include "viewer/TextSteps.h"

#include <QRegularExpression>

namespace tovrin::viewer {

namespace {

const QString kPlaceholder = QStringLiteral("(　　　　　)");
const QString kInventorLabel = QStringLiteral("　　　発明者　");
const QString kDeviserLabel = QStringLiteral("　　　考案者　");
const QString kFtermLead = QStringLiteral("，　Ｆﾀｰﾑ ");
const QString kCompanyWord = QStringLiteral("株式会社");

// Values of one document while its "bij" is read.
struct Reading {
    QString registration, issueDate, examined, examinedDate, publication, publicationDate;
    QString application, applicationDate, examRequest, claimCount, pageCount;
    QString parties, inventors, classes, title, key;
    bool translation = false; // a "【公表番号】" line was read
    bool partyOpen = false;
    bool classOpen = false;
    enum class Fterm { None, TagSeen, InList } fterm = Fterm::None;
    bool utilityModel = false; // cleared per document: a patent after a utility model gets "発明者"
};

// The n characters after the first "第" behind the tag.
QString numberAfterTag(const QString& line, const QString& tag, int n)
{
    const qsizetype at = line.indexOf(tag);
    const qsizetype dai = line.indexOf(QStringLiteral("第"), at + tag.size());
    if (dai < 0) return {};
    return line.mid(dai + 1, n);
}

// 平成１１年３月５日（１９９９．３．５） → 平成１１年（１９９９)３月５日
QString reorderYear(const QString& value)
{
    if (value.contains(QStringLiteral("年（"))) return value;
    const qsizetype open = value.indexOf(QStringLiteral("（"));
    if (open < 0) return value;
    const qsizetype year = value.indexOf(QStringLiteral("年"));
    if (year < 0 || year > open) return value; // no era year before the bracket: keep as read
    return value.left(year + 1) + value.mid(open, 5) + QLatin1Char(')') + value.mid(year + 1, open - year - 1);
}

void setKeyIfEmpty(Reading& r, const QString& value)
{
    if (r.key.isEmpty()) r.key = value;
}

void readLine(Reading& r, const QString& raw)
{
    const QString line = jobrunner::StripHeadingTags(raw);
    auto has = [&](const QString& tag) { return line.contains(tag); };
    auto rest = [&](const QString& tag) { return restAfter(line, tag); };

    if (has(QStringLiteral("【特許番号】"))) {
        r.registration = shared::ToHalfWidth(QStringLiteral("特許") + numberAfterTag(line, QStringLiteral("【特許番号】"), 7));
        r.key = r.registration;
    }
    if (has(QStringLiteral("【登録番号】"))) {
        QString n = shared::ToHalfWidth(QStringLiteral("実用新案") + numberAfterTag(line, QStringLiteral("【登録番号】"), 8));
        const qsizetype go = n.indexOf(QStringLiteral("号"));
        if (go >= 0) n = n.left(go);
        r.registration = n;
        r.key = n;
    }
    if (has(QStringLiteral("【発行日】")))
        r.issueDate = shared::ToHalfWidth(QStringLiteral("発行") + removeBrackets(rest(QStringLiteral("【発行日】"))));
    if (has(QStringLiteral("【公告番号】"))) {
        r.examined = shared::ToHalfWidth(rest(QStringLiteral("【公告番号】")));
        setKeyIfEmpty(r, r.examined);
    }
    if (has(QStringLiteral("【公告日】"))) r.examinedDate = shared::ToHalfWidth(removeBrackets(rest(QStringLiteral("【公告日】"))));
    if (has(QStringLiteral("公開番号】")) && !r.translation) {
        r.publication = shared::ToHalfWidth(rest(QStringLiteral("公開番号】")));
        setKeyIfEmpty(r, r.publication);
    }
    if (has(QStringLiteral("【公表番号】"))) {
        r.translation = true;
        r.publication = shared::ToHalfWidth(rest(QStringLiteral("【公表番号】")));
        setKeyIfEmpty(r, r.publication);
    }
    for (const auto& tag : {QStringLiteral("【公開日】"), QStringLiteral("【公表日】"), QStringLiteral("【発行日】")})
        if (has(tag)) r.publicationDate = shared::ToHalfWidth(removeBrackets(rest(tag)));
    if (has(QStringLiteral("【出願番号】"))) r.application = shared::ToHalfWidth(rest(QStringLiteral("【出願番号】")));
    if (has(QStringLiteral("出願日】"))) r.applicationDate = shared::ToHalfWidth(reorderYear(rest(QStringLiteral("出願日】"))));
    if (has(QStringLiteral("【審査請求】"))) {
        const QString v = rest(QStringLiteral("【審査請求】"));
        r.examRequest = v == QStringLiteral("有") ? QStringLiteral("請求有") : v;
    }
    for (const auto& tag : {QStringLiteral("【請求項の数】"), QStringLiteral("【発明の数】"), QStringLiteral("【考案の数】")})
        if (has(tag)) r.claimCount = shared::ToHalfWidth(rest(tag));
    if (has(QStringLiteral("【全頁数】"))) r.pageCount = shared::ToHalfWidth(rest(QStringLiteral("【全頁数】")));

    if (has(QStringLiteral("【出願人】")) || has(QStringLiteral("【特許権者】")) || has(QStringLiteral("【実用新案権者】"))) {
        r.partyOpen = true;
        if (has(QStringLiteral("【実用新案権者】"))) r.utilityModel = true;
    }
    if (r.partyOpen && has(QStringLiteral("名称】"))) {
        if (!r.parties.isEmpty()) r.parties += QLatin1Char(';');
        r.parties += rest(QStringLiteral("名称】"));
        const qsizetype at = r.parties.indexOf(kCompanyWord);
        if (at >= 0) r.parties.remove(at, kCompanyWord.size());
        r.partyOpen = false;
    }
    if (has(QStringLiteral("【住所"))) r.partyOpen = false;

    if (has(QStringLiteral("【氏名】"))) {
        r.inventors += r.inventors.isEmpty() ? (r.utilityModel ? kDeviserLabel : kInventorLabel) : QStringLiteral("；");
        r.inventors += rest(QStringLiteral("【氏名】"));
    }

    if (r.classOpen) {
        if (has(QStringLiteral("【"))) {
            r.classOpen = false;
        } else {
            static const QRegularExpression blanks(QStringLiteral(" {2,}"));
            if (!r.classes.isEmpty()) r.classes += QLatin1Char(';');
            r.classes += QString(line).replace(blanks, QStringLiteral(" "));
        }
    }
    if (has(QStringLiteral("【国際特許分類"))) r.classOpen = true;

    for (const auto& tag : {QStringLiteral("【発明の名称】"), QStringLiteral("【考案の名称】")})
        if (has(tag)) r.title = rest(tag);

    if (r.fterm != Reading::Fterm::None) {
        if (line.size() < 5) {
            r.fterm = Reading::Fterm::None;
        } else {
            if (r.classes.endsWith(QStringLiteral("; "))) r.classes.chop(2);
            r.classes += r.fterm == Reading::Fterm::TagSeen ? kFtermLead : QStringLiteral("; ");
            r.classes += line;
            r.fterm = Reading::Fterm::InList;
        }
    }
    if (has(QStringLiteral("【Ｆターム"))) r.fterm = Reading::Fterm::TagSeen;
}

QString classLine(const QString& classes, int limit)
{
    if (classes.size() <= limit) return classes;
    const QString head = classes.left(limit);
    const qsizetype space = head.lastIndexOf(QLatin1Char(' '));
    return (space < 0 ? QString() : head.left(space + 1)) + QLatin1Char('+');
}

} // namespace

DocumentHeading composeHeading(const QStringList& bijLines, const HeadingContext& c)
{
    Reading r;
    for (const auto& line : bijLines) readLine(r, line);

    DocumentHeading h;
    h.KeyNumber = r.key;
    QString publication = r.publication;
    const qsizetype paren = publication.indexOf(QLatin1Char('('));
    if (paren >= 0) publication = publication.left(paren);
    h.DocNumber = r.registration.isEmpty() ? publication : r.registration;

    const QString sp = QStringLiteral(" ");
    QString n = shared::numberText(c.position - c.skippedCount) + QStringLiteral("／")
                + QString::number(c.itemCount - c.excludedCount) + sp;
    if (!r.registration.isEmpty()) n += r.registration + sp + r.issueDate + sp;
    if (!r.examined.isEmpty()) n += r.examined + sp + r.examinedDate + sp;
    if (!publication.isEmpty()) n += publication + sp + r.publicationDate + sp;
    n += r.application + sp + r.applicationDate + sp + r.examRequest;
    if (!r.claimCount.isEmpty()) n += r.claimCount + QStringLiteral("項");
    n += QStringLiteral("(") + r.pageCount + QStringLiteral("頁)");
    h.NumberLine = n;

    QString inventors = r.inventors.isEmpty() ? kPlaceholder : r.inventors;
    inventors.removeIf([](QChar ch) { return ch.unicode() <= 0x20; });
    h.PartiesLine = markCut((r.parties.isEmpty() ? kPlaceholder : r.parties) + inventors, c.largeType ? 50 : 53);
    h.ClassLine = classLine(r.classes, c.largeType ? 92 : 100);
    QString title = r.title;
    const qsizetype cr = title.indexOf(QLatin1Char('\r'));
    if (cr >= 0) title.remove(cr, 1);
    h.TitleLine = markCut(title, c.largeType ? 49 : 53);
    return h;
}

std::optional<DocumentHeading> readHeading(const QString& folder, const HeadingContext& context)
{
    const QString path = platform::findFileNoCase(folder, QStringLiteral("bij"));
    if (path.isEmpty()) return std::nullopt;
    const auto lines = platform::readTextLines(path);
    if (!lines) return std::nullopt;
    return composeHeading(*lines, context);
}

} // namespace tovrin::viewer
