#pragma once
#include <QHash>
#include <QString>

#include <map>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace tovrin::citation {

constexpr int kMaxOwners = 9000;
constexpr int kFirstYear = 1962; // year column 2; earlier years have no column
constexpr int kLastYear = 2060;  // year column 100
constexpr int kYearColumns = 100;

// One citing patent as the gathered table gives it; the views point into the cursor's table.
struct CitingEntry {
    QString number;
    QStringView yearText; // the four characters of the year of its date
    QStringView owner;    // the right-holder cell, as read
};

// Cuts the citing entries out of the gathered table, front to back. The table is kept as it
// is while the cursor lives.
class CitingTableCursor {
public:
    explicit CitingTableCursor(QString table) : m_table(std::move(table)) {}
    // False when no further entry is found.
    bool next(CitingEntry& entry);

private:
    QString m_table;
    qsizetype m_pos = 0;
};

// How many citing entries the cursor finds in `table`.
int CitingEntryCount(const QString& table);

// The right holder's name in the form the merging compares: trailing blank, the usual
// company words shortened, Japanese company forms as ", K.K. ", long names cut at a word.
QString NormaliseOwnerName(const QString& raw);

// The year column of a year text (year − 1960), or 0 when it is not a four-digit year from
// 1962 to 2060.
int YearColumn(QStringView yearText);

struct Owner {
    QString name;
    int total = 0;
    std::vector<std::pair<int, QString>> citing; // (year column, number), in the order counted
    // The numbers of one year column, in the order counted.
    QStringList numbersIn(int column) const;
};

// The owner pass: counts every citing entry to an owner of the same name, to one of similar
// name that the user declares the same, or to a new owner. It stops for each question and goes
// on when the answer is given, so a window never waits inside it.
class OwnerMerger {
public:
    enum class Step { Done, Question, Stopped };
    enum Answer { Same = 1, SameNewName = 2, Different = 3 };

    explicit OwnerMerger(QString citingTable) : m_cursor(std::move(citingTable)) {}

    // Takes entries until the table is done or a question is put. `beforeEntry` runs before
    // each entry with its running number; returning false stops the pass (Stopped).
    Step run(const std::function<bool(int entryIndex)>& beforeEntry = {});
    // The answer to the question in hand; run() then goes on.
    void answer(Answer a);
    // From now on similar names become new owners without a question.
    void setNoCheck() { m_noCheck = true; }
    bool noCheck() const { return m_noCheck; }

    // The question in hand.
    bool questionPending() const { return m_pending; }
    QString questionExisting() const { return m_pending ? m_owners[size_t(m_candidate)].name : QString(); }
    QString questionNew() const { return m_pendingName; }
    int questionEntryIndex() const { return m_entryIndex; }

    const std::vector<Owner>& owners() const { return m_owners; }
    // Entries left out of the table (year not readable or out of range, or no room for a new
    // owner), with their numbers in order.
    const QStringList& skipped() const { return m_skipped; }
    int entryCount() const { return m_entryIndex; }

private:
    void countTo(int owner, int column, const QString& number);
    void newOwner(const QString& name, int column, const QString& number);
    int exactOwner(const QString& foldedName) const;
    int similarOwner(const QString& name) const;

    CitingTableCursor m_cursor;
    std::vector<Owner> m_owners;
    QHash<QString, int> m_byName; // case-folded name → owner index
    // Right-holder cells as read (views into the table) → normalised name and its case-folded
    // form: owners recur.
    QHash<QStringView, std::pair<QString, QString>> m_normalised;
    std::multimap<QString, int> m_sorted; // case-folded names in order, for the prefix search
    void index(int owner);
    void unindex(int owner);
    QStringList m_skipped;
    int m_entryIndex = 0;
    bool m_noCheck = false;
    bool m_pending = false;
    int m_candidate = -1;
    QString m_pendingName, m_pendingNumber;
    int m_pendingColumn = 0;
};

// Whether two names are similar as the merging decides it: their first words agree (without
// trailing digits and signs, ignoring case); after a leading "The " or "Nippon " one more
// word is compared.
bool SimilarOwnerNames(const QString& newName, const QString& existing);

} // namespace tovrin::citation
