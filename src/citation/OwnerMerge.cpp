#include "citation/OwnerMerge.h"

#include "citation/CitingPage.h"

namespace tovrin::citation {

namespace {

const QString kNbsp = QStringLiteral("&nbsp;");
const QString kCellEnd = QStringLiteral("</td>");

// Replaces the first occurrence of `lowerWord` (found in the lower-case copy) by `by`, in place.
bool replaceFirst(QString& name, const QString& lowerWord, const QString& by)
{
    const qsizetype at = name.toLower().indexOf(lowerWord);
    if (at < 0) return false;
    name.replace(at, lowerWord.size(), by);
    return true;
}

QStringView stripTail(QStringView v)
{
    while (!v.isEmpty() && v.back() < u'A') v.chop(1);
    return v;
}

// The prefixes of a new name that the similar-name test compares, in order: the first word,
// and one word more after each leading "The " or "Nippon ".
std::vector<QStringView> comparedPrefixes(const QString& name)
{
    std::vector<QStringView> out;
    const QStringView v(name);
    qsizetype k = 0;
    for (;;) {
        const qsizetype blank = name.indexOf(QLatin1Char(' '), k);
        const qsizetype p = blank >= 0 ? blank + 1 : name.size();
        out.push_back(stripTail(v.left(p)));
        const QStringView head = v.left(p);
        if ((head == QLatin1String("The ") || head == QLatin1String("Nippon ")) && p < name.size()) {
            k = p;
            continue;
        }
        return out;
    }
}

bool prefixesMatch(const std::vector<QStringView>& prefixes, const QString& existing)
{
    for (const QStringView a : prefixes) {
        const QStringView b = stripTail(QStringView(existing).left(a.size()));
        if (a.compare(b, Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

} // namespace

bool CitingTableCursor::next(CitingEntry& entry)
{
    static const QString anchorEnd = QStringLiteral("border=0></a>");
    const qsizetype p1 = m_table.indexOf(anchorEnd, m_pos);
    if (p1 < 0) return false;
    const qsizetype p2 = m_table.indexOf(kNbsp, p1);
    if (p2 < 0) return false;
    const qsizetype numberAt = p1 + anchorEnd.size();
    const qsizetype p3 = m_table.indexOf(kCellEnd, p2);
    if (p3 < 0) return false;
    const qsizetype p4 = m_table.indexOf(kNbsp, p3);
    if (p4 < 0) return false;
    qsizetype q = m_table.indexOf(kNbsp, p4 + 2);
    if (q < 0) return false;
    while (QStringView(m_table).mid(q, kNbsp.size()) == kNbsp) q += kNbsp.size();
    const qsizetype e = m_table.indexOf(kCellEnd, q);
    if (e < 0) return false;
    entry.number = m_table.mid(numberAt, std::max<qsizetype>(0, p2 - numberAt));
    entry.yearText = p4 >= 8 ? m_table.mid(p4 - 8, 4) : QString();
    entry.owner = m_table.mid(q, e - q);
    m_pos = e;
    return true;
}

QString NormaliseOwnerName(const QString& raw)
{
    QString name = raw;
    // A further right holder after three blanks is dropped.
    if (const qsizetype three = name.indexOf(QStringLiteral("   ")); three >= 0) name.truncate(three + 1);
    if (!name.endsWith(QLatin1Char(' '))) name += QLatin1Char(' ');
    const QString lower = name.toLower();
    if (lower.contains(QStringLiteral("international business machine")) ||
        lower.contains(QStringLiteral("international busines machine")))
        name = QStringLiteral("ＩＢＭ ");
    if (name.toLower().contains(QStringLiteral("tokyo shibaura denki kabu"))) name = QStringLiteral("Kabushiki Kaisha Toshiba ");
    const QString kk = QStringLiteral("K.K. ");
    if (!replaceFirst(name, QStringLiteral("kabushiki kaisha "), kk) &&
        !replaceFirst(name, QStringLiteral("kabushiki kaishi "), kk) &&
        !replaceFirst(name, QStringLiteral("kabushiki kashia "), kk))
        replaceFirst(name, QStringLiteral("kabishiki kaisha "), kk);
    replaceFirst(name, QStringLiteral("kabushihiki kaisha "), kk);
    if (name.startsWith(kk)) {
        name.remove(0, kk.size());
        if (name.endsWith(QLatin1Char(' '))) name.chop(1);
        name += QStringLiteral(", K.K. ");
    }
    replaceFirst(name, QStringLiteral("company "), QStringLiteral("Co. "));
    replaceFirst(name, QStringLiteral("corporation "), QStringLiteral("Corp. "));
    if (name.size() > 29) {
        if (const qsizetype blank = name.indexOf(QLatin1Char(' '), 28); blank >= 0) name.truncate(blank);
        name = ReplaceEntityCodes(name);
    }
    return name;
}

int YearColumn(const QString& yearText)
{
    if (yearText.size() != 4) return 0;
    for (const QChar c : yearText)
        if (c < u'0' || c > u'9') return 0;
    const int year = yearText.toInt();
    return year >= kFirstYear && year <= kLastYear ? year - 1960 : 0;
}

QStringList Owner::numbersIn(int column) const
{
    QStringList out;
    for (const auto& [c, number] : citing)
        if (c == column) out << number;
    return out;
}

bool SimilarOwnerNames(const QString& newName, const QString& existing)
{
    return prefixesMatch(comparedPrefixes(newName), existing);
}

int OwnerMerger::exactOwner(const QString& name) const { return m_byName.value(name.toLower(), -1); }

int OwnerMerger::similarOwner(const QString& name) const
{
    const auto prefixes = comparedPrefixes(name);
    for (size_t i = 0; i < m_owners.size(); ++i)
        if (prefixesMatch(prefixes, m_owners[i].name)) return int(i);
    return -1;
}

void OwnerMerger::countTo(int owner, int column, const QString& number)
{
    auto& o = m_owners[size_t(owner)];
    o.citing.emplace_back(column, number);
    ++o.total;
}

void OwnerMerger::newOwner(const QString& name, int column, const QString& number)
{
    if (int(m_owners.size()) >= kMaxOwners) {
        m_skipped << number;
        return;
    }
    m_owners.push_back({name, 0, {}});
    m_byName.insert(name.toLower(), int(m_owners.size()) - 1);
    countTo(int(m_owners.size()) - 1, column, number);
}

OwnerMerger::Step OwnerMerger::run(const std::function<bool(int)>& beforeEntry)
{
    if (m_pending) return Step::Question;
    CitingEntry entry;
    for (;;) {
        if (beforeEntry && !beforeEntry(m_entryIndex + 1)) return Step::Stopped;
        if (!m_cursor.next(entry)) return Step::Done;
        ++m_entryIndex;
        const int column = YearColumn(entry.yearText);
        if (column == 0) {
            m_skipped << entry.number;
            continue;
        }
        const QString name = NormaliseOwnerName(entry.owner);
        if (const int same = exactOwner(name); same >= 0) {
            countTo(same, column, entry.number);
            continue;
        }
        const int similar = similarOwner(name);
        if (similar < 0 || m_noCheck) {
            newOwner(name, column, entry.number);
            continue;
        }
        m_pending = true;
        m_candidate = similar;
        m_pendingName = name;
        m_pendingNumber = entry.number;
        m_pendingColumn = column;
        return Step::Question;
    }
}

void OwnerMerger::answer(Answer a)
{
    if (!m_pending) return;
    m_pending = false;
    switch (a) {
    case Same:
        countTo(m_candidate, m_pendingColumn, m_pendingNumber);
        break;
    case SameNewName: {
        auto& o = m_owners[size_t(m_candidate)];
        m_byName.remove(o.name.toLower());
        o.name = m_pendingName;
        m_byName.insert(o.name.toLower(), m_candidate);
        countTo(m_candidate, m_pendingColumn, m_pendingNumber);
        break;
    }
    case Different:
        newOwner(m_pendingName, m_pendingColumn, m_pendingNumber);
        break;
    }
}

} // namespace tovrin::citation
