#include "keywords/KeywordExtraction.h"

#include "keywords/TextCompare.h"
#include "platform/FileUtil.h"

#include <optional>

namespace tovrin::keywords {

namespace {
const QString kUnneededMarker = QStringLiteral("/不要語/");
const QString kSpace = QStringLiteral("　");
const QString kPageFile = QStringLiteral("sel.htm");

// Removes "open … close" spans from the first open mark on while a close mark follows it.
// The marks are single characters, so one pass over a folded copy does what repeating the
// search from the start would.
void removeSpans(QString& text, QChar open, QChar close)
{
    const QString f = fold(text);
    const QChar fo = foldChar(open), fc = foldChar(close);
    QString out;
    qsizetype i = 0;
    for (;;) {
        const qsizetype a = f.indexOf(fo, i);
        const qsizetype b = a < 0 ? -1 : f.indexOf(fc, a + 1);
        if (b < 0) break;
        out += QStringView(text).mid(i, a - i);
        i = b + 1;
    }
    if (i == 0) return;
    out += QStringView(text).mid(i);
    text = out;
}

// Replaces every occurrence of word, left to right, by one full-width space.
void replaceAll(QString& text, const QString& word)
{
    const QString f = fold(text), w = fold(word);
    QString out;
    qsizetype i = 0;
    for (qsizetype p; (p = f.indexOf(w, i)) >= 0;) {
        out += QStringView(text).mid(i, p - i);
        out += kSpace;
        i = p + w.size();
    }
    if (i == 0) return;
    out += QStringView(text).mid(i);
    text = out;
}
} // namespace

QString NormaliseWordList(const QString& text)
{
    QString s = text;
    // A box's line ends count as one carriage return each, however the text ended them.
    s.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    s.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    s.replace(QLatin1Char('\r'), QLatin1Char(','));
    s.remove(QLatin1Char('\n'));
    s.replace(QChar(u'，'), QLatin1Char(','));
    s.replace(QChar(u'　'), QLatin1Char(','));
    s.replace(QLatin1Char(' '), QLatin1Char(','));
    while (s.contains(QLatin1String(",,"))) s.replace(QLatin1String(",,"), QLatin1String(","));
    if (!s.endsWith(QLatin1Char(','))) s += QLatin1Char(',');
    while (s.startsWith(QLatin1Char(','))) s.remove(0, 1);
    return s;
}

QStringList SplitWordList(const QString& normalised)
{
    QStringList words = normalised.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (words.size() > kMaxListWords) words = words.mid(0, kMaxListWords);
    return words;
}

QString SlotFileName(int slot) { return QStringLiteral("_shiteiWD") + QString::number(slot); }

std::optional<SlotLists> ReadSlotFile(const QString& path)
{
    const auto lines = platform::readTextLines(path);
    if (!lines) return std::nullopt;
    const QString all = lines->join(QString());
    const qsizetype p = textFind(all, kUnneededMarker);
    if (p < 0) return SlotLists{};
    return SlotLists{all.left(p), all.mid(p + kUnneededMarker.size())};
}

bool WriteSlotFile(const QString& path, const SlotLists& lists)
{
    auto linesOf = [](QString t) {
        t.remove(QLatin1Char('\r'));
        return t.split(QLatin1Char('\n'));
    };
    QStringList lines = linesOf(lists.designated);
    QStringList second = linesOf(lists.unneeded);
    second[0].prepend(kUnneededMarker);
    lines += second;
    return platform::writeTextLines(path, lines);
}

QString DocumentId(const QString& folderPath)
{
    const qsizetype p = std::max(folderPath.lastIndexOf(QLatin1Char('/')), folderPath.lastIndexOf(QLatin1Char('\\')));
    return folderPath.mid(p + 1);
}

QString ReadPageText(const QString& folderPath)
{
    const QString file = platform::findFileNoCase(folderPath, kPageFile);
    if (file.isEmpty()) return {};
    const auto lines = platform::readTextLines(file);
    return lines ? lines->join(QString()) : QString();
}

QString CleanPage(const QString& text, bool keepParentheses)
{
    QString s = text;
    const qsizetype b = textFind(s, QStringLiteral("<B>"));
    if (b >= 0) s.remove(0, b + 3);
    // "<BR>" may close up into a new "<BR>" ("<B<BR>R>"), which goes too.
    while (textFind(s, QStringLiteral("<BR>")) >= 0) {
        const QString f = fold(s);
        QString out;
        qsizetype i = 0;
        for (qsizetype p; (p = f.indexOf(QLatin1String("<br>"), i)) >= 0; i = p + 4) out += QStringView(s).mid(i, p - i);
        out += QStringView(s).mid(i);
        s = out;
    }
    removeSpans(s, QChar(u'<'), QChar(u'>'));
    removeSpans(s, QChar(u'【'), QChar(u'】'));
    if (!keepParentheses) removeSpans(s, QChar(u'（'), QChar(u'）'));
    return s;
}

void RemoveListWords(QString& text, const QStringList& words)
{
    for (const QString& w : words) {
        if (!w.isEmpty()) replaceAll(text, w);
    }
}

void FixPageWord(QString& text, const std::function<void()>& pump)
{
    static const QString kWrong = QStringLiteral("ぺージ");
    static const QString kRight = QStringLiteral("ページ");
    // The rewrite leaves the folded text as it was, so one folded copy serves every search.
    const QString f = fold(text), w = fold(kWrong);
    for (qsizetype p = 0; (p = f.indexOf(w, p)) >= 0; p += 3) {
        if (text[p] == QChar(u'ペ')) return;
        text.replace(p, 3, kRight);
        if (pump) pump();
    }
}

QString LeftOutMessage(int leftOut)
{
    return QStringLiteral("キーワードが %1 語を超えました。超えた %2 語は分析に入れていません。").arg(kMaxKeywords).arg(leftOut);
}

bool DocListHas(const QString& list, const QString& id)
{
    for (const QStringView part : QStringView(list).split(QLatin1Char(',')))
        if (!part.isEmpty() && textEqual(part, id)) return true;
    return false;
}

KeywordCounter::KeywordCounter(shared::SharedState& s) : m_state(s), m_listed(kMaxKeywords + 1)
{
    for (int i = 1; i <= s.KwTotal; ++i) {
        m_index.insert(fold(s.KwWord[i]), i);
        for (const QStringView id : QStringView(s.KwDocList[i]).split(QLatin1Char(',')))
            if (!id.isEmpty()) m_listed[i].insert(fold(id));
    }
}

bool KeywordCounter::count(const QString& word, const QString& id)
{
    auto& s = m_state;
    const QString key = fold(word);
    int k = m_index.value(key);
    if (k == 0) {
        if (s.KwTotal >= kMaxKeywords) {
            m_leftOut.insert(key);
            return false;
        }
        k = ++s.KwTotal;
        s.KwWord[k] = word;
        s.KwDocList[k].clear();
        s.KwDocCount[k] = 0;
        m_index.insert(key, k);
    }
    const QString fid = fold(id);
    if (m_listed[k].contains(fid)) return true;
    m_listed[k].insert(fid);
    s.KwDocList[k] += id + QLatin1Char(',');
    ++s.KwDocCount[k];
    return true;
}

void ExtractDocument(shared::SharedState& s, const QString& pageText, const QString& id, const KeywordRules& rules,
                     const ExtractionHooks& hooks, KeywordCounter* counter)
{
    std::optional<KeywordCounter> own; // a single document counted on its own
    if (!counter) counter = &own.emplace(s);
    auto countWord = [&](const QString& w) { counter->count(w, id); };
    if (id.isEmpty()) return;
    s.LineBuf = CleanPage(pageText, rules.keepParentheses);
    RemoveListWords(s.LineBuf, rules.unneeded);
    RemoveListWords(s.LineBuf, rules.grammar);
    FixPageWord(s.LineBuf, hooks.pump);
    QString folded = fold(s.LineBuf);
    for (const QString& w : rules.designated) {
        const qsizetype p = w.isEmpty() ? -1 : folded.indexOf(fold(w));
        if (p < 0) continue;
        s.LineBuf.replace(p, w.size(), kSpace);
        folded.replace(p, w.size(), QLatin1Char(' '));
        countWord(w);
    }
    if (rules.designatedOnly) return;
    if (hooks.onPageStart) hooks.onPageStart(s.LineBuf.size());
    const QString text = s.LineBuf;
    CutWords(text, rules.cut, countWord, hooks.onChar);
}

void ExtractKeywords(shared::SharedState& s, const KeywordRules& rules, const ExtractionHooks& hooks)
{
    KeywordCounter counter(s);
    const int total = s.ItemCount;
    for (int d = 1; d <= total; ++d) {
        if (hooks.onDocument) hooks.onDocument(d, total);
        const QString folder = s.ItemFolders.at(1, d);
        if (folder.isEmpty()) continue;
        ExtractDocument(s, ReadPageText(folder), DocumentId(folder), rules, hooks, &counter);
    }
}

} // namespace tovrin::keywords
