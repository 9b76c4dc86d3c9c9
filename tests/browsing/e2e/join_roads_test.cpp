// Processed Patent Web files in every form, from the start window: PatWeb3K prints every record,
// the split writes a file for each, and the page browser joins them back into one page that
// holds every record (support/RoadChecks.h); the page browser over the split's pages in every
// form a user's tools leave them.
#include "browsing/JoinPages.h"
#include "platform/Cp932.h"
#include "platform/PageText.h"
#include "shared/ProgramMarks.h"
#include "support/FrontDoor.h"
#include "support/LoopbackServer.h"
#include "support/OutputRules.h"
#include "support/PatentWebPage.h"
#include "support/RoadChecks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

#include <gtest/gtest.h>

using namespace tovrin;
using namespace tovrin::test::forms;

namespace {

// The page browser's join of `pages` (files of the test data), every page kept, oldest first.
QByteArray joinOf(const QStringList& pages)
{
    std::vector<QStringList> lines;
    for (const QString& page : pages) {
        platform::PageLines read(test::readAll(QStringLiteral(TOVRIN_TEST_DATA "/") + page));
        QStringList l;
        while (const auto line = read.next()) l << *line;
        EXPECT_FALSE(l.isEmpty()) << page.toStdString();
        lines.push_back(l);
    }
    browsing::JoinOptions o;
    o.excludeUnneeded = false;
    o.newestFirst = false;
    return browsing::JoinedFileBytes(lines, {}, QStringLiteral("Joined survey"), o);
}

// What an individual file carries of the page the split made it of, in the form the program
// writes it (a browser writes tags in lower case, values in quotes, "<!…>" as "<!--…-->"): its
// marker line, its title, its number heading with the mark, its memo block, its display title
// and its clip tag.
QStringList carried(const QString& page)
{
    const auto form = [](QString t) {
        return t.toLower()
            .remove(QLatin1Char('"'))
            .replace(QStringLiteral("<!--"), QStringLiteral("<!"))
            .replace(QStringLiteral("-->"), QStringLiteral(">"));
    };
    const auto between = [&](const QString& open, const QString& close) {
        const auto a = shared::findProgramMark(page, open);
        const auto b = a ? shared::findProgramMark(page, close, a.end()) : shared::MarkSpan{};
        return b ? form(page.mid(a.at, b.end() - a.at)) : QStringLiteral("(none: ") + open + QLatin1Char(')');
    };
    // The display title from its "<CENTER>", where the browser may have opened a font before it.
    const auto displayTitle = [](const QString& t) {
        return t.mid(std::max<qsizetype>(0, t.indexOf(QStringLiteral("<center>"))));
    };
    const auto image = shared::findProgramMark(page, shared::kImageTag);
    return {form(page.section(QStringLiteral("\r\n"), 0, 0)),
            between(shared::kPageTitleOpen, shared::kPageTitleClose),
            between(shared::kNumberHeading, QStringLiteral("</B>")),
            between(shared::kMemoStart, shared::kMemoEnd),
            displayTitle(between(shared::kTitleOpen, shared::kTitleClose)),
            image ? form(page.mid(image.at, page.indexOf(QLatin1Char('>'), image.at) + 1 - image.at)) : QString()};
}

} // namespace

TEST(JoinRoads, PrintSplitAndJoinAccountForEveryFormOfAProcessedFile)
{
    // The join of the split's pages as the split wrote them: what a join of the same pages saved
    // again prints and splits into.
    QList<QJsonObject> untouchedPrint;
    std::map<QString, QStringList> untouchedSplit; // file name → what it carries
    for (const auto& form : processedForms()) {
        const QString formText = formName(form.name);
        test::TempDir dir;
        test::LoopbackServer server;
        ProcessedInput input = processedFile(form);
        if (!input.pages.isEmpty()) input.bytes = joinOf(input.pages);
        for (const auto& [path, bytes] : input.served)
            server.on(path.toLatin1(), {200, test::ClipPng(40, 30), "image/png"});
        dir.write(QStringLiteral("data/result.htm"), input.bytes);
        QStringList faults;
        auto run = [&](const QString& folder, const QString& file, const QStringList& steps, const QString& name) {
            QStringList script{QStringLiteral("host patentweb.example.com ") + server.hostPort()};
            script << test::startWindow(dir, folder, file) << steps;
            const auto r = test::runFrontDoor(script, dir.path(), name);
            if (!r.ok) faults << rowFault(name, formText, QStringLiteral("the session failed: ") + r.error);
            return r;
        };
        auto account = [&](const QString& road, const test::FrontDoorRun& r, const QString& text,
                           const RoadShows& shows) {
            if (!r.ok) return;
            const QStringList more =
                accountFor(road, formText, input.holding, {text, r.pictures, r.lastPrompt()}, shows);
            if (!more.isEmpty()) faults << more << QStringLiteral("--- output:\n") + text.left(3000);
        };
        const QString data = dir.file(QStringLiteral("data"));
        const QStringList none{QStringLiteral("No Assignee"), QStringLiteral(" 4 / 3 ")};

        // PatWeb3K, three a page.
        const auto printed =
            run(data, QStringLiteral("result.htm"),
                {QStringLiteral("click KEISIKI.Option1"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK"),
                 QStringLiteral("click KEISIKI.Command1"), QStringLiteral("expect-end")},
                QStringLiteral("PatWeb3K"));
        account(QStringLiteral("PatWeb3K three a page"), printed, printed.printed.join(QLatin1Char('\n')),
                {{}, true, 0, true, {}, none});

        // The split into individual files, then the page browser on their folder, which joins them.
        run(data, QStringLiteral("result.htm"),
            {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK"),
             QStringLiteral("answer OK"), QStringLiteral("click KEISIKI.Command1"), QStringLiteral("expect-end")},
            QStringLiteral("split"));
        QString files;
        for (const auto& f : QDir(dir.file(QStringLiteral("data/result-KOB"))).entryInfoList(QDir::Files, QDir::Name))
            files += platform::cp932::decode(test::readAll(f.filePath())) + QLatin1Char('\n');
        const auto split = test::FrontDoorRun{true};
        // A page the join took in keeps its head lines, its marker among them, in its file.
        account(
            QStringLiteral("the split into individual files"), split, files,
            {{QStringLiteral("abstract")},
             true,
             0,
             false,
             form.pages == JoinedPages::None ? QStringLiteral("<!個別ファイル，") : QStringLiteral("</BODY></HTML>"),
             {},
             true});

        if (form.pages != JoinedPages::None) {
            // The joined file's contents list each page's display title (the translated record's
            // title), as the page holds it.
            const QString text = platform::cp932::decode(input.bytes);
            const QString contents = text.left(text.indexOf(QStringLiteral("<HR>")));
            for (const auto& rec : input.holding.records)
                if (!contents.contains(
                        QRegularExpression(QStringLiteral("\r\n　　　<b>") + QRegularExpression::escape(rec.title),
                                           QRegularExpression::CaseInsensitiveOption)))
                    faults << rowFault(QStringLiteral("the join's contents"), formText,
                                       QStringLiteral("no display title ") + rec.title);
            // Its print and its split are those of the join of the same pages untouched.
            std::map<QString, QStringList> splitCarries;
            for (const auto& f :
                 QDir(dir.file(QStringLiteral("data/result-KOB"))).entryInfoList(QDir::Files, QDir::Name))
                splitCarries[f.fileName()] = carried(platform::cp932::decode(test::readAll(f.filePath())));
            if (form.pages == JoinedPages::AsSplit) {
                untouchedPrint = printed.printOps;
                untouchedSplit = splitCarries;
            } else {
                if (printed.printOps != untouchedPrint) {
                    qsizetype at = 0;
                    while (at < printed.printOps.size() && at < untouchedPrint.size() &&
                           printed.printOps[at] == untouchedPrint[at])
                        ++at;
                    const auto op = [](const QList<QJsonObject>& ops, qsizetype i) {
                        return i < ops.size() ? QString::fromUtf8(QJsonDocument(ops[i]).toJson(QJsonDocument::Compact))
                                              : QStringLiteral("(none)");
                    };
                    faults << rowFault(
                        QStringLiteral("PatWeb3K three a page"), formText,
                        QStringLiteral(
                            "the print log is not that of the join of the pages untouched, from operation %1: ")
                                .arg(at) +
                            op(printed.printOps, at) + QStringLiteral(" in place of ") + op(untouchedPrint, at));
                }
                if (splitCarries != untouchedSplit) {
                    QString what =
                        QStringLiteral("the split's files carry other marks than those of the pages untouched:");
                    for (const auto& [name, carries] : splitCarries)
                        what += QLatin1Char('\n') + name + QStringLiteral(": ") + carries.join(QStringLiteral(" | ")) +
                                QStringLiteral("\n  untouched: ") + untouchedSplit[name].join(QStringLiteral(" | "));
                    faults << rowFault(QStringLiteral("the split into individual files"), formText, what);
                }
            }
        }

        // The page browser shows each file's drawing as it pages: the service has one for each.
        // Its join writes the joined page and leaves the browser open.
        test::LoopbackServer::Reply clip{200, test::ClipPng(40, 30), "image/png"};
        server.onAny(clip);
        const auto joined = run(dir.file(QStringLiteral("data/result-KOB")), {},
                                {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("click KEISIKI.Command1"),
                                 QStringLiteral("click HTMLBrws.Bind"), QStringLiteral("set HTMLBrws.Option2 1"),
                                 QStringLiteral("answer OK"), QStringLiteral("click HTMLBrws.Command3")},
                                QStringLiteral("join"));
        account(QStringLiteral("the page browser's join"), joined,
                platform::cp932::decode(test::readAll(dir.file(QStringLiteral("data/result-KET.htm")))),
                {{QStringLiteral("abstract")}, true, 0, false, {}, {}, true});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The page browser over the split's pages in every form a user's tools leave them: "不要" then
// "不要回復" gives every page back byte for byte; "不要" and "廃棄" with OK delete the page shown
// and leave the others byte for byte; "全図読込" fetches the drawing of every page that names one;
// the join then holds every record but the one discarded.
TEST(JoinRoads, ThePageBrowserOnEveryFormOfAnIndividualPage)
{
    test::TempDir dir;
    test::LoopbackServer server;
    const ProcessedInput input = processedFile(processedForms().front());
    dir.write(QStringLiteral("data/result.htm"), input.bytes);
    auto start = [&](const QString& folder, const QString& file, const QStringList& steps, const QString& name) {
        QStringList script{QStringLiteral("host patentweb.example.com ") + server.hostPort()};
        script << test::startWindow(dir, folder, file) << steps;
        return test::runFrontDoor(script, dir.path(), name);
    };
    const auto split =
        start(dir.file(QStringLiteral("data")), QStringLiteral("result.htm"),
              {QStringLiteral("click KEISIKI.Option5"), QStringLiteral("answer text:Y"), QStringLiteral("answer OK"),
               QStringLiteral("answer OK"), QStringLiteral("click KEISIKI.Command1"), QStringLiteral("expect-end")},
              QStringLiteral("split"));
    ASSERT_TRUE(split.ok) << split.error.toStdString();
    std::map<QString, QByteArray> splitPages; // file name → the split's bytes
    for (const auto& f : QDir(dir.file(QStringLiteral("data/result-KOB"))).entryInfoList(QDir::Files, QDir::Name))
        splitPages[f.fileName()] = test::readAll(f.filePath());
    ASSERT_EQ(splitPages.size(), input.holding.records.size());
    server.onAny({200, test::ClipPng(40, 30), "image/png"});

    QStringList faults;
    int row = 0;
    for (const auto& form : individualForms()) {
        const QString formText = formName(form.name);
        const QString folder = QStringLiteral("f%1/pages-KOB").arg(++row);
        std::map<QString, QByteArray> before;
        for (const auto& [name, bytes] : splitPages) before[name] = individualPage(bytes, form);
        auto write = [&] {
            for (const auto& [name, bytes] : before) dir.write(folder + QLatin1Char('/') + name, bytes);
        };
        auto changed = [&](const QString& road, const QString& gone) {
            for (const auto& [name, bytes] : before) {
                const QString path = dir.file(folder + QLatin1Char('/') + name);
                if (name == gone) {
                    if (QFile::exists(path))
                        faults << rowFault(road, formText, QStringLiteral("the page shown stayed: ") + name);
                } else if (test::readAll(path) != bytes) {
                    faults << rowFault(road, formText, QStringLiteral("a page's bytes changed: ") + name);
                }
            }
        };
        // The page browser from the start window on the folder.
        auto browse = [&](const QStringList& steps, const QString& name) {
            QStringList all{QStringLiteral("click KEISIKI.Option5"), QStringLiteral("click KEISIKI.Command1"),
                            QStringLiteral("click HTMLBrws.Next")};
            all << steps;
            // The pages kept as they were on purpose, also where they disagree with their declaration.
            std::optional<test::rules::AllowWritten> foreign;
            if (form.sameBytes) foreign.emplace(QStringLiteral(".htm"));
            const auto r = start(dir.file(folder), {}, all, name);
            if (!r.ok) faults << rowFault(name, formText, QStringLiteral("the session failed: ") + r.error);
            return r;
        };

        write();
        browse({QStringLiteral("click HTMLBrws.Fuyo"), QStringLiteral("click HTMLBrws.Kaifuku")},
               QStringLiteral("marked and unmarked"));
        changed(QStringLiteral("\"不要\" then \"不要回復\""), {});

        // The page at position 1 is the last of the list: the last file by name.
        const QString shown = before.rbegin()->first;
        QDir(dir.file(folder + QStringLiteral("/dt"))).removeRecursively();
        const auto r = browse({QStringLiteral("click HTMLBrws.Fuyo"), QStringLiteral("answer OK"),
                               QStringLiteral("click HTMLBrws.Trash"), QStringLiteral("answer OK"),
                               QStringLiteral("click HTMLBrws.ZuRead"), QStringLiteral("click HTMLBrws.Bind"),
                               QStringLiteral("answer OK"), QStringLiteral("click HTMLBrws.Command3")},
                              QStringLiteral("discarded, drawings and join"));
        changed(QStringLiteral("\"不要\" then \"廃棄\""), shown);
        Holding kept = input.holding;
        std::erase_if(kept.records, [&](const Record& rec) { return shown.contains(rec.number); });
        if (kept.records.size() + 1 != input.holding.records.size())
            faults << rowFault(QStringLiteral("\"廃棄\""), formText,
                               QStringLiteral("no record is the page shown: ") + shown);
        // A drawing is named after the page's number, which its file's name begins with.
        const QStringList drawings =
            QDir(dir.file(folder + QStringLiteral("/dt"))).entryList({QStringLiteral("*.png")});
        for (const auto& rec : kept.records) {
            const auto page =
                std::find_if(before.begin(), before.end(), [&](const auto& p) { return p.first.contains(rec.number); });
            const bool fetched = page != before.end() &&
                                 std::any_of(drawings.begin(), drawings.end(),
                                             [&](const QString& d) { return page->first.startsWith(d.chopped(4)); });
            if (rec.drawings && !fetched)
                faults << rowFault(QStringLiteral("\"全図読込\""), formText,
                                   QStringLiteral("no drawing fetched for ") + rec.number);
        }
        if (r.ok) {
            const QString joined =
                platform::cp932::decode(test::readAll(dir.file(QStringLiteral("f%1/pages-KET.htm").arg(row))));
            const QStringList more =
                accountFor(QStringLiteral("the page browser's join"), formText, kept, {joined, 0, r.lastPrompt()},
                           {{QStringLiteral("abstract")}, true, 0, false, {}, {}, true});
            if (!more.isEmpty()) faults << more << QStringLiteral("--- output:\n") + joined.left(3000);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
