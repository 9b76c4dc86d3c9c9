// The abstract viewer on every form of a batch, from the start window: its screen shows and its
// print prints every document of the batch with its sections (support/RoadChecks.h).
#include "support/BatchRoads.h"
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
    for (const auto& form : batchForms())
        forms.push_back(&form);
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
        road.steps = {QStringLiteral("click QZAB24.Command1"), QStringLiteral("answer text:S回覧.txt"),
                      QStringLiteral("answer text:1"),         QStringLiteral("click QZAB24.Command8"),
                      QStringLiteral("answer Yes"),            QStringLiteral("answer No"),
                      QStringLiteral("click QZAB24.Command4")};
        tovrin::test::TempDir dir;
        dir.writeLines(QStringLiteral("prog/S回覧.txt"), attachment);
        const auto run = runBatchRoad(road, b, dir);
        ASSERT_TRUE(run.ok) << run.error.toStdString() << run.prompts.join(QStringLiteral(" | ")).toStdString();
        // The claims lines: 9.3 pt and not bold, as no other text of the page.
        QString claimsText;
        const auto at = test::attachmentPlaces(run, QStringLiteral("回覧"), QStringLiteral(" for Morvel"), [&](const QJsonObject& op) {
            const bool body = op.value(QStringLiteral("size")).toDouble() == 9.3 && !op.value(QStringLiteral("bold")).toBool();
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
