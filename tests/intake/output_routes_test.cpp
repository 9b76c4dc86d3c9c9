#include "intake/InputClassifier.h"
#include "intake/OptionsStore.h"
#include "intake/OutputMode.h"
#include "jobrunner/OutputRoute.h"
#include "shared/SharedState.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tovrin;
using jobrunner::OutputRoute;

// Every code the options window's rules can store, with every input kind: a row of the runner's
// dispatch table takes it, and a row that ends the job without a window names the code in its
// message. Batch data has a window or an output of the runner for every code, and so has each code
// the rules choose for Patent Web pages alone; the start window's own codes ("PWCit", "PwFam")
// come with Patent Web input.
TEST(OutputRoutes, EveryCodeTheOptionsWindowStoresHasItsRow)
{
    const char* kinds[] = {"", "1", "2", "3", "4", "41", "5", "6", "8"};
    const char* contents[] = {"", "1", "2", "3", "4"};
    const char* sizes[] = {"", "1", "2"};
    const char* lists[] = {"", "1", "2", "3", "4", "5", "6"};
    QSet<QString> seen;
    shared::SharedState st; // large: made once
    auto check = [&](int inputKind, const QString& code, int processed, int kob) {
        const QString key = QStringLiteral("%1:%2:%3:%4").arg(inputKind).arg(code).arg(processed).arg(kob);
        if (seen.contains(key)) return;
        seen.insert(key);
        st.InputKind = inputKind;
        st.OutputModeCode = code;
        st.ProcessedInputFlag = processed;
        st.KobFileInput = kob;
        st.FileCount = kob ? 2 : 0;
        SCOPED_TRACE(testing::Message() << "input " << inputKind << " code " << code.toStdString() << " processed "
                                        << processed << " kob " << kob);
        const OutputRoute* r = jobrunner::FirstRouteFor(st);
        ASSERT_NE(r, nullptr);
        const bool doesTheJob = r->open != jobrunner::RouteOpen::None;
        if (!doesTheJob)
            EXPECT_TRUE(r->unknownCode || r->endCode.contains(QLatin1String("%1"))) << r->endCode.toStdString();
        const bool patentWebCode = QStringList{QStringLiteral("14"), QStringLiteral("2"),     QStringLiteral("8"),
                                               QStringLiteral("41"), QStringLiteral("PWCit"), QStringLiteral("PwFam")}
                                       .contains(code);
        if (inputKind == intake::kBatchInput || (inputKind == intake::kPatentWebInput && patentWebCode)) {
            EXPECT_TRUE(doesTheJob) << "ends with " << r->endCode.toStdString();
            EXPECT_FALSE(r->unknownCode);
        }
    };
    for (int inputKind : {intake::kBatchInput, intake::kUsBatchInput, intake::kPatentWebInput, intake::kMorvelWebInput})
        for (int processed : {0, 1})
            for (int kob : {0, 1})
                for (const char* kind : kinds)
                    for (const char* content : contents)
                        for (const char* size : sizes)
                            for (const char* list : lists) {
                                const intake::OutputMode m = intake::OutputModeCode(
                                    {QString::fromLatin1(kind), QString::fromLatin1(content), QString::fromLatin1(size),
                                     QString::fromLatin1(list), inputKind, processed, kob});
                                if (m.code) check(inputKind, *m.code, processed, kob);
                            }
    for (const char* code : {"PWCit", "PwFam"}) check(intake::kPatentWebInput, QString::fromLatin1(code), 0, 0);
    EXPECT_GE(seen.size(), 150); // every pair was walked, not a few
}

// The runner's own outputs are found by the code's number, as the runner compares batch codes.
TEST(OutputRoutes, RunnerOutputsByCode)
{
    using K = jobrunner::RunnerOutputKind;
    const struct {
        const char* code;
        K kind;
    } cases[] = {{"1", K::Printed}, {"3", K::Printed}, {"31", K::Printed}, {"5", K::List}, {"8", K::List},
                 {"08", K::List},   {"11", K::None},   {"41", K::None},    {"", K::None},  {"PWCit", K::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        shared::SharedState s;
        s.InputKind = shared::kBatchInput;
        s.OutputModeCode = QString::fromLatin1(c.code);
        EXPECT_EQ(jobrunner::RunnerOutputFor(s), c.kind);
    }
}

// "ﾌｧｲﾙ作成" by list kind: batch data writes every kind; US batch data writes the Word, text and
// row lists and its HTML row list, never the title tables ("題名", "題名,分野"), so those are
// said before anything is stored and, set by other means, end the runner's dispatch.
TEST(OutputRoutes, FileKindsTheUsJobWrites)
{
    shared::SharedState st;
    const struct {
        const char* list;
        bool us;
    } cases[] = {{"1", true}, {"2", true}, {"3", true}, {"4", true}, {"5", false}, {"6", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        intake::OptionChoices choices;
        choices.kind = QStringLiteral("6");
        choices.listKind = QString::fromLatin1(c.list);
        for (int inputKind : {intake::kBatchInput, intake::kUsBatchInput}) {
            st.InputKind = inputKind;
            st.ListFileKind = 0;
            EXPECT_EQ(intake::choicesReachAJob(st, choices), inputKind == intake::kBatchInput || c.us) << inputKind;
        }
        shared::SharedState stored = st;
        intake::storeOptions(stored, choices);
        const OutputRoute* r = jobrunner::FirstRouteFor(stored);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->window == QLatin1String("QZUS2"), c.us);
        EXPECT_EQ(r->unknownCode, !c.us);
    }
}

// The HTML list's table form is the state's list kind as its input kind reads it, carried by the
// code's meaning: a Patent Web page has one table, of numbers and titles.
TEST(OutputRoutes, TheHtmlListsTableFormByInputKind)
{
    using jobrunner::ListTable;
    const struct {
        int inputKind;
        const char* code;
        int listFileKind;
        ListTable table;
    } cases[] = {
        {intake::kBatchInput, "8", 2, ListTable::Titles},
        {intake::kBatchInput, "08", 3, ListTable::TitlesFields},
        {intake::kBatchInput, "8", 1, ListTable::None},
        {intake::kBatchInput, "7", 2, ListTable::None}, // a kind left from an HTML list asks nothing of a text list
        {intake::kUsBatchInput, "8", 3, ListTable::TitlesFields},
        {intake::kPatentWebInput, "8", 2, ListTable::NumbersTitles},
        {intake::kPatentWebInput, "8", 3, ListTable::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inputKind) + c.code + std::to_string(c.listFileKind));
        shared::SharedState st;
        st.InputKind = c.inputKind;
        st.OutputModeCode = QString::fromLatin1(c.code);
        st.ListFileKind = c.listFileKind;
        const jobrunner::OutputMeaning m = jobrunner::OutputMeaningOf(st);
        EXPECT_EQ(m.table, c.table);
        EXPECT_EQ(m.titleTable(), c.table == ListTable::Titles || c.table == ListTable::TitlesFields);
        // The US job takes no title table: its HTML list stays with the runner's unknown code.
        if (c.inputKind == intake::kUsBatchInput) EXPECT_EQ(jobrunner::FirstRouteFor(st)->unknownCode, m.titleTable());
    }
}
