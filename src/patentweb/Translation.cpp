#include "patentweb/Translation.h"

#include "patentweb/TextRuns.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/TextLineReader.h"
#include "shared/TableFile.h"
#include "shared/TextPos.h"

#include <algorithm>
#include <vector>

namespace tovrin::patentweb {

using shared::instr;

namespace {

const QString kTitleMark = QStringLiteral("TI：");
const QString kAbstractMark = QStringLiteral("AB：");
const QString kEndMark = QStringLiteral("ED：");
const QString kEndMarkHalf = QStringLiteral("ED:");
const QString kFieldMark = QStringLiteral("【分野】");

const QString kLeadIns[] = {QStringLiteral("以下を含む："), QStringLiteral("以下を包含する：")};
const QString kFullStop = QStringLiteral("。");

QString repairAbstractWord(QString line)
{
    const qsizetype a = line.indexOf(QStringLiteral("アブストラクト"));
    if (a >= 0) line.replace(a, 7, QStringLiteral("抄録"));
    return line;
}

bool isLeadIn(const QString& line)
{
    for (const QString& l : kLeadIns)
        if (line.endsWith(l)) return true;
    return false;
}

// The first translation marker of a line; -1 for none.
qsizetype markerAt(const QString& line)
{
    qsizetype at = -1;
    for (const QString* m : {&kTitleMark, &kAbstractMark, &kEndMark, &kEndMarkHalf}) {
        const qsizetype i = line.indexOf(*m);
        if (i >= 0 && (at < 0 || i < at)) at = i;
    }
    return at;
}
} // namespace

QString TranslationTextBuilder::after(const QString& line) const
{
    QString out;
    if (line.contains(kEndMarkHalf)) out += QLatin1Char('\n');
    if (line.contains(kEndMark)) out += QLatin1Char('\n');
    if (m_reading.htmlBreaks) {
        const qsizetype dot = line.indexOf(QLatin1Char('.'));
        if (dot >= 0 && dot == line.size() - 1 && dot <= 2) out += QStringLiteral("<BR>");
    }
    return out;
}

void TranslationTextBuilder::put(const QString& line)
{
    m_out += line;
    m_out += after(line);
}

void TranslationTextBuilder::flush()
{
    if (!m_held.isEmpty()) put(m_held);
    m_out += m_reading.htmlBreaks ? m_listAsPut : m_list;
    m_held.clear();
    m_list.clear();
    m_listAsPut.clear();
}

void TranslationTextBuilder::add(QString line)
{
    line = repairAbstractWord(std::move(line));
    const qsizetype marker = markerAt(line);
    const qsizetype stop = line.indexOf(kFullStop);
    // A sentence does not run past a marker: what it left open stays as it stood.
    const bool closes = stop >= 0 && (marker < 0 || stop < marker);
    if (marker >= 0 && !closes) {
        m_verb.clear();
        flush();
    }

    // The lone verb.
    const bool verb = line == QStringLiteral("含む") || line == QStringLiteral("包含する");
    if (m_verb.isEmpty() && verb) {
        m_verb = line;
        line = QStringLiteral("は、");
    } else if (!m_verb.isEmpty() && verb) {
        line = QStringLiteral("を") +
               (m_verb == QStringLiteral("含む") ? QStringLiteral("含み、") : QStringLiteral("包含し、"));
    } else if (!m_verb.isEmpty() && closes) {
        line = line.left(stop) + QStringLiteral("を") + m_verb + line.mid(stop);
        m_verb.clear();
    }

    // The lead-in and its list.
    if (isLeadIn(line)) {
        flush();
        m_held = line;
        return;
    }
    if (m_held.isEmpty()) {
        put(line);
        return;
    }
    if (!closes) {
        // A line of the list holds no marker (one that does ends the list above).
        m_list += line;
        if (m_reading.htmlBreaks) m_listAsPut += line + after(line);
        return;
    }
    const QString& items = m_list;
    QString joined;
    if (stop + 1 > 100) {
        joined = m_held + items + line;
    } else {
        const QString held = m_held.left(m_held.size() - 1);
        const qsizetype r = held.indexOf(QStringLiteral("以下を"));
        joined = held.left(r) + items + line.left(stop) + QStringLiteral("を") + held.mid(r + 3) + line.mid(stop);
    }
    m_held.clear();
    m_list.clear();
    m_listAsPut.clear();
    put(joined);
}

QString TranslationTextBuilder::take()
{
    flush();
    m_verb.clear();
    return std::move(m_out);
}

QString BuildTranslationText(const QStringList& lines, TranslationReading reading)
{
    TranslationTextBuilder b(reading);
    for (const QString& line : lines) b.add(line);
    return b.take();
}

QString ReadTranslation(const QString& sourceFolder, TranslationReading reading)
{
    const QString path = platform::findFileNoCase(sourceFolder, kTranslationFile);
    if (path.isEmpty()) return {};
    TranslationTextBuilder b(reading);
    // Shift-JIS, or UTF-8 by its mark when the translation held a letter Shift-JIS lacks (or as a
    // Linux editor saves it): read in the set it is in, line by line.
    platform::TextLineReader lines;
    if (!lines.openPage(path, platform::readBound(platform::FileKind::ProcessedFile))) return {};
    while (const auto line = lines.next()) b.add(*line);
    if (lines.failed()) return {};
    return b.take();
}

TranslationSaved SaveTranslation(const QString& sourceFolder, const QString& pasted, QString* error)
{
    if (!pasted.contains(kTitleMark)) return TranslationSaved::NotATranslation;
    QStringList lines = platform::cp932::splitLines(pasted);
    if (lines.isEmpty()) lines << QString();
    return shared::writeTableFile(platform::joinPath(sourceFolder, kTranslationFile), lines, error)
               ? TranslationSaved::Written
               : TranslationSaved::NotWritten;
}

namespace {
// The letters then the digits that begin a number ("US5123456" of "US5123456 B1"); empty when
// the text does not begin so.
QStringView numberHeadOf(QStringView entry, qsizetype from)
{
    qsizetype i = from;
    while (i < entry.size() && entry[i].isLetter() && entry[i].unicode() < 128) ++i;
    const qsizetype letters = i;
    while (i < entry.size() && entry[i].isDigit()) ++i;
    if (letters == from || i == letters) return {};
    return entry.mid(from, i - from);
}
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000) || c == QLatin1Char('\t'); }
qsizetype blanksAt(QStringView entry)
{
    qsizetype i = 0;
    while (i < entry.size() && isBlank(entry[i])) ++i;
    return i;
}
// The entry (the text between line feeds) that starts at `at`, `at` moved past its line feed;
// nullopt past the text's end (a text ending in a line feed has an empty entry last).
std::optional<QStringView> nextEntry(QStringView text, qsizetype& at)
{
    if (at > text.size()) return std::nullopt;
    qsizetype end = text.indexOf(QLatin1Char('\n'), at);
    if (end < 0) end = text.size();
    const QStringView entry = text.sliced(at, end - at);
    at = end + 1;
    return entry;
}
// The first entry that begins, after blanks, with the number not followed by a digit.
std::optional<QString> firstEntry(QStringView text, const QString& numberHead)
{
    qsizetype at = 0;
    while (const auto e = nextEntry(text, at)) {
        const qsizetype i = blanksAt(*e);
        if (!e->mid(i).startsWith(numberHead)) continue;
        const qsizetype after = i + numberHead.size();
        if (after < e->size() && (*e)[after].isDigit()) continue;
        return e->toString();
    }
    return std::nullopt;
}
} // namespace

TranslationIndex::TranslationIndex(QString text) : m_text(std::move(text))
{
    qsizetype at = 0;
    for (qsizetype start = at; const auto e = nextEntry(m_text, at); start = at) {
        const qsizetype i = blanksAt(*e);
        const QStringView head = numberHeadOf(*e, i);
        if (!head.isEmpty()) m_heads.push_back({start, qint32(i), qint32(head.size())});
    }
    // By head, each head's first entry first; only that one is kept.
    std::stable_sort(m_heads.begin(), m_heads.end(),
                     [this](const Head& a, const Head& b) { return headOf(a) < headOf(b); });
    m_heads.erase(std::unique(m_heads.begin(), m_heads.end(),
                              [this](const Head& a, const Head& b) { return headOf(a) == headOf(b); }),
                  m_heads.end());
    m_heads.shrink_to_fit();
}

std::optional<QString> TranslationIndex::entry(const QString& numberHead) const
{
    if (numberHead.isEmpty()) return std::nullopt;
    if (numberHeadOf(numberHead, 0).size() == numberHead.size()) {
        // A head of letters and digits is found only in an entry whose own head it is.
        const auto it = std::lower_bound(m_heads.begin(), m_heads.end(), QStringView(numberHead),
                                         [this](const Head& h, QStringView head) { return headOf(h) < head; });
        if (it == m_heads.end() || headOf(*it) != numberHead) return std::nullopt;
        qsizetype at = it->entry;
        return nextEntry(m_text, at)->toString();
    }
    return firstEntry(m_text, numberHead);
}

std::optional<QString> TranslationEntry(const QString& text, const QString& numberHead)
{
    if (numberHead.isEmpty()) return std::nullopt;
    return firstEntry(text, numberHead);
}

QString TranslatedTitle(const TranslationIndex& translations, const QString& numberHead)
{
    const auto entry = translations.entry(numberHead);
    if (!entry) return {};
    const qsizetype t = entry->indexOf(kTitleMark);
    const qsizetype a = entry->indexOf(kAbstractMark);
    if (t < 0 || a < 0 || a < t + 3) return {};
    return entry->mid(t + 3, a - t - 3);
}

std::optional<QString> TranslatedAbstract(const TranslationIndex& translations, const QString& numberHead)
{
    const auto entry = translations.entry(numberHead);
    if (!entry) return std::nullopt;
    const qsizetype a = entry->indexOf(kAbstractMark);
    if (a < 0) return std::nullopt;
    qsizetype e = entry->indexOf(kEndMark, a);
    const qsizetype eh = entry->indexOf(kEndMarkHalf, a);
    if (e < 0 || (eh >= 0 && eh < e)) e = eh;
    if (e < 0) return std::nullopt;
    return CleanTranslatedAbstract(e < a + 3 ? QString() : entry->mid(a + 3, e - a - 3));
}

QString CleanTranslatedAbstract(QString text)
{
    ReplaceFirst(text, QStringLiteral("フィールド："), kFieldMark);
    ReplaceFirst(text, QStringLiteral("分野："), kFieldMark);
    return RepairFieldPhrases(std::move(text), PhraseTable::Printers);
}

QString RepairFieldPhrases(QString text, PhraseTable table)
{
    struct Phrase {
        const char16_t* text;
        int removed;
    };
    static const Phrase phrases[] = {
        {u"本発明は、", 5}, {u"本発明は", 4},   {u"本発明が、", 5},     {u"本発明が", 4},     {u"発明が", 3},
        {u"本発明の", 4},   {u"例えば、", 4},   {u"例えば", 3},         {u"別の態様が", 5},   {u"態様が", 3},
        {u"別の態様は", 5}, {u"態様は", 3},     {u"そして、", 4},       {u"そして", 3},       {u"現在、", 2},
        {u"現在。", 2},     {u"特に、", 3},     {u"特に", 2},           {u"一般に、", 4},     {u"一般に", 3},
        {u"通常、", 3},     {u"通常", 2},       {u"より詳しくは、", 7}, {u"より詳しくは", 6}, {u"関係する。", 4},
        {u"関する。", 3},   {u"に関する ", -1}, {u"に。", 1},           {u"ための。", 3},     {u"、。", 1},
        {u"。、", -2},
    };
    const int count = int(std::size(phrases));
    // The phrases as strings once; the file job looks for "に関する。" where the printers look
    // for "関係する。".
    static const auto texts = [](bool htmlFile) {
        std::vector<QString> t;
        for (const auto& p : phrases) {
            QString phrase = QString::fromUtf16(p.text);
            if (htmlFile && phrase == QStringLiteral("関係する。")) phrase = QStringLiteral("に関する。");
            t.push_back(phrase);
        }
        return t;
    };
    static const std::vector<QString> printerPhrases = texts(false);
    static const std::vector<QString> htmlFilePhrases = texts(true);
    const std::vector<QString>& list = table == PhraseTable::HtmlFile ? htmlFilePhrases : printerPhrases;
    for (int pass = 1; pass <= 11; ++pass) {
        const int k = instr(text, kFieldMark);
        if (k == 0) break;
        int z = instr(text, QStringLiteral("【"), k + 1);
        if (z == 0) z = int(text.size());
        bool taken = false;
        bool changed = false;
        // A phrase whose first character the text lacks is not looked for: a bit for each
        // character of the text (by its low six bits), taken again after each change.
        const auto charBits = [&text] {
            quint64 bits = 0;
            for (const QChar c : text) bits |= quint64(1) << (c.unicode() & 63);
            return bits;
        };
        quint64 present = charBits();
        for (int i = 0; i < count && !taken; ++i) {
            const QString& phrase = list[size_t(i)];
            if (!(present >> (phrase.front().unicode() & 63) & 1)) continue;
            const int p = instr(text, phrase);
            if (p == 0) continue;
            if (phrases[i].removed == -1) {
                // "に関する " becomes "に関し、" wherever it stands; taken only within the field.
                text.replace(p, phrase.size() - 1, QStringLiteral("関し、"));
                present = charBits();
                changed = true;
                if (p <= z) taken = true;
                else ++i; // the next phrase ("に。") is not tried in this pass
                continue;
            }
            if (phrases[i].removed == -2) {
                text.replace(p - 1, phrase.size(), QStringLiteral("。"));
                present = charBits();
                changed = true;
                taken = true;
                continue;
            }
            if (p > z) continue;
            taken = true;
            if (pass < 11) {
                text.remove(p - 1, phrases[i].removed);
                changed = true;
            }
        }
        // A pass that changed nothing leaves every later pass the same.
        if (!changed) break;
        if (pass == 11) break;
    }
    return text;
}

} // namespace tovrin::patentweb
