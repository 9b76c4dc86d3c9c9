// The abstract viewer on every form of a batch, from the start window: its screen shows and its
// print prints every document of the batch with its sections (support/RoadChecks.h).
#include "support/BatchRoads.h"
#include "support/OutputRules.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin::test::forms;

namespace {

// Each document in turn on the screen, then all printed (`print`: "ALL" or "ALL/Z") and the end
// without the printed-number list. A document whose drawing gives no picture is named as it is
// shown: its message is answered before the click that shows it.
QStringList viewerSteps(const FormBatch& b, int order, const QString& print)
{
    QStringList steps;
    const auto n = qsizetype(b.holding.records.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto& r = b.holding.records[size_t(order > 0 ? i : n - 1 - i)];
        const QString folder = QString(r.number).remove(QLatin1Char('-'));
        for (const auto& d : b.holding.drawingsPassedOver)
            if (d.startsWith(folder + QLatin1Char('/'))) steps << QStringLiteral("answer OK");
        steps << QStringLiteral("click QZAB24.Command1") << QStringLiteral("dump QZAB24.Text1");
    }
    steps << QStringLiteral("answer text:") + print << QStringLiteral("answer text:Y")
          << QStringLiteral("click QZAB24.Command3") << QStringLiteral("answer Yes") << QStringLiteral("answer No")
          << QStringLiteral("click QZAB24.Command4");
    return steps;
}

// The printed texts of a run, one list a print job (a document, with its cover sheet).
std::vector<QList<QJsonObject>> textsByJob(const tovrin::test::FrontDoorRun& run)
{
    std::vector<QList<QJsonObject>> jobs(1);
    for (const auto& op : run.printOps) {
        const QString kind = op.value(QStringLiteral("op")).toString();
        if (kind == QLatin1String("end")) jobs.emplace_back();
        else if (kind == QLatin1String("text")) jobs.back() << op;
    }
    if (jobs.back().isEmpty()) jobs.pop_back();
    return jobs;
}

// A document of the sweeps, numbered `n`.
tovrin::test::DocFolderBuilder sweepDocument(int n, const QString& claims, const QString& field)
{
    const QString serial = QString::number(60000 + n).rightJustified(6, QLatin1Char('0'));
    QString number = QStringLiteral("2026－") + serial;
    for (auto& c : number)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) c = QChar(c.unicode() - u'0' + 0xFF10);
    tovrin::test::DocFolderBuilder d(QStringLiteral("2026") + serial);
    d.tag(QStringLiteral("公開番号"), QStringLiteral("特開") + number)
        .tag(QStringLiteral("公開日"), QStringLiteral("令和８年３月５日(2026.3.5)"))
        .title(QStringLiteral("架空装置%1").arg(n))
        .claims({QStringLiteral("【請求項１】"), claims})
        .field({QStringLiteral("【産業上の利用分野】"), field});
    return d;
}

} // namespace

TEST(ViewerRoads, ScreenAndPrintAccountForEveryFormOfABatch)
{
    const QString field = QStringLiteral("field"), problem = QStringLiteral("problem"), means = QStringLiteral("means"),
                  claims = QStringLiteral("claims"), background = QStringLiteral("background"),
                  description = QStringLiteral("description");
    BatchRoad road{
        "the viewer (code 41)", {QStringLiteral("Option3")}, {{field, problem, means, claims}, true, 1, true}};
    road.countQuestion = false;
    road.namesAsShown = true;
    road.screen = QStringLiteral("QZAB24.Text1");
    // The screen shows the whole description below the sections: every paragraph of it.
    road.screenShows = {{field, problem, means, claims, background, description}, true, 1};
    // Every claim and every drawing, the print asked for as the window advises ("ALL/Z": every
    // claim, then the drawings on pages of their own).
    BatchRoad allClaims = road;
    allClaims.name = "the viewer, all claims and drawings (code 42)";
    allClaims.clicks = {QStringLiteral("Option4")};
    // The field, prior art, problem, operation and effect from the description in place of the
    // abstract: the background art shown as the prior art, once a document.
    BatchRoad priorArt = road;
    priorArt.name = "the viewer, sections from the description (code 41, 分野,従来技術,課題,作用,効果)";
    priorArt.clicks = {QStringLiteral("Option3"), QStringLiteral("Option29")};
    priorArt.shows.sections = {field, means, claims}; // no abstract, so no problem of its own
    priorArt.screenShows = {
        {field, means, claims, background, description}, true, 1, false, QStringLiteral("●【従来技術】")};
    std::vector<const BatchForm*> forms;
    for (const auto& form : batchForms()) forms.push_back(&form);
    forms.push_back(&longestHeadForm());
    for (const BatchForm* formRow : forms) {
        const BatchForm& form = *formRow;
        const FormBatch b = formBatch(form);
        QStringList faults;
        for (const int order : {1, -1}) {
            road.steps = priorArt.steps = viewerSteps(b, order, QStringLiteral("ALL"));
            allClaims.steps = viewerSteps(b, order, QStringLiteral("ALL/Z"));
            for (const auto* r : {&road, &allClaims, &priorArt})
                faults << batchRoadFaults(*r, b, formName(form.name), order);
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The viewer's "添付ﾌﾟﾘﾝﾄ" under its longest inputs: an attachment of 100 lines over a document
// with a tall front drawing and claims longer than their sheet, one page ("41") and all claims
// ("42"). Nothing leaves the paper (the output rules read the print log); the document starts on
// a sheet after the attachment's, and what "41" does not print is marked "+".
TEST(ViewerRoads, AttachmentPrintUnderTheLongestAttachment)
{
    QStringList claims{QStringLiteral("【請求項１】")};
    for (int i = 0; i < 250; ++i) claims << QStringLiteral("架空の部品%1を備えた装置であって，").arg(i);
    QStringList attachment;
    for (int i = 1; i <= 100; ++i) attachment << QStringLiteral("回覧%1：開発部").arg(i);
    for (const char* option : {"Option3", "Option4"}) {
        SCOPED_TRACE(option);
        // A batch form's first document, its claims and front drawing made the longest.
        FormBatch b = formBatch(batchForms().front());
        b.docs.erase(b.docs.begin() + 1, b.docs.end());
        b.docs[0].claims(claims).drawing(tovrin::test::WhitePicture(302, 454, "TIFF"));
        BatchRoad road{"the viewer's attachment print", {QString::fromLatin1(option)}, {}};
        road.countQuestion = false;
        road.steps = {QStringLiteral("click QZAB24.Command1"),
                      QStringLiteral("answer text:S回覧.txt"),
                      QStringLiteral("answer text:1"),
                      QStringLiteral("click QZAB24.Command8"),
                      QStringLiteral("answer Yes"),
                      QStringLiteral("answer No"),
                      QStringLiteral("click QZAB24.Command4")};
        tovrin::test::TempDir dir;
        dir.writeLines(QStringLiteral("prog/S回覧.txt"), attachment);
        const auto run = runBatchRoad(road, b, dir);
        ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
        // The claims lines: 9.3 pt and not bold, as no other text of the page.
        QString claimsText;
        const auto at = test::attachmentPlaces(
            run, QStringLiteral("回覧"), QStringLiteral(" for Morvel"), [&](const QJsonObject& op) {
                const bool body =
                    op.value(QStringLiteral("size")).toDouble() == 9.3 && !op.value(QStringLiteral("bold")).toBool();
                if (body) claimsText += op.value(QStringLiteral("text")).toString();
                return body;
            });
        EXPECT_EQ(at.lines, 100);
        EXPECT_GT(at.documentPage, at.lastPage);
        if (QLatin1String(option) == QLatin1String("Option3")) {
            EXPECT_TRUE(at.lastBody.endsWith(QLatin1Char('+'))) << at.lastBody.toStdString();
        } else {
            for (int i = 0; i < 250; ++i)
                EXPECT_TRUE(claimsText.contains(QStringLiteral("架空の部品%1を備えた装置であって，").arg(i))) << i;
        }
    }
}

// A note as each editor writes it, named in the options window: "添付参照" shows its lines and
// "添付ﾌﾟﾘﾝﾄ" prints them above the head, the empty line in its place.
TEST(ViewerRoads, AnAttachmentNoteInEachEditorsSet)
{
    const QStringList note{QStringLiteral("ロボット掃除機 競合調査（第３四半期）"), QString(),
                           QStringLiteral("回覧：月岡"), QStringLiteral("回覧：開発部")};
    for (const WrittenTextForm& form : writtenTextForms()) {
        SCOPED_TRACE(form.name);
        BatchRoad road{"the viewer's note", {QStringLiteral("Option3")}, {}};
        road.countQuestion = false;
        road.settings = {QStringLiteral("set KEISIKI.Text6 申し送り.txt")};
        road.steps = {QStringLiteral("click QZAB24.Command1"),
                      QStringLiteral("click QZAB24.Command18"),
                      QStringLiteral("dump QZAB24.Text4"),
                      QStringLiteral("answer text:申し送り.txt"),
                      QStringLiteral("answer text:1"),
                      QStringLiteral("click QZAB24.Command8"),
                      QStringLiteral("answer Yes"),
                      QStringLiteral("answer No"),
                      QStringLiteral("click QZAB24.Command4")};
        tovrin::test::TempDir dir;
        dir.write(QStringLiteral("prog/申し送り.txt"), writtenText(form, note));
        const auto run = runBatchRoad(road, formBatch(batchForms().front()), dir);
        ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
        const QStringList shown = run.dumpedTexts(QStringLiteral("QZAB24.Text4"));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\n\n") + note.join(QLatin1Char('\n')) + QLatin1Char('\n')))
            << shown[0].toStdString();
        EXPECT_EQ(tovrin::test::notePrintFault(run, note), QString());
    }
}

// The viewer's longest texts: documents whose first section ends on each line from about ten
// above to ten below either column's foot, claims or field text first, then an ordinary one,
// printed with "ALL" in "41" and "42". No text leaves the paper (the output rules), no two texts
// of a sheet meet, the second section's first line is on a sheet ("42"), what "41" leaves
// unprinted is marked "+", and the ordinary document after the longest prints whole.
TEST(ViewerRoads, TextsEndingAroundTheColumnFoot)
{
    const QString unit = QStringLiteral("架空の基板と部品");
    const QString second = QStringLiteral("◆架空の分野の説明。◇");
    // The first section's length: about ten lines either side of the left column's foot, then of
    // the right column's, in steps under a line.
    constexpr int kDocs = 48;
    const auto units = [](int i) { return i <= kDocs / 2 ? 125 + 3 * i : 300 + 3 * (i - kDocs / 2); };
    for (const char* order : {"Option13", "Option12"}) { // claims first, field first
        const bool claimsFirst = QLatin1String(order) == QLatin1String("Option13");
        FormBatch b;
        for (int i = 1; i <= kDocs + 1; ++i) {
            const QString first = unit.repeated(i <= kDocs ? units(i) : 3) + QStringLiteral("〆");
            b.docs.push_back(sweepDocument(i, claimsFirst ? first : second, claimsFirst ? second : first));
        }
        for (const char* format : {"Option3", "Option4"}) {
            SCOPED_TRACE(testing::Message() << order << " " << format);
            BatchRoad road{"the viewer's column foot", {QString::fromLatin1(format), QString::fromLatin1(order)}, {}};
            road.countQuestion = false;
            road.steps = {QStringLiteral("answer text:ALL"),
                          QStringLiteral("answer text:Y"),
                          QStringLiteral("click QZAB24.Command3"),
                          QStringLiteral("answer Yes"),
                          QStringLiteral("answer No"),
                          QStringLiteral("click QZAB24.Command4")};
            tovrin::test::TempDir dir;
            const auto run = runBatchRoad(road, b, dir);
            ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
            const auto jobs = textsByJob(run);
            ASSERT_EQ(int(jobs.size()), kDocs + 1);
            for (int i = 0; i <= kDocs; ++i) {
                SCOPED_TRACE(i + 1);
                QString body;
                int pluses = 0;
                for (const auto& op : jobs[size_t(i)]) {
                    const QString t = op.value(QStringLiteral("text")).toString();
                    if (op.value(QStringLiteral("size")).toDouble() != 9.3 || op.value(QStringLiteral("bold")).toBool())
                        continue;
                    pluses += t.endsWith(QLatin1Char('+'));
                    body += t.endsWith(QLatin1Char('+')) ? t.chopped(1) : t;
                }
                const bool complete = body.contains(QStringLiteral("〆")) && body.contains(QStringLiteral("◇"));
                if (QLatin1String(format) == QLatin1String("Option4")) {
                    EXPECT_TRUE(body.contains(QStringLiteral("◆"))) << "the second section's first line";
                    EXPECT_TRUE(complete);
                }
                if (i == kDocs) EXPECT_TRUE(complete) << "the ordinary document after the longest";
                EXPECT_EQ(pluses, complete ? 0 : 1);
                const QStringList met = tovrin::test::rules::textsThatMeet(jobs[size_t(i)]);
                EXPECT_TRUE(met.isEmpty()) << met.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
}

// "別紙添付ﾌﾟﾘﾝﾄ" under notes of every length from none to the foot, in normal type and then after
// "大字ﾌﾟﾘﾝﾄ" in large type: the document is named on the paper, its texts clear of one another and
// of the note.
TEST(ViewerRoads, CoverSheetUnderNotesOfEveryLength)
{
    FormBatch b;
    b.docs.push_back(sweepDocument(1, QStringLiteral("架空の装置。"), QStringLiteral("架空の分野。")));
    tovrin::test::TempDir dir;
    constexpr int kLongest = 68; // 272 mm of note
    QStringList steps;
    const auto coverSheets = [&] {
        for (int lines = 0; lines <= kLongest; ++lines)
            steps << QStringLiteral("answer text:note%1.txt").arg(lines) << QStringLiteral("answer text:1")
                  << QStringLiteral("click QZAB24.Command17");
    };
    coverSheets();
    steps << QStringLiteral("answer text:1") << QStringLiteral("click QZAB24.Command21"); // large type from here on
    coverSheets();
    steps << QStringLiteral("answer Yes") << QStringLiteral("answer No") << QStringLiteral("click QZAB24.Command4");
    for (int lines = 0; lines <= kLongest; ++lines) {
        QStringList note;
        for (int i = 1; i <= lines; ++i) note << QStringLiteral("回覧%1：開発部").arg(i);
        dir.writeLines(QStringLiteral("prog/note%1.txt").arg(lines), note);
    }
    BatchRoad road{"the viewer's cover sheet", {QStringLiteral("Option3")}, {}};
    road.countQuestion = false;
    road.steps = steps;
    const auto run = runBatchRoad(road, b, dir);
    ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
    const auto jobs = textsByJob(run);
    ASSERT_EQ(int(jobs.size()), 2 * (kLongest + 1) + 1);
    for (size_t j = 0; j < jobs.size(); ++j) {
        SCOPED_TRACE(j);
        if (j == size_t(kLongest + 1)) continue; // the large-type print without a note
        // The cover sheet: every text before the document's own header.
        QList<QJsonObject> cover;
        bool named = false;
        for (const auto& op : jobs[j]) {
            if (op.value(QStringLiteral("text")).toString().contains(QStringLiteral(" for Morvel"))) break;
            cover << op;
            named = named || op.value(QStringLiteral("text")).toString() == QStringLiteral("架空装置1");
        }
        EXPECT_TRUE(named);
        const QStringList met = tovrin::test::rules::textsThatMeet(cover);
        EXPECT_TRUE(met.isEmpty()) << met.join(QLatin1Char('\n')).toStdString();
    }
}
