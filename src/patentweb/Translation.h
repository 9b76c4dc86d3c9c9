#pragma once
#include <QString>
#include <QHash>
#include <QStringList>

#include <optional>

namespace tovrin::patentweb {

// The machine translation merged into the Patent Web printers: JPN.txt in the source folder,
// read once per job with its phrase repairs, then looked up per record by its number.

inline const QString kTranslationFile = QStringLiteral("JPN.txt");

// How each window repairs the translator's split verbs: the three-a-page printer joins a lone
// "含む"/"包含する" line to the next line with "。"; the two-a-page printer joins a line ending
// "以下を含む："/"以下を包含する：" to the next line with "。".
enum class VerbRepair { LoneVerb, TrailingList };

// The translation text: the repaired lines joined, each line holding "ED:" or "ED：" followed
// by a line feed, so that one record's translation is one entry between line feeds.
QString BuildTranslationText(const QStringList& lines, VerbRepair repair);
// Reads `folder`/JPN.txt; empty when it cannot be read.
QString ReadTranslation(const QString& sourceFolder, VerbRepair repair);

// The entry of a record: the first entry that begins (after blanks) with `numberHead` not
// followed by a digit; none for an empty number.
std::optional<QString> TranslationEntry(const QString& translationText, const QString& numberHead);
// The same lookup over an index built once: for a run that looks up every record.
class TranslationIndex {
public:
    TranslationIndex() = default;
    explicit TranslationIndex(const QString& translationText);
    std::optional<QString> entry(const QString& numberHead) const;

private:
    QStringList m_entries;
    QHash<QString, qsizetype> m_first; // letters-and-digits head → first entry holding it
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
