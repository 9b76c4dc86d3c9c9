#include "browsing/MemoBlock.h"

namespace tovrin::browsing {

namespace {
const QString kMemoStart = QStringLiteral("<!■メモ>");
const QString kFontEnd = QStringLiteral("</font>");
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
    const int m = pageText.indexOf(kMemoStart);
    if (m < 0) return std::nullopt;
    const int s = pageText.indexOf(QLatin1Char('>'), m + 9);
    if (s < 0) return std::nullopt;
    const int e = pageText.indexOf(kFontEnd, s);
    QString memo = e >= 0 ? pageText.mid(s + 1, e - s - 1) : QString();
    int from = 0;
    for (;;) {
        const int b = memo.indexOf(QLatin1String("<br>"), from);
        if (b < 0) break;
        memo.remove(b, 4);
        from = b + 1;
    }
    return memo;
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

std::optional<QString> PageWithMemo(const QString& pageText, const QString& memoWithTags)
{
    const int m = pageText.indexOf(kMemoStart);
    if (m < 0) return std::nullopt;
    const int g = pageText.indexOf(QLatin1Char('>'), m + 8);
    if (g < 0) return std::nullopt;
    const int e = pageText.indexOf(kFontEnd, g);
    if (e < 0) return pageText; // no end of the block: the page goes back as it was
    return pageText.left(g + 1) + memoWithTags + pageText.mid(e);
}

} // namespace tovrin::browsing
