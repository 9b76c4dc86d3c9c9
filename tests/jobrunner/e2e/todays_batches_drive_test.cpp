// Batches of this year's documents as they come, on the road a user takes: the start window with
// the batch folder, the options window, the job.
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"
#include "support/Text.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using test::s;

struct TodaysRun {
    test::TempDir dir;
    QString prog = dir.mkdir(QStringLiteral("prog"));
    QString root = dir.mkdir(QStringLiteral("root"));
    QString batch = root + QStringLiteral("/batch");
    drive::ScriptRunner::Options options;
    QString error;

    TodaysRun()
    {
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("out.pdf"));
    }
    // The start window on the batch folder, the options window's clicks and sets, "設定", then
    // the answers and the steps that follow.
    bool run(const QStringList& options_, const QStringList& tail)
    {
        QStringList script = {QStringLiteral("program-folder ") + prog,    QStringLiteral("data-root ") + root,
                              QStringLiteral("today 2026-12-14 10:00:00"), QStringLiteral("open FileSel"),
                              QStringLiteral("set FileSel.Dir1 ") + batch, QStringLiteral("click FileSel.Command1")};
        script << options_ << tail;
        drive::ScriptRunner runner(options);
        const bool ok = runner.run(script, QStringLiteral("todays"));
        error = runner.error();
        return ok;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& e : test::logEntries(options.logPath))
            if (e.contains(QStringLiteral("dialog"))) out << e.value(QStringLiteral("text")).toString();
        return out;
    }
    QJsonObject dump(const QString& control) const
    {
        for (const auto& e : test::logEntries(options.logPath))
            if (e.value(QStringLiteral("control")).toString() == control) return e;
        return {};
    }
};

// A publication of 2026 whose number line ends in its bracketed form "(P2026-…A)".
test::DocFolderBuilder publication(const QString& serial, const QString& title)
{
    return test::DocFolderBuilder(QStringLiteral("2026") + serial)
        .tag(s(u"公開番号"), s(u"特開２０２６－") + test::fullWidthNumber(serial.toInt(), 6) +
                                 QStringLiteral("(P2026-") + serial + QStringLiteral("A)"))
        .tag(s(u"公開日"), s(u"令和８年１２月３日(2026.12.3)"))
        .applicant(s(u"株式会社架空精機"))
        .title(title)
        .field({s(u"【技術分野】"), s(u"【０００１】本発明は、") + title + s(u"の製造方法に関する。")});
}

} // namespace

// Four publications of one year come in number order in list "7" by "番号（古い順）", reversed by
// "番号（新しい順）", and in number order within one applicant by "出願人（昇順）", though the
// serial's last digits alone would order them otherwise.
TEST(TodaysBatches, PublicationsOfOneYearComeInNumberOrder)
{
    const std::pair<const char*, const char16_t*> docs[] = {
        {"200011", u"架空装置Ｄ"}, {"055501", u"架空装置Ａ"}, {"123456", u"架空装置Ｃ"}, {"105501", u"架空装置Ｂ"}};
    // One applicant for all four: the applicant order's second key, the number, decides.
    for (const auto& [order, reversed] : {std::pair{u"番号（古い順）", false}, std::pair{u"番号（新しい順）", true},
                                          std::pair{u"出願人（昇順）", false}}) {
        SCOPED_TRACE(s(order).toStdString());
        TodaysRun r;
        std::vector<test::DocFolderBuilder> builders;
        for (const auto& [serial, title] : docs) builders.push_back(publication(QString::fromLatin1(serial), s(title)));
        test::writeBatch(r.batch, builders);
        ASSERT_TRUE(
            r.run({QStringLiteral("click KEISIKI.Option5"), QStringLiteral("click KEISIKI.Option20"),
                   QStringLiteral("set KEISIKI.Combo2 ") + s(order)},
                  {QStringLiteral("answer text:F7.TXT"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK"),
                   QStringLiteral("click KEISIKI.Command1"), QStringLiteral("expect-end")}))
            << r.error.toStdString();
        const QString list = platform::cp932::decode(test::readAll(r.root + QStringLiteral("/F7.TXT")));
        QList<qsizetype> at;
        for (const char* serial : {"055501", "105501", "123456", "200011"}) {
            at << list.indexOf(QStringLiteral("2026-") + QString::fromLatin1(serial));
            ASSERT_GE(at.back(), 0) << serial << "\n" << list.toStdString();
        }
        for (int i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] > at[i - 1], !reversed) << list.toStdString();
        EXPECT_EQ(r.messages().back(), s(u"終了 (QZAB2-2) ERC=910"));
    }
}

// Folders named by a publication's ten digits and one by a registered patent's seven: each batch
// printer prints all four. A browser's "…_files" folder beside them is named before anything
// prints, and nothing does.
TEST(TodaysBatches, RegisteredFolderPrintsAndAStrayFolderIsNamed)
{
    const std::pair<const char*, const char*> printers[] = {
        {"Option1", " 終了 (QZAB21-1) "}, {"Option2", "終了 (QZAB22)"}, {"Option22", "終了 (QZAB212-1)"}};
    for (const bool stray : {false, true}) {
        for (const auto& [option, end] : printers) {
            SCOPED_TRACE(std::string(option) + (stray ? " with a _files folder" : ""));
            TodaysRun r;
            std::vector<test::DocFolderBuilder> builders;
            for (const char* serial : {"055501", "105501", "123456"})
                builders.push_back(
                    publication(QString::fromLatin1(serial), s(u"公開装置") + QString::fromLatin1(serial)));
            builders.push_back(test::DocFolderBuilder(QStringLiteral("7123456"))
                                   .tag(s(u"特許番号"), s(u"特許第７１２３４５６号(P7123456)"))
                                   .tag(s(u"登録日"), s(u"令和８年１１月２日(2026.11.2)"))
                                   .applicant(s(u"株式会社架空精機"), s(u"特許権者"))
                                   .title(s(u"登録装置")));
            test::writeBatch(r.batch, builders);
            const QString files = r.batch + QStringLiteral("/2026055501_files");
            if (stray)
                r.dir.writeLines(QStringLiteral("root/batch/2026055501_files/style.css"), {QStringLiteral("p{}")});
            const bool ok = r.run({QStringLiteral("click KEISIKI.") + QString::fromLatin1(option)},
                                  {stray ? QStringLiteral("answer OK") : QStringLiteral("answer text:Y"),
                                   QStringLiteral("answer OK"), QStringLiteral("click KEISIKI.Command1"),
                                   QStringLiteral("expect-end")});
            const QStringList seen = r.messages();
            ASSERT_TRUE(ok) << r.error.toStdString() << "\n" << seen.join(QLatin1Char('\n')).toStdString();
            if (stray) {
                EXPECT_TRUE(seen.contains(s(u"エラー ･･･特許番号以外のものが指示されています。\nフォルダ： ") + files))
                    << seen.join(QLatin1Char('\n')).toStdString();
                EXPECT_FALSE(QFile::exists(r.options.pdfPath) && !test::pdfText(r.options.pdfPath).trimmed().isEmpty());
                continue;
            }
            EXPECT_EQ(seen.back(), QString::fromUtf8(end)) << seen.join(QLatin1Char('\n')).toStdString();
            const QString text = test::pdfText(r.options.pdfPath);
            for (const QString& title :
                 {s(u"公開装置055501"), s(u"公開装置105501"), s(u"公開装置123456"), s(u"登録装置")})
                EXPECT_TRUE(text.contains(title)) << title.toStdString() << "\n" << text.toStdString();
        }
    }
}

// The viewer on a means file written as today's publications write it: the heading on its line,
// the numbered paragraph below. The means shows on the screen and prints.
TEST(TodaysBatches, ViewerShowsAndPrintsTheMeansUnderItsHeading)
{
    TodaysRun r;
    test::writeBatch(r.batch,
                     {publication(QStringLiteral("055501"), s(u"架空の充電器"))
                          .claims({s(u"【請求項１】"), s(u"蓄電層を有する充電器。")})
                          .means({s(u"【課題を解決するための手段】"),
                                  s(u"【０００５】本装置は、正極と負極の間に蓄電層を備えた構成を特徴とする。")})});
    ASSERT_TRUE(
        r.run({QStringLiteral("click KEISIKI.Option3")},
              {QStringLiteral("click KEISIKI.Command1"), QStringLiteral("click QZAB24.Command1"),
               QStringLiteral("dump QZAB24.Text1"), QStringLiteral("answer text:1"),
               QStringLiteral("click QZAB24.Command3"), QStringLiteral("answer Yes"), QStringLiteral("answer No"),
               QStringLiteral("click QZAB24.Command4"), QStringLiteral("expect-end")}))
        << r.error.toStdString() << "\n"
        << r.messages().join(QLatin1Char('\n')).toStdString();
    const QString means = s(u"●【手段】本装置は、正極と負極の間に蓄電層を備えた構成を特徴とする。");
    const QString shown = r.dump(QStringLiteral("QZAB24.Text1")).value(QStringLiteral("text")).toString();
    EXPECT_TRUE(shown.contains(means)) << shown.toStdString();
    const QString printed = test::pdfText(r.options.pdfPath).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(printed.contains(means)) << printed.toStdString();
}
