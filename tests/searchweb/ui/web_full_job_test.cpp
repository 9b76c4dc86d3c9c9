#include "platform/Cp932.h"
#include "support/Pictures.h"
#include "support/Text.h"
#include "support/RecordingPrinter.h"
#include "searchweb/WebFullPrintJob.h"
#include "searchweb/ui/Register.h"
#include "searchweb/ui/WebJobWindow.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <map>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

QString record(const QString& number, const QString& key, const QString& text)
{
    QString r = QStringLiteral("<A HREF=\"#p\">前の抄録</A> <NOBR>>") + number +
                QStringLiteral(" 3頁<BR>試験工業<BR>Ｇ０６Ｆ<BR><B>装置</B><BR>") + text + QStringLiteral("<BR><BR>");
    if (!key.isEmpty()) r += QStringLiteral("<IMG SRC=/pat_www/image?%1/KeyImg.gif>").arg(key);
    return r + QStringLiteral("<A HREF=\"x\">全文</A><HR>0123456789abcdef\r\n");
}

using tovrin::test::WhitePicture;

// A QzpWeb1 job over `page` saved as src/page.htm, drawings asked of morvel.test.
struct FullJob {
    test::TestSession ts;
    test::TempDir dir;
    test::LoopbackServer server;
    FullJob(const QString& code, const QString& page)
    {
        searchweb::ui::registerWindows(ts.windows);
        ts.http.hostMap().insert(QStringLiteral("morvel.test"), server.hostPort());
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.SourceFolder = dir.mkdir(QStringLiteral("src"));
        s.OutputModeCode = code;
        s.ServerAddress = QStringLiteral("morvel.test");
        s.FigureSize = QStringLiteral("1");
        s.InputFileName = dir.write(QStringLiteral("src/page.htm"), platform::cp932::encode(page));
    }
    void run() { ts.windows.load(QStringLiteral("QzpWeb1")); }
};

} // namespace

TEST(QzpWeb1, DocumentsWithAttachmentClaimsAndDrawings)
{
    FullJob job(QStringLiteral("41"),
                record(QStringLiteral("特開2001-000001"), QStringLiteral("AA01000001"),
                       QStringLiteral("【請求項１】Ａ。【請求項２】請求項１に記載のＡ。【請求項３】Ｂ。")) +
                    record(QStringLiteral("第123456号"), {}, QStringLiteral("【要約】特許の本文。")));
    auto& ts = job.ts;
    auto& dir = job.dir;
    auto& server = job.server;
    auto& s = ts.state();
    dir.writeLines(QStringLiteral("prog/attach.txt"),
                   {QStringLiteral("社外秘"), QStringLiteral("回覧"), QStringLiteral("検討用")});
    s.AttachFileName = QStringLiteral("attach.txt");
    s.ClaimScope = 2;
    server.on("/pat_www/fpic", {200, "ok"});
    server.on("/pat_www/image?AA01000001/000003.gif", {200, WhitePicture(100, 100), "image/png"});
    server.on("/pat_www/image?AA01000001/000004.gif", {200, WhitePicture(100, 100), "image/png"});
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();

    EXPECT_TRUE(ts.programEnd.ended());
    EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("終了 (QzpWeb1)")});
    QStringList paths;
    for (const auto& r : server.requests) paths << QString::fromUtf8(r.path);
    EXPECT_EQ(paths.value(0), QStringLiteral("/pat_www/fpic?AA01000001/first"));
    EXPECT_EQ(paths.value(1), QStringLiteral("/pat_www/image?AA01000001/000003.gif"));
    EXPECT_EQ(paths.value(5), QStringLiteral("/pat_www/image?AA01000001/000005.gif"));
    EXPECT_EQ(paths.size(), 6);
    EXPECT_FALSE(QFile::exists(s.SourceFolder + QStringLiteral("/AA01000001/000003.gif")));
    EXPECT_FALSE(QFile::exists(s.SourceFolder + QStringLiteral("/AA01000001/000005.gif"))); // not a picture: not kept

    int pictures = 0, ends = 0;
    double headerY = -1, counterY = -1;
    QStringList texts;
    for (const auto& op : ts.printer.ops()) {
        if (op.kind == platform::PrintOp::Kind::Picture) ++pictures;
        if (op.kind == platform::PrintOp::Kind::End) ++ends;
        if (op.kind != platform::PrintOp::Kind::Text) continue;
        texts << op.text;
        if (op.text.contains(QStringLiteral(" for Morvel/Web")) && headerY < 0) headerY = op.y;
        if (op.text == QStringLiteral(" 1 / 2 ")) counterY = op.y;
    }
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(ends, 2); // each document is a print document of its own
    EXPECT_NEAR(headerY, 12, 0.01);
    EXPECT_NEAR(counterY, 18, 0.01);
    EXPECT_TRUE(texts.contains(QStringLiteral("社外秘")));
    EXPECT_TRUE(texts.filter(QStringLiteral("【請２】(従)")).size() == 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("■登録公報■")));
    EXPECT_TRUE(texts.contains(QStringLiteral("特許第123456号")));
}

// The attachment named in other capitals than its file is printed, as the viewer and PatWeb1
// print it.
TEST(QzpWeb1, AttachmentNamedInOtherCapitals)
{
    FullJob job(QStringLiteral("41"), record(QStringLiteral("第123456号"), {}, QStringLiteral("【要約】特許の本文。")));
    auto& ts = job.ts;
    job.dir.writeLines(QStringLiteral("prog/Attach.TXT"), {QStringLiteral("社外秘"), QStringLiteral("回覧")});
    ts.state().AttachFileName = QStringLiteral("attach.txt");
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();

    QStringList texts;
    for (const auto& op : ts.printer.ops())
        if (op.kind == platform::PrintOp::Kind::Text) texts << op.text;
    ASSERT_TRUE(texts.contains(QStringLiteral("特許第123456号"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("社外秘")));
    EXPECT_TRUE(texts.contains(QStringLiteral("回覧")));
}

TEST(QzpWeb1, DrawingAddressesAndAttachmentTags)
{
    const auto a = searchweb::WebDrawingRequest(QStringLiteral("http://h/pat_www/imageget?K1/KeyImg_L.gif*OFFLINE"),
                                                QStringLiteral("2"), searchweb::WebDrawingName(2, QStringLiteral("2")));
    EXPECT_EQ(a.first, QStringLiteral("http://h/pat_www/fpic?K1/first"));
    EXPECT_EQ(a.drawing, QStringLiteral("http://h/pat_www/imageget?K1/000002_L.gif"));

    test::RecordingPrinter p;
    const double offset =
        searchweb::PrintAttachmentHeader(p, {QStringLiteral("<font size=14>"), QStringLiteral("一"),
                                             QStringLiteral("二"), QStringLiteral("<font name=ＭＳ ゴシック>")});
    EXPECT_NEAR(offset, 11.2, 1e-9);
    EXPECT_EQ(p.font().name, QStringLiteral("ＭＳ ゴシック"));
    ASSERT_EQ(p.ops().size(), 2u);
    EXPECT_NEAR(p.ops()[1].y, 5.6, 1e-9);
}

// The longest lines a page and the user's own file give: three applicants, seven classes, an
// attachment line of 80 letters. Each stays inside the printable width: the applicant and class
// lines cut with "+", the attachment line going on under itself with the page's head below it.
TEST(QzpWeb1, LongestLinesStayInsideThePaper)
{
    const QString applicants =
        QStringLiteral("架空電機ホールディングス株式会社，架空精密工業株式会社関東研究開発センター，"
                       "国立大学法人架空工業大学大学院工学研究科附属光学研究センター");
    const QString classes =
        QStringLiteral("Ｇ０６Ｆ３／０１，Ｇ０６Ｆ３／０４８，Ｇ０６Ｆ３／０４８８，Ｈ０４Ｎ１／００，"
                       "Ｂ６５Ｈ５／０６，Ｂ４１Ｊ２／０１，Ｇ０３Ｇ１５／００");
    FullJob job(QStringLiteral("41"), QStringLiteral("<A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-000001 3頁<BR>") +
                                          applicants + QStringLiteral("<BR>") + classes +
                                          QStringLiteral("<BR><B>装置</B><BR>【要約】特許の本文。<BR><BR>"
                                                         "<A HREF=\"x\">全文</A><HR>0123456789abcdef\r\n"));
    auto& ts = job.ts;
    QString attachment;
    while (attachment.size() < 80) attachment += QStringLiteral("社外秘：開発部内回覧用、");
    attachment.truncate(80);
    job.dir.writeLines(QStringLiteral("prog/attach.txt"), {attachment});
    ts.state().AttachFileName = QStringLiteral("attach.txt");
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();

    QString attached;
    const platform::PrintOp *applicant = nullptr, *classLine = nullptr, *header = nullptr;
    for (const auto& op : ts.printer.ops()) {
        if (op.kind != platform::PrintOp::Kind::Text) continue;
        ts.printer.setFont(op.font);
        EXPECT_LE(op.x + ts.printer.textWidth(op.text), ts.printer.pageWidth() + 1e-9) << op.text.toStdString();
        if (attachment.contains(op.text)) attached += op.text;
        if (op.text.startsWith(QStringLiteral("架空精密")) || op.text.startsWith(QStringLiteral("架空電機")))
            applicant = &op;
        if (op.text.startsWith(QStringLiteral("Ｇ０６Ｆ３"))) classLine = &op;
        if (op.text.contains(QStringLiteral(" for Morvel/Web")) && !header) header = &op;
    }
    EXPECT_EQ(attached, attachment);
    ASSERT_TRUE(header);
    EXPECT_NEAR(header->y, 8, 0.01); // under two lines of 4 mm
    ASSERT_TRUE(applicant && classLine);
    EXPECT_TRUE(applicant->text.endsWith(QLatin1Char('+'))) << applicant->text.toStdString();
    EXPECT_TRUE(classLine->text.endsWith(QLatin1Char('+'))) << classLine->text.toStdString();
    EXPECT_TRUE(classes.startsWith(classLine->text.chopped(1)));
}

TEST(QzpWeb1, DrawingsCarriedOverPagesUnderCode42)
{
    const struct {
        const char* code;
        const char* pageLimit;
        int figureLimit;
        int pages; // pages printed for the one document
        int pictures;
    } cases[] = {
        {"41", "2", 0, 1, 7},  // drawings 2 to 8; what follows a drawing ending below 220 mm is not printed
        {"42", "2", 0, 2, 11}, // the rest goes on on a continuation page, up to the first missing one
        {"42", "2", 3, 1, 3},  // drawings 2, 3 and 4, then the document ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        test::TestSession ts;
        test::TempDir dir;
        test::LoopbackServer server;
        searchweb::ui::registerWindows(ts.windows);
        ts.http.hostMap().insert(QStringLiteral("morvel.test"), server.hostPort());
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.SourceFolder = dir.mkdir(QStringLiteral("src"));
        s.OutputModeCode = QString::fromLatin1(c.code);
        s.PageLimitMode = QString::fromLatin1(c.pageLimit);
        s.FigureLimit = c.figureLimit;
        s.ServerAddress = QStringLiteral("morvel.test");
        s.FigureSize = QStringLiteral("1");
        s.ClaimScope = 1;
        s.InputFileName =
            dir.write(QStringLiteral("src/page.htm"),
                      platform::cp932::encode(record(QStringLiteral("特開2001-000009"), QStringLiteral("BB01000009"),
                                                     QStringLiteral("【要約】短い。"))));
        server.on("/pat_www/fpic", {200, "ok"});
        for (int n = 2; n <= 12; ++n)
            server.on(QStringLiteral("/pat_www/image?BB01000009/%1.gif").arg(n, 6, 10, QLatin1Char('0')).toUtf8(),
                      {200, WhitePicture(400, 400), "image/png"});
        ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        ts.windows.load(QStringLiteral("QzpWeb1"));

        int pictures = 0, headers = 0;
        for (const auto& op : ts.printer.ops()) {
            if (op.kind == platform::PrintOp::Kind::Picture) {
                ++pictures;
                EXPECT_LT(op.y + op.y2, 281);
            }
            if (op.kind == platform::PrintOp::Kind::Text && op.text.contains(QStringLiteral(" for Morvel/Web")))
                ++headers;
        }
        EXPECT_EQ(headers, c.pages);
        EXPECT_EQ(pictures, c.pictures);
        if (c.figureLimit) EXPECT_EQ(s.PageLimitMode, QStringLiteral("1"));
        EXPECT_TRUE(ts.programEnd.ended());
    }
}

TEST(QzpWeb1, WaitingAnimationFramesShippedAndShown)
{
    test::TestSession ts;
    test::TempDir dir;
    ts.state().ProgramFolder = dir.mkdir(QStringLiteral("prog"));
    // The nine frames ship with the program (seeded into its folder at start).
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("erth%1.jpg").arg(i);
        QFile shipped(QStringLiteral(":/program/") + name);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = shipped.readAll();
        EXPECT_FALSE(QImage::fromData(bytes).isNull());
        dir.write(QStringLiteral("prog/") + name, bytes);
    }
    searchweb::ui::QzpWeb1 w(*ts.session);
    w.setAnimationRunning(true);
    auto* image = w.findChild<QLabel*>(QStringLiteral("Image3"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isHidden());
    QList<QImage> frames;
    for (int i = 1; i <= 10; ++i) {
        w.tick();
        ASSERT_FALSE(image->pixmap().isNull());
        frames << image->pixmap().toImage();
        EXPECT_EQ(w.waitFrame(), i == 9 ? 0 : i % 9);
    }
    EXPECT_NE(frames[0], frames[4]); // the picture moves
    EXPECT_EQ(frames[0], frames[9]); // and comes round again
    w.setAnimationRunning(false);
    EXPECT_TRUE(image->isHidden());
}

// A page saved complete holds each document's front drawing beside it: the numbered drawings are
// asked of the chosen server under the key the number gives; where the server gives none, the
// drawing beside the page is printed, read and left as it is. Without a server address nothing is
// asked and the end message says that only the page's own drawings were printed.
TEST(QzpWeb1, APageSavedCompletePrintsTheDrawingBesideIt)
{
    for (const bool withServer : {true, false}) {
        SCOPED_TRACE(withServer);
        QString page = record(QStringLiteral("特開2001-000001"), {}, QStringLiteral("【要約】一。")) +
                       record(QStringLiteral("特開2001-000002"), {}, QStringLiteral("【要約】二。"));
        page.replace(QStringLiteral("<A HREF=\"x\">"),
                     QStringLiteral("<img src=\"./page_files/KeyImg.gif\"><A HREF=\"x\">"));
        FullJob job(QStringLiteral("42"), page);
        auto& ts = job.ts;
        auto& server = job.server;
        ts.state().FigureSize = QStringLiteral("2");
        if (!withServer) ts.state().ServerAddress.clear();
        const QByteArray picture = WhitePicture(100, 100);
        const QString file = job.dir.write(QStringLiteral("src/page_files/KeyImg.gif"), picture);
        ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();

        QList<QByteArray> asked;
        for (const auto& q : server.requests) asked << q.path;
        if (withServer) {
            EXPECT_EQ(ts.dialogs.messages(), QStringList{QStringLiteral("終了 (QzpWeb1)")});
            EXPECT_EQ(asked, (QList<QByteArray>{
                                 "/pat_www/fpic?AA01000001/first", "/pat_www/imageget?AA01000001/000003_L.gif",
                                 "/pat_www/fpic?AA01000002/first", "/pat_www/imageget?AA01000002/000003_L.gif"}));
        } else {
            EXPECT_EQ(ts.dialogs.messages(),
                      QStringList{QStringLiteral("終了 (QzpWeb1)\n\n") + searchweb::kOnlyPageDrawings});
            EXPECT_TRUE(asked.isEmpty());
        }
        EXPECT_EQ(test::readAll(file), picture);
        int pictures = 0;
        for (const auto& op : ts.printer.ops())
            if (op.kind == platform::PrintOp::Kind::Picture) {
                ++pictures;
                EXPECT_NEAR(op.x2, 100 * 15 * 0.02 * 0.9, 0.01);
            }
        EXPECT_EQ(pictures, 2); // one a document
    }
}

// Without the chosen server's address the full printer too says so before it fetches anything.
TEST(QzpWeb1, NoServerAddressIsSaidBeforeFetching)
{
    FullJob job(QStringLiteral("41"), record(QStringLiteral("特開2001-000001"), QStringLiteral("AA01000001"),
                                             QStringLiteral("【要約】一。")));
    auto& ts = job.ts;
    auto& s = ts.state();
    s.ServerChoice = 2;
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK"), QStringLiteral("OK")});
    job.run();
    EXPECT_TRUE(job.server.requests.isEmpty());
    const QStringList m = ts.dialogs.messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("サーバアドレスが設定されていないため，"))) << m[0].toStdString();
    EXPECT_TRUE(m[0].contains(QStringLiteral("「Kｻｰﾊﾞ」")));
    EXPECT_EQ(m[1], QStringLiteral("終了 (QzpWeb1)\n\n★取得できなかった図面：1件"));
    EXPECT_FALSE(QFile::exists(s.SourceFolder + QStringLiteral("/AA01000001")));
}

// The drawings' addresses derived from the page's one are asked only when they still lead to the
// chosen server: a server named "imageget…" would turn the first request's host into "fpic…".
TEST(QzpWeb1, DerivedAddressesAskOnlyTheChosenServer)
{
    test::LoopbackServer elsewhere;
    FullJob job(QStringLiteral("41"), record(QStringLiteral("特開2001-000001"), QStringLiteral("AA01000001"),
                                             QStringLiteral("【要約】一。")));
    auto& ts = job.ts;
    ts.state().ServerAddress = QStringLiteral("imageget.test");
    ts.state().FigureSize = QStringLiteral("2");
    ts.http.hostMap().insert(QStringLiteral("imageget.test"), job.server.hostPort());
    ts.http.hostMap().insert(QStringLiteral("fpic.test"), elsewhere.hostPort());
    elsewhere.on("/", {200, WhitePicture(10, 10), "image/png"});
    job.server.on("/", {200, WhitePicture(10, 10), "image/png"});
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();
    EXPECT_TRUE(elsewhere.requests.isEmpty());
    EXPECT_TRUE(job.server.requests.isEmpty());
    EXPECT_EQ(ts.dialogs.messages(),
              QStringList{QStringLiteral("終了 (QzpWeb1)\n\n★サーバ以外を指す図面アドレス（取得せず）：1件")});
}

// A document's drawings end at the first number that gives no picture. A busy server (502, 503,
// 504, even with a picture as body) ends them too but is counted as a drawing not fetched; any
// other reply that is no picture is the end of the document's drawings, counted nowhere.
TEST(QzpWeb1, ABusyServerIsCountedAndTheEndOfTheDrawingsIsNot)
{
    const QString plain = QStringLiteral("終了 (QzpWeb1)");
    const QString oneMissing = plain + QStringLiteral("\n\n★取得できなかった図面：1件");
    const QByteArray busyText = "<HTML><BODY>Service Unavailable</BODY></HTML>";
    const struct {
        const char* name;
        const char* drawing; // of the second document
        test::LoopbackServer::Reply reply;
        std::vector<int> pictures; // per document
        QString end;
    } cases[] = {
        {"503 first drawing", "000002", {503, busyText}, {2, 0, 2}, oneMissing},
        {"502 first drawing", "000002", {502, busyText}, {2, 0, 2}, oneMissing},
        {"504 first drawing", "000002", {504, busyText}, {2, 0, 2}, oneMissing},
        {"503 with a picture", "000002", {503, WhitePicture(50, 50), "image/png"}, {2, 0, 2}, oneMissing},
        {"503 second drawing", "000003", {503, busyText}, {2, 1, 2}, oneMissing},
        {"404 first drawing", "000002", {404, "not found"}, {2, 0, 2}, plain},
        {"500 first drawing", "000002", {500, "error"}, {2, 0, 2}, plain},
        {"page at 200", "000002", {200, "<HTML>no drawing</HTML>"}, {2, 0, 2}, plain},
        {"500 past the last", "000004", {500, "error"}, {2, 2, 2}, plain},
        {"all served", "000009", {200, WhitePicture(50, 50), "image/png"}, {2, 2, 2}, plain},
    };
    const QStringList keys{QStringLiteral("BB01000001"), QStringLiteral("BB01000002"), QStringLiteral("BB01000003")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString page;
        for (const QString& key : keys)
            page += record(QStringLiteral("特開2001-") + key.right(6), key, QStringLiteral("【要約】一。"));
        FullJob job(QStringLiteral("41"), page);
        auto& ts = job.ts;
        job.server.on("/pat_www/fpic", {200, "ok"});
        // Drawings 2 and 3 of each document; 4 is past the last (404).
        for (const QString& key : keys)
            for (const char* n : {"000002", "000003"})
                job.server.on((QStringLiteral("/pat_www/image?") + key + QLatin1Char('/') + QLatin1String(n) +
                               QStringLiteral(".gif"))
                                  .toUtf8(),
                              {200, WhitePicture(300, 300), "image/png"});
        job.server.on(QStringLiteral("/pat_www/image?BB01000002/%1.gif").arg(QLatin1String(c.drawing)).toUtf8(),
                      c.reply);
        ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();

        std::vector<int> pictures{0};
        for (const auto& op : ts.printer.ops()) {
            if (op.kind == platform::PrintOp::Kind::Picture) ++pictures.back();
            if (op.kind == platform::PrintOp::Kind::End) pictures.push_back(0);
        }
        pictures.pop_back();
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(ts.dialogs.messages(), QStringList{c.end});
        EXPECT_TRUE(ts.programEnd.ended());
    }
}

namespace {

// A record text of about `length` letters: claims of one sentence each.
QString longRecordText(int length)
{
    QString text;
    for (int i = 1; text.size() < length; ++i)
        text +=
            QStringLiteral("【請求項%1】架空の基板と架空の部品を備え、前記部品は前記基板に取り付けられた装置。").arg(i);
    return text;
}

// Runs `job` under an attachment of `lines` lines (none for 0), the server holding drawing 2 of
// key BB01000009.
void runUnderAttachment(FullJob& job, int lines)
{
    auto& ts = job.ts;
    if (lines) {
        QStringList attachment;
        for (int i = 1; i <= lines; ++i) attachment << QStringLiteral("回覧%1").arg(i);
        job.dir.writeLines(QStringLiteral("prog/attach.txt"), attachment);
        ts.state().AttachFileName = QStringLiteral("attach.txt");
    }
    job.server.on("/pat_www/fpic", {200, "ok"});
    job.server.on("/pat_www/image?BB01000009/000002.gif", {200, WhitePicture(400, 600), "image/png"});
    ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    job.run();
}

// The record's text lines (Mincho 10 in the two columns from its first claim on), in print order.
QList<platform::PrintOp> bodyLines(const test::RecordingPrinter& p)
{
    QList<platform::PrintOp> out;
    for (const auto& op : p.ops())
        if (op.kind == platform::PrintOp::Kind::Text && op.font.size == 10 && (op.x == 17 || op.x == 107) &&
            (!out.isEmpty() || op.text.startsWith(QStringLiteral("【請求項1】"))))
            out << op;
    return out;
}

} // namespace

// A record longer than its two columns, with and without a drawing and under attachments of 60
// and 100 lines: its last printed line ends in "+", every line and drawing stays above the foot,
// and the document starts on a sheet the attachment left room on.
TEST(QzpWeb1, RecordLongerThanItsColumnsIsMarkedUnderAnyAttachment)
{
    const struct {
        int attachLines;
        bool drawing;
    } cases[] = {{0, false}, {0, true}, {60, false}, {60, true}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attachLines << (c.drawing ? " with a drawing" : ""));
        FullJob job(QStringLiteral("41"),
                    record(QStringLiteral("特開2001-000009"), c.drawing ? QStringLiteral("BB01000009") : QString(),
                           longRecordText(5000)));
        auto& ts = job.ts;
        runUnderAttachment(job, c.attachLines);
        EXPECT_TRUE(ts.programEnd.ended());

        const auto lines = bodyLines(ts.printer);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().text.endsWith(QLatin1Char('+'))) << lines.last().text.toStdString();
        int attachmentPage = 0;
        for (const auto& op : ts.printer.ops())
            if (op.kind == platform::PrintOp::Kind::Text && op.text.startsWith(QStringLiteral("回覧")))
                attachmentPage = std::max(attachmentPage, op.page);
        for (const auto& line : lines) {
            EXPECT_LE(line.y, 275) << line.text.toStdString();
            EXPECT_GE(line.page, attachmentPage);
        }
        int pictures = 0;
        for (const auto& op : ts.printer.ops()) {
            if (op.kind != platform::PrintOp::Kind::Picture) continue;
            ++pictures;
            EXPECT_LT(op.y + op.y2, 281);
        }
        EXPECT_EQ(pictures, c.drawing ? 1 : 0);
    }
}

// An attachment of about 260 mm over records with a drawing and a text that prepares to nothing
// or no text at all: the job ends, the record and its drawing on the next sheet, inside the paper.
TEST(QzpWeb1, AttachmentNearlyASheetPushesTheRecordOn)
{
    for (const QString& text : {QStringLiteral("【０００１】"), QString()}) {
        for (const char* code : {"41", "42"}) {
            SCOPED_TRACE(testing::Message() << code << " " << text.toStdString());
            FullJob job(QString::fromLatin1(code),
                        record(QStringLiteral("特開2001-000009"), QStringLiteral("BB01000009"), text));
            auto& ts = job.ts;
            runUnderAttachment(job, 65);
            EXPECT_TRUE(ts.programEnd.ended());
            EXPECT_EQ(ts.dialogs.messages().value(0), QStringLiteral("終了 (QzpWeb1)"));
            int pictures = 0;
            const platform::PrintOp* counter = nullptr;
            for (const auto& op : ts.printer.ops()) {
                if (op.kind == platform::PrintOp::Kind::Text && op.text == QStringLiteral(" 1 / 1 ")) counter = &op;
                if (op.kind != platform::PrintOp::Kind::Picture) continue;
                ++pictures;
                EXPECT_EQ(op.page, 2);
                EXPECT_LT(op.y + op.y2, 281);
            }
            EXPECT_EQ(pictures, 1);
            ASSERT_TRUE(counter);
            EXPECT_EQ(counter->page, 2);
            EXPECT_DOUBLE_EQ(counter->y, 6);
        }
    }
}

// "42" on records that fill the second column with the page's own drawing beside the page (no
// server address): the drawing is printed and no sheet holds the header and the footer alone.
// "41" on a record of many one-line claims with a drawing: the text is cut with "+" at the second
// column's 40th line and the drawing printed below it.
TEST(QzpWeb1, EveryRecordsDrawingOnASheetThatHoldsIt)
{
    for (const int length : {3000, 3600, 4200, 5000}) {
        SCOPED_TRACE(length);
        QString page = record(QStringLiteral("特開2001-000001"), {}, longRecordText(length));
        page.replace(QStringLiteral("<A HREF=\"x\">"),
                     QStringLiteral("<img src=\"./page_files/KeyImg.gif\"><A HREF=\"x\">"));
        FullJob job(QStringLiteral("42"), page);
        auto& ts = job.ts;
        ts.state().ServerAddress.clear();
        job.dir.write(QStringLiteral("src/page_files/KeyImg.gif"), WhitePicture(400, 600));
        ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
        job.run();
        EXPECT_TRUE(ts.programEnd.ended());
        std::map<int, int> headers, held; // by page: headers; pictures and text lines
        int pictures = 0;
        for (const auto& op : ts.printer.ops()) {
            if (op.kind == platform::PrintOp::Kind::Text && op.text.contains(QStringLiteral(" for Morvel/Web")))
                ++headers[op.page];
            if (op.kind == platform::PrintOp::Kind::Picture) ++pictures;
            if (op.kind == platform::PrintOp::Kind::Picture ||
                (op.kind == platform::PrintOp::Kind::Text && op.font.size == 10 && (op.x == 17 || op.x == 107)))
                ++held[op.page];
        }
        EXPECT_EQ(pictures, 1);
        for (const auto& [page, n] : headers) EXPECT_GT(held[page], 0) << "page " << page << " holds its header alone";
    }

    QString claims;
    for (int i = 1; i <= 150; ++i) claims += QStringLiteral("【請求項%1】架空の装置。").arg(i);
    FullJob job(QStringLiteral("41"), record(QStringLiteral("特開2001-000009"), QStringLiteral("BB01000009"), claims));
    runUnderAttachment(job, 0);
    const auto lines = bodyLines(job.ts.printer);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().text.endsWith(QLatin1Char('+'))) << lines.last().text.toStdString();
    EXPECT_EQ(lines.last().x, 107);
    int pictures = 0;
    for (const auto& op : job.ts.printer.ops()) {
        if (op.kind != platform::PrintOp::Kind::Picture) continue;
        ++pictures;
        EXPECT_GT(op.y, lines.last().y);
        EXPECT_LT(op.y + op.y2, 281);
    }
    EXPECT_EQ(pictures, 1);
}
