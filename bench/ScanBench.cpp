// Scans over a page's tags and records on hostile pages, each against the same routine on a
// plain page of the same size (or the same marks): many thousands of unclosed "<a " and "<img "
// (the scripted links of PatWebF, the Morvel picture search) against the same tags closed,
// records without an "<HR>" (the claims-merged page's cuts) against records that open with one,
// one Morvel record of many lines (its cut and the look for drawings that need a server) against
// the same record on one line, an abstract of many scripted links (PatWebF's removal of them)
// against as many links to an address, a page of many attributes in one tag (the page head scan)
// against the same attributes five to a "<meta", a record of many image tags before one ">"
// (the split's look for the clip image) against the same bytes as text, and a clause of
// publications joined by "及び" or "、及び" (the hyperlink builder's link run) against the same
// numbers parted by "、". Each is run at three sizes whose pages stay within a core's L2, its
// plain twin taking more than a millisecond at the largest, and fitted (Complexity): linear in
// the page's size, a small multiple of the plain page. A page and a download made of line ends
// (the start window's classification, the applicant statistics' reading) are measured against
// the same bytes as blanks on one line, as are the statistics and the family run's ledger on
// "x" and " " lines and the Patent Web print on a page of line ends, of "x" lines and of " "
// lines. The keyword cleaner on nested "<BR>"s, the memo block's reading on its "<br>"s and the
// viewer's text box on one-letter lines and on one line without a blank, and the viewer's claims
// on a line of four letters and a blank run, are measured against the same bytes plain; printed
// text on a word, a blank run and a word (a number line wrapped, a US abstract justified) against
// measuring the line once. The reader of the keyword lists and the settings file, each line in its
// set, on lines valid in both sets (weighed, or looked at for scripts no list holds) against the
// table reader on the same bytes.
#include "citation/FamilyReport.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/HtmlFile.h"
#include "patentweb/IndividualFiles.h"
#include "patentweb/PatWebPrintJob.h"
#include "platform/Clock.h"
#include "support/PatentWebPage.h"
#include "support/QuietJobView.h"
#include "support/TestSession.h"
#include "intake/InputClassifier.h"
#include "jobrunner/DocumentLines.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/UsTextLayout.h"
#include "platform/FontMap.h"
#include "viewer/ClaimsText.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/PageText.h"
#include "searchweb/MorvelRecord.h"
#include "shared/HtmlTag.h"
#include "shared/SharedState.h"
#include "statistics/ApplicantYearStats.h"
#include "browsing/MemoBlock.h"
#include "browsing/NumberLinks.h"
#include "keywords/KeywordExtraction.h"
#include "viewer/DocumentHeading.h"
#include "viewer/ViewerLayout.h"

#include <QByteArray>
#include <QFile>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include "GoogleBenchMain.h"

using namespace tovrin;

namespace {

// Each hostile page below has a plain twin of the same size (or the same marks) for the same
// routine: the yardstick its row is measured against.

// `n` "<a " and "<img " tags never closed; plain, each closed (the blank after it a ">").
QString unclosedTags(qint64 n, bool plain = false)
{
    const QString mark =
        plain ? QStringLiteral("<a title=x%1><img alt=y>") : QStringLiteral("<a title=x%1 <img alt=y ");
    QString page;
    for (qint64 i = 0; i < n; ++i) page += mark.arg(i);
    return page;
}

// `n` records without an "<HR>"; plain, each opening with one in place of four letters.
QStringList recordsWithoutSeparators(qint64 n, bool plain = false)
{
    const QString line = plain ? QStringLiteral("<HR><B>Record %1</B> text of record")
                               : QStringLiteral("<B>Record %1</B> text of the record");
    QStringList lines{QStringLiteral("<HTML><HEAD></HEAD><BODY>")};
    for (qint64 i = 0; i < n; ++i) lines << line.arg(i);
    lines << QStringLiteral("</BODY></HTML>");
    return lines;
}

// One Morvel record of `n` lines (each a line of its abstract), as QzpWeb3 reads it; plain, the
// same abstract on one line (each line end two blanks).
QByteArray morvelPageBytes(qint64 n, bool plain = false)
{
    QStringList abstract;
    for (qint64 i = 0; i < n; ++i) abstract << QStringLiteral("abstract text line %1 of the record").arg(i);
    const QStringList lines{QStringLiteral("<HTML><BODY>"), QStringLiteral("<A HREF=x>前の抄録</A> 【要約】"),
                            abstract.join(plain ? QStringLiteral("  ") : QStringLiteral("\r\n")),
                            QStringLiteral("<HR>"), QStringLiteral("</BODY></HTML>")};
    return platform::cp932::encode(lines.join(QStringLiteral("\r\n")));
}

// An abstract of `n` scripted links ("More"), as PatWebF renders a record; plain, as many
// links to an address, which stay.
QString scriptedLinkRecord(qint64 n, bool plain = false)
{
    const QString word = plain ? QStringLiteral("word %1 <a href=/more/xy.html>More</a> ")
                               : QStringLiteral("word %1 <a href=# onClick=x()>More</a> ");
    QString text = QStringLiteral("<A NAME=\"US5123456\"></A><B>US5123456</B> <P>");
    for (qint64 i = 0; i < n; ++i) text += word.arg(i);
    return text + QStringLiteral("<P>");
}

// A record of `n` "<IMG " tags before one ">", the named image after it: the split's look for
// the clip image (run by bench/run-scans with the heap kept, as a split of many records keeps it).
// Plain, the same bytes as text (each "<" a letter).
QString imageTagRecord(qint64 n, bool plain = false)
{
    const QString mark = plain ? QStringLiteral("xIMG alt=p%1 ") : QStringLiteral("<IMG alt=p%1 ");
    QString text = QStringLiteral("<HR><CENTER><B>US5123456 B1</B></CENTER>");
    for (qint64 i = 0; i < n; ++i) text += mark.arg(i);
    return text + QStringLiteral("> <IMG NAME=\"clip\" width=300 height=200 SRC=\"/c.gif\"> <B>Abstract:</B> text");
}

// A page whose first tag holds `n` * 5 attributes; plain, the same attributes five to a "<meta"
// of the head (whose attributes the scan keeps, to find a label among them).
QByteArray attributePage(qint64 n, bool plain = false)
{
    QByteArray page = plain ? "<html><head>" : "<html";
    for (qint64 i = 0; i < n * 5; ++i) {
        if (plain && i % 5 == 0) page += i ? "><meta" : "<meta";
        page += " data-a" + QByteArray::number(i % 100) + "=v";
    }
    return page + (plain ? "><meta charset=utf-8></head><body>x</body></html>"
                         : "><head><meta charset=utf-8></head><body>x</body></html>");
}

// A clause of `n` publications joined by `joint` ("及び", "、及び"; the yardstick "、").
QString numberClause(qint64 n, const QString& joint)
{
    QStringList numbers;
    for (qint64 i = 0; i < n; ++i) numbers << QStringLiteral("特開2009-%1号公報").arg(400000 + i);
    return numbers.join(joint);
}

// Each routine on a hostile page (the row) and on its plain twin (the yardstick), `plain` telling.
void tagsScan(benchmark::State& state, bool plain)
{
    const QString page = unclosedTags(state.range(0), plain);
    for (auto _ : state) {
        qsizetype found = 0;
        for (qsizetype a = shared::findStartTag(page, u"a"); a >= 0; a = shared::findStartTag(page, u"a", a + 2))
            found += shared::tagAttribute(page, a, u"href").has_value();
        for (qsizetype a = shared::findStartTag(page, u"img"); a >= 0; a = shared::findStartTag(page, u"img", a + 4))
            found += shared::tagAttribute(page, a, u"src").has_value();
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(state.range(0));
}
void BM_ClosedTags(benchmark::State& state) { tagsScan(state, true); }
void BM_UnclosedTags(benchmark::State& state) { tagsScan(state, false); }

void mergedCuts(benchmark::State& state, bool plain)
{
    const QStringList lines = recordsWithoutSeparators(state.range(0), plain);
    for (auto _ : state) benchmark::DoNotOptimize(patentweb::mergedPageLines(lines));
    state.SetComplexityN(state.range(0));
}
void BM_RecordsWithSeparators(benchmark::State& state) { mergedCuts(state, true); }
void BM_RecordsWithoutSeparators(benchmark::State& state) { mergedCuts(state, false); }

void morvelCut(benchmark::State& state, bool plain)
{
    const platform::PageLines page(morvelPageBytes(state.range(0), plain));
    const auto settings = searchweb::MorvelScanSettings::from(shared::SharedState{}, false);
    for (auto _ : state) {
        searchweb::MorvelRecordScanner scanner(settings);
        scanner.setLines(page);
        int records = 0;
        while (scanner.next()) ++records;
        benchmark::DoNotOptimize(records);
    }
    state.SetComplexityN(state.range(0));
}
void BM_MorvelRecordOneLine(benchmark::State& state) { morvelCut(state, true); }
void BM_MorvelRecordCut(benchmark::State& state) { morvelCut(state, false); }

void drawingPreScan(benchmark::State& state, bool plain)
{
    const platform::PageLines page(morvelPageBytes(state.range(0), plain));
    const auto settings = searchweb::MorvelScanSettings::from(shared::SharedState{}, false);
    for (auto _ : state) benchmark::DoNotOptimize(searchweb::AnyDrawingNeedsServer(page, settings, [] {}));
    state.SetComplexityN(state.range(0));
}
void BM_DrawingPreScanOneLine(benchmark::State& state) { drawingPreScan(state, true); }
void BM_DrawingPreScan(benchmark::State& state) { drawingPreScan(state, false); }

void renderLinks(benchmark::State& state, bool plain)
{
    const QString text = scriptedLinkRecord(state.range(0), plain);
    patentweb::htmlfile::RecordContext context;
    for (auto _ : state) {
        QString number;
        benchmark::DoNotOptimize(patentweb::htmlfile::RenderRecord(text, number, context));
    }
    state.SetComplexityN(state.range(0));
}
void BM_AddressLinks(benchmark::State& state) { renderLinks(state, true); }
void BM_ScriptedLinks(benchmark::State& state) { renderLinks(state, false); }

void split(benchmark::State& state, bool plain)
{
    const QString record = imageTagRecord(state.range(0), plain);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            patentweb::IndividualFileText(record, QStringLiteral("US5123456B1"), QStringLiteral("h")));
    state.SetComplexityN(state.range(0));
}
void BM_SplitImageTagText(benchmark::State& state) { split(state, true); }
void BM_SplitImageTags(benchmark::State& state) { split(state, false); }

void pageHead(benchmark::State& state, bool plain)
{
    const QByteArray bytes = attributePage(state.range(0), plain);
    for (auto _ : state) benchmark::DoNotOptimize(platform::pageCharset(bytes));
    state.SetComplexityN(state.range(0));
}
void BM_PageHeadTags(benchmark::State& state) { pageHead(state, true); }
void BM_PageHeadAttributes(benchmark::State& state) { pageHead(state, false); }

// The link run of the hyperlink builder (URLs to the first in-house server) over a clause.
void linkClause(benchmark::State& state, const QString& joint)
{
    const QString text = numberClause(state.range(0), joint);
    browsing::LinkChoices choices{};
    choices[2] = choices[5] = true;
    const browsing::LinkServers servers{QStringLiteral("192.168.10.20"), {}, {}};
    for (auto _ : state) benchmark::DoNotOptimize(browsing::BuildNumberLinks(text, choices, servers));
    state.SetComplexityN(state.range(0));
}
void BM_LinkClauseParted(benchmark::State& state) { linkClause(state, QStringLiteral("、")); }
void BM_LinkClauseJoined(benchmark::State& state) { linkClause(state, QStringLiteral("及び")); }
void BM_LinkClauseAndJoined(benchmark::State& state) { linkClause(state, QStringLiteral("、及び")); }

// A file of `mb` megabytes of `fill` after a head line, with one record line after them; made
// once a run.
QString filledFile(const char* kind, qint64 mb, char fill)
{
    static QTemporaryDir dir;
    static std::map<QString, QString> made;
    const QString name = QStringLiteral("%1-%2-%3").arg(QLatin1String(kind)).arg(mb).arg(int(fill));
    if (const auto it = made.find(name); it != made.end()) return it->second;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    const bool page = QLatin1String(kind) == QLatin1String("page");
    f.write(page ? QStringLiteral("<HTML><HEAD><TITLE>特許検索ＷＷＷ(抄録)</TITLE></HEAD>\r\n").toUtf8()
                 : QStringLiteral("公報番号,公開日,出願人\r\n").toUtf8());
    const QByteArray block(1 << 20, fill);
    for (qint64 i = 0; i < mb; ++i) f.write(block);
    f.write(page ? QByteArray("\r\n</BODY></HTML>\r\n")
                 : QStringLiteral("\r\n特開2026-1,令和8年1月8日,架空電機\r\n").toUtf8());
    return made[name] = path;
}

void classify(benchmark::State& state, char fill)
{
    const QString path = filledFile("page", state.range(0), fill);
    for (auto _ : state) benchmark::DoNotOptimize(intake::ClassifyInputFile(path).inputKind);
    state.SetComplexityN(state.range(0));
}
void BM_ClassifyBlanks(benchmark::State& state) { classify(state, ' '); }
void BM_ClassifyLineEnds(benchmark::State& state) { classify(state, '\n'); }

void readStatistics(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        statistics::ApplicantTable table;
        table.setThisYear(2026);
        benchmark::DoNotOptimize(table.read(path));
    }
    state.SetComplexityN(state.range(0));
}
void BM_TableBlanks(benchmark::State& state) { readStatistics(state, filledFile("table", state.range(0), ' ')); }
void BM_TableLineEnds(benchmark::State& state) { readStatistics(state, filledFile("table", state.range(0), '\n')); }

// A download or a family ledger of a header, `mb` MB of one shape of lines (`unit` repeated) and
// one record: the statistics and the family run's ledger read row by row.
QString shapedTable(const char* kind, qint64 mb, const QByteArray& unit)
{
    static QTemporaryDir dir;
    static std::map<QString, QString> made;
    const QString name =
        QStringLiteral("%1-%2-%3").arg(QLatin1String(kind)).arg(mb).arg(QString::fromLatin1(unit.toHex()));
    if (const auto it = made.find(name); it != made.end()) return it->second;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    const bool ledger = QLatin1String(kind) == QLatin1String("ledger");
    f.write(ledger ? QByteArray("No,Patent,Title\r\n") : QStringLiteral("公報番号,公開日,出願人\r\n").toUtf8());
    const QByteArray block = unit.repeated((1 << 20) / unit.size());
    for (qint64 i = 0; i < mb; ++i) f.write(block);
    f.write(ledger ? QByteArray("\r\n1,EP0512345,Splitter\r\n")
                   : QStringLiteral("\r\n特開2026-1,令和8年1月8日,架空電機\r\n").toUtf8());
    return made[name] = path;
}

void statsShape(benchmark::State& state, const QByteArray& unit)
{
    readStatistics(state, shapedTable("table", state.range(0), unit));
}
void BM_StatsXLines(benchmark::State& state) { statsShape(state, "x\n"); }
void BM_StatsBlankLines(benchmark::State& state) { statsShape(state, " \n"); }

void ledgerShape(benchmark::State& state, const QByteArray& unit)
{
    const QString path = shapedTable("ledger", state.range(0), unit);
    for (auto _ : state) benchmark::DoNotOptimize(citation::readLedgerFile(path));
    state.SetComplexityN(state.range(0));
}
void BM_LedgerBlanks(benchmark::State& state) { ledgerShape(state, " "); }
void BM_LedgerLineEnds(benchmark::State& state) { ledgerShape(state, "\n"); }
void BM_LedgerXLines(benchmark::State& state) { ledgerShape(state, "x\n"); }
void BM_LedgerBlankLines(benchmark::State& state) { ledgerShape(state, " \n"); }

// The Patent Web print ("３件/頁") of a saved page of one record with `mb` megabytes of a shape
// of lines between its contents list and its record, on a recording printer.
QString patentWebShapePage(qint64 mb, const QByteArray& unit)
{
    static QTemporaryDir dir;
    static std::map<QString, QString> made;
    const QString name = QStringLiteral("pw-%1-%2").arg(mb).arg(QString::fromLatin1(unit.toHex()));
    if (const auto it = made.find(name); it != made.end()) return it->second;
    test::PatentWebPageRecord record;
    record.clip.clear();
    const QByteArray page = test::PatentWebPage({record});
    const qsizetype lineStart = page.lastIndexOf('\n', page.indexOf("<B>Record ")) + 1;
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(page.left(lineStart));
    const QByteArray block = unit.repeated((1 << 20) / unit.size());
    for (qint64 i = 0; i < mb; ++i) f.write(block);
    f.write(page.mid(lineStart));
    return made[name] = f.fileName();
}
void printPatentWeb(benchmark::State& state, const QByteArray& unit)
{
    const QString path = patentWebShapePage(state.range(0), unit);
    platform::SystemClock clock;
    for (auto _ : state) {
        test::TestSession ts(&clock);
        ts.state().InputFileName = path;
        ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:")});
        test::QuietJobView view;
        patentweb::PatWebPrintJob job(*ts.session, patentweb::patWeb3Spec(), view);
        job.run();
        benchmark::DoNotOptimize(ts.state().ItemCount);
    }
    state.SetComplexityN(state.range(0));
}
void BM_PatWebPrintBlanks(benchmark::State& state) { printPatentWeb(state, " "); }
void BM_PatWebPrintLineEnds(benchmark::State& state) { printPatentWeb(state, "\n"); }
void BM_PatWebPrintXLines(benchmark::State& state) { printPatentWeb(state, "x\n"); }
void BM_PatWebPrintBlankLines(benchmark::State& state) { printPatentWeb(state, " \n"); }

// `mb` MB of keyword lines whose CP932 bytes are valid UTF-8 as well (罐詰, ﾗｲﾅｰ, 筐体型, 閾値), in
// CP932 with CR LF: after the unneeded marker, a line valid in CP932 only, every line is weighed;
// without it the bytes are valid UTF-8 throughout and every line is looked at for the scripts no
// list holds (and taken back as CP932).
const QByteArray& bothSetLines(qint64 mb, bool marker)
{
    static std::map<std::pair<qint64, bool>, QByteArray> made;
    QByteArray& bytes = made[{mb, marker}];
    if (!bytes.isEmpty()) return bytes;
    const QByteArray unit = platform::cp932::encode(QStringLiteral("罐詰,\r\nﾗｲﾅｰ,\r\n筐体型,\r\n閾値,\r\n"));
    if (marker) bytes = platform::cp932::encode(QStringLiteral("/不要語/\r\n"));
    bytes += unit.repeated((mb << 20) / unit.size());
    return bytes;
}

void linesRead(benchmark::State& state, bool ownSet, bool marker)
{
    const QByteArray& bytes = bothSetLines(state.range(0), marker);
    const platform::TableLineVisitor visit = [](const QString& line, int) {
        benchmark::DoNotOptimize(line.size());
        return true;
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(ownSet ? platform::forEachTableLineInItsOwnSet(bytes, visit)
                                        : platform::forEachTableLine(bytes, visit));
    state.SetComplexityN(state.range(0));
}
void BM_TableReadBothSets(benchmark::State& state) { linesRead(state, false, false); }
void BM_OwnSetsBothSets(benchmark::State& state) { linesRead(state, true, false); }
void BM_TableReadWeighed(benchmark::State& state) { linesRead(state, false, true); }
void BM_OwnSetsWeighed(benchmark::State& state) { linesRead(state, true, true); }

} // namespace

// The keyword analysis's cleaner, the memo block's reading and the viewer's text box on texts of
// `kb` kilobytes shaped as an outsider would shape them, each against the same bytes plain.
QString textOf(qint64 kb, QStringView unit)
{
    QString text;
    const qsizetype n = kb * 1024;
    text.reserve(n);
    while (text.size() < n) text += unit;
    text.truncate(n);
    return text;
}

// "<BR>" nested as deep as the size allows ("<B<B<BR>R>R>").
QString nestedBreaks(qint64 kb) { return textOf(kb / 2, u"<B") + QStringLiteral("<BR>") + textOf(kb / 2, u"R>"); }

void clean(benchmark::State& state, const QString& body)
{
    const QString page = QStringLiteral("<b>【要約】装置") + body + QStringLiteral("方法");
    for (auto _ : state) benchmark::DoNotOptimize(keywords::CleanPage(page, false));
    state.SetComplexityN(state.range(0));
}
void BM_CleanerPlain(benchmark::State& state) { clean(state, textOf(state.range(0), u"x")); }
void BM_CleanerNested(benchmark::State& state) { clean(state, nestedBreaks(state.range(0))); }

void memo(benchmark::State& state, QStringView unit)
{
    const QString page = QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 ") + textOf(state.range(0), unit) +
                         QStringLiteral("</font><!■><br>\r\n<B>Abstract:</B>");
    for (auto _ : state) benchmark::DoNotOptimize(browsing::ExtractMemo(page));
    state.SetComplexityN(state.range(0));
}
void BM_MemoPlain(benchmark::State& state) { memo(state, u"x"); }
void BM_MemoBreaks(benchmark::State& state) { memo(state, u"x<br>\r\n"); }

// The viewer's field text as its box is given it and lays out the part in view.
void viewerBox(benchmark::State& state, QStringView unit)
{
    viewer::DocumentHeading heading;
    std::array<QString, 6> texts;
    texts[2] = QStringLiteral("【技術分野】\r\n") + textOf(state.range(0), unit) + QStringLiteral("\r\n");
    QPlainTextEdit box;
    box.resize(600, 400);
    box.show();
    for (auto _ : state) {
        QString shown = viewer::composeViewText(heading, texts, 2);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box.setPlainText(shown);
        benchmark::DoNotOptimize(box.viewport()->grab());
    }
    state.SetComplexityN(state.range(0));
}
void BM_ViewerBlanks(benchmark::State& state) { viewerBox(state, u" "); }
void BM_ViewerLetterLines(benchmark::State& state) { viewerBox(state, u"x\r\n"); }
void BM_ViewerLongLine(benchmark::State& state) { viewerBox(state, u"x"); }

// The viewer's claims on a line of four letters and a run of blanks: the blanks the first eleven
// positions hold are taken out, a run moving in after each.
void claims(benchmark::State& state, QStringView unit)
{
    const QStringList lines{QStringLiteral("abcd") + textOf(state.range(0), unit)};
    for (auto _ : state)
        benchmark::DoNotOptimize(viewer::composeClaims(jobrunner::DocumentLines(lines), QStringLiteral("●")));
    state.SetComplexityN(state.range(0));
}
void BM_ClaimsPlain(benchmark::State& state) { claims(state, u"x"); }
void BM_ClaimsBlankRun(benchmark::State& state) { claims(state, u" "); }

// Printed text on a word, a run of blanks and a word: a number line wrapped (its lines after the
// first lose their leading blanks) and a US abstract justified (a word at a time, each blank one),
// against measuring the same line once. At most 256 KB: Qt's measure of a text holds 2^31 / 64
// pixels (about 447,000 blanks at 9 pt in the 1200 dpi space), past which a width comes out wrong.
QString blankRunLine(qint64 kb) { return QStringLiteral("x") + textOf(kb, u" ") + QStringLiteral("y"); }
void printedLine(benchmark::State& state, const std::function<void(platform::Printer&, const QString&)>& run)
{
    test::TestSession ts;
    ts.printer.setFont({platform::fonts::kMincho, 9, false});
    const QString line = blankRunLine(state.range(0));
    for (auto _ : state) run(ts.printer, line);
    state.SetComplexityN(state.range(0));
}
void BM_MeasureLine(benchmark::State& state)
{
    printedLine(state, [](platform::Printer& p, const QString& t) { benchmark::DoNotOptimize(p.textWidth(t)); });
}
void BM_WrapBlankRun(benchmark::State& state)
{
    printedLine(state, [](platform::Printer& p, const QString& t) {
        benchmark::DoNotOptimize(jobrunner::wrappedLines(p, 41, t, 20));
    });
}
void BM_UsJustifyBlankRun(benchmark::State& state)
{
    printedLine(state, [](platform::Printer& p, const QString& t) {
        jobrunner::UsBand band;
        benchmark::DoNotOptimize(
            jobrunner::wrapUsJustified(t, band, false, [&p](const QString& s) { return p.textWidth(s); }));
    });
}

// Run in this order, each row beside its yardstick, so that bench/run-scans takes their times
// seconds apart.
BENCHMARK(BM_ClaimsPlain)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ClaimsBlankRun)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MeasureLine)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_WrapBlankRun)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UsJustifyBlankRun)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CleanerPlain)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CleanerNested)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MemoPlain)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MemoBreaks)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ViewerBlanks)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ViewerLetterLines)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ViewerLongLine)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ClassifyBlanks)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ClassifyLineEnds)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TableBlanks)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TableLineEnds)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_StatsXLines)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_StatsBlankLines)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LedgerBlanks)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LedgerLineEnds)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LedgerXLines)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LedgerBlankLines)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PatWebPrintBlanks)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PatWebPrintLineEnds)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PatWebPrintXLines)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PatWebPrintBlankLines)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TableReadBothSets)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OwnSetsBothSets)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TableReadWeighed)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OwnSetsWeighed)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ClosedTags)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnclosedTags)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RecordsWithSeparators)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RecordsWithoutSeparators)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MorvelRecordOneLine)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MorvelRecordCut)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DrawingPreScanOneLine)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DrawingPreScan)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AddressLinks)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ScriptedLinks)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SplitImageTagText)->Arg(3000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SplitImageTags)->Arg(3000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LinkClauseParted)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LinkClauseJoined)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LinkClauseAndJoined)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PageHeadTags)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PageHeadAttributes)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv) { return bench::runGoogleBenchmarks(argc, argv); }
