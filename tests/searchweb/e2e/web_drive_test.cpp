/*
 * Runs the web-page window through ScriptRunner for two output-mode codes. Each run reads a CP932
 * page of two made-up records and talks to a loopback server that serves a black PNG for drawing
 * requests. Each case checks three things: the last dialog text in the JSON-lines log, that the
 * first record's number and abstract appear in the printed PDF, and that the server received at
 * least one request.
 */
#include "ScriptRunner.h"
#include "platform/Cp932.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// The number is padded to six digits, so n=1 gives 特開2001-000001; an empty key adds no picture
// tag, so the second record has no drawing.
QString record(int n, const QString& key)
{
    QString r =
        QStringLiteral(
            "<A HREF=\"#p\">前の抄録</A> <NOBR>>特開2001-%1 3頁 2クレーム<BR>架空電機<BR>Ｇ０６Ｆ<BR><B>架空の装置%2</B><BR>")
            .arg(n, 6, 10, QLatin1Char('0'))
            .arg(n) +
        QStringLiteral("【要約】【課題】架空の課題%1を解決する。<BR><BR>").arg(n);
    if (!key.isEmpty()) r += QStringLiteral("<IMG SRC=/pat_www/image?%1/KeyImg.gif>").arg(key);
    return r + QStringLiteral("<A HREF=\"x\">全文</A><HR>0123456789abcdef\r\n");
}

// A log line that is not a JSON object parses to an empty object and is skipped; only entries
// holding "dialog" add their "text".
QStringList prompts(const QString& logPath)
{
    QStringList out;
    for (const auto& line : test::readAll(logPath).split('\n')) {
        const QJsonObject e = QJsonDocument::fromJson(line).object();
        if (e.contains(QStringLiteral("dialog"))) out << e.value(QStringLiteral("text")).toString();
    }
    return out;
}

using tovrin::test::pdfText;

} // namespace

// From the job runner to the web-page window of the code, printed to PDF and read back.
TEST(WebDrive, RunnerHandsMorvelPagesToTheWebWindows)
{
    // Real PNG bytes are built here so that image requests return a picture that decodes.
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");

    // Each output-mode code is paired with the last dialog its run must show.
    const struct {
        const char* code;
        const char* endMessage;
    } cases[] = {{"1", "終了 (QzpWeb3)"}, {"41", "終了 (QzpWeb1)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        test::TempDir dir;
        test::LoopbackServer server;
        server.on("/pat_www/image", {200, png, "image/png"});
        server.on("/pat_www/fpic", {200, "ok"});
        // The page goes into the data folder, which both SourceFolder and DataFolder name.
        const QString page =
            dir.write(QStringLiteral("data/page.htm"),
                      platform::cp932::encode(record(1, QStringLiteral("AA01000001")) + record(2, {})));
        const QStringList script = {
            QStringLiteral("program-folder ") + dir.file(QStringLiteral("prog")),
            QStringLiteral("data-root ") + dir.file(QStringLiteral("root")),
            QStringLiteral("host morvel.test ") + server.hostPort(),
            QStringLiteral("state ProductTitle TovrinEx"),
            QStringLiteral("state VersionText V8.342"),
            QStringLiteral("state InputKind 4"),
            QStringLiteral("state OutputModeCode ") + QString::fromLatin1(c.code),
            QStringLiteral("state ServerAddress morvel.test"),
            QStringLiteral("state FigureSize 1"),
            QStringLiteral("state ClaimScope 1"),
            QStringLiteral("state InputFileName ") + page,
            QStringLiteral("state SourceFolder ") + dir.file(QStringLiteral("data")),
            QStringLiteral("state DataFolder ") + dir.file(QStringLiteral("data")),
            QStringLiteral("answer text:Y"),
            QStringLiteral("answer OK"),
            QStringLiteral("open QZAB2"),
            QStringLiteral("expect-end"),
        };
        drive::ScriptRunner::Options options;
        options.logPath = dir.file(QStringLiteral("log.jsonl"));
        options.pdfPath = dir.file(QStringLiteral("out.pdf"));
        drive::ScriptRunner runner(options);
        ASSERT_TRUE(runner.run(script, QStringLiteral("web"))) << runner.error().toStdString();
        // value() returns an empty string when no dialog was logged, so the check fails instead of
        // reading past the list.
        EXPECT_EQ(prompts(options.logPath).value(prompts(options.logPath).size() - 1), QString::fromUtf8(c.endMessage));
        const QString text = pdfText(options.pdfPath);
        EXPECT_TRUE(text.contains(QStringLiteral("特開2001-000001"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("架空の課題1を解決する。")));
        EXPECT_FALSE(server.requests.isEmpty());
    }
}
