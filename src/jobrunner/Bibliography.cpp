#include "jobrunner/Bibliography.h"

#include "shared/EraDate.h"
#include "shared/NarrowText.h"
#include "shared/WoNumber.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"

#include <QHash>
#include <QVarLengthArray>

namespace tovrin::jobrunner {

namespace {

const QString kStartHeading = QStringLiteral("<H0>");
const QString kEndHeading = QStringLiteral("</H0>");
const QString kCompanyWord = QStringLiteral("株式会社");
const QString kBijFile = QStringLiteral("bij");

// The text behind the first occurrence of `tag` in `line`.
QString restAfter(const QString& line, QStringView tag)
{
    const int p = line.indexOf(tag);
    return p < 0 ? QString() : line.mid(p + tag.size());
}

// Removes the part from the first "（" to the first "）" after it; a bracket that is not closed
// is kept as read.
QString dropParenthesised(const QString& value)
{
    const int open = value.indexOf(QStringLiteral("（"));
    if (open < 0) return value;
    const int close = value.indexOf(QStringLiteral("）"), open);
    return close < 0 ? value : value.left(open) + value.mid(close + 1);
}

// The seven characters behind the first "第" of the value (the value's first seven without one).
QString sevenBehindDai(const QString& rest)
{
    const int p = rest.indexOf(QStringLiteral("第"));
    return p < 0 ? rest.left(7) : rest.mid(p + 1, 7);
}

QString shrinkBlanks(const QString& line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) continue;
        out += c;
    }
    return out;
}

} // namespace

QString StripHeadingTags(const QString& text)
{
    if (!text.contains(QLatin1Char('<'))) return text;
    QString out = text;
    out.remove(kStartHeading);
    out.remove(kEndHeading);
    return out;
}

QString DropCompanyWord(const QString& text)
{
    QString out = text;
    const int p = out.indexOf(kCompanyWord);
    if (p >= 0) out.remove(p, kCompanyWord.size());
    return out;
}

BibliographicRecord ParseBibliography(const QStringList& lines, ExaminedNumberUse examined)
{
    BibliographicRecord r;
    bool applicantPending = false;
    bool inIpcBlock = false;
    int ftermState = 0;

    // A tag that ends with "】" can only end at one of the line's "】": those are found once a
    // line, and each such tag compared there (the same answer as searching the whole line).
    QVarLengthArray<qsizetype, 8> closes;
    QString line;
    auto has = [&](const auto& tag) {
        const QStringView t(tag); // a literal's length known without counting
        if (!t.endsWith(QChar(0x3011))) return line.contains(t);
        for (const qsizetype p : closes)
            if (p + 1 >= t.size() && QStringView(line).mid(p + 1 - t.size(), t.size()) == t) return true;
        return false;
    };
    auto rest = [](const QString& line, const char16_t* tag) { return restAfter(line, QStringView(tag)); };

    for (const QString& raw : lines) {
        line = StripHeadingTags(raw);
        closes.clear();
        for (qsizetype p = line.indexOf(QChar(0x3011)); p >= 0; p = line.indexOf(QChar(0x3011), p + 1)) closes.append(p);
        if (has(u"【特許番号】")) {
            r.PatentNumber = shared::ToHalfWidth(QStringLiteral("特許") + sevenBehindDai(rest(line, u"【特許番号】")));
            r.KeyNumber = r.PatentNumber;
        }
        if (has(u"【登録番号】")) {
            QString n = shared::ToHalfWidth(QStringLiteral("実用新案") + sevenBehindDai(rest(line, u"【登録番号】")));
            const int go = n.indexOf(QStringLiteral("号"));
            r.PatentNumber = go >= 0 ? n.left(go) : n;
            r.KeyNumber = r.PatentNumber;
        }
        if (has(u"【登録日】"))
            r.RegistrationDate = shared::ToHalfWidth(dropParenthesised(QStringLiteral("登録") + rest(line, u"【登録日】")));
        if (has(u"【発行日】"))
            r.IssueDate = shared::ToHalfWidth(dropParenthesised(QStringLiteral("発行") + rest(line, u"【発行日】")));
        if (has(u"【公告番号】")) {
            if (examined == ExaminedNumberUse::AlsoPublication) r.PublicationNumber = rest(line, u"【公告番号】");
            r.ExaminedNumber = shared::ToHalfWidth(rest(line, u"【公告番号】"));
            if (r.KeyNumber.isEmpty()) r.KeyNumber = r.ExaminedNumber;
        }
        if (has(u"【公告日】")) r.ExaminedDate = shared::ToHalfWidth(dropParenthesised(rest(line, u"【公告日】")));
        if (has(u"公開番号】") && !r.TranslationPublished) {
            r.PublicationNumber = shared::ToHalfWidth(rest(line, u"公開番号】"));
            if (r.KeyNumber.isEmpty()) r.KeyNumber = r.PublicationNumber;
        }
        if (has(u"【公表番号】")) {
            r.TranslationPublished = true;
            r.PublicationNumber = shared::ToHalfWidth(rest(line, u"【公表番号】"));
            if (r.KeyNumber.isEmpty()) r.KeyNumber = r.PublicationNumber;
        }
        for (const char16_t* tag : {u"【公開日】", u"【公表日】", u"【発行日】"})
            if (has(tag)) r.PublicationDate = shared::ToHalfWidth(dropParenthesised(rest(line, tag)));
        if (has(u"【出願番号】")) r.ApplicationNumber = shared::ToHalfWidth(rest(line, u"【出願番号】"));
        if (has(u"出願日】")) r.ApplicationDate = shared::ToHalfWidth(shared::westernYearBehindEraYear(rest(line, u"出願日】")));
        if (has(u"【審査請求】")) r.ExamRequest = rest(line, u"【審査請求】");
        for (const char16_t* tag : {u"【請求項の数】", u"【発明の数】", u"【考案の数】"})
            if (has(tag)) r.ClaimCount = shared::ToHalfWidth(rest(line, tag));
        if (has(u"【全頁数】")) r.PageCount = shared::ToHalfWidth(rest(line, u"【全頁数】"));

        // Holder blocks: the name stands behind "名称】" on the tag line or a later one.
        if (has(u"【出願人】") || has(u"【特許権者】")) applicantPending = true;
        if (has(u"【実用新案権者】")) {
            applicantPending = true;
            r.UtilityModelRight = true;
        }
        if (applicantPending && has(u"名称】")) {
            if (!r.Applicants.isEmpty()) r.Applicants += QLatin1Char(';');
            r.Applicants = DropCompanyWord(r.Applicants + rest(line, u"名称】"));
            applicantPending = false;
        }
        if (has(u"【住所")) applicantPending = false;

        if (has(u"【氏名】")) {
            if (r.Inventors.isEmpty())
                r.Inventors = r.UtilityModelRight ? QStringLiteral("　　　考案者　") : QStringLiteral("　　　発明者　");
            else
                r.Inventors += QStringLiteral("；");
            r.Inventors += rest(line, u"【氏名】");
        }

        if (has(u"【国際特許分類")) {
            inIpcBlock = true;
        } else if (inIpcBlock) {
            if (has(u"【")) {
                inIpcBlock = false;
            } else if (!line.trimmed().isEmpty()) {
                if (!r.IpcText.isEmpty()) r.IpcText += QLatin1Char(';');
                r.IpcText += shrinkBlanks(line);
            }
        }

        if (has(u"【発明の名称】")) r.Title = rest(line, u"【発明の名称】");
        if (has(u"【考案の名称】")) r.Title = rest(line, u"【考案の名称】");

        if (has(u"【Ｆターム")) {
            ftermState = 1;
        } else if (ftermState != 0) {
            if (line.size() < 5) {
                ftermState = 0;
            } else {
                if (r.IpcText.endsWith(QStringLiteral("; "))) r.IpcText.chop(2);
                r.IpcText += (ftermState == 1 ? QStringLiteral("，　Ｆﾀｰﾑ ") : QStringLiteral("; ")) + line;
                ftermState = 2;
            }
        }
    }

    const int cut = r.PublicationNumber.indexOf(QLatin1Char('('));
    if (cut >= 0) r.PublicationNumber.truncate(cut);
    return r;
}

void BijStore::keep(const QString& documentFolder, const QByteArray& bytes)
{
    if (m_used + bytes.size() > m_budget || m_kept.contains(documentFolder)) return;
    m_kept.insert(documentFolder, bytes);
    m_used += bytes.size();
}

std::optional<QByteArray> BijStore::bytes(const QString& documentFolder) const
{
    const auto it = m_kept.constFind(documentFolder);
    if (it == m_kept.constEnd()) return std::nullopt;
    return *it;
}

void BijStore::clear()
{
    m_kept = {};
    m_used = 0;
}

std::optional<BibliographicRecord> ReadBibliography(const QString& documentFolder, const BijStore* kept)
{
    if (documentFolder.isEmpty()) return std::nullopt;
    auto bytes = kept ? kept->bytes(documentFolder) : std::nullopt;
    if (!bytes) bytes = platform::readFileBytes(platform::joinPath(documentFolder, kBijFile));
    if (!bytes) return std::nullopt;
    return ParseBibliography(platform::cp932::splitLines(platform::cp932::decode(*bytes)));
}

bool HasBibliography(const QString& documentFolder, const BijStore* kept)
{
    return (kept && kept->holds(documentFolder)) || platform::pathExists(platform::joinPath(documentFolder, kBijFile));
}

QString MakeListNumber(const BibliographicRecord& record)
{
    if (!record.PatentNumber.isEmpty()) return record.PatentNumber;
    return (record.PublicationNumber + QString(7, QLatin1Char(' '))).left(13);
}

DocumentKeyParts MakeDocumentKey(const QString& listNumber)
{
    DocumentKeyParts k;
    const QString& n = listNumber;
    const std::pair<const char16_t*, const char16_t*> kinds[] = {
        {u"特開", u"AA"}, {u"実開", u"YY"}, {u"特表", u"TT"}, {u"ＷＯ", u"OO"},
        {u"WO", u"OO"},   {u"特許", u"PP"}, {u"実用新案", u"QQ"},
    };
    for (const auto& [mark, code] : kinds)
        if (n.contains(QString::fromUtf16(mark))) k.KindCode = QString::fromUtf16(code);
    if (k.KindCode.isEmpty()) return k;

    // Serial behind a separator, up to the first blank after its first character.
    auto serialBehind = [&](int sep) {
        const QString s = n.mid(sep + 1);
        const int blank = s.indexOf(QLatin1Char(' '), 1);
        return blank < 0 ? s : s.left(blank);
    };
    const int dash = n.indexOf(QLatin1Char('-'), 3);
    const int slash = n.indexOf(QLatin1Char('/'), 3);

    // "WO98/12345" and "WO2005/012345" (half- or full-width) alike: the year's last two digits.
    if (k.KindCode == QLatin1String("OO")) {
        if (const auto wo = shared::findWoNumber(n)) {
            k.KeyYear = wo->twoDigitYear();
            k.DocumentKey = (QStringLiteral("000000") + wo->serial).right(6);
            return k;
        }
    }
    if (dash < 0 && slash < 0) {
        QString serial;
        if (k.KindCode == QLatin1String("PP")) serial = n.mid(2);
        else if (k.KindCode == QLatin1String("QQ")) serial = n.mid(4);
        else return DocumentKeyParts{}; // a published kind without its separator: no key
        serial = serial.trimmed();
        k.DocumentKey = (QStringLiteral("000") + serial).right(8);
        return k;
    }
    if (slash >= 0) {
        k.DocumentKey = (QStringLiteral("000000") + serialBehind(slash)).right(6);
        return k;
    }
    if (n.size() > 2 && n.at(2) == QLatin1Char('2')) {
        k.KeyYear = n.mid(4, 2);
    } else if (n.size() > 5 && n.at(2).isDigit() && n.at(5).isDigit() && dash == 6) {
        k.KeyYear = n.mid(4, 2); // a western year of the 1900s
    } else {
        std::optional<shared::Era> era;
        if (n.contains(QStringLiteral("平"))) {
            k.EraMark = QStringLiteral("h");
            era = shared::Era::Heisei;
        } else if (n.contains(QStringLiteral("昭"))) {
            k.EraMark = QStringLiteral("s");
            era = shared::Era::Showa;
        }
        bool ok = false;
        const int eraYear = n.mid(3, dash - 3).toInt(&ok);
        if (era && ok && eraYear > 0)
            k.KeyYear = QStringLiteral("%1").arg(shared::westernYear(*era, eraYear) % 100, 2, 10, QLatin1Char('0'));
        else k.KeyYear = n.mid(3, dash - 3).rightJustified(2, QLatin1Char('0'));
    }
    k.DocumentKey = (QStringLiteral("0000000") + serialBehind(dash)).right(6);
    return k;
}

} // namespace tovrin::jobrunner
