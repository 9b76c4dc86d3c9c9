/*
 * Builds candidate question sentences from pasted patent text. BuildQuestionCandidates cuts the
 * text down to its body, then adds candidates in order: the phrase line of claim 1, one sentence
 * per "発明は" statement, then at most one sentence for each of three purpose or means wordings. Each
 * candidate is counted, but only the first kMaxQuestionCandidates are kept. QuestionAdvice
 * supplies the fixed guidance lines shown with them.
 */
#include "browsing/QuestionBuilder.h"

namespace tovrin::browsing {

namespace {

// First occurrence of `tag` that is not `skip` (both start alike); -1 when none.
int findTagSkipping(const QString& text, const QString& tag, const QString& skip)
{
    int from = 0;
    for (;;) {
        const int at = text.indexOf(tag, from);
        if (at < 0) return -1;
        if (text.mid(at, skip.size()) != skip) return at;
        // After a skipped match the search resumes six characters on, not just past the match.
        from = at + 6;
    }
}

// Takes the text from the earliest body heading found; with none, from index 9999 on, which is
// empty for a shorter text.
QString bodyStart(const QString& text)
{
    int start = -1;
    auto take = [&start](int at) {
        if (at >= 0 && (start < 0 || at < start)) start = at;
    };
    take(text.indexOf(QStringLiteral("【要約】")));
    take(text.indexOf(QStringLiteral("【特許")));
    take(text.indexOf(QStringLiteral("【実用新案")));
    take(findTagSkipping(text, QStringLiteral("【発明"), QStringLiteral("【発明者")));
    take(findTagSkipping(text, QStringLiteral("【考案"), QStringLiteral("【考案者")));
    if (start < 0) start = 9999; // position 10000
    return text.mid(start);
}

// Phrases cut between pairs of words of claim 1, joined without separators.
QString phraseLine(const QString& source)
{
    const int c = source.indexOf(QStringLiteral("【請求項１"));
    if (c < 0) return {};
    const int close = source.indexOf(QStringLiteral("】"), c);
    if (close < 0) return {};
    const int stop = source.indexOf(QStringLiteral("。"), close);
    if (stop < 0) return {};
    // The claim keeps its closing "。", and only what follows "において" is kept when that phrase is
    // present.
    QString claim = source.mid(close + 1, stop - close);
    const int ni = claim.indexOf(QStringLiteral("において"));
    if (ni >= 0) claim = claim.mid(ni + 4);

    struct Pass {
        QString a, b;
        int window;
    };
    const Pass passes[] = {{QStringLiteral("を"), QStringLiteral("で"), 7},
                           {QStringLiteral("を"), QStringLiteral("する"), 12},
                           {QStringLiteral("で"), QStringLiteral("する"), 9}};
    QString list;
    for (const auto& pass : passes) {
        int a = -1; // 0-based positions; -1 before the first search
        int b = -1;
        // Each round advances a and b past their previous finds, then walks the earlier one
        // forward until the two are within the pass's window.
        for (;;) {
            a = claim.indexOf(pass.a, a + 1);
            b = claim.indexOf(pass.b, b + 1);
            bool cut = false;
            while (a >= 0 && b >= 0) {
                if (std::abs(a - b) > pass.window) {
                    if (b < a) b = claim.indexOf(pass.b, b + 1);
                    else a = claim.indexOf(pass.a, a + 1);
                    continue;
                }
                cut = true;
                break;
            }
            if (!cut) break;
            // The phrase runs from just after the earlier word to the end of the later one. For
            // "膜を薬液で除去する。" with を/で, a=1 and b=4 give mid(2, 3) = "薬液で".
            QString phrase = a < b ? claim.mid(a + pass.a.size(), b + pass.b.size() - a - pass.a.size())
                                   : claim.mid(b + pass.b.size(), a + pass.a.size() - b - pass.b.size());
            if (phrase.startsWith(QStringLiteral("前記"))) phrase = phrase.mid(2);
            // A phrase whose first two characters already appear in the list is dropped, so
            // near-repeats from later passes are not added.
            if (!list.contains(phrase.left(2))) list += phrase;
        }
    }
    return list;
}

QString trimmed(QString c)
{
    const struct {
        const char16_t* phrase;
        int effect; // 1 keep after, 2 keep before, 3 empty
    } rules[] = {{u"があっても", 1}, {u"であっても", 1}, {u"において", 1},  {u"する機能", 2},
                 {u"することが", 2}, {u"を有する", 2},   {u"実施の形態", 3}};
    // The rules apply in order, each to what the earlier ones left, so a "において" cut can be
    // followed by a "を有する" cut.
    for (const auto& r : rules) {
        const QString p = QString::fromUtf16(r.phrase);
        const int at = c.indexOf(p);
        if (at < 0) continue;
        if (r.effect == 1) c = c.mid(at + p.size());
        else if (r.effect == 2) c = c.left(at);
        else c.clear();
    }
    return c;
}

} // namespace

QuestionDraft BuildQuestionCandidates(const QString& clipboardText)
{
    QuestionDraft d;
    QString text = clipboardText;
    text.remove(QChar(0x2191));
    const int address = text.indexOf(QStringLiteral("【住所"));
    if (address >= 0) text = text.mid(address);
    d.source = bodyStart(text);
    // Every candidate is cut from this body text, which is also returned to the caller as source.
    const QString& src = d.source;

    int count = 0;
    auto add = [&](const QString& c) {
        ++count;
        if (count <= kMaxQuestionCandidates) d.candidates << c;
    };
    // The claim phrase line always comes first, even when it is empty.
    add(phraseLine(src));

    // A candidate from the key phrase at p of length k up to the end phrase or "。".
    auto make = [&](int p, int k, const QString& endPhrase, bool dropField) {
        const int s = src.indexOf(QStringLiteral("。"), p);
        const int f = src.indexOf(endPhrase, p);
        // The end phrase ends the candidate only when it comes before the next "。". With no "。"
        // after p, e is -1 and the candidate is just "。".
        const int e = f >= 0 && s >= 0 && f < s ? f : s;
        QString c = (e >= p + k ? src.mid(p + k, e - p - k) : QString()) + QStringLiteral("。");
        if (dropField) {
            const int at = c.indexOf(QStringLiteral("に係り、特に"));
            // For the field statement, only what follows "に係り、特に" is kept.
            if (at >= 0) c = c.mid(at + 6);
        }
        add(trimmed(c));
    };

    const int field = src.indexOf(QStringLiteral("技術分野】"));
    const int fieldPos = field < 0 ? 0 : field + 1; // 1-based as counted by the rule
    int cursor = 0;                                 // 1-based; 0 before the first search
    for (;;) {
        int k = 4;
        int p = src.indexOf(QStringLiteral("発明は、"), cursor);
        if (p < 0) {
            k = 3;
            p = src.indexOf(QStringLiteral("発明は"), cursor);
        }
        if (p < 0) break;
        cursor = p + 1;
        // Matches fewer than ten characters past the field heading are skipped. Positions here are
        // 1-based (p + 1), as is fieldPos.
        if (cursor - fieldPos < 10) continue;
        make(p, k, QStringLiteral("に関する"), true);
        // The loop stops once a match lies past a third of the text. With 300 characters and p =
        // 120, cursor is 121 > 100, so that candidate is the last.
        if (double(cursor) > double(src.size()) / 3.0) break;
    }

    // Only the first of the listed forms found in the text gives a candidate, taken from its first
    // occurrence.
    auto firstOf = [&](std::initializer_list<const char16_t*> forms, const QString& endPhrase) {
        for (const auto* f : forms) {
            const QString form = QString::fromUtf16(f);
            const int p = src.indexOf(form);
            if (p >= 0) {
                make(p, int(form.size()), endPhrase, false);
                return;
            }
        }
    };
    firstOf({u"の目的は、", u"の目的は"}, QStringLiteral("を提供する"));
    firstOf({u"解決するため"}, QStringLiteral("を提供する"));
    firstOf({u"目的を達成するために、", u"目的を達成するため、", u"目的を達成するため"},
            QStringLiteral("ことを特徴と"));
    return d;
}

// These fixed lines of guidance are independent of the text.
QStringList QuestionAdvice()
{
    return {QStringLiteral("上記の質問の候補文を（必要なら）訂正してください。"),
            QStringLiteral("・重要ポイントをズバリ書くのが良い。"),
            QStringLiteral("・前提となるワードは，除いた方が良い。"),
            QStringLiteral("・繰り返しは，普通はしない方が良い。"),
            QStringLiteral("・質問文の長さは２，３行が良い。"),
            QStringLiteral("準備が済んだら，下の［コピー］をクリックしてください。")};
}

} // namespace tovrin::browsing
