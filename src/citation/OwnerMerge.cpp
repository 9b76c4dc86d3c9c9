/*
 * Groups the citing numbers of a citing-patents table by owner and year column. CitingTableCursor
 * reads the table row by row into a number, a year text and an owner. OwnerMerger::run normalises
 * each owner name and counts the entry to the owner with the same case-folded name. When only a
 * similar name exists, run returns Question and holds the entry until answer() settles it; run is
 * then called again to go on. The owner list and its two name indexes are kept in step through
 * index and unindex.
 */
#include "citation/OwnerMerge.h"

#include "citation/CitingPage.h"
#include "citation/PageMarks.h"

namespace tovrin::citation {

namespace {

const QString kCellEnd = QStringLiteral("</td>");

// The name with its lower-case copy, in which the company words are looked for.
struct NameForms {
    QString name, lower;
    explicit NameForms(QString n) : name(std::move(n)), lower(name.toLower()) {}
    bool contains(const QString& lowerWord) const { return lower.contains(lowerWord); }
    void set(const QString& n)
    {
        name = n;
        lower = name.toLower();
    }
    // Replaces the first occurrence of `lowerWord` (found in the lower-case copy) by `by`.
    bool replaceFirst(const QString& lowerWord, const QString& by)
    {
        const qsizetype at = lower.indexOf(lowerWord);
        if (at < 0) return false;
        name.replace(at, lowerWord.size(), by);
        lower = name.toLower();
        return true;
    }
};

// Drops trailing blanks, digits and punctuation, that is anything below "A": "Acme, " gives
// "Acme".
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
        // "The Acme Works " gives "The", then "The Acme". The test looks at the whole prefix so
        // far, so only a leading "The " or "Nippon " adds one more word.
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
        // Each prefix is matched against as many characters of the existing name, tail-stripped
        // and ignoring case: "Acme" agrees with "ACME, Inc.".
        const QStringView b = stripTail(QStringView(existing).left(a.size()));
        if (a.compare(b, Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

} // namespace

bool CitingTableCursor::next(CitingEntry& entry)
{
    // The row marks are read in any case: pages of the service in upper case, saved pages of
    // today's browsers in lower case with quoted attributes.
    const qsizetype numberAt = AfterImageLink(m_table, m_pos, {{u"border", u"0"}});
    if (numberAt < 0) return false;
    const qsizetype p2 = FindMark(m_table, kNbsp, numberAt);
    if (p2 < 0) return false;
    const qsizetype p3 = FindMark(m_table, kCellEnd, p2);
    if (p3 < 0) return false;
    const qsizetype p4 = FindMark(m_table, kNbsp, p3);
    if (p4 < 0) return false;
    qsizetype q = FindMark(m_table, kNbsp, p4 + 2);
    if (q < 0) return false;
    while (QStringView(m_table).mid(q, kNbsp.size()).compare(kNbsp, Qt::CaseInsensitive) == 0) q += kNbsp.size();
    const qsizetype e = FindMark(m_table, kCellEnd, q);
    if (e < 0) return false;
    entry.number = m_table.mid(numberAt, p2 - numberAt);
    // The year text is the four characters starting eight before the second &nbsp; mark. It is
    // empty when that mark lies within the first eight characters.
    entry.yearText = p4 >= 8 ? QStringView(m_table).mid(p4 - 8, 4) : QStringView();
    entry.owner = QStringView(m_table).mid(q, e - q);
    m_pos = e;
    return true;
}

int CitingEntryCount(const QString& table)
{
    CitingTableCursor cursor(table);
    CitingEntry entry;
    int n = 0;
    while (cursor.next(entry)) ++n;
    return n;
}

QString NormaliseOwnerName(const QString& raw)
{
    QString start = raw;
    // A further right holder after three blanks is dropped.
    if (const qsizetype three = start.indexOf(QStringLiteral("   ")); three >= 0) start.truncate(three + 1);
    // A closing blank lets the replacements below, which all end in a blank, match the last word
    // too: "Acme Company" becomes "Acme Co. ".
    if (!start.endsWith(QLatin1Char(' '))) start += QLatin1Char(' ');
    NameForms n(std::move(start));
    if (n.contains(QStringLiteral("international business machine")) ||
        n.contains(QStringLiteral("international busines machine")))
        n.set(QStringLiteral("ＩＢＭ "));
    if (n.contains(QStringLiteral("tokyo shibaura denki kabu"))) n.set(QStringLiteral("Kabushiki Kaisha Toshiba "));
    const QString kk = QStringLiteral("K.K. ");
    // Only the first of these four spellings that is found becomes "K.K. "; the next line may
    // still turn one more into it.
    if (!n.replaceFirst(QStringLiteral("kabushiki kaisha "), kk) &&
        !n.replaceFirst(QStringLiteral("kabushiki kaishi "), kk) &&
        !n.replaceFirst(QStringLiteral("kabushiki kashia "), kk))
        n.replaceFirst(QStringLiteral("kabishiki kaisha "), kk);
    n.replaceFirst(QStringLiteral("kabushihiki kaisha "), kk);
    QString name = n.name;
    // A leading "K.K. " is moved to the end: "Kabushiki Kaisha Acme " becomes "Acme, K.K. ".
    if (name.startsWith(kk)) {
        name.remove(0, kk.size());
        if (name.endsWith(QLatin1Char(' '))) name.chop(1);
        name += QStringLiteral(", K.K. ");
        n.set(name);
    }
    n.replaceFirst(QStringLiteral("company "), QStringLiteral("Co. "));
    n.replaceFirst(QStringLiteral("corporation "), QStringLiteral("Corp. "));
    name = n.name;
    // Names longer than 29 characters are cut at the first blank from the 29th character on, and
    // only these then have their entity codes replaced.
    if (name.size() > 29) {
        if (const qsizetype blank = name.indexOf(QLatin1Char(' '), 28); blank >= 0) name.truncate(blank);
        name = ReplaceEntityCodes(name);
    }
    return name;
}

int YearColumn(QStringView yearText)
{
    if (yearText.size() != 4) return 0;
    for (const QChar c : yearText)
        if (c < u'0' || c > u'9') return 0;
    const int year = yearText.toInt();
    // Column 0 means no usable year, and run skips such entries. "1985" gives 25 when it lies
    // within kFirstYear to kLastYear.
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

int OwnerMerger::exactOwner(const QString& foldedName) const { return m_byName.value(foldedName, -1); }

// The first owner whose name agrees with the compared words of `name`. Since each compared
// prefix ends with a letter, agreeing means the owner's name starts with the last of them,
// ignoring case; the sorted names give those at once.
int OwnerMerger::similarOwner(const QString& name) const
{
    if (m_owners.empty()) return -1;
    const auto prefixes = comparedPrefixes(name);
    const QString key = prefixes.back().toString().toCaseFolded();
    // An empty key begins every name, so the earliest owner, 0, is taken.
    if (key.isEmpty()) return 0;
    int best = -1;
    // The lowest owner index among the matching names, the owner added first, is the candidate.
    for (auto it = m_sorted.lower_bound(key); it != m_sorted.end() && it->first.startsWith(key); ++it)
        if (best < 0 || it->second < best) best = it->second;
    return best;
}

void OwnerMerger::index(int owner)
{
    // Both indexes are keyed by the case-folded current name, so a rename needs unindex before it
    // and index after it.
    const QString key = m_owners[size_t(owner)].name.toCaseFolded();
    m_byName.insert(key, owner);
    m_sorted.emplace(key, owner);
}

void OwnerMerger::unindex(int owner)
{
    const QString key = m_owners[size_t(owner)].name.toCaseFolded();
    m_byName.remove(key);
    // m_sorted may hold the same key for several owners; only this owner's entry is erased.
    for (auto it = m_sorted.lower_bound(key); it != m_sorted.end() && it->first == key; ++it) {
        if (it->second == owner) {
            m_sorted.erase(it);
            break;
        }
    }
}

void OwnerMerger::countTo(int owner, int column, const QString& number)
{
    auto& o = m_owners[size_t(owner)];
    o.citing.emplace_back(column, number);
    ++o.total;
}

void OwnerMerger::newOwner(const QString& name, int column, const QString& number)
{
    // Once kMaxOwners owners exist, no owner is added and the number is only listed as skipped.
    if (int(m_owners.size()) >= kMaxOwners) {
        m_skipped << number;
        return;
    }
    m_owners.push_back({name, 0, {}});
    index(int(m_owners.size()) - 1);
    countTo(int(m_owners.size()) - 1, column, number);
}

OwnerMerger::Step OwnerMerger::run(const std::function<bool(int)>& beforeEntry)
{
    // While a question is open, the same question is reported again and no entry is read.
    if (m_pending) return Step::Question;
    CitingEntry entry;
    for (;;) {
        // beforeEntry gets the 1-based number of the entry about to be read. Returning false stops
        // before that entry is read, so a later run continues there.
        if (beforeEntry && !beforeEntry(m_entryIndex + 1)) return Step::Stopped;
        if (!m_cursor.next(entry)) return Step::Done;
        ++m_entryIndex;
        const int column = YearColumn(entry.yearText);
        if (column == 0) {
            m_skipped << entry.number;
            continue;
        }
        // Normalising is cached by the raw owner text, so an owner that repeats is normalised
        // once.
        auto known = m_normalised.constFind(entry.owner);
        if (known == m_normalised.constEnd()) {
            QString normalised = NormaliseOwnerName(entry.owner.toString());
            QString folded = normalised.toCaseFolded();
            known = m_normalised.insert(entry.owner, {std::move(normalised), std::move(folded)});
        }
        const QString& name = known->first;
        if (const int same = exactOwner(known->second); same >= 0) {
            countTo(same, column, entry.number);
            continue;
        }
        const int similar = similarOwner(name);
        // With m_noCheck set, a similar name never asks and goes straight to newOwner.
        if (similar < 0 || m_noCheck) {
            newOwner(name, column, entry.number);
            continue;
        }
        // The cursor has already moved past this entry, so the entry is kept here for answer().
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
    case Same: countTo(m_candidate, m_pendingColumn, m_pendingNumber); break;
    case SameNewName: {
        unindex(m_candidate);
        m_owners[size_t(m_candidate)].name = m_pendingName;
        index(m_candidate);
        countTo(m_candidate, m_pendingColumn, m_pendingNumber);
        break;
    }
    case Different: newOwner(m_pendingName, m_pendingColumn, m_pendingNumber); break;
    }
}

} // namespace tovrin::citation
