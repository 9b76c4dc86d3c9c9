/*
 * Builds the HTML report of citing patents by owner and year. RankOwners orders the merged owners
 * by total and files the numbers of the first ranks by year column. FindYearSpan finds the columns
 * those ranks use, and ReportLines writes one table row per shown owner over that span, with
 * OwnerNameMarkup for the name cell. The note builders give plain text that ReportLines escapes
 * before adding it. ReportLines ends by passing every line through the Shift-JIS
 * character-reference step, matching the charset that ReportHeadLines declares.
 */
#include "citation/OwnerReport.h"

#include "citation/CitingPage.h"
#include "platform/Cp932.h"
#include "platform/FontMap.h"
#include "platform/Letters.h"
#include "shared/HtmlEscape.h"

#include <algorithm>
#include <numeric>

namespace tovrin::citation {

namespace {

// Reduces a page fragment to plain text with PlainPageText, then escapes it so it can sit inside
// the report's markup.
QString pageText(const QString& html) { return shared::escapeHtmlWithQuotes(PlainPageText(html)); }

// Column to year: column 2 gives 1962, column 100 gives 2060.
QString yearText(int column) { return QString::number(1960 + column); }

} // namespace

const QStringList& RankedOwner::column(int y) const
{
    // Returned for a column out of range, and for every column of an owner ranked past `shown`,
    // whose columns vector stays empty.
    static const QStringList none;
    return y >= 0 && y < int(columns.size()) ? columns[size_t(y)] : none;
}

std::vector<RankedOwner> RankOwners(const std::vector<Owner>& owners, int shown)
{
    std::vector<size_t> order(owners.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts indexes, not owners, and stable_sort keeps entry order among equal totals: totals 3,
    // 5, 3 rank as the second owner, then the first, then the third.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return owners[a].total > owners[b].total; });
    std::vector<RankedOwner> ranked;
    ranked.reserve(order.size());
    for (size_t i : order) {
        const Owner& o = owners[i];
        // Totals descend here, so the first total of zero or less ends the list; every owner after
        // it has none either.
        if (o.total <= 0) break;
        RankedOwner r;
        r.name = o.name;
        r.total = o.total;
        // Only the first `shown` ranks get columns. The 101 slots let a year column index
        // directly, with slot 0 unused, and citing entries outside 1 to 100 are dropped.
        if (int(ranked.size()) < shown) {
            r.columns.resize(kYearColumns + 1);
            for (const auto& [column, number] : o.citing)
                if (column >= 1 && column <= kYearColumns) r.columns[size_t(column)] << number;
        }
        ranked.push_back(std::move(r));
    }
    return ranked;
}

YearSpan FindYearSpan(const std::vector<RankedOwner>& ranked, int limit)
{
    YearSpan span;
    span.shown = std::min(int(ranked.size()), limit);
    // Columns are scanned in ascending order, so `first` is set once at the lowest used column and
    // `last` ends at the highest. `depth` keeps the largest cell any shown owner has in a column.
    // With no numbers at all, `first` stays 0 and the span is empty.
    for (int y = 1; y <= kYearColumns; ++y) {
        for (int i = 0; i < span.shown; ++i) {
            const int n = int(ranked[size_t(i)].column(y).size());
            if (n == 0) continue;
            if (span.first == 0) span.first = y;
            span.last = y;
            span.depth[size_t(y)] = std::max(span.depth[size_t(y)], n);
        }
    }
    return span;
}

QString OwnerNameMarkup(const QString& plainName)
{
    // The padding puts a blank after the name, so the first word always ends at a blank; the
    // padding blanks end up in the small-type part.
    QString text = plainName + QString(41, QLatin1Char(' '));
    const struct {
        const char* from;
        const char* to;
    } shortForms[] = {{"Corporation", "Corp."}, {"Instruments", "Instr."},    {"Incorporated", "Inc."},
                      {"Laboratories", "Lab."}, {"Electronics", "Electron."}, {"Manufacture", "Manufac."}};
    // Replaces every occurrence, even inside a longer word. Only the first "Kabushiki Kaisha " (17
    // characters with its blank) is removed.
    for (const auto& s : shortForms) text.replace(QLatin1String(s.from), QLatin1String(s.to));
    if (const qsizetype kk = text.indexOf(QStringLiteral("Kabushiki Kaisha ")); kk >= 0) text.remove(kk, 17);

    // A hyphenated first word may break after its hyphen.
    const QString firstWord = text.left(text.indexOf(QLatin1Char(' ')));
    // Only a hyphen at position 6 to 9 of the first word counts: "Nordwest-Elektro Ltd." becomes
    // "Nordwest- Elektro Ltd.", and since the cut below skips a blank after a hyphen, "Nordwest-
    // Elektro" stays bold as one head.
    if (const qsizetype hyphen = firstWord.indexOf(QLatin1Char('-')); hyphen >= 6 && hyphen <= 9)
        text.insert(hyphen + 1, QLatin1Char(' '));

    QString shortened;
    qsizetype start = 0;
    // Each word is taken with its trailing blank. A word of 12 or more letters keeps the units of
    // its first 8 letters plus ". ", so "Semiconductor " becomes "Semicond. "; shorter words pass
    // unchanged.
    while (start < text.size()) {
        qsizetype blank = text.indexOf(QLatin1Char(' '), start);
        const qsizetype end = blank < 0 ? text.size() : blank + 1;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (platform::letterCount(word) >= 12)
            shortened += word.left(platform::unitsOfLetters(word, 8)).toString() + QStringLiteral(". ");
        else shortened += word;
        start = end;
    }

    // The head ends at the first blank not preceded by a hyphen and is set bold at size 2; the
    // rest, from that blank on, is size 1. With no such blank, the whole text is the head.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < shortened.size(); ++i) {
        if (shortened.at(i) == u' ' && !(i > 0 && shortened.at(i - 1) == u'-')) {
            cut = i;
            break;
        }
    }
    const QString head = cut < 0 ? shortened : shortened.left(cut);
    const QString rest = cut < 0 ? QString() : shortened.mid(cut);
    return QStringLiteral("<font size=2><b>") + shared::escapeHtmlWithQuotes(head) +
           QStringLiteral("</b></font><font size=1>") + shared::escapeHtmlWithQuotes(rest) + QStringLiteral("</font>");
}

QStringList ReportHeadLines()
{
    // The charset declared here matches the code-page conversion that ReportLines applies to each
    // line.
    return {QStringLiteral("<html><!--nobanner-->"),
            QStringLiteral("<head>"),
            QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
            QStringLiteral("<title></title>"),
            QStringLiteral("</head>"),
            QStringLiteral("<body>")};
}

QStringList CitPrintLines()
{
    return {
        QStringLiteral("<html><title>"),
        QStringLiteral("</title>"),
        QStringLiteral("<head>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("　<font size=4><b>引用特許分析表のプリントのご注意</b></font><br>"),
        QStringLiteral("<br>"),
        QStringLiteral("「Tovrin」ソフトで作成したUSP引用分析の発行年（横軸）が12年以上になっており，") +
            QStringLiteral("Ａ４用紙で縦にプリントすると右部分が一部プリントされない恐れがあります。"),
        QStringLiteral("下記の対策をお勧めします。<br>"),
        QStringLiteral("<br>"),
        QStringLiteral("<b>１．用紙を横向きに設定する。</b><br>"),
        QStringLiteral(
            "　ブラウザ（Internet Explorerなど）の[ファイル]－[ページ設定]などで「印刷の向き」や「余白」指定を行ないます。<br>"),
        QStringLiteral(
            "　<b>注意１．</b>「印刷の方向」は記憶されますので，縦にプリントするには元に戻す必要があります。<br>"),
        QStringLiteral(
            "　<b>注意２．</b>[ファイル]－[印刷]にある「印刷の向き」指定では，その中にある「とじ代指定」で左余白を指定すると右側がはみ出してしまうことがあります。<br>"),
        QStringLiteral("<br>"),
        QStringLiteral("<b>２．ブラウザのファントを小さくする。</b><br>"),
        QStringLiteral("<br>"),
        QStringLiteral("<b>３．Ａ３用紙を使う。</b><br>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>")};
}

QString NotFetchedNote(const QStringList& targets)
{
    // The targets are joined with single blanks after the fixed lead text; the result is plain and
    // is escaped by ReportLines.
    return QStringLiteral("※引用ページを取得できなかった対象特許（分析に含まれていません）；") +
           targets.join(QLatin1Char(' '));
}

QString CutPagesNote(const std::vector<CutPage>& pages)
{
    QStringList cut, unread;
    for (const CutPage& p : pages) {
        // A stated count gives "stated件中missing件が不足", with missing clamped at 0: stated 30 and
        // read 25 give "30件中5件が不足". A stated count of 0 or less gives "件数不明".
        const QString missing = p.stated > 0
                                    ? QString::number(p.stated) + QStringLiteral("件中") +
                                          QString::number(std::max(0, p.stated - p.read)) + QStringLiteral("件が不足")
                                    : QStringLiteral("件数不明");
        (p.cut ? cut : unread) << p.target + QStringLiteral("（") + missing + QStringLiteral("）");
    }
    // Cut and unreadable pages go to separate lines, each only when it has a target. The lines are
    // joined with a newline that ReportLines turns into <br>.
    QStringList lines;
    if (!cut.isEmpty())
        lines << QStringLiteral("※引用ページが途中で切れていたため，引用特許の一部が分析に含まれていない対象特許；") +
                     cut.join(QLatin1Char(' '));
    if (!unread.isEmpty())
        lines << QStringLiteral(
                     "※引用ページの表を一部読み取れなかったため，引用特許の一部が分析に含まれていない対象特許；") +
                     unread.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n'));
}

QString SkippedNote(const QStringList& skipped)
{
    if (skipped.isEmpty()) return {};
    return QStringLiteral(
               "注５．発行年が1962～2060年でないか読めない，または権利者数が上限（9000）を超えたため，表に入れていない引用特許が") +
           QString::number(skipped.size()) + QStringLiteral("件あります；") + skipped.join(QLatin1Char(' '));
}

QStringList ReportLines(const ReportData& d, const AskText& ask)
{
    QStringList out = ReportHeadLines();
    out << QStringLiteral("<center><font size=4 face=\"") + platform::fonts::kGothic +
               QStringLiteral("\">引用特許分析</font>　") +
               QStringLiteral("　　<font size=1>作成；Patent Web + Tovrin ") + d.versionText;
    out << QStringLiteral("</center>");

    // A link text shorter than 20 characters counts as missing and is replaced by a link for the
    // first target alone.
    QString targets = d.linkHtml;
    if (targets.size() < 20) {
        QString number = d.firstTarget;
        targets = MakeNumberLink(number, ask);
    }
    out << QStringLiteral("<font size=2>対象特許；") + targets + QLatin1Char(' ') + pageText(d.thirdCenterText) +
               QStringLiteral("　") + pageText(d.secondCenterText) + QStringLiteral("  ");

    QString cited = QStringLiteral("<font size=1>/Cited Patent ");
    if (d.cited.empty()) {
        cited += QStringLiteral("なし");
    } else {
        // Each cited patent is asked about in turn. A non-empty answer becomes its escaped note in
        // brackets, and an empty answer asks again for the same patent. A cancel, or no `ask`,
        // stops the questions for this and every later patent.
        bool asking = d.askComments;
        for (const QString& c : d.cited) {
            QString note;
            while (asking) {
                const auto answer =
                    ask ? ask(kCommentPrompt + QStringLiteral("\r\n\r\n") + c, kCommentTitle, QString()) : std::nullopt;
                if (!answer) {
                    asking = false; // Cancel: no further comments are asked for
                } else if (!answer->isEmpty()) {
                    note = QLatin1Char('(') + shared::escapeHtmlWithQuotes(*answer) + QLatin1Char(')');
                    break;
                }
            }
            QString number = c;
            cited += MakeNumberLink(number, ask) + note + QStringLiteral("　");
        }
    }
    out << cited + QStringLiteral("</font><br>");
    if (!d.notFetched.isEmpty())
        out << QStringLiteral("<font size=2 color=#cc0000>") +
                   shared::escapeHtmlWithQuotes(NotFetchedNote(d.notFetched)) + QStringLiteral("</font><br>");
    if (!d.cut.empty())
        out << QStringLiteral("<font size=2 color=#cc0000>") +
                   CutPagesNote(d.cut).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                   QStringLiteral("</font><br>");

    if (d.ranked.empty()) {
        // Nothing counted says "０件" only when every target's page was read.
        out << (d.notFetched.isEmpty() ? kNoCitingLine : kNotFetchedTableLine) << QStringLiteral("<BR><BR>");
    } else {
        // Only the first kReportOwners ranks are drawn. The year cells run from the first to the
        // last column any of them uses, so empty years inside the span still get a column; the y
        // >= 1 test writes no year cells when the span is empty.
        const YearSpan span = FindYearSpan(d.ranked, kReportOwners);
        out << QStringLiteral(
            "<table width=100% border=2 cellspacing=0 cellpadding=0 style='border-collapse:collapse;'>");
        out << QStringLiteral("<tr><td>　</td>");
        for (int y = span.first; y >= 1 && y <= span.last; ++y)
            out << QStringLiteral("<td><center><font size=1>") + yearText(y) + QStringLiteral("</td>");
        out << QStringLiteral("</tr>");
        for (int i = 0; i < span.shown; ++i) {
            const RankedOwner& owner = d.ranked[size_t(i)];
            // Every third row (the 3rd, 6th, 9th …) shades its year cells; the owner cell keeps
            // its own colour.
            const bool shaded = (i + 1) % 3 == 0;
            out << QStringLiteral("<tr>");
            // The owner cell does not end its line: the first year cell (or the row's end) goes on it.
            QString sameLine =
                QStringLiteral("<td bgcolor=#eeffff width=\"7%\">") + OwnerNameMarkup(PlainPageText(owner.name));
            // Adds a line, with the owner cell in front the first time only, then clears it so
            // later lines stand alone.
            auto line = [&](const QString& text) {
                out << sameLine + text;
                sameLine.clear();
            };
            for (int y = span.first; y >= 1 && y <= span.last; ++y) {
                const QStringList& numbers = owner.column(y);
                if (numbers.isEmpty()) {
                    line(shaded ? QStringLiteral("<td bgcolor=#ffeedd>　</td>") : QStringLiteral("<td>　</td>"));
                    continue;
                }
                // The numbers of one cell stack with <br> between them; the first opens the cell
                // and a size-1 font. Non-breaking spaces are removed from each link.
                for (qsizetype k = 0; k < numbers.size(); ++k) {
                    QString number = numbers[k];
                    const QString work = MakeNumberLink(number, ask).remove(QStringLiteral("&nbsp;"));
                    if (k == 0) {
                        line(shaded ? QStringLiteral("<td bgcolor=#ffeedd valign=top>")
                                    : QStringLiteral("<td valign=top>"));
                        line(QStringLiteral("<font size=1>") + work);
                    } else {
                        line(QStringLiteral("<br>") + work);
                    }
                }
                line(QStringLiteral("</td>"));
            }
            // A row closes even when no year cell was written; the owner cell then goes on this
            // line.
            line(QStringLiteral("</tr>"));
        }
        out << QStringLiteral("</table>");
    }

    out << QStringLiteral("<br><font size=2>")
        << QStringLiteral(
               "　※この表は，対象特許を審査で引用している特許を，発行年・権利者ごとに整理したものです。番号をクリックすると明細書などを見られます。<br>")
        << QStringLiteral("<br>")
        << QStringLiteral("　　　注１．権利者名は引用特許の多い方から並べ，25社まで出しています。<br>")
        << QStringLiteral("　　　注２．権利者名の異表記は，分析途中に指示があれば同一になっています。<br>")
        << QStringLiteral("　　　注３．権利者名は一部を省略してあります。<br>")
        << QStringLiteral("　　　注４．共同権利者の場合は，先頭の権利者になっています。<br>");
    // The skipped numbers come from the owner pass: years unreadable or outside 1962 to 2060, or
    // no room for another owner.
    if (!d.skipped.isEmpty())
        out << QStringLiteral("　　　") + shared::escapeHtmlWithQuotes(SkippedNote(d.skipped)) + QStringLiteral("<br>");
    out << QStringLiteral("　　　　</font>") << QStringLiteral("</font>") << QStringLiteral("</body></html>");
    // The file is Shift-JIS: a letter of an owner, a page text or a comment that the code page
    // lacks ("ö", "ü") goes in as a character reference, so the browser shows the letter.
    for (QString& line : out) line = platform::cp932::withCharacterReferences(line);
    return out;
}

} // namespace tovrin::citation
