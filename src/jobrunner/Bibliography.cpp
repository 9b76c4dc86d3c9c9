#include "jobrunner/Bibliography.h"
#include "jobrunner/DocumentFiles.h"

#include "shared/EraDate.h"
#include "shared/NarrowText.h"
#include "shared/WoNumber.h"

#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <span>
#include <string_view>

namespace tovrin::jobrunner {

namespace {

const QString kCompanyWord = QStringLiteral("株式会社");
const QString kBijFile = QStringLiteral("bij");

// Every tag of a bij line, by BijTag: the sort key reader's first, then the record parser's and
// the statistics' own.
constexpr std::u16string_view kBijTags[] = {
    u"【特許番号】", u"【登録番号】", u"【公告番号】",     u"【公開番号】",   u"【公表番号】", u"際公開番号】",
    u"【出願人】",   u"【特許権者】", u"【実用新案権者】", u"名称】",         u"【住所",       u"【国際特許分類",
    u"【登録日】",   u"【発行日】",   u"【公告日】",       u"公開番号】",     u"【公開日】",   u"【公表日】",
    u"【出願番号】", u"出願日】",     u"【審査請求】",     u"【請求項の数】", u"【発明の数】", u"【考案の数】",
    u"【全頁数】",   u"【氏名】",     u"【発明の名称】",   u"【考案の名称】", u"【Ｆターム",   u"【発明者】",
    u"【代理人】",   u"【弁理士】",
};
static_assert(std::size(kBijTags) == size_t(BijTag::Count));
constexpr std::u16string_view tagOf(BijTag t) { return kBijTags[size_t(t)]; }

// The texts the sort key reader looks for, each once, with their bytes in CP932. A text ends with
// "】" (0x81 0x7A) and its bytes are looked for where one ends, or begins with "【" (0x81 0x79)
// and they are looked for where one begins. No text holds a CR or LF, so bytes the file holds lie
// inside a line; each text has one encoding in CP932, so a line without its bytes cannot hold it.
constexpr SortKeyText kSortKeyTexts[] = {
    {tagOf(BijTag::PatentNumber), "\x81\x79\x93\xc1\x8b\x96\x94\xd4\x8d\x86\x81\x7a", SortKeyText::Number, u"８"},
    {tagOf(BijTag::RegistrationNumber), "\x81\x79\x93\x6f\x98\x5e\x94\xd4\x8d\x86\x81\x7a", SortKeyText::Number, u"７"},
    {tagOf(BijTag::ExaminedNumber), "\x81\x79\x8c\xf6\x8d\x90\x94\xd4\x8d\x86\x81\x7a", SortKeyText::Number, u""},
    {tagOf(BijTag::PublicationNumber), "\x81\x79\x8c\xf6\x8a\x4a\x94\xd4\x8d\x86\x81\x7a", SortKeyText::Number, u"４"},
    {tagOf(BijTag::TranslationNumber), "\x81\x79\x8c\xf6\x95\x5c\x94\xd4\x8d\x86\x81\x7a", SortKeyText::Number, u"３"},
    {tagOf(BijTag::InternationalNumber), "\x8d\xdb\x8c\xf6\x8a\x4a\x94\xd4\x8d\x86\x81\x7a", SortKeyText::Number,
     u"２"},
    {tagOf(BijTag::Applicant), "\x81\x79\x8f\x6f\x8a\xe8\x90\x6c\x81\x7a", SortKeyText::HolderTag},
    {tagOf(BijTag::PatentHolder), "\x81\x79\x93\xc1\x8b\x96\x8c\xa0\x8e\xd2\x81\x7a", SortKeyText::HolderTag},
    {tagOf(BijTag::UtilityModelHolder), "\x81\x79\x8e\xc0\x97\x70\x90\x56\x88\xc4\x8c\xa0\x8e\xd2\x81\x7a",
     SortKeyText::HolderTag},
    {tagOf(BijTag::HolderName), "\x96\xbc\x8f\xcc\x81\x7a", SortKeyText::HolderName},
    {tagOf(BijTag::Address), "\x81\x79\x8f\x5a\x8f\x8a", SortKeyText::Address},
    {tagOf(BijTag::IpcHeading), "\x81\x79\x8d\x91\x8d\xdb\x93\xc1\x8b\x96\x95\xaa\x97\xde", SortKeyText::Ipc},
};
constexpr size_t kSortKeyRows = size_t(BijTag::IpcHeading) + 1;

// A row is found at its closing bracket, else at its opening one; its bytes end or begin alike.
constexpr bool endsAtBracket(const SortKeyText& t) { return t.text.ends_with(u'】'); }
constexpr bool rowsAreWellFormed()
{
    if (std::size(kSortKeyTexts) != kSortKeyRows) return false;
    for (size_t i = 0; i < std::size(kSortKeyTexts); ++i) {
        const SortKeyText& t = kSortKeyTexts[i];
        if (endsAtBracket(t) ? !t.cp932.ends_with("\x81\x7a")
                             : !t.text.starts_with(u'【') || !t.cp932.starts_with("\x81\x79"))
            return false;
        // The number tags come first and end where BijTag says.
        if ((t.hint == SortKeyText::Number) != (i <= size_t(BijTag::InternationalNumber))) return false;
    }
    return kSortKeyTexts[size_t(BijTag::HolderName)].hint == SortKeyText::HolderName &&
           kSortKeyTexts[size_t(BijTag::Address)].hint == SortKeyText::Address &&
           kSortKeyTexts[size_t(BijTag::IpcHeading)].hint == SortKeyText::Ipc;
}
static_assert(rowsAreWellFormed());

QStringView textOf(const SortKeyText& t) { return QStringView(t.text.data(), qsizetype(t.text.size())); }
QStringView textOf(BijTag k) { return textOf(kSortKeyTexts[size_t(k)]); }

// Which of the table's hints a line's bytes give: a text whose hint is off cannot stand in the
// line. Every hint is on for a line read as text, or one whose heading tags are cut out.
struct LineHints {
    quint8 bits = 0xff;
    bool may(SortKeyText::Hint h) const { return (bits >> h) & 1; }
    void add(SortKeyText::Hint h) { bits |= quint8(1u << h); }
    void drop(SortKeyText::Hint h) { bits &= quint8(~(1u << h)); }
    static constexpr LineHints none() { return {0}; }
};

// The holder blocks of a bij, a line at a time (heading tags removed): 【出願人】, 【特許権者】 or
// 【実用新案権者】 opens one, and the text behind the next "名称】" is its holder's name; an
// address ("【住所") first closes it without one. The record reader lists every holder, the sort
// key reader orders by the first.
class HolderBlocks {
public:
    // The name of a holder that the line gives.
    std::optional<QString> feed(const QString& line, const LineHints& hints = {})
    {
        if (hints.may(SortKeyText::HolderTag)) {
            for (size_t i = size_t(BijTag::Applicant); i <= size_t(BijTag::UtilityModelHolder); ++i) {
                if (!line.contains(textOf(kSortKeyTexts[i]))) continue;
                m_open = true;
                if (i == size_t(BijTag::UtilityModelHolder)) utilityModelRight = true;
            }
        }
        std::optional<QString> name;
        if (m_open && hints.may(SortKeyText::HolderName)) {
            const QStringView tag = textOf(BijTag::HolderName);
            if (const qsizetype at = line.indexOf(tag); at >= 0) {
                name = line.mid(at + tag.size());
                m_open = false;
            }
        }
        if (hints.may(SortKeyText::Address) && line.contains(textOf(BijTag::Address))) m_open = false;
        return name;
    }

    bool utilityModelRight = false; // a block was opened by 【実用新案権者】

private:
    bool m_open = false;
};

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

} // namespace

QString DropCompanyWord(const QString& text)
{
    QString out = text;
    const int p = out.indexOf(kCompanyWord);
    if (p >= 0) out.remove(p, kCompanyWord.size());
    return out;
}

BibliographicRecord ParseBibliography(const ForEachBijLine& lines, ExaminedNumberUse examined)
{
    BibliographicRecord r;
    bool inIpcBlock = false;
    int ftermState = 0;

    // A tag that ends with "】" can only end at one of the line's "】": those are found once a
    // line, and each such tag compared there (the same answer as searching the whole line).
    QVarLengthArray<qsizetype, 8> closes;
    QString line;
    auto has = [&](const auto& tag) {
        const QStringView t(tag);
        if (!t.endsWith(QChar(0x3011))) return line.contains(t);
        for (const qsizetype p : closes)
            if (p + 1 >= t.size() && QStringView(line).mid(p + 1 - t.size(), t.size()) == t) return true;
        return false;
    };
    auto rest = [](const QString& line, QStringView tag) { return restAfter(line, tag); };
    const QStringView patentNumberTag = textOf(BijTag::PatentNumber);
    const QStringView registrationNumberTag = textOf(BijTag::RegistrationNumber);
    const QStringView examinedNumberTag = textOf(BijTag::ExaminedNumber);
    const QStringView translationNumberTag = textOf(BijTag::TranslationNumber);
    HolderBlocks holders;

    lines([&](const QString& raw) {
        line = platform::withoutHitMarks(raw);
        closes.clear();
        for (qsizetype p = line.indexOf(QChar(0x3011)); p >= 0; p = line.indexOf(QChar(0x3011), p + 1))
            closes.append(p);
        if (has(patentNumberTag)) {
            r.PatentNumber = shared::ToHalfWidth(QStringLiteral("特許") + sevenBehindDai(rest(line, patentNumberTag)));
            r.KeyNumber = r.PatentNumber;
        }
        if (has(registrationNumberTag)) {
            QString n =
                shared::ToHalfWidth(QStringLiteral("実用新案") + sevenBehindDai(rest(line, registrationNumberTag)));
            const int go = n.indexOf(QStringLiteral("号"));
            r.PatentNumber = go >= 0 ? n.left(go) : n;
            r.KeyNumber = r.PatentNumber;
        }
        if (has(bijTagText(BijTag::RegistrationDate)))
            r.RegistrationDate = shared::ToHalfWidth(
                dropParenthesised(QStringLiteral("登録") + rest(line, bijTagText(BijTag::RegistrationDate))));
        if (has(bijTagText(BijTag::IssueDate)))
            r.IssueDate = shared::ToHalfWidth(
                dropParenthesised(QStringLiteral("発行") + rest(line, bijTagText(BijTag::IssueDate))));
        if (has(examinedNumberTag)) {
            if (examined == ExaminedNumberUse::AlsoPublication) r.PublicationNumber = rest(line, examinedNumberTag);
            r.ExaminedNumber = shared::ToHalfWidth(rest(line, examinedNumberTag));
            if (r.KeyNumber.isEmpty()) r.KeyNumber = r.ExaminedNumber;
        }
        if (has(bijTagText(BijTag::ExaminedDate)))
            r.ExaminedDate = shared::ToHalfWidth(dropParenthesised(rest(line, bijTagText(BijTag::ExaminedDate))));
        if (has(bijTagText(BijTag::AnyPublicationNumber)) && !r.TranslationPublished) {
            r.PublicationNumber = shared::ToHalfWidth(rest(line, bijTagText(BijTag::AnyPublicationNumber)));
            if (r.KeyNumber.isEmpty()) r.KeyNumber = r.PublicationNumber;
        }
        if (has(translationNumberTag)) {
            r.TranslationPublished = true;
            r.PublicationNumber = shared::ToHalfWidth(rest(line, translationNumberTag));
            if (r.KeyNumber.isEmpty()) r.KeyNumber = r.PublicationNumber;
        }
        for (const QStringView tag :
             {bijTagText(BijTag::PublicationDate), bijTagText(BijTag::TranslationDate), bijTagText(BijTag::IssueDate)})
            if (has(tag)) r.PublicationDate = shared::ToHalfWidth(dropParenthesised(rest(line, tag)));
        if (has(bijTagText(BijTag::ApplicationNumber)))
            r.ApplicationNumber = shared::ToHalfWidth(rest(line, bijTagText(BijTag::ApplicationNumber)));
        if (has(bijTagText(BijTag::AnyApplicationDate)))
            r.ApplicationDate = shared::ToHalfWidth(
                shared::westernYearBehindEraYear(rest(line, bijTagText(BijTag::AnyApplicationDate))));
        if (has(bijTagText(BijTag::ExamRequest))) r.ExamRequest = rest(line, bijTagText(BijTag::ExamRequest));
        for (const QStringView tag :
             {bijTagText(BijTag::ClaimCount), bijTagText(BijTag::InventionCount), bijTagText(BijTag::DeviceCount)})
            if (has(tag)) r.ClaimCount = shared::ToHalfWidth(rest(line, tag));
        if (has(bijTagText(BijTag::PageCount)))
            r.PageCount = shared::ToHalfWidth(rest(line, bijTagText(BijTag::PageCount)));

        if (const auto name = holders.feed(line)) {
            if (!r.Applicants.isEmpty()) r.Applicants += QLatin1Char(';');
            r.Applicants = DropCompanyWord(r.Applicants + *name);
        }
        r.UtilityModelRight = holders.utilityModelRight;

        if (has(bijTagText(BijTag::Name))) {
            if (r.Inventors.isEmpty())
                r.Inventors = r.UtilityModelRight ? QStringLiteral("　　　考案者　") : QStringLiteral("　　　発明者　");
            else r.Inventors += QStringLiteral("；");
            r.Inventors += rest(line, bijTagText(BijTag::Name));
        }

        if (has(textOf(BijTag::IpcHeading))) {
            inIpcBlock = true;
        } else if (inIpcBlock) {
            if (has(u"【")) {
                inIpcBlock = false;
            } else if (!line.trimmed().isEmpty()) {
                if (!r.IpcText.isEmpty()) r.IpcText += QLatin1Char(';');
                r.IpcText += platform::collapseBlanks(line);
            }
        }

        if (has(bijTagText(BijTag::InventionTitle))) r.Title = rest(line, bijTagText(BijTag::InventionTitle));
        if (has(bijTagText(BijTag::DeviceTitle))) r.Title = rest(line, bijTagText(BijTag::DeviceTitle));

        if (has(bijTagText(BijTag::Fterm))) {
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
    });

    const int cut = r.PublicationNumber.indexOf(QLatin1Char('('));
    if (cut >= 0) r.PublicationNumber.truncate(cut);
    return r;
}

BibliographicRecord ParseBibliography(const QStringList& lines, ExaminedNumberUse examined)
{
    return ParseBibliography(
        [&lines](const BijLineVisitor& visit) {
            for (const QString& l : lines) visit(l);
        },
        examined);
}

ForEachBijLine BijTextLines(const QString& text)
{
    return [text](const BijLineVisitor& visit) {
        QString line;
        platform::cp932::forEachLine(text, [&](QStringView l) {
            line = l.toString(); // one text reused, so a line costs no allocation of its own
            visit(line);
            return true;
        });
    };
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
    if (!bytes) bytes = ReadBijBytes(documentFolder);
    if (!bytes) return std::nullopt;
    return ParseBibliography(BijTextLines(platform::cp932::decode(*bytes)));
}

bool HasBibliography(const QString& documentFolder, const BijStore* kept)
{
    if (kept && kept->holds(documentFolder)) return true;
    // A bij that is no regular file (a named pipe, a link to a device) or past its bound is
    // missing, as its reader takes it.
    const QString exact = platform::joinPath(documentFolder, kBijFile);
    const QString path = platform::pathExists(exact) ? exact : platform::findFileNoCase(documentFolder, kBijFile);
    return !path.isEmpty() && platform::readRefusal(path, kBijFileBound) == platform::ReadRefusal::None;
}

std::optional<QByteArray> ReadBijBytes(const QString& documentFolder)
{
    if (auto bytes = ReadDocumentBytes(platform::joinPath(documentFolder, kBijFile))) return bytes;
    const QString path = platform::findFileNoCase(documentFolder, kBijFile);
    return path.isEmpty() ? std::nullopt : ReadDocumentBytes(path);
}

std::optional<QString> ReadBijText(const QString& documentFolder)
{
    const auto bytes = ReadBijBytes(documentFolder);
    if (!bytes) return std::nullopt;
    return platform::cp932::decode(*bytes);
}

QStringView bijTagText(BijTag tag)
{
    const std::u16string_view t = tagOf(tag);
    return QStringView(t.data(), qsizetype(t.size()));
}

bool HoldsTag(const QString& text, BijTag tag) { return text.contains(bijTagText(tag)); }

std::optional<QString> TextBehindTag(const QString& text, BijTag tag)
{
    const QStringView t = bijTagText(tag);
    const qsizetype p = text.indexOf(t);
    if (p < 0) return std::nullopt;
    return text.mid(p + t.size());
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
        {u"特開", u"AA"}, {u"実開", u"YY"}, {u"特表", u"TT"},     {u"ＷＯ", u"OO"},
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
        if (n.contains(QStringLiteral("平"))) k.EraMark = QStringLiteral("h");
        else if (n.contains(QStringLiteral("昭"))) k.EraMark = QStringLiteral("s");
        // "特開平10-…": the era year right before the hyphen, as its western year's two digits.
        const auto year = shared::eraYearInNumber(n, 2);
        if (!k.EraMark.isEmpty() && year && year->end == dash && year->eraYear > 0)
            k.KeyYear = QStringLiteral("%1").arg(year->western() % 100, 2, 10, QLatin1Char('0'));
        else k.KeyYear = n.mid(3, dash - 3).rightJustified(2, QLatin1Char('0'));
    }
    k.DocumentKey = (QStringLiteral("0000000") + serialBehind(dash)).right(6);
    return k;
}

// The sort pass's keys: read from the bytes, decoding only the lines that can hold one.

namespace {

constexpr int kMaxBijLines = 10000;
constexpr int kOrderFieldWidth = 20;

QString wideDigits(int n, int width = 0)
{
    QString s = QString::number(n);
    if (width > 0) s = s.rightJustified(width, QLatin1Char('0'));
    for (auto& c : s) c = QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

int wideDigitsAt(const QString& text, qsizetype& i, int maxDigits)
{
    int n = 0;
    int count = 0;
    for (; i < text.size() && count < maxDigits && text.at(i).unicode() >= 0xFF10 && text.at(i).unicode() <= 0xFF19;
         ++i, ++count)
        n = n * 10 + (text.at(i).unicode() - 0xFF10);
    return count == 0 ? -1 : n;
}

// Era and WO years written as western years: the first "平" year of 1 to 11 or "昭" year of 61
// to 64 before "－" ("平１０－" → "１９９８－"), else the WO year before "／", two or four digits
// ("ＷＯ９８／", "ＷＯ２００５／" → "再公２００５－"); once.
void westernYearInKey(QString& key)
{
    for (qsizetype at = 0; at < key.size(); ++at) {
        const auto y = shared::eraYearInNumber(key, at, shared::YearBlanks::None);
        if (!y) continue;
        const bool inRange =
            y->era == shared::Era::Heisei ? y->eraYear >= 1 && y->eraYear <= 11 : y->eraYear >= 61 && y->eraYear <= 64;
        if (y->end < key.size() && key.at(y->end) == QChar(u'－') && inRange) {
            key.replace(at, y->end - at, wideDigits(y->western()));
            return;
        }
    }
    const qsizetype wo = key.indexOf(QStringLiteral("ＷＯ"));
    if (wo < 0) return;
    qsizetype i = wo + 2;
    const qsizetype from = i;
    wideDigitsAt(key, i, 4);
    if (i >= key.size() || key.at(i) != QChar(u'／')) return;
    const int year = shared::woYear(shared::narrowDigits(QStringView(key).mid(from, i - from)));
    if (year > 0) key.replace(wo, i + 1 - wo, QStringLiteral("再公") + wideDigits(year) + QStringLiteral("－"));
}

QString buildNumberKey(QString line, const SortKeyText& tag)
{
    // "特許第" and "実用新案登録第" become "第", in that order, once each.
    if (line.contains(u'第')) {
        const QString dai = QStringLiteral("第");
        int p = line.indexOf(QStringLiteral("特許第"));
        if (p >= 0) line.replace(p, 3, dai);
        p = line.indexOf(QStringLiteral("実用新案登録第"));
        if (p >= 0) line.replace(p, 7, dai);
    }
    const qsizetype at = line.indexOf(textOf(tag));
    if (at < 0) return {};
    // The bracketed part behind the number ("（Ｐ…）" or "(P…A)") is no part of it.
    QStringView rest = QStringView(line).sliced(at + 2);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == u'（' || rest[i] == u'(') {
            rest.truncate(i);
            break;
        }
    }
    QString key;
    key.reserve(2 + rest.size() + 6);
    key += u'【';
    key += QStringView(tag.numberClass.data(), qsizetype(tag.numberClass.size()));
    key += rest;
    westernYearInKey(key);
    // The serial behind the first "－" in six digits: its last six, or led by "０".
    const qsizetype dash = key.indexOf(u'－');
    if (dash >= 0) {
        const qsizetype serial = key.size() - dash - 1;
        if (serial > 6) key.remove(dash + 1, serial - 6);
        else if (serial < 6) key.insert(dash + 1, QString(6 - serial, u'０'));
    }
    return key;
}

QString dropLeadingBlanks(const QString& s)
{
    int i = 0;
    while (i < s.size() && (s.at(i) == QLatin1Char(' ') || s.at(i) == QChar(0x3000))) ++i;
    return s.mid(i);
}

QString padField(const QString& s) { return platform::padLetters(s, kOrderFieldWidth, QLatin1Char(' ')); }

// The first number tag, in the order they are looked for, that the line holds: each ends in
// "番号】", so only the places of that text are looked at.
const SortKeyText* numberTagIn(QStringView line)
{
    constexpr QStringView kEnd = u"番号】";
    QVarLengthArray<qsizetype, 4> ends;
    for (qsizetype at = line.indexOf(kEnd); at >= 0; at = line.indexOf(kEnd, at + kEnd.size())) ends.append(at);
    if (ends.isEmpty()) return nullptr;
    for (const SortKeyText& tag : std::span(kSortKeyTexts).first(size_t(BijTag::InternationalNumber) + 1)) {
        const QStringView head = textOf(tag).chopped(kEnd.size());
        for (const qsizetype at : ends)
            if (at >= head.size() && line.sliced(at - head.size(), head.size()) == head) return &tag;
    }
    return nullptr;
}

// Reads the sort keys from a bij's lines one at a time (heading tags already removed).
class SortKeyReader {
public:
    explicit SortKeyReader(int outputOrder)
        : m_order(outputOrder), m_ipcOrder(outputOrder >= 3 && outputOrder <= 6),
          m_applicantOrder(outputOrder == 7 || outputOrder == 8)
    {
    }

    // False when reading ends at this line. A text the hints rule out is not looked for.
    bool feed(const QString& line, const LineHints& hints = {})
    {
        if (line.isEmpty()) return false;

        if (hints.may(SortKeyText::Number)) {
            if (const SortKeyText* tag = numberTagIn(line)) {
                if (keys.numberKey.isEmpty() || tag == &kSortKeyTexts[size_t(BijTag::PatentNumber)])
                    keys.numberKey = buildNumberKey(line, *tag);
            }
        }

        if (m_ipcOrder) {
            if (m_ipcArmed) {
                QString ipc = line;
                const int bracket = ipc.indexOf(QStringLiteral("】"));
                if (bracket >= 0) ipc = ipc.mid(bracket + 1);
                ipc = dropLeadingBlanks(ipc);
                const int slash = ipc.indexOf(QLatin1Char('/'));
                if (slash < 0) return false; // no IPC field; reading ends
                if (m_order >= 5) {
                    ipc = ipc.left(slash + 1);
                } else {
                    const int blank = ipc.indexOf(QLatin1Char(' '), slash);
                    if (blank >= 0) ipc = ipc.left(blank);
                }
                keys.orderField = padField(ipc);
                return false;
            }
            if (hints.may(SortKeyText::Ipc) && line.contains(textOf(BijTag::IpcHeading))) m_ipcArmed = true;
        } else if (m_applicantOrder && !m_applicantTaken) {
            // The first holder, as the record reader finds it.
            if (const auto holder = m_holders.feed(line, hints)) {
                // The name as printed (its first "株式会社" dropped), without a leading legal form.
                QString name = DropCompanyWord(dropLeadingBlanks(*holder));
                for (const QStringView w : {QStringView(u"財団法人"), QStringView(u"有限会社")})
                    if (name.startsWith(w)) name = name.mid(w.size());
                keys.orderField = padField(name);
                m_applicantTaken = true;
            }
        }
        return true;
    }

    // Whether feed() can do anything with a line of these hints, which are narrowed to what is
    // still looked for. The line after the IPC heading is used whatever it holds.
    bool mayUse(LineHints& h) const
    {
        if (!m_ipcOrder || m_ipcArmed) h.drop(SortKeyText::Ipc);
        if (!m_applicantOrder || m_applicantTaken)
            for (const auto hint : {SortKeyText::HolderTag, SortKeyText::HolderName, SortKeyText::Address})
                h.drop(hint);
        return m_ipcArmed || h.bits != 0;
    }

    SortKeys keys;

private:
    int m_order;
    bool m_ipcOrder;
    bool m_applicantOrder;
    bool m_ipcArmed = false;
    HolderBlocks m_holders;
    bool m_applicantTaken = false;
};

// The next place of a byte string in a file's bytes, searched again only once reading has passed
// it: each string costs one pass over the file, however many lines ask.
class NextBytes {
public:
    NextBytes(std::string_view bytes, std::string_view text) : m_bytes(bytes), m_text(text) {}
    // The first place at or after `from` (which never goes back), else the size.
    size_t from(size_t from)
    {
        if (!m_known || m_at < from) {
            m_at = std::min(m_bytes.find(m_text, from), m_bytes.size());
            m_known = true;
        }
        return m_at;
    }
    // Whether the line [start, end) holds it: the text holds no line end, so one that starts in
    // the line ends in it.
    bool inLine(size_t start, size_t end) { return from(start) < end; }

private:
    std::string_view m_bytes;
    std::string_view m_text;
    size_t m_at = 0;
    bool m_known = false;
};

// Adds to the hints the texts whose bytes the "【" or "】" whose first byte is at `at` ends or
// begins. A text whose bytes stand there may still not be in the decoded line: they can start in
// the middle of a character.
void addHintsAt(std::string_view bytes, size_t at, LineHints& h)
{
    const bool closing = bytes[at + 1] == '\x7a';
    if (!closing && bytes[at + 1] != '\x79') return;
    const std::string_view upTo = bytes.substr(0, at + 2);
    const std::string_view from = bytes.substr(at);
    for (const SortKeyText& t : kSortKeyTexts) {
        if (h.may(t.hint) || endsAtBracket(t) != closing) continue;
        if (closing ? upTo.ends_with(t.cp932) : from.starts_with(t.cp932)) h.add(t.hint);
    }
}

bool holdsHeadingTag(std::string_view line)
{
    return line.find("<H0>") != std::string_view::npos || line.find("</H0>") != std::string_view::npos;
}

} // namespace

std::span<const SortKeyText> SortKeyTexts() { return kSortKeyTexts; }

SortKeys SortKeysFromLines(const QStringList& bijLines, int outputOrder)
{
    SortKeyReader reader(outputOrder);
    const int n = std::min<int>(int(bijLines.size()), kMaxBijLines);
    for (int i = 0; i < n; ++i)
        if (!reader.feed(platform::withoutHitMarks(bijLines.at(i)))) break;
    return reader.keys;
}

SortKeys SortKeysFromBij(const QByteArray& bij, int outputOrder)
{
    // The lines as cp932::splitLines gives them after decoding: a CR or LF byte is never the
    // second byte of a character, so the line ends are the same. Only the lines the reader can
    // use are decoded.
    SortKeyReader reader(outputOrder);
    const std::string_view bytes(bij.constData(), size_t(bij.size()));
    // "H0>" ends both heading tags.
    NextBytes cr(bytes, "\r"), lf(bytes, "\n"), heading(bytes, "H0>");
    size_t start = 0;
    for (int lineNo = 0; lineNo < kMaxBijLines && start < bytes.size(); ++lineNo) {
        const size_t end = std::min(cr.from(start), lf.from(start));
        const std::string_view line = bytes.substr(start, end - start);
        if (line.empty()) break;
        LineHints hints = LineHints::none();
        for (size_t at = line.find('\x81'); at != std::string_view::npos && at + 1 < line.size();
             at = line.find('\x81', at + 1))
            addHintsAt(bytes, start + at, hints);
        if (heading.inLine(start, end) && holdsHeadingTag(line)) {
            if (!reader.feed(platform::withoutHitMarks(
                    platform::cp932::decode(QByteArray(line.data(), qsizetype(line.size()))))))
                break;
        } else if (reader.mayUse(hints)) {
            if (!reader.feed(platform::cp932::decode(QByteArray::fromRawData(line.data(), qsizetype(line.size()))),
                             hints))
                break;
        }
        size_t next = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
        start = next;
    }
    return reader.keys;
}

} // namespace tovrin::jobrunner
