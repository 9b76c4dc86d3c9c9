#include "keywords/KeywordExtraction.h"

#include "jobrunner/DocumentFiles.h"
#include "jobrunner/JobRoutines.h"
#include "keywords/TextCompare.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/Letters.h"
#include "platform/PageText.h"
#include "shared/Spreadsheet.h"
#include "shared/TableFile.h"

#include <QFileInfo>

#include <array>
#include <memory>
#include <optional>

namespace tovrin::keywords {

namespace {
const QString kUnneededMarker = QStringLiteral("/不要語/");
const QString kSpace = QStringLiteral("　");
const QString kCrLf = QStringLiteral("\r\n");
const QString kPageFile = QStringLiteral("sel.htm");

// The text and its folded copy, changed together: folding maps each character to one, so a
// search in the folded copy gives positions in the text, and one fold serves every step.
struct FoldedText {
    QString text, folded;
    explicit FoldedText(QString t) : text(std::move(t)), folded(fold(text)) {}

    // Keeps [i, a) of both, from the last kept end `i` to `a`.
    void keep(QString& outText, QString& outFolded, qsizetype i, qsizetype a) const
    {
        outText += QStringView(text).mid(i, a - i);
        outFolded += QStringView(folded).mid(i, a - i);
    }
    void take(QString& outText, QString& outFolded, qsizetype i)
    {
        if (i == 0) return;
        keep(outText, outFolded, i, text.size());
        text = std::move(outText);
        folded = std::move(outFolded);
    }

    // Removes "open … close" spans from the first open mark on while a close mark follows it.
    // The marks are single characters, so one pass does what repeating the search from the
    // start would.
    void removeSpans(QChar open, QChar close)
    {
        const QChar fo = foldChar(open), fc = foldChar(close);
        QString out, outFolded;
        qsizetype i = 0;
        for (;;) {
            const qsizetype a = folded.indexOf(fo, i);
            const qsizetype b = a < 0 ? -1 : folded.indexOf(fc, a + 1);
            if (b < 0) break;
            keep(out, outFolded, i, a);
            i = b + 1;
        }
        take(out, outFolded, i);
    }

    // Replaces every occurrence of the folded word, left to right, by `with`; false when there is none.
    bool replaceAll(const QString& foldedWord, QStringView with)
    {
        qsizetype p = folded.indexOf(foldedWord);
        if (p < 0) return false;
        const QString foldedWith = fold(with);
        QString out, outFolded;
        qsizetype i = 0;
        for (; p >= 0; p = folded.indexOf(foldedWord, i)) {
            keep(out, outFolded, i, p);
            out += with;
            outFolded += foldedWith;
            i = p + foldedWord.size();
        }
        take(out, outFolded, i);
        return true;
    }
};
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

SlotLists SlotListsOf(const QByteArray& bytes)
{
    // The lines joined by CR LF, as the writer ends them, so a list on several lines keeps its
    // words apart. The line end before a line that begins with the marker belongs to neither list:
    // a file the program wrote reads back as its two lines. Each line is read in its own set
    // (a UTF-8 line a shell appended, a Shift-JIS one pasted from an old list): the boxes show
    // and write back every word as typed.
    SlotLists lists;
    QString* list = &lists.designated;
    bool marked = false;
    int last = 0; // the last line that held a character
    const auto lineEnds = [](QString& to, int n) {
        for (int i = 0; i < n; ++i) to += kCrLf;
    };
    const int count = platform::forEachTableLineInItsOwnSet(bytes, [&](const QString& line, int number) {
        // Line ends from the end of the last line to the start of this one; an empty line is one more.
        const int ends = number - std::max(last, 1);
        last = number;
        const qsizetype p = marked ? -1 : textFind(line, kUnneededMarker);
        if (p < 0) {
            lineEnds(*list, ends);
            *list += line;
            return true;
        }
        lineEnds(*list, p == 0 ? ends - 1 : ends);
        *list += QStringView(line).left(p);
        marked = true;
        list = &lists.unneeded;
        *list += QStringView(line).mid(p + kUnneededMarker.size());
        return true;
    });
    // A file without the marker is a designated list typed in an editor, kept so that paging on
    // saves it rather than two empty boxes; one without a character is two empty lists.
    if (!marked && last == 0) return SlotLists{};
    lineEnds(*list, count - last); // the empty lines at the end
    return lists;
}

std::optional<SlotLists> ReadSlotFile(const QString& path)
{
    const auto bytes = platform::readFileBytes(path, platform::readBound(platform::FileKind::Table));
    if (!bytes) return std::nullopt;
    return SlotListsOf(*bytes);
}

QByteArray SlotFileBytes(const SlotLists& lists, const QByteArray& old)
{
    auto linesOf = [](QString t) {
        t.remove(QLatin1Char('\r'));
        return t.split(QLatin1Char('\n'));
    };
    QStringList lines = linesOf(lists.designated);
    QStringList second = linesOf(lists.unneeded);
    second[0].prepend(kUnneededMarker);
    lines += second;
    // Shift-JIS, checked with the reader that reads each line in its own set: UTF-8 with its mark
    // when a word holds a letter Shift-JIS lacks or a line would read back as other letters. A line
    // of the old file in neither set goes back as its bytes while the box shows it as read.
    return shared::tableFileBytes(lines, shared::TableReading::LineByLine, shared::linesInNeitherSet(old));
}

bool WriteSlotFile(const QString& path, const SlotLists& lists)
{
    // A slot file lives in the user's own program folder.
    const auto old = platform::readFileBytes(path, platform::readBound(platform::FileKind::Table));
    return platform::atomicWrite(path, SlotFileBytes(lists, old.value_or(QByteArray())), nullptr,
                                 platform::LinkRule::Follow);
}

QString DocumentId(const QString& folderPath)
{
    const qsizetype p = std::max(folderPath.lastIndexOf(QLatin1Char('/')), folderPath.lastIndexOf(QLatin1Char('\\')));
    return folderPath.mid(p + 1);
}

QString FindPageFile(const QString& folderPath) { return platform::findFileNoCase(folderPath, kPageFile); }

namespace {
// All lines joined without separators: the file's text without its line ends. The page is read
// by the set it declares, as every saved page is.
QString readPageFile(const QString& file, platform::Refusal* refused)
{
    if (file.isEmpty()) return {};
    auto text = platform::readPageText(file, platform::readBound(platform::FileKind::DocumentPage), refused);
    if (!text) return {};
    text->removeIf([](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
    return *text;
}
} // namespace

QString ReadPageText(const QString& folderPath, platform::Refusal* refused)
{
    return readPageFile(FindPageFile(folderPath), refused);
}

namespace {

void cleanPage(FoldedText& t, bool keepParentheses)
{
    const qsizetype b = t.folded.indexOf(QLatin1String("<b>"));
    if (b >= 0) {
        t.text.remove(0, b + 3);
        t.folded.remove(0, b + 3);
    }
    // "<BR>" may close up into a new "<BR>" ("<B<BR>R>"), which goes too, in the same pass.
    if (t.folded.contains(QLatin1String("<br>"))) platform::removeMarks(t.text, {u"<br>"}, &t.folded);
    t.removeSpans(QChar(u'<'), QChar(u'>'));
    t.removeSpans(QChar(u'【'), QChar(u'】'));
    if (!keepParentheses) t.removeSpans(QChar(u'（'), QChar(u'）'));
}

// A word list folded, with the first characters of its words (by their low 8 bits).
struct ListWords {
    std::vector<QString> folded;
    bool blank = false; // a word holds a blank
    std::array<quint64, 4> firsts{};

    explicit ListWords(const QStringList& words)
    {
        folded.reserve(size_t(words.size()));
        for (const QString& w : words) {
            const QString& f = folded.emplace_back(fold(w));
            blank |= f.contains(QLatin1Char(' '));
            if (!f.isEmpty()) firsts[(f[0].unicode() & 0xFF) >> 6] |= quint64(1) << (f[0].unicode() & 63);
        }
    }
    bool mayStart(QChar c) const { return firsts[(c.unicode() & 0xFF) >> 6] >> (c.unicode() & 63) & 1; }
};

// The lists of a run come back with every document: the last few are kept folded.
const ListWords& listWords(const QStringList& words)
{
    static thread_local std::vector<std::pair<QStringList, std::shared_ptr<const ListWords>>> kept;
    for (const auto& [list, prepared] : kept)
        if (list == words) return *prepared;
    if (kept.size() >= 4) kept.erase(kept.begin());
    kept.emplace_back(words, std::make_shared<const ListWords>(words));
    return *kept.back().second;
}

void removeListWords(FoldedText& t, const QStringList& words)
{
    if (words.isEmpty()) return;
    const ListWords& list = listWords(words);
    const auto& folded = list.folded;
    // Replacing puts a blank in the text and takes characters out, so a word without a blank
    // occurs after the replacements only where it occurred before them: one pass over the text
    // tells which words are worth searching for.
    std::vector<bool> occurs(folded.size(), list.blank);
    if (!list.blank) {
        const QStringView text(t.folded);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!list.mayStart(text[i])) continue;
            for (size_t k = 0; k < folded.size(); ++k)
                if (!occurs[k] && !folded[k].isEmpty() && folded[k][0] == text[i] && text.mid(i).startsWith(folded[k]))
                    occurs[k] = true;
        }
    }
    for (size_t k = 0; k < folded.size(); ++k)
        if (occurs[k] && !folded[k].isEmpty()) t.replaceAll(folded[k], kSpace);
}

const QString kWrongPage = QStringLiteral("ぺージ");
const QString kRightPage = QStringLiteral("ページ");

void fixPageWord(FoldedText& t, const std::function<void()>& pump)
{
    // The rewrite leaves the folded text as it was.
    const QString w = fold(kWrongPage);
    for (qsizetype p = 0; (p = t.folded.indexOf(w, p)) >= 0; p += 3) {
        if (t.text[p] == QChar(u'ペ')) return;
        t.text.replace(p, 3, kRightPage);
        if (pump) pump();
    }
}

} // namespace

QString CleanPage(const QString& text, bool keepParentheses)
{
    FoldedText t(text);
    cleanPage(t, keepParentheses);
    return t.text;
}

void RemoveListWords(QString& text, const QStringList& words)
{
    FoldedText t(text);
    removeListWords(t, words);
    text = std::move(t.text);
}

void FixPageWord(QString& text, const std::function<void()>& pump)
{
    FoldedText t(text);
    fixPageWord(t, pump);
    text = std::move(t.text);
}

QString LeftOutMessage(int leftOut)
{
    return QStringLiteral("キーワードが %1 語を超えました。超えた %2 語は分析に入れていません。")
        .arg(kMaxKeywords)
        .arg(leftOut);
}

bool DocListHas(const QString& list, const QString& id)
{
    for (const QStringView part : QStringView(list).split(QLatin1Char(',')))
        if (!part.isEmpty() && textEqual(part, id)) return true;
    return false;
}

KeywordCounter::KeywordCounter(shared::SharedState& s) : m_state(s), m_lastListed(kMaxKeywords + 1, 0)
{
    m_entries.reserve(kMaxKeywords);
    for (int i = 1; i <= s.KwTotal; ++i) {
        m_entries.insert(foldKey(s.KwWord[i]), i); // of words equal when folded, the later one is found
        for (const QStringView id : QStringView(s.KwDocList[i]).split(QLatin1Char(',')))
            if (!id.isEmpty()) m_lastListed[i] = std::max(m_lastListed[i], idNumber(fold(id)));
    }
}

const QString& KeywordCounter::foldKey(const QString& word)
{
    // One buffer for every word: a lookup of a word met before allocates nothing.
    m_key.resize(word.size());
    QChar* key = m_key.data();
    for (qsizetype i = 0; i < word.size(); ++i) key[i] = foldChar(word[i]);
    return m_key;
}

int KeywordCounter::idNumber(const QString& foldedId)
{
    auto it = m_ids.constFind(foldedId);
    if (it == m_ids.constEnd()) it = m_ids.insert(foldedId, int(m_ids.size()) + 1);
    return it.value();
}

bool KeywordCounter::count(const QString& word, const QString& id)
{
    auto& s = m_state;
    const auto found = m_entries.constFind(foldKey(word));
    int k = found == m_entries.constEnd() ? 0 : found.value();
    if (k == 0) {
        if (s.KwTotal >= kMaxKeywords) {
            m_leftOut.insert(m_key);
            return false;
        }
        k = ++s.KwTotal;
        s.KwWord[k] = word;
        s.KwDocList[k].clear();
        s.KwDocCount[k] = 0;
        m_lastListed[k] = 0;
        m_entries.insert(m_key, k);
    }
    if (m_idNumber == 0 || (id.constData() != m_id.constData() && id != m_id)) {
        m_id = id;
        m_idNumber = idNumber(fold(id));
    }
    // Ids are numbered as first met and a run takes one document after the other, so an id is
    // listed when it is the highest of the list and not listed when it is higher; only an id met
    // before (a list read back, a name given twice) looks the list through.
    const int last = m_lastListed[k];
    if (m_idNumber == last || (m_idNumber < last && DocListHas(s.KwDocList[k], id))) return true;
    s.KwDocList[k] += id;
    s.KwDocList[k] += QLatin1Char(',');
    ++s.KwDocCount[k];
    m_lastListed[k] = std::max(last, m_idNumber);
    return true;
}

void ExtractDocument(shared::SharedState& s, const QString& pageText, const QString& id, const KeywordRules& rules,
                     const ExtractionHooks& hooks, KeywordCounter* counter)
{
    std::optional<KeywordCounter> own; // a single document counted on its own
    if (!counter) counter = &own.emplace(s);
    auto countWord = [&](const QString& w) { counter->count(w, id); };
    if (id.isEmpty()) return;
    // One folded copy of the page serves every search of the cleaning and the lists.
    FoldedText t(pageText);
    cleanPage(t, rules.keepParentheses);
    removeListWords(t, rules.unneeded);
    removeListWords(t, rules.grammar);
    s.LineBuf = t.text; // the page in hand while events run
    fixPageWord(t, hooks.pump);
    for (const QString& w : rules.designated) {
        const qsizetype p = w.isEmpty() ? -1 : t.folded.indexOf(fold(w));
        if (p < 0) continue;
        t.text.replace(p, w.size(), kSpace);
        t.folded.replace(p, w.size(), QLatin1Char(' '));
        countWord(w);
    }
    s.LineBuf = t.text;
    if (rules.designatedOnly) return;
    if (hooks.onPageStart) hooks.onPageStart(s.LineBuf.size());
    const QString text = s.LineBuf;
    CutWords(text, rules.cut, countWord, hooks.onChar);
}

namespace {
// Why a new analysis reads nothing: the input chosen holds no document, its documents have no
// page, or the selection left out all that have one.
const QString kNoDocument =
    QStringLiteral("ワード分析は，抄録の一括フォルダ（MorvelのHTML形式ダウンロード）の文献を分析します。\n"
                   "選ばれた入力には分析する文献がありません：%1\n"
                   "開始画面で抄録の一括フォルダを選んでください。");
const QString kNoPage =
    QStringLiteral("ワード分析は，抄録の一括フォルダ（MorvelのHTML形式ダウンロード）の文献を分析します。\n"
                   "選ばれたフォルダの文献には，文献のページ「sel.htm」がありません：%1\n"
                   "開始画面で，HTML形式でダウンロードした抄録の一括フォルダを選んでください。");
const QString kAllLeftOut =
    QStringLiteral("ワード分析は，抄録の一括フォルダ（MorvelのHTML形式ダウンロード）の文献を分析します。\n"
                   "選ばれたフォルダの文献は，「不要マークを除いて集計」ですべて除かれました：%1\n"
                   "「不要マークを除いて集計」を外すか，文献の不要マークを外して，開始画面からやり直してください。");
const QString kWithoutPage = QStringLiteral("次の文献は，文献のページが無いため分析しませんでした");
const QString kNoPageFile = QStringLiteral("（sel.htm がありません）");
const QString kNoFolder = QStringLiteral("（フォルダがありません）");
} // namespace

DocumentChoice ChooseDocuments(const shared::SharedState& s)
{
    DocumentChoice choice;
    for (int d = 1; d <= s.ItemCount; ++d) {
        const QString& folder = s.ItemFolders.at(1, d);
        if (folder.isEmpty()) continue;
        ++choice.entries;
        QString page = FindPageFile(folder);
        if (!page.isEmpty()) ++choice.withPage;
        if (!jobrunner::SelectionTakes(s.PrintSelection, folder)) continue;
        if (page.isEmpty()) choice.withoutPage << folder + (QFileInfo(folder).isDir() ? kNoPageFile : kNoFolder);
        else choice.documents.push_back({d, folder, std::move(page)});
    }
    return choice;
}

QString NoDocumentMessage(const shared::SharedState& s, const DocumentChoice& choice)
{
    if (s.ReopenWordData == 1 || !choice.documents.empty()) return {};
    if (choice.entries == 0) return kNoDocument.arg(s.InputFileName.isEmpty() ? s.SourceFolder : s.InputFileName);
    return (choice.withPage == 0 ? kNoPage : kAllLeftOut).arg(s.SourceFolder);
}

ExtractionResult ExtractKeywords(shared::SharedState& s, const DocumentChoice& choice, const KeywordRules& rules,
                                 const ExtractionHooks& hooks)
{
    ExtractionResult result;
    KeywordCounter counter(s);
    const int total = s.ItemCount;
    for (const ChosenDocument& doc : choice.documents) {
        if (hooks.onDocument) hooks.onDocument(doc.entry, total);
        if (hooks.stop && hooks.stop()) {
            result.stopped = true;
            break;
        }
        platform::Refusal refused;
        ExtractDocument(s, readPageFile(doc.page, &refused), DocumentId(doc.folder), rules, hooks, &counter);
        if (refused.why != platform::ReadRefusal::None)
            result.unread << jobrunner::UnreadFileEntry(refused.path, refused.why == platform::ReadRefusal::TooLarge);
    }
    result.leftOut = counter.leftOut();
    return result;
}

QString PassedOverText(const DocumentChoice& choice, const ExtractionResult& result)
{
    QStringList parts{jobrunner::UnreadFilesText(result.unread),
                      jobrunner::NamedEntriesText(kWithoutPage, choice.withoutPage)};
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace tovrin::keywords
