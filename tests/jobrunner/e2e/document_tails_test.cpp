// What older copying tools leave in a batch, on the road a user takes (start window, options
// window, job): text files that end in a DOS end-of-file byte or NUL padding read as the same
// files without it, and a front drawing that is no file is named at the end of the Word list.
#include "support/BatchRoads.h"
#include "support/HostileFiles.h"
#include "support/Text.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {

struct TailRun {
    QString error;  // empty when the session ran to its end
    QString output; // the list written, or the texts printed; the screen's dumps after them
    QString end;    // the last message
};

// Runs `road` on `b` (its folders altered by `alter` once written); every path of the run's own
// folder reads "<dir>", so two runs compare.
TailRun runTailRoad(const BatchRoad& road, const FormBatch& b, const std::function<void(const QString&)>& alter = {})
{
    test::TempDir dir;
    const QString batch = dir.file(QStringLiteral("root/batch"));
    test::writeBatch(batch, b.docs);
    if (alter) alter(batch);
    QStringList script = test::startWindow(dir, batch);
    for (const auto& c : road.clicks) script << QStringLiteral("click KEISIKI.") + c;
    script << QStringLiteral("set KEISIKI.Combo2 #0");
    if (!road.listFile.isEmpty()) script << QStringLiteral("answer text:") + road.listFile;
    if (road.countQuestion) script << QStringLiteral("answer text:Y");
    if (road.steps.isEmpty()) script << QStringLiteral("answer OK");
    script << QStringLiteral("click KEISIKI.Command1") << road.steps << QStringLiteral("expect-end");
    const auto run = test::runFrontDoor(script, dir.path(), QStringLiteral("tails"));
    TailRun out;
    if (!run.ok) out.error = run.error + QStringLiteral(" | ") + run.prompts.join(QStringLiteral(" | "));
    if (road.listFile.isEmpty()) out.output = run.printed.join(QLatin1Char('\n'));
    else if (road.listFile.endsWith(QStringLiteral(".doc")))
        out.output = rtfOutput(test::readAll(dir.file(QStringLiteral("root/") + road.listFile))).text;
    else out.output = platform::cp932::decode(test::readAll(dir.file(QStringLiteral("root/") + road.listFile)));
    if (!road.screen.isEmpty())
        out.output += QStringLiteral("\n--- screen\n") + run.dumpedTexts(road.screen).join(QLatin1Char('\n'));
    out.end = run.lastPrompt();
    out.output.replace(dir.path(), QStringLiteral("<dir>"));
    out.end.replace(dir.path(), QStringLiteral("<dir>"));
    return out;
}

} // namespace

TEST(DocumentTails, TextFilesEndingInAnEndOfFileByteOrNulPaddingGiveTheOutputsOfTheSameFilesWithout)
{
    BatchRoad viewer{"the viewer's screen and print (code 41)", {QStringLiteral("Option3")}};
    viewer.countQuestion = false;
    viewer.screen = QStringLiteral("QZAB24.Text1");
    for (int i = 0; i < 4; ++i)
        viewer.steps << QStringLiteral("click QZAB24.Command1") << QStringLiteral("dump QZAB24.Text1");
    viewer.steps << QStringLiteral("answer text:ALL") << QStringLiteral("answer text:Y")
                 << QStringLiteral("click QZAB24.Command3") << QStringLiteral("answer Yes")
                 << QStringLiteral("answer No") << QStringLiteral("click QZAB24.Command4");
    const BatchRoad roads[] = {
        {"text list (code 6)", {QStringLiteral("Option5"), QStringLiteral("Option19")}, {}, QStringLiteral("T6.TXT")},
        {"three a page without drawings (code 1)", {QStringLiteral("Option1"), QStringLiteral("Option11")}},
        viewer,
    };
    int tailForms = 0;
    for (const auto& form : batchForms()) {
        if (form.tail == test::TextTail::None) continue;
        ++tailForms;
        BatchForm plain = form;
        plain.tail = test::TextTail::None;
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.name) + " on " + form.name);
            const TailRun withTail = runTailRoad(road, formBatch(form));
            const TailRun without = runTailRoad(road, formBatch(plain));
            ASSERT_TRUE(withTail.error.isEmpty()) << withTail.error.toStdString();
            ASSERT_TRUE(without.error.isEmpty()) << without.error.toStdString();
            EXPECT_FALSE(without.output.isEmpty());
            EXPECT_EQ(withTail.output.toStdString(), without.output.toStdString());
            EXPECT_EQ(withTail.end.toStdString(), without.end.toStdString());
            EXPECT_FALSE(withTail.output.contains(QChar(0)) || withTail.output.contains(QChar(0x1A)));
        }
    }
    EXPECT_EQ(tailForms, 2); // the end-of-file byte and the NUL padding
}

// A front drawing that is a link to a device is passed over by the Word list and named at its
// end, as the batch printers name it; the other drawings are pasted.
TEST(DocumentTails, TheWordListNamesAFrontDrawingItPassedOver)
{
    const BatchRoad word{
        "Word list (code 5)", {QStringLiteral("Option5"), QStringLiteral("Option18")}, {}, QStringLiteral("W5.doc")};
    const FormBatch b = formBatch(batchForms().front());
    const QString linked = QStringLiteral("2026060123/000002");
    const TailRun run = runTailRoad(word, b, [&](const QString& batch) {
        QFile::remove(batch + QLatin1Char('/') + linked);
        ASSERT_TRUE(test::linkToDevZero(batch + QLatin1Char('/') + linked));
    });
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    EXPECT_EQ(run.end.count(linked + test::s(u"（通常のファイルではありません）")), 1) << run.end.toStdString();
    EXPECT_TRUE(run.end.contains(test::s(u"次のファイルは読めないため，無いものとして処理しました（1件）")))
        << run.end.toStdString();
}
