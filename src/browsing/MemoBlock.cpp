#include "browsing/MemoBlock.h"

#include "platform/Letters.h"
#include "shared/HtmlEscape.h"
#include "shared/HtmlText.h"
#include "shared/ProgramMarks.h"

#include <QRegularExpression>

namespace tovrin::browsing {

namespace {
using shared::findProgramMark;
using shared::MarkSpan;

// The memo's own text in a page: from past the block's font tag to its "</font>" (-1 when the
// block has no end), each found as the program writes it or as a browser writes it back.
struct MemoText {
    qsizetype start = -1;
    qsizetype end = -1;
};
std::optional<MemoText> memoTextIn(QStringView page)
{
    const MarkSpan m = findProgramMark(page, shared::kMemoStart);
    if (!m) return std::nullopt;
    const qsizetype g = page.indexOf(QLatin1Char('>'), m.end());
    if (g < 0) return std::nullopt;
    const MarkSpan e = findProgramMark(page, shared::kMemoTextEnd, g + 1);
    return MemoText{g + 1, e ? e.at : -1};
}
// Character references back to the characters they stand for: a number, or a name of the HTML
// standard's table, each ended by ";" (a browser saving the page again writes "&nbsp;" for the
// editor's "&#160;"). A no-break space stays one, and "&#128;" to "&#159;" the letters the
// editor wrote. Anything else stays as written: a name without its ";" or unknown, a number of
// no letter (memos saved before they were escaped hold their text as it was typed, "A&note").
QString unescapeMemo(const QString& memo)
{
    static const QRegularExpression ref(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{0,31});"));
    QString out;
    qsizetype from = 0;
    for (auto it = ref.globalMatch(memo); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        QString text;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code)) {
                const char32_t c = code;
                text = QString::fromUcs4(&c, 1);
            }
        } else {
            text = shared::namedReferenceLetters(name + QLatin1Char(';'));
        }
        if (text.isEmpty()) text = m.captured(0);
        out += QStringView(memo).mid(from, m.capturedStart() - from);
        out += text;
        from = m.capturedEnd();
    }
    return out + memo.mid(from);
}

} // namespace

QStringList CautionWords()
{
    return {QStringLiteral("抵触"), QStringLiteral("特許を使用"), QStringLiteral("恐れ"), QStringLiteral("侵害"),
            QStringLiteral("実施している")};
}

QString CautionQuestion(const QString& word)
{
    return QStringLiteral("★注意・・・「") + word +
           QStringLiteral("」 という言葉が使われています。抄録に追加・保存して問題ありませんか？");
}

std::optional<QString> ExtractMemo(const QString& pageText)
{
    const auto block = memoTextIn(pageText);
    if (!block) return std::nullopt;
    QString memo = block->end >= 0 ? pageText.mid(block->start, block->end - block->start) : QString();
    // The editor's "<br>" before each line break, in one pass.
    platform::removeMarks(memo, {u"<br>"});
    return unescapeMemo(memo);
}

QStringList CautionWordsIn(const QString& memo)
{
    QStringList found;
    for (const auto& w : CautionWords())
        if (memo.contains(w)) found << w;
    return found;
}

QString MemoWithBreakTags(const QString& memo)
{
    QString out = memo;
    int from = 5;
    for (;;) {
        const int c = out.indexOf(QLatin1Char('\r'), from);
        if (c < 0) break;
        out.insert(c, QLatin1String("<br>"));
        from = c + 6;
    }
    return out;
}

QString MemoForPage(const QString& memo) { return MemoWithBreakTags(shared::escapeHtmlKeepingQuotes(memo)); }

std::optional<QString> PageWithMemo(const QString& pageText, const QString& memoWithTags)
{
    const auto block = memoTextIn(pageText);
    // Without the block's end the memo has no place: nothing is written (MemoBlockOf says why).
    if (!block || block->end < 0) return std::nullopt;
    // One text of the page's size, not a copy of each side first.
    QString out;
    out.reserve(block->start + memoWithTags.size() + pageText.size() - block->end);
    out += QStringView(pageText).first(block->start);
    out += memoWithTags;
    out += QStringView(pageText).sliced(block->end);
    return out;
}

MemoBlockState MemoBlockOf(const QString& pageText)
{
    const auto block = memoTextIn(pageText);
    if (!block) return MemoBlockState::Missing;
    if (block->end < 0 || !findProgramMark(pageText, shared::kMemoEnd, block->end)) return MemoBlockState::Damaged;
    return MemoBlockState::Whole;
}

} // namespace tovrin::browsing
