// Inputs that once broke a reader of outside input (each also kept under fuzz/crashes/).
#include "intake/InputClassifier.h"
#include "jobrunner/Bibliography.h"
#include "jobrunner/SectionExtractor.h"
#include "jobrunner/SortPass.h"
#include "jobrunner/UsBibliography.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "shared/SettingsFile.h"
#include "shared/NumberText.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace tovrin;

// A hand-edited number too large for an int was converted out of range (undefined; in practice
// a negative count). It is held at the range's end.
TEST(ReaderFaults, NumbersPastTheIntRangeAreHeld)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {" 66666666666666666666666666666", kMax},
        {"2147483648", kMax},
        {"2147483647", kMax},
        {"-99999999999", kMin},
        {"12abc", 12},
        {"-7.9", -7},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(shared::leniantInt(QString::fromLatin1(c.text)), c.expected) << c.text;

    test::TempDir dir;
    dir.writeLines(QStringLiteral("QZsrk.INF"),
                   {QStringLiteral("[QZsrk.INF]"), QStringLiteral("サーバ= 66666666666666666666666666666")});
    const auto values = shared::settings::read(dir.path());
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(values->number(QStringLiteral("サーバ=")), kMax);
}

// Heading marks nested in one another: every mark goes, and a long line of nests is read in
// linear time (removal repeated over the whole text took minutes on a line of a few hundred KB).
TEST(ReaderFaults, NestedHeadingMarksGoInOnePass)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<H<H0>0>", ""}, {"<H</H0>0>", ""}, {"</<H0>H0>", ""},      {"a<H0>b</H0>c", "abc"},
        {"<H0<H0>>", ""}, {"<<H0>", "<"},    {"x</H0</H0>>y", "xy"}, {"<H0", "<H0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::withoutHitMarks(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    constexpr int kDepth = 60000;
    const QByteArray line = QByteArray("<H").repeated(kDepth - 1) + "<H0>" + QByteArray("0>").repeated(kDepth - 1) +
                            QByteArray(27, ' ') + "\r\n";
    test::TempDir dir;
    dir.write(QStringLiteral("00012345/usbij"),
              QByteArray("[11]PATENT:").leftJustified(27, ' ') + "5999999\r\n" + line);
    QElapsedTimer timer;
    timer.start();
    const auto record = jobrunner::readUsBibliography(dir.file(QStringLiteral("00012345")));
    EXPECT_LT(timer.elapsed(), 60000); // a linear read takes a fraction of a second; a quadratic one hours
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->PatentNumber, QStringLiteral("5999999"));
}

// One line of 10 MB in every file a document folder holds (a page saved without line ends):
// each reader finishes in a few seconds and cuts what it keeps.
TEST(ReaderFaults, TenMegabyteLineIsReadInLinearTime)
{
    // "【請求項１】" and "【要約】" style text: tags every so often so the readers take the line.
    const QByteArray unit = platform::cp932::encode(QStringLiteral("【特許番号】特許第３１２３４５６号　架空の装置、"));
    QByteArray line;
    while (line.size() < 10 * 1024 * 1024) line += unit;
    line += "\r\n";
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("00012345"));
    for (const char* name : {"bij", "usbij", "CLJ", "field", "abj", "means"})
        dir.write(QStringLiteral("00012345/") + QLatin1String(name), line);

    QElapsedTimer timer;
    const struct {
        const char* what;
        std::function<qsizetype()> run;
    } readers[] = {
        {"bibliography", [&] { return jobrunner::ReadBibliography(folder)->PatentNumber.size(); }},
        {"sort keys",
         [&] {
             return jobrunner::SortKeysFromLines(*platform::readTextLines(folder + QStringLiteral("/bij")), 7)
                 .numberKey.size();
         }},
        {"usbij", [&] { return jobrunner::readUsBibliography(folder)->PatentNumber.size(); }},
        {"sections, printed",
         [&] {
             jobrunner::SectionInput in;
             in.meaning = jobrunner::OutputMeaningOf(QStringLiteral("1"));
             in.patentNumber = QStringLiteral("特許3123456");
             return qsizetype(jobrunner::ExtractSections(in, jobrunner::folderSectionLoader(folder)).outputs.size());
         }},
        {"sections, compact",
         [&] {
             jobrunner::SectionInput in;
             in.meaning = jobrunner::OutputMeaningOf(QStringLiteral("3"));
             return qsizetype(jobrunner::ExtractSections(in, jobrunner::folderSectionLoader(folder)).outputs.size());
         }},
        {"sections, HTML list",
         [&] {
             jobrunner::SectionInput in;
             in.meaning = jobrunner::OutputMeaningOf(QStringLiteral("8"));
             in.meaning.table = jobrunner::ListTable::TitlesFields;
             return qsizetype(jobrunner::ExtractSections(in, jobrunner::folderSectionLoader(folder)).outputs.size());
         }},
        {"input classifier",
         [&] { return qsizetype(intake::ClassifyInputFile(folder + QStringLiteral("/bij")).inputKind); }},
    };
    for (const auto& r : readers) {
        timer.start();
        const qsizetype kept = r.run();
        const qint64 ms = timer.elapsed();
        RecordProperty(r.what, int(ms));
        EXPECT_LT(ms, 120000) << r.what; // linear readers take about a second here; quadratic ones hours
        EXPECT_GE(kept, 0) << r.what;
    }
}
