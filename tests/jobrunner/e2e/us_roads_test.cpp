// The US job on every form of a US batch, from the start window: its print and each of its lists
// account for every document, in number order (support/RoadChecks.h), and the printed pages keep
// every line in its column, its band and on the paper.
#include "support/BatchRoads.h"
#include "support/RecordingPrinter.h"
#include "support/UsDocFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {

// A text of the print log with where it ends and how low its type reaches, in mm.
struct DrawnText {
    int page = 0;
    double x = 0, y = 0, right = 0, foot = 0;
    QString text;
};

struct DrawnPages {
    std::vector<DrawnText> texts;
    std::vector<std::pair<int, double>> rules; // page and height of each rule across the page
    double width = 0;                          // the printable width
};

DrawnPages readDrawn(const QString& printLog)
{
    DrawnPages d;
    test::RecordingPrinter measure;
    d.width = measure.pageWidth();
    for (const auto& e : test::logEntries(printLog)) {
        const QString op = e.value(QStringLiteral("op")).toString();
        const int page = e.value(QStringLiteral("page")).toInt();
        if (op == QLatin1String("line") &&
            e.value(QStringLiteral("y1")).toDouble() == e.value(QStringLiteral("y2")).toDouble()) {
            d.rules.push_back({page, e.value(QStringLiteral("y1")).toDouble()});
        } else if (op == QLatin1String("text")) {
            platform::PrintFont f;
            f.name = e.value(QStringLiteral("font")).toString();
            f.size = e.value(QStringLiteral("size")).toDouble();
            f.bold = e.value(QStringLiteral("bold")).toBool();
            measure.setFont(f);
            DrawnText t;
            t.page = page;
            t.x = e.value(QStringLiteral("x")).toDouble();
            t.y = e.value(QStringLiteral("y")).toDouble();
            t.text = e.value(QStringLiteral("text")).toString();
            QString inked = t.text;
            while (inked.endsWith(QLatin1Char(' '))) inked.chop(1);
            t.right = t.x + measure.textWidth(inked);
            t.foot = t.y + f.size * 25.4 / 72; // the type's size
            d.texts.push_back(t);
        }
    }
    return d;
}

// The printed pages' faults: a text past the printable width or across a rule (a band's, the
// page head's, the foot's); on the three-a-page form a column's text past its column, or a band's
// head missing. A document of today's crowded form shows its chemical name whole, its class line
// with both parts, cut with " +", and its parties line stopped with " +".
QStringList drawnFaults(const QString& road, const QString& form, const DrawnPages& d, bool threeAPage, bool crowded,
                        int docs)
{
    QStringList faults;
    auto fault = [&](const QString& what) { faults << rowFault(road, form, what); };
    constexpr double kSlack = 0.05;
    for (const auto& t : d.texts) {
        if (t.right > d.width + kSlack)
            fault(QStringLiteral("\"%1\" ends at %2 mm, past the printable width").arg(t.text).arg(t.right));
        for (const auto& [page, y] : d.rules)
            if (page == t.page && t.y < y - kSlack && t.foot > y + kSlack)
                fault(QStringLiteral("\"%1\" (page %2, %3 to %4 mm) crosses the rule at %5 mm")
                          .arg(t.text)
                          .arg(page)
                          .arg(t.y)
                          .arg(t.foot)
                          .arg(y));
    }
    if (!threeAPage) return faults;
    // A band: from its head (the ordinal "k / N" at 6 pt … its class line "U   <I>") to its rule.
    int heads = 0;
    double classY = -1;
    int classPage = 0;
    QString columns; // the column texts in print order, without blanks
    bool partiesCut = false, classCut = false;
    for (const auto& t : d.texts) {
        if (t.text.contains(QStringLiteral(" / %1 ").arg(docs)) && t.foot - t.y < 2.2) {
            ++heads;
            classY = -1;
            continue;
        }
        if (t.text.endsWith(QLatin1Char('>')) && t.text.contains(QStringLiteral("   <"))) {
            classY = t.y;
            classPage = t.page;
            classCut =
                classCut || (t.text.contains(QStringLiteral(" +   <")) && t.text.endsWith(QStringLiteral(" +>")));
            continue;
        }
        if (classY < 0) {
            partiesCut = partiesCut || t.text.endsWith(QStringLiteral(" +"));
            continue;
        }
        if (t.page != classPage || t.y < classY + 1) continue;
        // Below the class line: the title, abstract and claims in their two columns.
        const double columnEnd = t.x < 100 ? 107 : d.width;
        if (t.right > columnEnd + kSlack)
            fault(QStringLiteral("\"%1\" ends at %2 mm, past its column").arg(t.text).arg(t.right));
        columns += QString(t.text).remove(QLatin1Char(' '));
    }
    if (heads != docs) fault(QStringLiteral("%1 band heads printed for %2 documents").arg(heads).arg(docs));
    if (crowded) {
        const QString chemical = QString(test::us::chemicalName()).remove(QLatin1Char(' '));
        if (!columns.contains(chemical)) fault(QStringLiteral("the chemical name is not printed whole"));
        if (!classCut) fault(QStringLiteral("no class line of both parts, each cut with \" +\""));
        if (!partiesCut) fault(QStringLiteral("no parties line stopped with \" +\""));
    }
    return faults;
}

} // namespace

TEST(UsRoads, EveryOutputAccountsForEveryFormOfAUsBatch)
{
    const QString abstract = QStringLiteral("abstract"), claims = QStringLiteral("claims");
    const QStringList servers{QStringLiteral("set KEISIKI.Text13 i.example.test"),
                              QStringLiteral("set KEISIKI.Text14 k.example.test")};
    // The printed pages carry no drawings, the Word list each front drawing; the compact pages and
    // the row lists show the abstract, not the claims.
    const BatchRoad roads[] = {
        {"QZUS2 three a page (code 12)", {QStringLiteral("Option1")}, {{abstract, claims}, true, 1}},
        {"QZUS2 compact pages (code 3)",
         {QStringLiteral("Option22"), QStringLiteral("Option11")},
         {{abstract}, true, 1}},
        {"QZUS2 Word list (code 5)",
         {QStringLiteral("Option5"), QStringLiteral("Option18")},
         {{abstract}, true, 1, true},
         QStringLiteral("UW.doc")},
        {"QZUS2 text list (code 6)",
         {QStringLiteral("Option5"), QStringLiteral("Option19")},
         {{abstract}, true, 1, false, QStringLiteral("-Morvel-")},
         QStringLiteral("UT.TXT")},
        {"QZUS2 row list (code 7)",
         {QStringLiteral("Option5"), QStringLiteral("Option20")},
         {{abstract}, true, 1},
         QStringLiteral("UF.TXT")},
        {"QZUS2 HTML list (code 8)",
         {QStringLiteral("Option5"), QStringLiteral("Option21")},
         {{abstract}, true, 1, false, {}, {}, true},
         QStringLiteral("UL.HTM"),
         {},
         true,
         servers},
    };
    for (const auto& form : usForms()) {
        QStringList faults;
        for (const auto& road : roads)
            faults << batchRoadFaults(road, usBatch(form), formName(form.name))
                   << batchRoadFaults(road, usBatch(form), formName(form.name), -1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The printed roads on every form, read from the print log: no text crosses the other column, a
// band's rule or the printable width, and every document's head stands clear in its band.
TEST(UsRoads, PrintedLinesStayInTheirColumnsBandsAndPaper)
{
    const struct {
        const char* name;
        QStringList clicks;
        bool threeAPage;
    } roads[] = {
        {"QZUS2 three a page (code 12)", {QStringLiteral("Option1")}, true},
        {"QZUS2 compact pages (code 3)", {QStringLiteral("Option22"), QStringLiteral("Option11")}, false},
    };
    for (const auto& form : usForms()) {
        const FormBatch b = usBatch(form);
        for (const auto& road : roads) {
            test::TempDir dir;
            const QString batch = dir.file(QStringLiteral("root/batch"));
            test::writeBatch(batch, b.docs);
            QStringList script = test::startWindow(dir, batch);
            for (const auto& c : road.clicks) script << QStringLiteral("click KEISIKI.") + c;
            script << QStringLiteral("answer text:Y") << QStringLiteral("answer OK")
                   << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");
            const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("road"));
            ASSERT_TRUE(run.ok) << road.name << " on " << form.name << ": " << run.error.toStdString();
            const DrawnPages drawn = readDrawn(dir.file(QStringLiteral("road-print.jsonl")));
            ASSERT_FALSE(drawn.texts.empty()) << road.name << " on " << form.name;
            const QStringList faults = drawnFaults(QString::fromUtf8(road.name), formName(form.name), drawn,
                                                   road.threeAPage, form.crowded, int(b.docs.size()));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}
