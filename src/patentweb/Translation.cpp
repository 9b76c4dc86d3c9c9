#include "patentweb/Translation.h"

#include "patentweb/TextRuns.h"
#include "platform/FileUtil.h"
#include "shared/TextPos.h"

#include <vector>

namespace tovrin::patentweb {

using shared::instr;

namespace {

const QString kTitleMark = QStringLiteral("TI：");
const QString kAbstractMark = QStringLiteral("AB：");
const QString kEndMark = QStringLiteral("ED：");
const QString kEndMarkHalf = QStringLiteral("ED:");
const QString kFieldMark = QStringLiteral("【分野】");

void appendLine(QString& out, const QString& line)
{
    out += line;
    if (line.contains(kEndMarkHalf)) out += QLatin1Char('\n');
    if (line.contains(kEndMark)) out += QLatin1Char('\n');
}

// The lone-verb repair: 装置 / 含む / 部品と回路。 → 装置 / は、 / 部品と回路を含む。
class LoneVerbRepair {
public:
    QString operator()(const QString& line)
    {
        const bool verb = line == QStringLiteral("含む") || line == QStringLiteral("包含する");
        if (m_verb.isEmpty()) {
            if (!verb) return line;
            m_verb = line;
            return QStringLiteral("は、");
        }
        if (verb) {
            return QStringLiteral("を") + (m_verb == QStringLiteral("含む") ? QStringLiteral("含み、") : QStringLiteral("包含し、"));
        }
        const qsizetype q = line.indexOf(QStringLiteral("。"));
        if (q < 0) return line;
        const QString out = line.left(q) + QStringLiteral("を") + m_verb + line.mid(q);
        m_verb.clear();
        return out;
    }

private:
    QString m_verb;
};

// The trailing-list repair: 本装置は、以下を含む： / 第１の部品と第２の部品。 →
// 本装置は、第１の部品と第２の部品を含む。 Lines between the two wait with the held line; a
// held line that nothing resolves goes in unchanged where it stood.
class TrailingListRepair {
public:
    explicit TrailingListRepair(QString& out) : m_out(out) {}
    void operator()(const QString& line)
    {
        if (line.endsWith(QStringLiteral("以下を含む：")) || line.endsWith(QStringLiteral("以下を包含する："))) {
            flush();
            m_held = line;
            return;
        }
        if (m_held.isEmpty()) {
            appendLine(m_out, line);
            return;
        }
        const qsizetype q = line.indexOf(QStringLiteral("。")) + 1;
        if (q == 0) {
            m_waiting << line;
            return;
        }
        QString joined;
        if (q > 100) {
            joined = m_held + line;
        } else {
            QString held = m_held.left(m_held.size() - 1);
            const qsizetype r = held.indexOf(QStringLiteral("以下を")) + 1;
            joined = held.left(r - 1) + line.left(q - 1) + QStringLiteral("を") + held.mid(r + 2) + line.mid(q - 1);
        }
        m_held.clear();
        for (const QString& w : std::as_const(m_waiting)) appendLine(m_out, w);
        m_waiting.clear();
        appendLine(m_out, joined);
    }
    void flush()
    {
        if (!m_held.isEmpty()) appendLine(m_out, m_held);
        for (const QString& w : std::as_const(m_waiting)) appendLine(m_out, w);
        m_held.clear();
        m_waiting.clear();
    }

private:
    QString& m_out;
    QString m_held;
    QStringList m_waiting;
};

QString repairAbstractWord(QString line)
{
    const qsizetype a = line.indexOf(QStringLiteral("アブストラクト"));
    if (a >= 0) line.replace(a, 7, QStringLiteral("抄録"));
    return line;
}

} // namespace

QString BuildTranslationText(const QStringList& lines, VerbRepair repair)
{
    QString out;
    if (repair == VerbRepair::LoneVerb) {
        LoneVerbRepair fix;
        for (const QString& line : lines) appendLine(out, fix(repairAbstractWord(line)));
    } else {
        TrailingListRepair fix(out);
        for (const QString& line : lines) fix(repairAbstractWord(line));
        fix.flush();
    }
    return out;
}

QString ReadTranslation(const QString& sourceFolder, VerbRepair repair)
{
    const auto lines = platform::readTextLines(platform::joinPath(sourceFolder, kTranslationFile));
    return lines ? BuildTranslationText(*lines, repair) : QString();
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
// The first entry that begins, after blanks, with the number not followed by a digit.
std::optional<QString> firstEntry(const QStringList& entries, const QString& numberHead)
{
    for (const QString& e : entries) {
        qsizetype i = 0;
        while (i < e.size() && isBlank(e[i])) ++i;
        if (!QStringView(e).mid(i).startsWith(numberHead)) continue;
        const qsizetype after = i + numberHead.size();
        if (after < e.size() && e[after].isDigit()) continue;
        return e;
    }
    return std::nullopt;
}
} // namespace

TranslationIndex::TranslationIndex(const QString& text) : m_entries(text.split(QLatin1Char('\n')))
{
    for (qsizetype n = 0; n < m_entries.size(); ++n) {
        const QString& e = m_entries[n];
        qsizetype i = 0;
        while (i < e.size() && isBlank(e[i])) ++i;
        const QStringView head = numberHeadOf(e, i);
        if (!head.isEmpty() && !m_first.contains(head.toString())) m_first.insert(head.toString(), n);
    }
}

std::optional<QString> TranslationIndex::entry(const QString& numberHead) const
{
    if (numberHead.isEmpty()) return std::nullopt;
    if (numberHeadOf(numberHead, 0).size() == numberHead.size()) {
        // A head of letters and digits is found only in an entry whose own head it is.
        const auto it = m_first.constFind(numberHead);
        if (it == m_first.constEnd()) return std::nullopt;
        return m_entries[*it];
    }
    return firstEntry(m_entries, numberHead);
}

std::optional<QString> TranslationEntry(const QString& text, const QString& numberHead)
{
    if (numberHead.isEmpty()) return std::nullopt;
    return firstEntry(text.split(QLatin1Char('\n')), numberHead);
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
        {u"本発明は、", 5}, {u"本発明は", 4}, {u"本発明が、", 5}, {u"本発明が", 4}, {u"発明が", 3}, {u"本発明の", 4},
        {u"例えば、", 4}, {u"例えば", 3}, {u"別の態様が", 5}, {u"態様が", 3}, {u"別の態様は", 5}, {u"態様は", 3},
        {u"そして、", 4}, {u"そして", 3}, {u"現在、", 2}, {u"現在。", 2}, {u"特に、", 3}, {u"特に", 2},
        {u"一般に、", 4}, {u"一般に", 3}, {u"通常、", 3}, {u"通常", 2}, {u"より詳しくは、", 7}, {u"より詳しくは", 6},
        {u"関係する。", 4}, {u"関する。", 3}, {u"に関する ", -1}, {u"に。", 1}, {u"ための。", 3}, {u"、。", 1},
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
