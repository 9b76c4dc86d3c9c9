// The page browser on pages an outsider shapes into many short lines, driven through its window as
// a user drives it: each page of the folder holds 15 MB of line ends, of "x" lines or of " " lines
// beside the same bytes as blanks on one line, in a child whose address space is bounded from what
// the blanks took. Showing a page, marking it, taking the mark out, the discard's check, the memo
// editor's save and the join must each give what the blanks gave.
#include "browsing/PageFiles.h"
#include "browsing/ui/HTMLBrws.h"
#include "browsing/ui/HTMLsrc.h"
#include "browsing/ui/Register.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "support/AddressLimit.h"
#include "support/LineShapes.h"
#include "support/OutputRules.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <gtest/gtest.h>

#include <malloc.h>

using namespace tovrin;

namespace browser_shapes {

using namespace test::line_shapes;

// Within the page browser's bound.
constexpr qint64 kFillerBytes = kShapeBytes - kMB;

// While one lives, the engine behind the window is kept from loading the pages' views: what it
// costs is the engine's, not the readers' of the page browser.
struct NoViewLoads : QWebEngineUrlRequestInterceptor {
    NoViewLoads() { QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(this); }
    ~NoViewLoads() override { QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(nullptr); }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.requestUrl().isLocalFile()) info.block(true);
    }
};

// A page as the splitter writes it, the shape between its memo block and its abstract.
void writePage(const test::TempDir& dir, const QString& folder, const QString& number, Shape shape)
{
    const QStringList head{
        QStringLiteral("<HTML><!個別ファイル，Tovrin，Patent Web>"),
        QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
        QStringLiteral("<TITLE>") + number + QStringLiteral("</TITLE>"),
        QStringLiteral("<BODY><!TITL>Fictional gadget ") + number + QStringLiteral("<!/TITL>"),
        QStringLiteral("<CENTER><B>") + number + QStringLiteral("</B></CENTER>"),
        QStringLiteral("<!■メモ><font color=#dd0099>【メモ】 </font><!■><br>"),
        QStringLiteral("<P>-</P>")};
    const QStringList tail{
        QStringLiteral("<B>Abstract:</B> A fictional gadget."),
        QStringLiteral("<IMAGE width=200 Align=left src=\"http://pw.test/cgi-bin/getclip?ticket=&patent=C1\">"),
        QStringLiteral("</BODY></HTML>")};
    const auto bytes = [](const QStringList& lines) {
        return platform::cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    writeShaped(dir, folder + QLatin1Char('/') + number + QStringLiteral(".htm"), bytes(head), shape, bytes(tail),
                kFillerBytes);
}

// A file the browser wrote, with each shape's filler (between "<P>-</P>" and the abstract, its
// line ends as the file has them) in place of "[filler]" when it holds what the page held, else
// "[changed filler]": what must be the same for every shape. Empty when there is no such file.
QString withoutFiller(const QString& path, Shape shape)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    const QByteArray want = filler(shape, kFillerBytes);
    const QByteArray open("<P>-</P>\r\n");
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at; (at = bytes.indexOf(open, from)) >= 0;) {
        const qsizetype start = at + open.size();
        const qsizetype end = bytes.indexOf("<B>Abstract:", start);
        if (end < 0) break;
        out += bytes.mid(from, start - from);
        // Byte for byte what the page held, a CR before each LF or not.
        qsizetype k = 0;
        bool same = true;
        for (qsizetype i = start; i < end && same; ++i) {
            if (bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n') continue;
            same = k < want.size() && bytes[i] == want[k++];
        }
        out += same && k == want.size() ? "[filler]" : "[changed filler]";
        from = end;
    }
    out += bytes.mid(from);
    return QString::fromLatin1(out.toPercentEncoding(" <>\"=/:!#&,.?()'[]-_;"));
}

// What a user does in the browser, in two halves that run apart: showing, marking, unmarking and
// the discard's check; joining, the memo and the discard.
enum class Steps { Marks, JoinMemoDiscard };

// The browser on `folder` (two pages), as a user goes through it: what it wrote and said at each
// step, the folder named "F".
QString browse(const test::TempDir& dir, const QString& folder, Shape shape, Steps steps)
{
    test::TestSession ts;
    browsing::ui::registerWindows(ts.windows);
    // No drawing service: the pages show without drawings.
    ts.http.hostMap().insert(QStringLiteral("patentweb.example.com"), QStringLiteral("127.0.0.1:1"));
    auto& s = ts.state();
    s.SourceFolder = folder;
    s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    s.ProductTitle = QStringLiteral("Tovrin");
    s.HeaderText = QStringLiteral("Shapes");
    const QString first = folder + QStringLiteral("/US1000001B1.htm");
    const QString second = folder + QStringLiteral("/US1000002B1.htm");
    s.InputFiles[0] = first;
    s.InputFiles[1] = second;
    s.FileCount = 2;
    QStringList out;
    const QString view = browsing::ViewPath(folder);
    ts.windows.load(QStringLiteral("HTMLBrws"));
    auto* b = qobject_cast<browsing::ui::HTMLBrws*>(ts.windows.find(QStringLiteral("HTMLBrws")));
    if (!b) return {};
    b->buttonClick(QStringLiteral("Next")); // position 1: the second page
    out << QStringLiteral("view:") + withoutFiller(view, shape);
    if (steps == Steps::Marks) {
        b->buttonClick(QStringLiteral("Fuyo"));
        out << QStringLiteral("marked:") + withoutFiller(second, shape)
            << QStringLiteral("marked view:") + withoutFiller(view, shape);
        // The discard asks, and Cancel keeps the page.
        ts.dialogs.queue(QStringLiteral("Cancel"));
        b->buttonClick(QStringLiteral("Trash"));
        b->buttonClick(QStringLiteral("Kaifuku"));
        out << QStringLiteral("unmarked:") + withoutFiller(second, shape);
        // Not marked, the page is read through and not discarded.
        ts.dialogs.queue(QStringLiteral("OK"));
        b->buttonClick(QStringLiteral("Trash"));
        out << QStringLiteral("kept:") + QString::number(QFile::exists(second)) + QString::number(s.FileCount);
    } else {
        // The two pages joined through the join button.
        b->buttonClick(QStringLiteral("Bind"));
        ts.dialogs.queue(QStringLiteral("OK"));
        b->findChild<QAbstractButton*>(QStringLiteral("Command3"))->click();
        const QString joined = b->findChild<QLineEdit*>(QStringLiteral("Text4"))->text();
        out << QStringLiteral("joined:") + withoutFiller(joined, shape);
        // A memo of two lines, saved.
        b->buttonClick(QStringLiteral("Source"));
        auto* memo = qobject_cast<browsing::ui::HTMLsrc*>(ts.windows.find(QStringLiteral("HTMLsrc")));
        if (!memo) return {};
        out << memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
        memo->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))
            ->setPlainText(QStringLiteral("【メモ】 shapes\nsecond"));
        const bool saved = memo->saveMemo();
        out << QStringLiteral("saved:") + QString::number(saved) + withoutFiller(second, shape)
            << QStringLiteral("memo view:") + withoutFiller(view, shape);
        // Marked and discarded.
        b->buttonClick(QStringLiteral("Fuyo"));
        ts.dialogs.queue(QStringLiteral("OK"));
        b->buttonClick(QStringLiteral("Trash"));
        out << QStringLiteral("discarded:") + QString::number(!QFile::exists(second)) + QString::number(s.FileCount);
    }
    out << ts.dialogs.messages();
    if (!ts.dialogs.unanswered.isEmpty()) out << QStringLiteral("unanswered");
    return out.join(u'\n').replace(folder, QStringLiteral("F"));
}

// The browser's steps on the blanks' pages, then on the pages of `shape`, in a child process.
void walkBrowser(Shape shape, Steps steps)
{
    test::TempDir dir;
    // The output rules read each written file whole, several times its size: their cost, not the
    // readers' (the window tests of small pages hold the rules on these outputs). The heap hands
    // large blocks back at once and keeps one arena, so that the address space follows what the
    // program holds, not blocks it let go nor 64 MB kept for each thread that allocates.
    const test::rules::PassOverWritten passOver;
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 1);
    const NoViewLoads noViewLoads;
    // The browser's engine set up before anything is measured: the first window starts it.
    {
        test::TestSession ts;
        browsing::ui::registerWindows(ts.windows);
        ts.http.hostMap().insert(QStringLiteral("patentweb.example.com"), QStringLiteral("127.0.0.1:1"));
        ts.state().SourceFolder = dir.mkdir(QStringLiteral("warm-KOB"));
        ts.windows.load(QStringLiteral("HTMLBrws"));
        ts.events.wait(500);
    }
    const QString done = steps == Steps::Marks ? QStringLiteral("kept:1") : QStringLiteral("discarded:1");
    walkShapes(
        [&](Shape shape) {
            dir.mkdir(QStringLiteral("shape%1-KOB").arg(int(shape)));
            writePage(dir, QStringLiteral("shape%1-KOB").arg(int(shape)), QStringLiteral("US1000001B1"), shape);
            writePage(dir, QStringLiteral("shape%1-KOB").arg(int(shape)), QStringLiteral("US1000002B1"), shape);
            return QString::number(int(shape));
        },
        [&](const QString& n) {
            const Shape shape = Shape(n.toInt());
            const QString folder = dir.file(QStringLiteral("shape%1-KOB").arg(n));
            QString walked = browse(dir, folder, shape, steps);
            // Every step's file holds the page's filler as it was.
            if (walked.contains(QStringLiteral("[changed filler]")) || !walked.contains(done)) {
                ADD_FAILURE() << walked.left(4000).toStdString();
                return QString();
            }
            return walked.replace(QStringLiteral("shape%1-KET").arg(n), QStringLiteral("KET"));
        },
        kFillerBytes, {shape});
}

// One shape and half the steps a test: each walk of 32 MB of pages takes long, and the tests run
// in shards of their own.
struct BrowserWalk {
    Shape shape;
    Steps steps;
    const char* name;
};

} // namespace browser_shapes

class BrowserLineShapes : public ::testing::TestWithParam<browser_shapes::BrowserWalk> {};

TEST_P(BrowserLineShapes, ShowsMarksEditsAndJoinsPagesAtTheCostOfTheirContent)
{
    if (!test::inAddressLimitChild()) return test::runInAddressLimitChild();
    browser_shapes::walkBrowser(GetParam().shape, GetParam().steps);
}

using browser_shapes::BrowserWalk;
using browser_shapes::Steps;
using test::line_shapes::Shape;
INSTANTIATE_TEST_SUITE_P(EachShape, BrowserLineShapes,
                         ::testing::Values(BrowserWalk{Shape::LineEnds, Steps::Marks, "LineEndsMarks"},
                                           BrowserWalk{Shape::LineEnds, Steps::JoinMemoDiscard, "LineEndsJoin"},
                                           BrowserWalk{Shape::XLines, Steps::Marks, "XLinesMarks"},
                                           BrowserWalk{Shape::XLines, Steps::JoinMemoDiscard, "XLinesJoin"},
                                           BrowserWalk{Shape::BlankLines, Steps::Marks, "BlankLinesMarks"},
                                           BrowserWalk{Shape::BlankLines, Steps::JoinMemoDiscard, "BlankLinesJoin"}),
                         [](const auto& info) { return std::string(info.param.name); });
