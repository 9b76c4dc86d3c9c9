#include "citation/CitationTargets.h"

#include "platform/FileRead.h"
#include "shared/DigitGroups.h"
#include "shared/NarrowText.h"
#include "shared/NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace tovrin::citation {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allDigits(QStringView t)
{
    for (const QChar c : t)
        if (!isDigit(c)) return false;
    return !t.isEmpty();
}

// An eight-digit US patent (granted since 2018: 10,000,000 on). Eight digits from 19000000 on
// are no patent yet, and read as dates (19990105, 20010522) of a copied page.
bool isEightDigitPatent(QStringView t) { return t.size() == 8 && allDigits(t) && t.at(0) == u'1' && t.at(1) != u'9'; }

bool isTarget(QStringView t) { return t.size() == 7 || isEightDigitPatent(t); }

// A target as the token gives it: seven characters (patents, reissues "RE35123"), or eight
// digits. A kind written after it is not part of the number: "E" passes inside a token, so a
// reissue's "E", "E1" or "E2" ends it ("RE49012E1"); the other kinds close it at their letter.
std::optional<QString> targetOf(QStringView token)
{
    if (isTarget(token)) return token.toString();
    if (token.size() >= 2 && token.at(token.size() - 2) == u'E' && isDigit(token.back())) token.chop(1);
    if (token.endsWith(u'E')) {
        while (token.endsWith(u'E')) token.chop(1);
        if (isTarget(token)) return token.toString();
    }
    return std::nullopt;
}

} // namespace

bool IsNumberModeText(const QString& clipboardText)
{
    if (clipboardText.isEmpty()) return false;
    if (clipboardText.size() <= kNumberModeLimit) return true;
    // A longer text is a list when each of its words gives the target reader a number (a target,
    // or one it names as no target), is "US" written apart, or holds no letter or digit (a
    // separator it passes over); one other word (a tag, a title) or a mark of markup makes it a page.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A kind code written apart from the number before it ("US 9,812,406 B1", "A1", "E").
    static const QRegularExpression kindCode(QStringLiteral("^[A-Z][0-9]?$"));
    bool afterNumber = false;
    for (const QString& word : shared::narrowUpper(clipboardText).split(blanks, Qt::SkipEmptyParts)) {
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return QStringView(u"<>=&\"'{}").contains(c); }))
            return false; // markup: a page
        if (word == QLatin1String("US")) continue;
        if (std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); })) continue;
        if (afterNumber && kindCode.match(word).hasMatch()) {
            afterNumber = false;
            continue;
        }
        const TargetList t = ParseTargetNumbers(word, true);
        if (t.numbers.empty() && t.dropped.isEmpty() && t.repeated.isEmpty()) return false;
        afterNumber = true;
    }
    return true;
}

TargetList ParseTargetNumbers(const QString& input, bool normalise)
{
    // What is typed in full width ("ＲＥ４９０１２Ｅ１") reads as its narrow form on the run
    // too; only the load upper-cases.
    QString text = normalise ? shared::narrowUpper(input) : shared::ToHalfWidth(input);
    text = shared::joinDigitGroups(text);
    if (normalise) text.replace(QLatin1Char(','), QLatin1Char(' '));
    for (QChar& c : text)
        if (c.unicode() < u' ') c = QLatin1Char(' ');
    // Runs of blanks do not change the tokens; one trailing blank closes the last one.
    if (!text.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');

    TargetList out;
    qsizetype start = -1;
    // The token before, while it may be the year of "2024/0098765": its text, its closing
    // character and whether it was named.
    struct Year {
        QString text;
        qsizetype close = -1;
        bool named = false;
    } year;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c) || c == u'R') {
            if (start < 0) start = i;
            continue;
        }
        if (c == u'E' || start < 0) continue;
        const qsizetype from = std::exchange(start, -1);
        const QStringView token = QStringView(text).mid(from, i - from);
        const Year before = std::exchange(year, Year{});
        // A published application written "2024/0098765" is one number, and no target.
        if (before.close == from - 1 && text.at(before.close) == u'/' && allDigits(token)) {
            const QString application = before.text + QLatin1Char('/') + token.toString();
            if (before.named) out.dropped.back() = application;
            else out.dropped << application;
            continue;
        }
        if (const auto target = targetOf(token); target && int(out.numbers.size()) < kMaxTargets) {
            // One patent written twice ("7,120,345" and "7120345") is one target, fetched and
            // counted once; the repeat is named.
            if (std::find(out.numbers.begin(), out.numbers.end(), *target) != out.numbers.end()) {
                out.repeated << *target;
                continue;
            }
            out.numbers.push_back(*target);
            out.joined += *target + QLatin1Char(' ');
            continue;
        }
        // Named: what reads as a patent number meant (five characters or more, or written after
        // "US"). Short numbers of a copied text, the digit of a kind code ("B1") and the box's
        // total ("合計 3件") are passed over, as is what holds no digit.
        const bool number = std::any_of(token.begin(), token.end(), isDigit);
        const bool afterUs = QStringView(text).left(from).trimmed().endsWith(u"US", Qt::CaseInsensitive);
        const bool named = number && (token.size() >= 5 || afterUs) && c != u'件';
        if (named) out.dropped << token.toString();
        if (token.size() == 4 && allDigits(token)) year = {token.toString(), i, named};
    }
    return out;
}

QString DroppedNumbersText(const QStringList& dropped)
{
    return QStringLiteral("次の番号は対象にしていません；") + dropped.join(QLatin1Char(' ')) +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("対象は米国特許の番号（7桁または8桁）と再発行特許の番号（RE と5桁）です。") +
           QStringLiteral("公開番号（年と7桁）は対象になりません。");
}

QString RepeatedNumbersText(const QStringList& repeated)
{
    return QStringLiteral("次の番号は重複しているため，１回だけ分析します；") + repeated.join(QLatin1Char(' '));
}

QString TargetNoticeText(const TargetList& targets)
{
    QStringList parts;
    if (!targets.dropped.isEmpty()) parts << DroppedNumbersText(targets.dropped);
    if (!targets.repeated.isEmpty()) parts << RepeatedNumbersText(targets.repeated);
    return parts.join(QStringLiteral("\r\n\r\n"));
}

QString TargetBoxText(const TargetList& targets)
{
    return targets.joined + QStringLiteral(" 合計") + shared::numberText(double(targets.numbers.size())) +
           QStringLiteral("件");
}

std::optional<QString> FirstTargetFromLine(const QString& line, bool* isTitleLine)
{
    if (isTitleLine) *isTitleLine = false;
    static const QString marker = QStringLiteral("PatSearch -");
    const qsizetype at = line.indexOf(marker);
    if (at < 0) return std::nullopt;
    const qsizetype lt = line.indexOf(QLatin1Char('<'), at + marker.size());
    if (lt < 0) return std::nullopt;
    if (isTitleLine) *isTitleLine = true;
    const qsizetype from = at + 12;
    const QString title = from < lt ? line.mid(from, lt - from) : QString();
    for (qsizetype i = 5; i < title.size(); ++i)
        if (title.at(i) >= u'A') return title.left(i);
    return std::nullopt;
}

std::optional<QString> FirstTargetFromPage(const QStringList& lines)
{
    for (const QString& line : lines) {
        bool title = false;
        auto first = FirstTargetFromLine(line, &title);
        if (title) return first;
    }
    return std::nullopt;
}

QString ReportFileName(const QString& firstTarget)
{
    return QStringLiteral("CT") + firstTarget + QStringLiteral(".htm");
}

bool IsPlainReportName(const QString& name)
{
    const QString t = name.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char('/')) && !t.contains(QStringLiteral(".."));
}

CountFileNames CountFileNamesFor(const QString& folder, const QString& reportName)
{
    const qsizetype dot = reportName.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? reportName : reportName.left(dot);
    return {platform::joinPath(folder, stem + QStringLiteral("-K.csv")),
            platform::joinPath(folder, stem + QStringLiteral("-KS.csv"))};
}

QStringList HelpLines()
{
    return {QStringLiteral("■ ご参考；番号入力の場合 ■"), QStringLiteral("・対象は米国特許（USP）だけです。"),
            QStringLiteral("・「対象特許」欄で追加，変更が可能です。"),
            QStringLiteral("・番号に US は付けても付けなくても結構です。"),
            QStringLiteral("・番号などは半角，複数の場合はスペースで区切ってください。")};
}

QString WithUsPrefix(const QString& number)
{
    if (number.startsWith(QLatin1String("US")) || number.startsWith(QLatin1String("us"))) return number;
    return QStringLiteral("US") + number;
}

} // namespace tovrin::citation
