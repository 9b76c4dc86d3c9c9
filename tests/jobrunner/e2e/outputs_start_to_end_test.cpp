#include "ScriptRunner.h"
#include "support/Text.h"
#include "platform/Cp932.h"
#include "shared/SettingsFile.h"
#include "support/DocFolderBuilder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {
using tovrin::test::s;

struct Prompt {
    QString kind, text;
};

std::vector<Prompt> prompts(const QString& logPath)
{
    std::vector<Prompt> out;
    for (const auto& line : test::readAll(logPath).split('\n')) {
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        if (e.contains(QStringLiteral("dialog")))
            out.push_back({e.value(QStringLiteral("dialog")).toString(), e.value(QStringLiteral("text")).toString()});
    }
    return out;
}

using tovrin::test::pdfText;

int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const auto& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Three fictional documents of a batch transfer, in folders named by ten digits as the start
// window expects of a batch; the second one is marked not needed.
std::vector<test::DocFolderBuilder> threeDocuments()
{
    std::vector<test::DocFolderBuilder> docs;
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        auto d = test::DocFolderBuilder(QStringLiteral("20010%1").arg(i, 5, 10, QLatin1Char('0')))
                     .tag(s(u"公開番号"), s(u"特開２００１－００００１") + QChar(u'０' + i))
                     .applicant(s(u"株式会社架空精機") + n)
                     .ipc({QStringLiteral("B41J  2/0") + n})
                     .title(s(u"架空の装置") + n)
                     .field({s(u"【技術分野】【０００１】本発明は、架空の装置") + n + s(u"に関する。")})
                     .abstract({s(u"【課題】架空の課題") + n + s(u"を解決する。")})
                     .means({s(u"【課題を解決するための手段】架空の手段") + n + s(u"を用いる。")});
        if (i != 3) d.drawing(); // the third has no front drawing
        if (i == 2) d.mark(QStringLiteral("1"));
        docs.push_back(d);
    }
    return docs;
}
} // namespace

// Each of the runner's own outputs as a user reaches it: the start window with the batch
// folder, the options window's buttons, "設定", the count question, the job and its end message.
// The printed kinds go to a PDF read back by pdftotext; the list kinds are read from their file.
TEST(OutputsStartToEnd, EveryOutputKindFromTheStartWindowToTheEndMessage)
{
    struct Case {
        const char* name;
        QString savedKind;      // "種類=" of the settings file before the start ("" keeps the default)
        QStringList clicks;     // KEISIKI controls clicked, in order
        QString fileAnswer;     // answer to the output-file confirmation ("" when there is none)
        QString listFile;       // file expected beside the batch folder ("" for printed output)
        QString code;           // OutputModeCode the options give
        int listFileKind;       // ListFileKind the options give (-1: not checked)
        QStringList expected;   // in the PDF text or the list file
        QStringList unexpected; // not in it
        std::vector<std::pair<QString, int>> counts = {}; // how often a text stands in it
    } cases[] = {
        // "不要除く": the marked second document stays out and the counts are printed.
        {"three a page",
         {},
         {QStringLiteral("Option1"), QStringLiteral("Option11"), QStringLiteral("Option33")},
         {},
         {},
         QStringLiteral("1"),
         -1,
         {s(u"架空の装置1"), s(u"架空の装置3"), s(u"特開2001-000011"), s(u"全件= 3"), s(u"必要= 2"), s(u"不要= 1")},
         {s(u"架空の装置2")}},
        // The contents list is chosen only through the saved settings: its option is not shown.
        {"contents list",
         QStringLiteral("41"),
         {},
         {},
         {},
         QStringLiteral("31"),
         -1,
         {s(u"架空の装置1"), s(u"架空の装置2"), s(u"架空の装置3"), s(u"1 / 3"), s(u"3 / 3")},
         {}},
        {"compact pages",
         {},
         {QStringLiteral("Option22"), QStringLiteral("Option11")},
         {},
         {},
         QStringLiteral("3"),
         -1,
         {s(u"架空の課題2を解決する。"), s(u"架空の装置3")},
         {}},
        {"word list",
         {},
         {QStringLiteral("Option5"), QStringLiteral("Option18")},
         QStringLiteral("text:L.TXT"),
         QStringLiteral("L.doc"),
         QStringLiteral("5"),
         -1,
         {QStringLiteral("{\\rtf1"), QStringLiteral("2001-000013"), QStringLiteral("B41J 2/03\\par")},
         {},
         // newest first: the third document has no drawing, the other two one each
         {{QStringLiteral("\\page"), 2}, {QStringLiteral("{\\pict\\pngblip"), 2}}},
        // The confirmation is taken as offered: the day's default text-list name.
        {"text list",
         {},
         {QStringLiteral("Option5"), QStringLiteral("Option19")},
         QStringLiteral("OK"),
         QStringLiteral("QZ261212.TXT"),
         QStringLiteral("6"),
         -1,
         {QStringLiteral("- 1 -     -Morvel-"), QStringLiteral("- 3 -     -Morvel-"), s(u"架空の装置2")},
         {}},
        {"field list",
         {},
         {QStringLiteral("Option5"), QStringLiteral("Option20")},
         QStringLiteral("text:F7.TXT"),
         QStringLiteral("F7.TXT"),
         QStringLiteral("7"),
         -1,
         {s(u"特許リスト 　( 3件) "), s(u"架空の装置2"), QStringLiteral("--- End of Data ---     TovrinEx")},
         {}},
        // The saved settings choose the second server only: links go to it alone.
        {"html list",
         {},
         {QStringLiteral("Option5"), QStringLiteral("Option21")},
         QStringLiteral("text:L8.HTM"),
         QStringLiteral("L8.HTM"),
         QStringLiteral("8"),
         -1,
         {QStringLiteral("charset=Shift_JIS"), s(u"<B>架空の装置1</B>；架空の課題1を解決する。"),
          QStringLiteral("http://k.example.test/pat_www/document?"), QStringLiteral("</BODY></HTML>")},
         {QStringLiteral("http://i.example.test/")}},
        {"html table by title",
         {},
         {QStringLiteral("Option5"), QStringLiteral("Option37")},
         QStringLiteral("text:T2.HTM"),
         QStringLiteral("T2.HTM"),
         QStringLiteral("8"),
         2,
         {s(u"<table border=1>"), s(u"<td width=\"50%\">架空の装置3"), s(u"<td width=\"20%\">架空精機2")},
         {}},
        {"html table by title and field",
         {},
         {QStringLiteral("Option5"), QStringLiteral("Option38")},
         QStringLiteral("text:T3.HTM"),
         QStringLiteral("T3.HTM"),
         QStringLiteral("8"),
         3,
         {s(u"<table border=1>"), s(u"<td width=\"25%\">架空の装置3"), s(u"<td width=\"35%\">架空の課題1を解決する。")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const QString prog = dir.mkdir(QStringLiteral("prog"));
        const QString root = dir.mkdir(QStringLiteral("root"));
        const QString batch = root + QStringLiteral("/batch");
        test::writeBatch(batch, threeDocuments());
        if (!c.savedKind.isEmpty()) {
            QStringList lines = shared::settings::defaultLines(QString(), batch);
            lines.replaceInStrings(QRegularExpression(s(u"^種類=.*$")), s(u"種類=") + c.savedKind);
            dir.writeLines(QStringLiteral("prog/QZsrk.INF"), lines);
        }

        QStringList script = {
            QStringLiteral("program-folder ") + prog,    QStringLiteral("data-root ") + root,
            QStringLiteral("today 2026-12-12 10:00:00"), QStringLiteral("open FileSel"),
            QStringLiteral("set FileSel.Dir1 ") + batch, QStringLiteral("click FileSel.Command1"),
        };
        for (const auto& control : c.clicks) script << QStringLiteral("click KEISIKI.") + control;
        script << QStringLiteral("set KEISIKI.Text13 i.example.test")
               << QStringLiteral("set KEISIKI.Text14 k.example.test");
        if (!c.fileAnswer.isEmpty()) script << QStringLiteral("answer ") + c.fileAnswer;
        script << QStringLiteral("answer text:Y") << QStringLiteral("answer OK")
               << QStringLiteral("click KEISIKI.Command1") << QStringLiteral("expect-end");

        drive::ScriptRunner::Options options;
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("out.pdf"));
        options.statePath = dir.file(QStringLiteral("state.json"));
        {
            drive::ScriptRunner runner(options);
            ASSERT_TRUE(runner.run(script, QStringLiteral("outputs"))) << runner.error().toStdString();
        }

        // The prompts the user met, in order: the file name (list kinds), the count question, the end.
        const auto seen = prompts(options.logPath);
        QStringList kinds;
        for (const auto& p : seen) kinds << p.kind + QLatin1Char(':') + p.text;
        ASSERT_GE(seen.size(), 2u) << kinds.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(seen.back().text, s(u"終了 (QZAB2-2) ERC=910")) << kinds.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(seen[seen.size() - 2].kind, QStringLiteral("input"));
        EXPECT_TRUE(seen[seen.size() - 2].text.contains(s(u"件数は妥当ですか？")));
        EXPECT_EQ(seen.size(), c.fileAnswer.isEmpty() ? 2u : 3u) << kinds.join(QLatin1Char('\n')).toStdString();

        const auto state = QJsonDocument::fromJson(test::readAll(options.statePath)).object();
        EXPECT_EQ(state.value(QStringLiteral("OutputModeCode")).toString(), c.code);
        if (c.listFileKind >= 0) EXPECT_EQ(state.value(QStringLiteral("ListFileKind")).toInt(), c.listFileKind);

        QString text;
        if (c.listFile.isEmpty()) {
            EXPECT_GE(pdfPages(options.pdfPath), 1);
            text = pdfText(options.pdfPath);
        } else {
            EXPECT_FALSE(QFile::exists(options.pdfPath));
            const QString path = root + QLatin1Char('/') + c.listFile; // the batch folder's parent
            if (!QFile::exists(path)) {
                QProcess find;
                find.start(QStringLiteral("find"), {dir.file(QString()), QStringLiteral("-type"), QStringLiteral("f")});
                find.waitForFinished();
                FAIL() << find.readAllStandardOutput().toStdString();
            }
            const QByteArray bytes = test::readAll(path);
            EXPECT_TRUE(bytes.contains("\r\n"));
            text = platform::cp932::decode(bytes);
        }
        for (const auto& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.left(3000).toStdString();
        for (const auto& e : c.unexpected) EXPECT_FALSE(text.contains(e)) << e.toStdString();
        for (const auto& [e, n] : c.counts) EXPECT_EQ(text.count(e), n) << e.toStdString();
        EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/tokkyo.bmp")));
        EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/tokkyo.tif")));
    }
}
