// The flow of the Patent Web print jobs around their drawings and their end: a clip service
// that does not answer, drawings lost for reasons of their own, "中止" while a request waits.
#include "PrinterFixture.h"
#include "patentweb/ClipDownload.h"
#include "platform/Printer.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace tovrin;
using platform::PrintOp;
using test::PrinterFixture;

namespace {

struct FlowView : patentweb::PatWebJobView {
    QStringList failures;
    void clearSurface() override {}
    void writeLine(const QString&) override {}
    void showProgress(const QString&) override {}
    void setFrameVisible(bool) override {}
    void setStatus(const QString&) override {}
    void hideStatus() override {}
    void showFailure(const QString& text, int, int) override { failures << text; }
    void hideFailure() override {}
    void showDrawing(const QImage&) override {}
};

int asked(const test::TestSession& ts, const QString& text)
{
    int n = 0;
    for (const auto& d : ts.dialogs.transcript) n += d.text == text;
    return n;
}

} // namespace

// Three records in PatWeb1 against a clip service that never answers (or refuses every
// connection): the first record's three tries get no reply, one question follows; Yes prints
// every record without a further request, No tries every record as before and is not asked again.
TEST(PatWebJobFlow, ASilentClipServiceCostsOneQuestion)
{
    struct Case {
        bool yes, refused;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        const bool yes = c.yes;
        SCOPED_TRACE(testing::Message() << (yes ? "Yes" : "No") << (c.refused ? " refused" : " silent"));
        PrinterFixture f;
        f.server.onAny({200, {}, "text/html", 0, true});
        // Port 1 of the loopback address: nothing listens there.
        if (c.refused)
            f.ts.http = platform::QtHttp(platform::parseHostMap(QStringLiteral("patentweb.example.com=127.0.0.1:1")),
                                         &f.ts.log);
        f.page(test::NumberedPatentWebRecords(3));
        patentweb::PatWebWindowSpec spec = patentweb::patWeb1Spec();
        spec.clips.timeoutMs = 150;
        f.ts.dialogs.queue(
            {QStringLiteral("text:Y"), yes ? QStringLiteral("Yes") : QStringLiteral("No"), QStringLiteral("OK")});
        FlowView view;
        patentweb::PatWebPrintJob job(*f.ts.session, spec, view);
        job.run();

        EXPECT_TRUE(f.ts.programEnd.ended());
        EXPECT_EQ(asked(f.ts, patentweb::kDeadClipService), 1);
        EXPECT_EQ(job.clipRequests(), yes ? patentweb::kMaxFailedReplies : 3 * patentweb::kMaxFailedReplies);
        EXPECT_EQ(f.server.requests.size(), c.refused ? 0 : job.clipRequests());
        for (const char* progress : {" 1 / 3 ", " 2 / 3 ", " 3 / 3 "})
            EXPECT_TRUE(f.text(QString::fromLatin1(progress))) << progress;
        EXPECT_EQ(f.ops(PrintOp::Kind::NewPage).size(), 2u);
        EXPECT_EQ(f.ops(PrintOp::Kind::End).size(), 1u);
        EXPECT_TRUE(f.ops(PrintOp::Kind::Picture).empty());
        EXPECT_EQ(f.ts.dialogs.messages().last(), QStringLiteral("終了 (PatWeb1)\n\n★取得できなかった図面：3件"));
    }
}

// A service that refuses or answers is not a dead one: no question.
TEST(PatWebJobFlow, AnAnsweringServiceAsksNothing)
{
    PrinterFixture f;
    f.server.on("/cgi-bin/getclip", {200, "<html>busy</html>"});
    f.page(test::NumberedPatentWebRecords(2));
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("OK")});
    FlowView view;
    patentweb::PatWebPrintJob job(*f.ts.session, patentweb::patWeb2Spec(), view);
    job.run();
    EXPECT_EQ(asked(f.ts, patentweb::kDeadClipService), 0);
    EXPECT_EQ(job.clipRequests(), 2 * patentweb::kMaxFailedReplies);
}

// A clip name that cannot name a file is said on the window and in the P report; a drawing that
// cannot be kept beside the page (its folder cannot be made) still prints and is named in the
// P report.
TEST(PatWebJobFlow, ADrawingLostForItsOwnReasonIsTold)
{
    PrinterFixture f;
    f.server.on("/cgi-bin/getclip", {200, test::ClipPng(40, 20), "image/png"});
    auto records = test::NumberedPatentWebRecords(2);
    records[0].clip = QStringLiteral("US6000001~1.png");
    f.page(records);
    // A folder under a plain file cannot be made, not even by root.
    QFile plain(f.dir.file(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    f.ts.state().SourceFolder = f.dir.file(QStringLiteral("plain/gone"));
    f.ts.state().KeepImageFiles = 1;
    f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("text:P")});
    FlowView view;
    patentweb::PatWebPrintJob job(*f.ts.session, patentweb::patWeb3Spec(), view);
    job.run();

    const QString badName = QStringLiteral("1件目の図面名はファイル名にできません：US6000001~1.png");
    const QString notKept = QStringLiteral("図面ファイル US6000002.png を保存できませんでした");
    EXPECT_EQ(view.failures, (QStringList{badName}));
    EXPECT_EQ(job.clipRequests(), 1);
    EXPECT_TRUE(f.text(badName));
    EXPECT_TRUE(f.text(notKept));
    EXPECT_EQ(f.ops(PrintOp::Kind::Picture).size(), 1u);
}

// "中止" answered Yes while a clip request waits: PatWeb2 and PatWeb1 drop the print job at once,
// nothing is printed after it and there is no end message.
TEST(PatWebJobFlow, AbortDuringAClipRequestDropsThePrint)
{
    for (const auto* spec : {&patentweb::patWeb2Spec(), &patentweb::patWeb1Spec()}) {
        SCOPED_TRACE(spec->name.toStdString());
        PrinterFixture f;
        f.server.onAny({200, test::ClipPng(40, 20), "image/png", 400});
        f.page(test::NumberedPatentWebRecords(3));
        f.ts.dialogs.queue({QStringLiteral("text:Y"), QStringLiteral("Yes")});
        FlowView view;
        patentweb::PatWebPrintJob job(*f.ts.session, *spec, view);
        QTimer::singleShot(150, [&] { job.abortClicked(); });
        job.run();

        EXPECT_TRUE(f.ts.programEnd.ended());
        EXPECT_EQ(job.clipRequests(), 1);
        ASSERT_FALSE(f.ts.printer.ops().empty());
        EXPECT_EQ(f.ts.printer.ops().back().kind, PrintOp::Kind::Abort);
        EXPECT_TRUE(f.ops(PrintOp::Kind::End).empty());
        EXPECT_TRUE(f.ops(PrintOp::Kind::Picture).empty());
        EXPECT_EQ(f.ts.dialogs.messages(), QStringList{QStringLiteral("中止しますか？")});
    }
}
