#include "shared/EraDate.h"
#include "shared/NarrowText.h"

namespace tovrin::shared {

namespace {

struct EraEntry {
    Era era;
    const char16_t* name;
    char16_t letter;
    int firstYear; // the western year of its year 1
};

// Latest first: a label is looked up from the newest era back.
constexpr EraEntry kEras[] = {
    {Era::Reiwa, u"令和", u'R', 2019},  {Era::Heisei, u"平成", u'H', 1989}, {Era::Showa, u"昭和", u'S', 1926},
    {Era::Taisho, u"大正", u'T', 1912}, {Era::Meiji, u"明治", u'M', 1868},
};

const EraEntry& entry(Era era)
{
    for (const auto& e : kEras)
        if (e.era == era) return e;
    return kEras[1];
}

// A number at `i` (blanks before it passed over): its value, with `i` moved past it; -1 when
// there are no digits. "元" reads as 1 when `gannen`.
int readNumber(QStringView t, qsizetype& i, bool gannen)
{
    qsizetype p = i;
    while (p < t.size() && isTextBlank(t[p])) ++p;
    if (gannen && p < t.size() && t[p] == QChar(u'元')) {
        i = p + 1;
        return 1;
    }
    int n = -1;
    for (; p < t.size() && digitValue(t[p]) >= 0; ++p)
        if (n < 100000) n = (n < 0 ? 0 : n * 10) + digitValue(t[p]);
    if (n >= 0) i = p;
    return n;
}

bool charAt(QStringView t, qsizetype i, char16_t c) { return i < t.size() && t[i] == QChar(c); }

// Month and day behind "年" (or behind the first "." of a short form).
void readMonthDay(QStringView t, EraDate& d, char16_t monthEnd, char16_t dayEnd)
{
    qsizetype i = d.end;
    const int month = readNumber(t, i, false);
    if (month < 1 || month > 12) return;
    if (!charAt(t, i, monthEnd)) return;
    d.month = month;
    d.end = ++i;
    const int day = readNumber(t, i, false);
    if (day < 1 || day > 31) return;
    if (dayEnd && !charAt(t, i, dayEnd)) return;
    d.day = day;
    d.end = dayEnd ? i + 1 : i;
}

} // namespace

int westernYear(Era era, int eraYear) { return entry(era).firstYear + eraYear - 1; }

bool eraYearExists(Era era, int eraYear)
{
    if (eraYear < 1) return false;
    for (const auto& e : kEras) {
        if (e.era != era) continue;
        const EraEntry* next = &e == &kEras[0] ? nullptr : &e - 1;
        return !next || e.firstYear + eraYear - 1 <= next->firstYear;
    }
    return false;
}

std::optional<Era> eraNameAt(QStringView text, qsizetype at)
{
    for (const auto& e : kEras)
        if (text.mid(at).startsWith(QStringView(e.name))) return e.era;
    return std::nullopt;
}

QString eraYearLabel(int western)
{
    for (const auto& e : kEras)
        if (western >= e.firstYear) return QChar(e.letter) + QString::number(western - e.firstYear + 1);
    return QString::number(western);
}

namespace {

// The western year a spreadsheet writes in brackets behind the era year ("平成30(2018)年",
// "平成３０（２０１８）年"): four digits in half- or full-width brackets, blanks after them; `i`
// moves past it when it stands there.
void skipWesternYearInBrackets(QStringView t, qsizetype& i)
{
    if (i >= t.size() || (t[i] != QLatin1Char('(') && t[i] != QChar(u'（'))) return;
    qsizetype p = i + 1;
    const int western = readNumber(t, p, false);
    if (western < 1000 || western > 9999 || p >= t.size() || (t[p] != QLatin1Char(')') && t[p] != QChar(u'）'))) return;
    ++p;
    while (p < t.size() && isTextBlank(t[p])) ++p;
    i = p;
}

// An era date that begins at `at`.
std::optional<EraDate> eraDateAt(QStringView text, qsizetype at)
{
    const auto era = eraNameAt(text, at);
    if (!era) return std::nullopt;
    qsizetype i = at + 2;
    const int year = readNumber(text, i, true);
    while (i < text.size() && isTextBlank(text[i])) ++i;
    skipWesternYearInBrackets(text, i);
    if (year < 1 || !charAt(text, i, u'年')) return std::nullopt;
    EraDate d;
    d.era = *era;
    d.eraYear = year;
    d.start = at;
    d.end = i + 1;
    readMonthDay(text, d, u'月', u'日');
    return d;
}

// Separators between a western year and its month.
constexpr char16_t kYearEnds[] = {u'年', u'/', u'.', u'-', u'／', u'．', u'－'};

bool isYearEnd(QChar c)
{
    for (const char16_t end : kYearEnds)
        if (c == QChar(end)) return true;
    return false;
}

// The era of a letter (half- or full-width) as the short forms write it: "R", "H", "S", "T", "M".
std::optional<Era> eraOfLetter(QChar c)
{
    char16_t u = c.unicode();
    if (u >= 0xFF21 && u <= 0xFF3A) u = char16_t(u - 0xFEE0);
    for (const auto& e : kEras)
        if (u == e.letter) return e.era;
    return std::nullopt;
}

bool isAlnum(QChar c)
{
    return digitValue(c) >= 0 || (c.unicode() < 0x80 && c.isLetter()) ||
           (c.unicode() >= 0xFF21 && c.unicode() <= 0xFF5A);
}

// What parts an era-letter date's year from its month: the program's dots, a spreadsheet's
// Japanese-calendar slashes ("R8/1/5"), half- or full-width.
bool isDot(QChar c) { return c == QLatin1Char('.') || c == QChar(u'．') || c == QLatin1Char('/') || c == QChar(u'／'); }

// A short dotted date at `at` as the program prints it ("R8.1.5", "H元.1.8", "Ｈ３０．４．１") or a
// spreadsheet writes it ("R8/1/5"): an era letter not inside a word, the year of that era, "." or
// "/", a month 1 to 12 (then the same mark and a day).
std::optional<int> letterDateAt(QStringView t, qsizetype at)
{
    if (at >= t.size() || (at > 0 && isAlnum(t[at - 1]))) return std::nullopt;
    const auto era = eraOfLetter(t[at]);
    if (!era) return std::nullopt;
    qsizetype i = at + 1;
    if (i >= t.size() || (digitValue(t[i]) < 0 && t[i] != QChar(u'元'))) return std::nullopt;
    const int year = readNumber(t, i, true);
    if (!eraYearExists(*era, year) || i >= t.size() || !isDot(t[i])) return std::nullopt;
    ++i;
    if (i >= t.size() || digitValue(t[i]) < 0) return std::nullopt;
    const int month = readNumber(t, i, false);
    if (month < 1 || month > 12) return std::nullopt;
    return westernYear(*era, year);
}

// A compact date at `at` as today's downloads write it ("20260105"): eight digits, no more, a
// year from 明治 on, a month and a day that can be.
std::optional<int> compactDateAt(QStringView t, qsizetype at)
{
    if (at > 0 && at <= t.size() && digitValue(t[at - 1]) >= 0) return std::nullopt;
    int d[8];
    for (int k = 0; k < 8; ++k) {
        if (at + k >= t.size() || (d[k] = digitValue(t[at + k])) < 0) return std::nullopt;
    }
    if (at + 8 < t.size() && digitValue(t[at + 8]) >= 0) return std::nullopt;
    const int year = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
    const int month = d[4] * 10 + d[5], day = d[6] * 10 + d[7];
    if (year < 1868 || year > 2999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return year;
}

} // namespace

std::optional<EraDate> findEraDate(QStringView text)
{
    for (qsizetype at = 0; at + 1 < text.size(); ++at)
        if (auto d = eraDateAt(text, at)) return d;
    return std::nullopt;
}

std::optional<int> dateYearAt(QStringView text, qsizetype at)
{
    if (const auto d = eraDateAt(text, at)) return d->year();
    if (const auto y = letterDateAt(text, at)) return y;
    if (const auto y = compactDateAt(text, at)) return y;
    if (at >= text.size() || digitValue(text[at]) < 0) return std::nullopt;
    qsizetype i = at;
    const int year = readNumber(text, i, false);
    if (i - at < 4 || i >= text.size() || !isYearEnd(text[i])) return std::nullopt;
    ++i;
    const int month = readNumber(text, i, false);
    if (month < 1 || month > 12) return std::nullopt;
    return year;
}

bool plausibleYear(int western, int thisYear)
{
    return western >= entry(Era::Meiji).firstYear && western <= thisYear + 1;
}

int yearOfDate(QStringView text)
{
    if (const auto d = findEraDate(text)) return d->year();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const auto y = letterDateAt(text, i)) return *y;
        if (const auto y = compactDateAt(text, i)) return *y;
        if (digitValue(text[i]) < 0 || (i > 0 && digitValue(text[i - 1]) >= 0)) continue;
        qsizetype p = i;
        const int n = readNumber(text, p, false);
        if (p - i != 4 || n < 1868 || n > 2999) continue;
        if (p == text.size() || isYearEnd(text[p])) return n;
    }
    return 0;
}

QString withEraLetter(const QString& text, EraLetters which)
{
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        const auto era = eraNameAt(text, at);
        if (!era) continue;
        if (which == EraLetters::FromHeisei && *era < Era::Heisei) return text;
        return text.left(at) + QChar(entry(*era).letter) + text.mid(at + 2);
    }
    return text;
}

QString shortDottedDate(const QString& text, EraLetters which)
{
    QString t = withEraLetter(text, which);
    for (const QStringView unit : {QStringView(u"年"), QStringView(u"月")})
        if (const qsizetype at = t.indexOf(unit); at >= 0) t.replace(at, 1, QLatin1Char('.'));
    if (const qsizetype day = t.indexOf(QStringView(u"日")); day >= 0) t.truncate(day);
    return t;
}

std::optional<NumberEraYear> eraYearInNumber(QStringView number, qsizetype at, YearBlanks blanks)
{
    if (at < 0 || at >= number.size()) return std::nullopt;
    NumberEraYear y;
    if (number[at] == QChar(u'平')) y.era = Era::Heisei;
    else if (number[at] == QChar(u'昭')) y.era = Era::Showa;
    else return std::nullopt;
    qsizetype i = at + 1;
    if (blanks == YearBlanks::Skipped)
        while (i < number.size() && isTextBlank(number[i])) ++i;
    if (i >= number.size() || digitValue(number[i]) < 0) return std::nullopt;
    y.eraYear = readNumber(number, i, false);
    y.end = i;
    return y;
}

std::optional<NumberYearEra> numberYearEra(QStringView y)
{
    if (y > u"40" && y <= u"64") return NumberYearEra::Showa;
    if (y == u"01") return NumberYearEra::Showa;
    if (y >= u"02" && y <= u"11") return NumberYearEra::Heisei;
    if (y >= u"2000") return NumberYearEra::Western;
    return std::nullopt;
}

QString westernYearBehindEraYear(const QString& date)
{
    if (date.contains(QStringLiteral("年（"))) return date;
    const qsizetype open = date.indexOf(QStringLiteral("（"));
    if (open < 0) return date;
    const qsizetype year = date.indexOf(QStringLiteral("年"));
    if (year < 0 || year > open) return date; // no era year to put the western year behind
    return date.left(year + 1) + date.mid(open, 5) + QLatin1Char(')') + date.mid(year + 1, open - year - 1);
}

} // namespace tovrin::shared
