#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace tovrin::patentweb {

// The machine translation merged into the Patent Web printers: JPN.txt in the source folder,
// read once per job with its phrase repairs, then looked up per record by its number.

inline const QString kTranslationFile = QStringLiteral("JPN.txt");

// The one reading of JPN.txt for every printer and the HTML file job. Each line: its first
// "アブストラクト" becomes "抄録"; a lone "含む"/"包含する" line is joined to the sentence
// (装置 / 含む / 部品と回路。 → 装置 / は、 / 部品と回路を含む。); a line ending
// "以下を含む："/"以下を包含する：" is held with the lines after it up to the line with "。",
// and the sentence is rebuilt with the listed lines inside it, in their order
// (本装置は、以下を含む： / モータ、 / センサ。 → 本装置は、モータ、センサを含む。). A lead-in
// that no "。" closes before the next marker ("TI：", "AB：", "ED：") or the end of the file is
// written as it stood, with its lines after it. Every line holding "ED:" or "ED：" is followed by a
// line feed, so that one record's translation is one entry between line feeds.
struct TranslationReading {
    bool htmlBreaks = false; // the HTML file: a short numbered line ("1.", "12.") ends with "<BR>"
};
class TranslationTextBuilder {
public:
    explicit TranslationTextBuilder(TranslationReading reading = {}) : m_reading(reading) {}
    void add(QString line);
    // The text, with a lead-in still held written out.
    QString take();

private:
    // What follows a line written: a line feed for each end mark it holds; "<BR>" after a short
    // numbered line of the HTML file.
    QString after(const QString& line) const;
    void put(const QString& line);
    void flush();
    TranslationReading m_reading;
    QString m_out;
    QString m_verb;      // a lone verb waiting for its "。"
    QString m_held;      // a lead-in waiting for its "。"
    QString m_list;      // the lines after the lead-in, joined
    QString m_listAsPut; // the same lines each as put() writes it, where that differs (HTML breaks)
};
QString BuildTranslationText(const QStringList& lines, TranslationReading reading = {});
// Reads `folder`/JPN.txt (its name in any case; Shift-JIS, or UTF-8 by its mark or as a Linux
// editor saves it); empty when it cannot be read.
QString ReadTranslation(const QString& sourceFolder, TranslationReading reading = {});
// What became of a translation the user pasted.
enum class TranslationSaved { Written, NotATranslation, NotWritten };
// Writes the pasted text as `sourceFolder`/JPN.txt when it is a translation (it holds a title
// mark "TI："), else leaves the file as it is. Shift-JIS, or UTF-8 with its mark when it holds a
// letter Shift-JIS lacks, as ReadTranslation reads it; `error` says why it was not written.
TranslationSaved SaveTranslation(const QString& sourceFolder, const QString& pasted, QString* error = nullptr);

// The entry of a record: the first entry that begins (after blanks) with `numberHead` not
// followed by a digit; none for an empty number.
std::optional<QString> TranslationEntry(const QString& translationText, const QString& numberHead);
// The same lookup over an index built once: for a run that looks up every record. The text is
// kept whole and its entries walked where they stand; the index keeps, for each letters-and-digits
// head, where its first entry starts (no text an entry).
class TranslationIndex {
public:
    TranslationIndex() = default;
    explicit TranslationIndex(QString translationText);
    std::optional<QString> entry(const QString& numberHead) const;

private:
    struct Head {
        qsizetype entry; // where the entry starts in the text
        qint32 skip;     // the blanks before its head
        qint32 size;
    };
    QStringView headOf(const Head& h) const { return QStringView(m_text).sliced(h.entry + h.skip, h.size); }
    QString m_text;
    std::vector<Head> m_heads; // by head, the first entry of each
};
// The translated title: between "TI：" and "AB：" of the record's entry; empty for none.
QString TranslatedTitle(const TranslationIndex& translations, const QString& numberHead);
// The translated abstract: between "AB：" and "ED：" (or "ED:") of the entry, with the field
// marked "【分野】" and cleaned of stock phrases; none when the entry lacks either marker.
std::optional<QString> TranslatedAbstract(const TranslationIndex& translations, const QString& numberHead);
// The field marker and the stock-phrase clean-up on a translated abstract.
QString CleanTranslatedAbstract(QString text);
// The stock-phrase clean-up of the technical field: passes that each remove one listed phrase
// found no later than the end of the field section ("【分野】" to the next "【"), at most ten,
// then one pass that only rewrites. The HTML file's table takes "に関する。" for "関係する。".
enum class PhraseTable { Printers, HtmlFile };
QString RepairFieldPhrases(QString text, PhraseTable table);

} // namespace tovrin::patentweb
