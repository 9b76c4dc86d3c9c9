#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

#include <optional>
#include <span>
#include <string_view>

namespace tovrin::jobrunner {

// What a document folder's bibliographic file `bij` says about the document. Texts are
// half-width where the reader converts them (numbers, dates, counts).
struct BibliographicRecord {
    QString PatentNumber;     // 特許1234567 / 実用新案1234567
    QString RegistrationDate; // 登録…
    QString IssueDate;        // 発行…
    QString ExaminedNumber;
    QString ExaminedDate;
    QString PublicationNumber; // 特開平10-123456, 特開2001-123456, WO98/12345
    QString PublicationDate;
    QString ApplicationNumber;
    QString ApplicationDate; // 平成10年(1998)1月23日 (shared::westernYearBehindEraYear)
    QString ExamRequest;
    QString ClaimCount;
    QString PageCount;
    QString Applicants; // names joined by ";"
    QString Inventors;  // "　　　発明者　" + names joined by "；"
    QString IpcText;    // IPC lines joined by ";", then "，　Ｆﾀｰﾑ " + F terms joined by "; "
    QString Title;
    // The number of the document's page on the search server: the registration number, else the
    // first examined, publication or translation number of the file, with its bracketed part.
    QString KeyNumber;
    bool UtilityModelRight = false;
    bool TranslationPublished = false;
};

// Removes the first "株式会社".
QString DropCompanyWord(const QString& text);

// What a "【公告番号】" line fills: the job runner's lists also take it as the publication number
// (their number column shows it); the batch printers' head keeps it as the examined number only,
// so that the number is printed once.
enum class ExaminedNumberUse { AlsoPublication, ExaminedOnly };

// A bij file's lines as a reader takes them: `forEach` hands every line, in order, to the visitor
// it is given, keeping none (a file of many short lines costs its text, not a string a line).
using BijLineVisitor = std::function<void(const QString& line)>;
using ForEachBijLine = std::function<void(const BijLineVisitor& visit)>;
// The lines of a decoded bij text (CR LF, LF or CR ends a line), each made only while it is visited.
ForEachBijLine BijTextLines(const QString& text);
// Reads the tag lines of a bij file (already decoded) into a record.
BibliographicRecord ParseBibliography(const ForEachBijLine& lines,
                                      ExaminedNumberUse examined = ExaminedNumberUse::AlsoPublication);
BibliographicRecord ParseBibliography(const QStringList& lines,
                                      ExaminedNumberUse examined = ExaminedNumberUse::AlsoPublication);
// The bytes of documents' bij files as one pass over a batch read them (the sort pass), kept up
// to a budget so that the document loop that follows need not read them again.
class BijStore {
public:
    static constexpr qsizetype kDefaultBudget = 32 * 1024 * 1024;
    explicit BijStore(qsizetype budget = kDefaultBudget) : m_budget(budget) {}
    // Keeps the bytes while the budget allows.
    void keep(const QString& documentFolder, const QByteArray& bytes);
    bool holds(const QString& documentFolder) const { return m_kept.contains(documentFolder); }
    std::optional<QByteArray> bytes(const QString& documentFolder) const;
    void clear();

private:
    qsizetype m_budget;
    qsizetype m_used = 0;
    QHash<QString, QByteArray> m_kept; // shares the bytes as read, without a copy
};

// The bytes of the document folder's bij, its name matched without regard to case: the exact
// spelling is read first, so that the folder is listed only when it is not there. nullopt when
// there is none or it cannot be read.
std::optional<QByteArray> ReadBijBytes(const QString& documentFolder);
// The document's bij decoded from CP932 in one block, for a reader that walks it a line at a
// time (BijTextLines, statistics::TextItems).
std::optional<QString> ReadBijText(const QString& documentFolder);
// Reads `bij` of the document folder (any case of the name); nullopt when the file cannot be
// opened. With a store, the bytes it holds for the folder are taken instead.
std::optional<BibliographicRecord> ReadBibliography(const QString& documentFolder, const BijStore* kept = nullptr);
// Whether the document folder holds a bij, any case of the name (one the store holds counts).
bool HasBibliography(const QString& documentFolder, const BijStore* kept = nullptr);

// What the sort pass (SortPass.h) orders one document by, read from its bij lines.
struct SortKeys {
    QString numberKey;  // "【４開番号】特開１９９８－１２３４５６"
    QString orderField; // 20 characters, or empty
};
// A text the sort key reader looks for, with its bytes in CP932: the sort pass decodes only the
// bij lines whose bytes hold one (SortKeysFromBij), so a text and its bytes must agree.
struct SortKeyText {
    // What the bytes hint at, for the reader to look for in the decoded line.
    enum Hint : quint8 { Number, HolderTag, HolderName, Address, Ipc };
    std::u16string_view text;
    std::string_view cp932;
    Hint hint;
    std::u16string_view numberClass = {}; // a number tag's class character in the key
};
// Every text the sort key reader looks for, each once: the number tags first, in the order they
// are looked for.
std::span<const SortKeyText> SortKeyTexts();

// The number key and, for OutputOrder 3 to 8, the order field from a bij file's lines
// (reading stops at the first empty line, and at the IPC line for orders 3 to 6).
SortKeys SortKeysFromLines(const QStringList& bijLines, int outputOrder);
// The same from a bij file's bytes (CP932), decoding only the lines that can hold a key.
SortKeys SortKeysFromBij(const QByteArray& bij, int outputOrder);

// The tags of bij lines: every text the record parser, the sort key reader and the statistics
// look for stands once, in one table (bijTagText). The sort key reader's rows come first, in the
// order of SortKeyTexts(); a tag without "【" matches the end of several ("公開番号】").
enum class BijTag {
    PatentNumber,
    RegistrationNumber,
    ExaminedNumber,
    PublicationNumber,
    TranslationNumber,
    InternationalNumber,
    Applicant,
    PatentHolder,
    UtilityModelHolder,
    HolderName,
    Address,
    IpcHeading, // the sort keys' rows
    RegistrationDate,
    IssueDate,
    ExaminedDate,
    AnyPublicationNumber,
    PublicationDate,
    TranslationDate,
    ApplicationNumber,
    AnyApplicationDate,
    ExamRequest,
    ClaimCount,
    InventionCount,
    DeviceCount,
    PageCount,
    Name,
    InventionTitle,
    DeviceTitle,
    Fterm,
    Inventor,
    Agent,
    PatentAttorney,
    Count
};
QStringView bijTagText(BijTag tag);
bool HoldsTag(const QString& text, BijTag tag);
// The text behind the first occurrence of the tag; nullopt when the text holds none.
std::optional<QString> TextBehindTag(const QString& text, BijTag tag);

// The number the list files show: PatentNumber, else PublicationNumber padded with blanks to 13
// characters (cut to 13).
QString MakeListNumber(const BibliographicRecord& record);

// The key of a document's page on the search server: KindCode + KeyYear + DocumentKey.
struct DocumentKeyParts {
    QString KindCode;    // AA, YY, TT, OO, PP, QQ; empty when the number is of no known kind
    QString EraMark;     // "h" Heisei, "s" Showa
    QString KeyYear;     // two digits; empty for registered numbers
    QString DocumentKey; // the serial part
    bool isValid() const { return !KindCode.isEmpty() && !DocumentKey.isEmpty(); }
    QString key() const { return KindCode + KeyYear + DocumentKey; }
};
DocumentKeyParts MakeDocumentKey(const QString& listNumber);

} // namespace tovrin::jobrunner
