// The statistics on every form of their inputs, from the start window: the applicant table on
// every form of a CSV download; the claims, pages and titles totals and the inventor and IPC
// tables on every form of a batch; the list mode's name table on every form of a text list the
// runner wrote. Each table counts every record, under its key and its year (support/RoadChecks.h).
//
// The menu's buttons of the last three stay disabled (the menu starts the applicant and keyword
// analyses only): a user gets as far as the menu, whose state is checked; the analysis window is
// then opened by name, as its button would open it, with the state the front door left.
#include "platform/Cp932.h"
#include "shared/Spreadsheet.h"
#include "support/FrontDoor.h"
#include "support/RoadChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using namespace tovrin;
using namespace tovrin::test::forms;

// The download chosen in the start window and "設定" pressed with the options window as it opened
// (the stored kind "３件/頁"): the window offers the applicant statistics alone, so no print runs
// over the folders beside the download.
TEST(StatisticsRoads, TheApplicantTableAccountsForEveryFormOfADownload)
{
    qunsetenv(shared::kSpreadsheetVariable);
    const Holding holding = csvHolding();
    for (const auto& form : csvForms()) {
        const QString road = QStringLiteral("applicants by year"), formText = formName(form.name);
        test::TempDir dir;
        dir.write(QStringLiteral("data/dl.csv"), csvDownload(form));
        // A batch folder beside the download, as a user's data folder holds one.
        test::writeBatch(dir.file(QStringLiteral("data/batch")), formBatch(batchForms().front()).docs);
        QStringList script = test::startWindow(dir, dir.file(QStringLiteral("data")), QStringLiteral("dl.csv"));
        script << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("answer OK")
               << QStringLiteral("answer text:1") << QStringLiteral("answer OK")
               << QStringLiteral("click QZTOKEI1.Command1") << QStringLiteral("click QZTOKEI1.Command7")
               << QStringLiteral("click QZTOKEI1.Command8") << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("statistics"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString();
            continue;
        }
        const QStringList table = test::readLines(dir.file(QStringLiteral("data/SC261212.csv")));
        const QString text = table.join(QLatin1Char('\n'));
        // Every record under its applicant; the table shows no number, so the applicants stand
        // for the records, and the total and each applicant's count per year are checked here.
        Holding applicants = holding;
        for (auto& r : applicants.records) r.number = r.title;
        QStringList faults = accountFor(road, formText, applicants, {text, 0, run.lastPrompt()}, {{}, true, 0});
        for (const auto& e : run.log)
            if (e.value(QStringLiteral("window")).toString().startsWith(QStringLiteral("QZAB2")) &&
                e.value(QStringLiteral("window")).toString() != QLatin1String("QZAB2"))
                faults << rowFault(road, formText,
                                   QStringLiteral("a print job opened: ") +
                                       e.value(QStringLiteral("window")).toString());
        if (!run.printed.isEmpty()) faults << rowFault(road, formText, QStringLiteral("something was printed"));
        if (!text.contains(QStringLiteral("全件数 = %1 ").arg(holding.records.size())))
            faults << rowFault(road, formText, QStringLiteral("not every record counted"));
        const QRegularExpression twice(QStringLiteral("^架空電機[　 ]*,(.*)$"), QRegularExpression::MultilineOption);
        const auto row = twice.match(text);
        if (!row.hasMatch() || !row.captured(1).contains(QStringLiteral(" 2,")))
            faults << rowFault(road, formText,
                               QStringLiteral("the two records of one applicant and year not counted as two"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << text.toStdString();
    }
}

namespace {

// The road to the statistics menu from the start window (the batch folder, or a file in it),
// the menu's analysis buttons dumped.
QStringList toStatisticsMenu(const test::TempDir& dir, const QString& folder, const QString& file = {})
{
    QStringList s = test::startWindow(dir, folder, file);
    s << QStringLiteral("click KEISIKI.Option7") << QStringLiteral("click KEISIKI.Command1")
      << QStringLiteral("dump QZTOKEI1.Command2") << QStringLiteral("dump QZTOKEI1.Command3");
    return s;
}

// Faults of the menu as the run left it: the analysis buttons stay disabled.
QStringList menuFaults(const test::FrontDoorRun& run, const QString& road, const QString& form)
{
    QStringList faults;
    int dumped = 0;
    for (const auto& e : run.log) {
        const QString control = e.value(QStringLiteral("control")).toString();
        if (control != QLatin1String("QZTOKEI1.Command2") && control != QLatin1String("QZTOKEI1.Command3")) continue;
        ++dumped;
        if (e.value(QStringLiteral("enabled")).toBool())
            faults << rowFault(road, form, control + QStringLiteral(" enabled"));
    }
    if (dumped != 2) faults << rowFault(road, form, QStringLiteral("the statistics menu not reached"));
    return faults;
}

// A year table's western year of a column heading ("H5", "R8"); 0 for any other column.
int headingYear(const QString& label)
{
    const int n = label.mid(1).toInt();
    if (n <= 0) return 0;
    if (label.startsWith(u'H')) return 1988 + n;
    if (label.startsWith(u'R')) return 2018 + n;
    return 0;
}

using YearCounts = std::map<QString, std::map<int, int>>; // key (blanks removed) → year → publications

QString withoutBlanks(QString key) { return key.remove(QLatin1Char(' ')).remove(QChar(0x3000)); }

// Every key of `expected` in the table file's lines with its count in each year and its total; no
// key the input does not hold.
QStringList yearTableFaults(const QStringList& lines, const YearCounts& expected, const QString& road,
                            const QString& form)
{
    QStringList faults;
    auto fault = [&](const QString& what) { faults << rowFault(road, form, what); };
    const qsizetype head = lines.indexOf(QRegularExpression(QStringLiteral("^,.*合計$")));
    if (head < 0) return {rowFault(road, form, QStringLiteral("no table in the file"))};
    const QStringList columns = lines[head].split(QLatin1Char(','));
    YearCounts found;
    std::map<QString, int> totals;
    for (qsizetype i = head + 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char(','));
        if (cells.size() != columns.size()) continue; // the closing count line
        const QString key = withoutBlanks(cells[0]);
        if (found.count(key)) fault(QStringLiteral("the key ") + key + QStringLiteral(" written twice"));
        auto& years = found[key];
        for (qsizetype c = 1; c + 1 < cells.size(); ++c)
            if (const int n = cells[c].trimmed().toInt(); n > 0) years[headingYear(columns[c])] += n;
        totals[key] = cells.last().trimmed().toInt();
    }
    for (const auto& [key, years] : expected) {
        const auto f = found.find(key);
        if (f == found.end()) {
            fault(QStringLiteral("the key ") + key + QStringLiteral(" missing"));
            continue;
        }
        int total = 0;
        for (const auto& [year, n] : years) {
            total += n;
            const auto got = f->second.find(year);
            const int counted = got == f->second.end() ? 0 : got->second;
            if (counted != n)
                fault(QStringLiteral("%1 publications of %2 under %3 for the %4 the input holds")
                          .arg(counted)
                          .arg(year)
                          .arg(key)
                          .arg(n));
        }
        if (totals[key] != total)
            fault(QStringLiteral("the total of %1 is %2, not %3").arg(key).arg(totals[key]).arg(total));
    }
    for (const auto& [key, years] : found)
        if (!expected.count(key))
            fault(QStringLiteral("a key the input does not hold (\"") + key + QStringLiteral("\")"));
    return faults;
}

int yearOf(const Record& r) { return r.year > 0 ? r.year : r.number.left(4).toInt(); }

// The batch's document folders written in `dir`; their folder.
QString writtenBatch(const test::TempDir& dir, const FormBatch& b)
{
    const QString batch = dir.file(QStringLiteral("root/batch"));
    test::writeBatch(batch, b.docs);
    return batch;
}

// The year table's dialogue: order as met, its confirmation, the file name and its confirmation.
QStringList yearTableAnswers(const QString& file)
{
    return {QStringLiteral("answer text:1"), QStringLiteral("answer text:Y"), QStringLiteral("answer text:") + file,
            QStringLiteral("answer text:Y")};
}

} // namespace

// The claims, pages and titles totals on every batch form: every document counted, its pages,
// every title's letters and every claim (none of them dependent), in the data file and printed.
TEST(StatisticsRoads, TheClaimsAndTitleTotalsAccountForEveryBatchForm)
{
    for (const auto& form : batchForms()) {
        const QString road = QStringLiteral("claims, pages and titles totals"), formText = formName(form.name);
        test::TempDir dir;
        const FormBatch b = formBatch(form);
        const QString batch = writtenBatch(dir, b);
        const QString data = dir.file(QStringLiteral("stats.dat"));
        QStringList script = toStatisticsMenu(dir, batch);
        script << QStringLiteral("answer text:Y") << QStringLiteral("answer text:架空の条件")
               << QStringLiteral("answer text:") + data << QStringLiteral("answer text:Y")
               << QStringLiteral("answer text:Y") << QStringLiteral("answer OK") << QStringLiteral("open QZTOKEI2")
               << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("claims"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString()
                          << "\n"
                          << run.prompts.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        QStringList faults = menuFaults(run, road, formText);
        int pages = 0, titleLength = 0, claims = 0;
        for (const auto& r : b.holding.records) {
            pages += r.pages;
            titleLength += int(r.title.size());
            claims += r.sections.count(QStringLiteral("claims")) ? 1 : 0;
        }
        const std::pair<QString, int> figures[] = {{QStringLiteral("総件数"), int(b.holding.records.size())},
                                                   {QStringLiteral("総ペ－ジ数"), pages},
                                                   {QStringLiteral("発明名称の長さ"), titleLength},
                                                   {QStringLiteral("総クレーム数"), claims},
                                                   {QStringLiteral("総独立クレーム数"), claims}};
        const QString file = platform::cp932::decode(test::readAll(data));
        const QString printed = run.printed.join(QLatin1Char('\n'));
        for (const auto& [where, text] :
             {std::pair{QStringLiteral("data file"), file}, std::pair{QStringLiteral("printed page"), printed}})
            for (const auto& [label, n] : figures) {
                const QRegularExpression figure(QRegularExpression::escape(label) +
                                                QStringLiteral("[　]*＝ *(-?\\d+)"));
                const auto m = figure.match(text);
                if (!m.hasMatch() || m.captured(1).toInt() != n)
                    faults << rowFault(road, formText,
                                       QStringLiteral("%1 in the %2 is %3, not %4")
                                           .arg(label, where, m.hasMatch() ? m.captured(1) : QStringLiteral("missing"))
                                           .arg(n));
            }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n" << file.toStdString();
    }
}

// The inventor table (every inventor) and the IPC table on every batch form: every document's
// inventors and first IPC under their year, the letters of the names kept, no key the batch lacks.
TEST(StatisticsRoads, TheInventorAndIpcTablesAccountForEveryBatchForm)
{
    qunsetenv(shared::kSpreadsheetVariable);
    for (const auto& form : batchForms()) {
        const FormBatch b = formBatch(form);
        for (const bool ipc : {false, true}) {
            const QString road = ipc ? QStringLiteral("IPC by year") : QStringLiteral("inventors by year"),
                          formText = formName(form.name);
            test::TempDir dir;
            const QString batch = writtenBatch(dir, b);
            const QString table = dir.file(QStringLiteral("table.csv"));
            QStringList script = toStatisticsMenu(dir, batch);
            // The note, the format and its confirmation, (every inventor,) the second confirmation.
            script << QStringLiteral("answer OK")
                   << (ipc ? QStringLiteral("answer text:2") : QStringLiteral("answer text:1"))
                   << QStringLiteral("answer OK");
            if (!ipc) script << QStringLiteral("answer text:2");
            script << QStringLiteral("answer OK") << yearTableAnswers(table) << QStringLiteral("open QzTokei3")
                   << QStringLiteral("expect-end");
            const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("year-table"));
            if (!run.ok) {
                ADD_FAILURE()
                    << rowFault(road, formText, QStringLiteral("the session failed: ") + run.error).toStdString()
                    << "\n"
                    << run.prompts.join(QStringLiteral(" | ")).toStdString();
                continue;
            }
            YearCounts expected;
            for (const auto& r : b.holding.records)
                ++expected[withoutBlanks(r.sections.at(ipc ? QStringLiteral("ipc") : QStringLiteral("inventor")))]
                          [yearOf(r)];
            const QStringList lines = test::readLines(table);
            QStringList faults = menuFaults(run, road, formText) + yearTableFaults(lines, expected, road, formText);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n"
                                          << lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}

namespace {
// The runner's text list (code 6) of a batch of `form`, as it writes it; empty when the run failed.
QStringList runnerTextList(const BatchForm& form, const FormBatch& b)
{
    test::TempDir dir;
    const QString batch = writtenBatch(dir, b);
    QStringList script = test::startWindow(dir, batch);
    script << QStringLiteral("click KEISIKI.Option5") << QStringLiteral("click KEISIKI.Option19")
           << QStringLiteral("answer text:T6.TXT") << QStringLiteral("answer text:Y") << QStringLiteral("answer OK")
           << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
    const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("list"));
    if (!run.ok) {
        ADD_FAILURE() << rowFault(QStringLiteral("text list"), formName(form.name),
                                  QStringLiteral("the session failed: ") + run.error)
                             .toStdString();
        return {};
    }
    return platform::cp932::splitLines(platform::cp932::decode(test::readAll(dir.file(QStringLiteral("root/T6.TXT")))));
}
} // namespace

// The list mode's name table on every form of a text list: the runner's text list of a batch of
// each form as it writes it, and one saved again in each form a table takes; every document
// counted under its first applicant and its year.
TEST(StatisticsRoads, TheListNameTableAccountsForEveryFormOfAList)
{
    qunsetenv(shared::kSpreadsheetVariable);
    struct Row {
        QString form;
        QByteArray list;
        Holding holding;
    };
    std::vector<Row> rows;
    for (const auto& form : batchForms()) {
        const FormBatch b = formBatch(form);
        const QStringList list = runnerTextList(form, b);
        if (list.isEmpty()) continue;
        rows.push_back({QStringLiteral("the runner's list of a batch of ") + formName(form.name),
                        tableBytes(list, csvForms().front()), b.holding});
        if (&form != &batchForms().front()) continue;
        for (const auto& table : csvForms())
            if (&table != &csvForms().front())
                rows.push_back({QStringLiteral("the runner's list saved as ") + formName(table.name),
                                tableBytes(list, table), b.holding});
    }
    for (const auto& row : rows) {
        const QString road = QStringLiteral("list names by year");
        YearCounts expected;
        for (const auto& r : row.holding.records)
            ++expected[QString(r.sections.at(QStringLiteral("applicant"))).remove(QStringLiteral("株式会社"))]
                      [yearOf(r)];
        test::TempDir dir;
        dir.write(QStringLiteral("data/list.txt"), row.list);
        const QString table = dir.file(QStringLiteral("table.csv"));
        QStringList script = toStatisticsMenu(dir, dir.file(QStringLiteral("data")), QStringLiteral("list.txt"));
        script << QStringLiteral("answer text:1") << QStringLiteral("answer OK") << yearTableAnswers(table)
               << QStringLiteral("open QzTokei3") << QStringLiteral("expect-end");
        const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("list-table"));
        if (!run.ok) {
            ADD_FAILURE() << rowFault(road, row.form, QStringLiteral("the session failed: ") + run.error).toStdString()
                          << "\n"
                          << run.prompts.join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        const QStringList lines = test::readLines(table);
        const QStringList faults = menuFaults(run, road, row.form) + yearTableFaults(lines, expected, road, row.form);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\n"
                                      << lines.join(QLatin1Char('\n')).toStdString();
    }
}

// The claims totals' print under its longest inputs: a comment of 60 full-width letters and a
// data file in a deep folder. Each row stays on the paper (the output rules read the print log),
// cut with "+"; the data file keeps the comment whole.
TEST(StatisticsRoads, TheClaimsTotalsPrintCutsItsLongestRows)
{
    const QString comment = QString(60, QChar(0x67B6)); // 架 × 60
    test::TempDir dir;
    const FormBatch b = formBatch(batchForms().front());
    const QString batch = writtenBatch(dir, b);
    const QString data =
        dir.file(QStringLiteral("統計分析データ/開発部/二〇二六年/架空装置の請求項数と頁数の集計.DAT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(data).path()));
    QStringList script = toStatisticsMenu(dir, batch);
    script << QStringLiteral("answer text:Y") << QStringLiteral("answer text:") + comment
           << QStringLiteral("answer text:") + data << QStringLiteral("answer text:Y")
           << QStringLiteral("answer text:Y") << QStringLiteral("answer OK") << QStringLiteral("open QZTOKEI2")
           << QStringLiteral("expect-end");
    const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("claims"));
    ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(run.printed.size(), 7);
    EXPECT_TRUE(run.printed[0].contains(QStringLiteral("+)  "))) << run.printed[0].toStdString();
    EXPECT_TRUE(run.printed[1].startsWith(QStringLiteral("条件など　架")));
    EXPECT_TRUE(run.printed[1].endsWith(QLatin1Char('+')));
    EXPECT_TRUE(platform::cp932::decode(test::readAll(data)).contains(QStringLiteral("条件など　") + comment));
}
