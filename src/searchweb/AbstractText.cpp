/*
 * Turns a record's abstract into print-ready text and cuts printed lines to a width.
 * PrepareAbstractText runs a fixed chain: it cleans blanks, removes tags, decodes references and
 * drops fixed marks, then optionally runs ReduceDependentClaims, and finally trims the field
 * section and moves it to the front. Positions from instr, left and mid count from 1, with 0 for
 * no match, which is why lastIndexOf results get +1 below.
 */
#include "searchweb/AbstractText.h"

#include "shared/HtmlText.h"

#include "platform/Letters.h"
#include "platform/Printer.h"
#include "shared/TextPos.h"

namespace tovrin::searchweb {

using shared::instr;
using shared::left;
using shared::mid;

namespace {

QString removeFirst(const QString& text, const QString& phrase)
{
    const int p = instr(text, phrase);
    return p ? left(text, p - 1) + mid(text, p + int(phrase.size())) : text;
}

// Each pass cuts from the first "<" to the first ">" in the whole text. A ">" lying before the
// first "<" cuts everything up to it as well, so "a>b<c>d" gives "b<c>d" and then "bd". An
// unclosed "<" cuts the rest of the text.
QString removeTags(QString text)
{
    while (true) {
        const int a = instr(text, QStringLiteral("<"));
        if (!a) return text;
        const int b = instr(text, QStringLiteral(">"));
        if (!b) return left(text, a - 1);
        if (b < a) text = mid(text, b + 1);
        else text = left(text, a - 1) + mid(text, b + 1);
    }
}

// A "【" followed by 数, 図, 式 or 化 is not a boundary between claims; any other next character makes
// it one.
bool isClaimLevelMark(const QString& text, int pos)
{
    const QString next = mid(text, pos + 1, 1);
    return !(next == QStringLiteral("数") || next == QStringLiteral("図") || next == QStringLiteral("式") ||
             next == QStringLiteral("化"));
}

} // namespace

QString StripTitleTags(QString title)
{
    // Pages saved by today's browsers write the marks in lower case.
    title.remove(QStringLiteral("<B>"), Qt::CaseInsensitive);
    title.remove(QStringLiteral("</B>"), Qt::CaseInsensitive);
    title.remove(QStringLiteral("</NOBR>"), Qt::CaseInsensitive);
    // Decoding comes after the removals, so an encoded mark decodes to visible text and stays.
    return shared::decodeCharacterReferences(title);
}

QString ReduceDependentClaims(const QString& input)
{
    QString t = input;
    int K = instr(t, QStringLiteral("【請求項２】"));
    int W = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        const int R = instr(t, QStringLiteral("請求"), K + 1);
        if (!R) break;
        const int H = instr(t, QStringLiteral("【請求"), qMax(K, 1));
        // R 1 to 3 past H means this "請求" belongs to the heading mark itself (H at 50, R at 51 for
        // "【請求項３】"), so it is passed over.
        if (H && R - H >= 1 && R - H <= 3) {
            K = R;
            continue;
        }
        const auto within = [&](const QString& word, int lo, int hi) {
            const int p = instr(t, word, R + 1);
            return p && p - R >= lo && p - R <= hi;
        };
        // Each test looks only at the first occurrence after R: a "記載" 35 characters on fails even
        // if another lies within 29.
        bool refers = within(QStringLiteral("記載"), 1, 29) || within(QStringLiteral("において"), 1, 19) ||
                      within(QStringLiteral("項"), 1, 4);
        if (!refers) {
            const int kou = instr(t, QStringLiteral("項"), R + 1);
            if (kou && kou - R >= 5 && kou - R <= 6) {
                const int no = instr(t, QStringLiteral("の"), kou + 1);
                refers = no && no - kou >= 1 && no - kou <= 3;
            }
        }
        if (!refers) {
            const int f = instr(t, QStringLiteral("特徴とする"), qMax(1, R - 6));
            refers = f && R - f >= 1 && R - f <= 6;
        }
        if (!refers) {
            K = R;
            continue;
        }
        // S becomes the last claim-level "【" at or before R (W when none), and E the first one
        // after R (the text's end when none).
        int S = W, E = int(t.size());
        for (int p = instr(t, QStringLiteral("【"), W + 1); p; p = instr(t, QStringLiteral("【"), p + 1)) {
            if (!isClaimLevelMark(t, p)) continue;
            if (p <= R) S = p;
            else {
                E = p;
                break;
            }
        }
        const int C = instr(t, QStringLiteral("】"), S + 2);
        if (C <= 10) break;
        const int from = C - 10;
        const int h = instr(mid(t, from, 11), QStringLiteral("【請求"));
        if (h) {
            const int at = from + h - 1;
            // Keeps "【請", the number and "】" and drops the claim body up to E. With "【請求項３】" at
            // 100, C is 105 and mid(t, 104, 2) is "３】", giving "【請３】(従)" followed by the next
            // heading.
            t = left(t, at - 1) + QStringLiteral("【請") + mid(t, at + 4, C - at - 3) + QStringLiteral("(従)") +
                mid(t, E);
        }
        K = C;
        W = C;
    }
    return t;
}

QString PrepareAbstractText(const QString& abstractText, bool reduceClaims)
{
    QString t = abstractText;
    if (!t.endsWith(QLatin1Char(' '))) t += QLatin1Char(' ');
    t = platform::collapseBlanks(std::move(t));
    t = shared::decodeCharacterReferences(removeTags(t));
    t = removeFirst(t, QStringLiteral("(57)"));
    t = removeFirst(t, QStringLiteral("【発明の詳細な説明】"));
    const int fieldEnd = instr(t, QStringLiteral("分野】"));
    if (fieldEnd) {
        // The "【" nearest before "分野】" starts the heading, so "【技術分野】" becomes "【分野】"; fieldEnd +
        // 3 is just past "】".
        const int open = int(t.lastIndexOf(QStringLiteral("【"), fieldEnd - 1)) + 1;
        if (open) t = left(t, open - 1) + QStringLiteral("【分野】") + mid(t, fieldEnd + 3);
    }
    // Each pass cuts a six-character paragraph mark such as "【０００１】" and searches again from the
    // start.
    for (int p = instr(t, QStringLiteral("【０")); p; p = instr(t, QStringLiteral("【０")))
        t = left(t, p - 1) + mid(t, p + 6);
    t = removeFirst(t, QStringLiteral("【特許請求の範囲】"));
    if (reduceClaims) t = ReduceDependentClaims(t);

    const int f = instr(t, QStringLiteral("【分野】"));
    if (!f) return t;
    const int next = instr(t, QStringLiteral("【"), f + 2);
    QString field, rest;
    if (next) {
        field = mid(t, f, next - f);
        rest = left(t, f - 1) + mid(t, next - 1);
    } else {
        field = mid(t, f);
        rest = left(t, f - 1) + mid(t, int(t.size()));
    }
    for (const QString& phrase : {QStringLiteral("本発明は、"), QStringLiteral("本発明は"),
                                  QStringLiteral("この発明は、"), QStringLiteral("この発明は")})
        field = removeFirst(field, phrase);
    int p = instr(field, QStringLiteral("は、"));
    // left(field, 4) keeps "【分野】". Only a "は、" within the first 12 characters counts:
    // "【分野】当該装置は、印刷…" becomes "【分野】印刷…".
    if (p && p <= 12) field = left(field, 4) + mid(field, p + 2);
    p = instr(field, QStringLiteral("たとえば"));
    if (p && p <= 6) field = left(field, 4) + mid(field, p + 4);
    for (const QString& phrase :
         {QStringLiteral("に関するものである。"), QStringLiteral("に関する。"), QStringLiteral("に属する｡ ")}) {
        p = instr(field, phrase);
        // Everything from an ending phrase on is replaced by one "。", so later text in the field
        // is lost.
        if (p) field = left(field, p - 1) + QStringLiteral("。");
    }
    t = field + rest;
    p = instr(t, QStringLiteral("。。"));
    if (p) t = left(t, p - 1) + mid(t, p + 1);
    return t;
}

QString FillLineToWidth(platform::Printer& printer, QString& text, int firstChars, double maxWidthMm)
{
    QString line = platform::leftLetters(text, firstChars);
    text = text.mid(line.size());
    // Width is checked before each letter is added, so the returned line can exceed maxWidthMm by
    // its last letter. An empty text ends the loop.
    while (!text.isEmpty() && printer.textWidth(line) <= maxWidthMm) {
        const qsizetype letter = platform::unitsOfLetters(text, 1);
        line += text.left(letter);
        text.remove(0, letter);
    }
    return line;
}

} // namespace tovrin::searchweb
