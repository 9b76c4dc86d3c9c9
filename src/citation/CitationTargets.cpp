#include "citation/CitationTargets.h"

#include "shared/NarrowText.h"
#include "platform/FileRead.h"
#include "shared/NumberText.h"

namespace tovrin::citation {

bool IsNumberModeText(const QString& clipboardText)
{
    return !clipboardText.isEmpty() && clipboardText.size() <= kNumberModeLimit;
}

TargetList ParseTargetNumbers(const QString& input, bool normalise)
{
    QString text = input;
    if (normalise) text = shared::narrowUpper(text).replace(QLatin1Char(','), QLatin1Char(' '));
    for (QChar& c : text)
        if (c.unicode() < u' ') c = QLatin1Char(' ');
    // Runs of blanks do not change the tokens; one trailing blank closes the last one.
    if (!text.endsWith(QLatin1Char(' '))) text += QLatin1Char(' ');

    TargetList out;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c >= u'0' && c <= u'9') || c == u'R') {
            if (start < 0) start = i;
        } else if (c == u'E') {
            continue;
        } else if (start >= 0) {
            if (i - start == 7 && int(out.numbers.size()) < kMaxTargets) {
                out.numbers.push_back(text.mid(start, 7));
                out.joined += out.numbers.back() + QLatin1Char(' ');
            }
            start = -1;
        }
    }
    return out;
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

QString ReportFileName(const QString& firstTarget) { return QStringLiteral("CT") + firstTarget + QStringLiteral(".htm"); }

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
