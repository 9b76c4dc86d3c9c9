#include "outputs_support.h"

#include "jobrunner/FrontDrawing.h"
#include "jobrunner/ListFiles.h"
#include "support/TempDir.h"

#include <QFile>

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::test::outputs;

TEST(ListWord, DocumentsWithDrawingsAndPageBreaks)
{
    Job job;
    job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置")).drawing(),
             publishedDoc(QStringLiteral("AA98123457"), U(u"特開平１０－１２３４５７"), U(u"印刷装置")),
             registeredDoc(QStringLiteral("PP01234567"), U(u"特許第１２３４５６７号")).drawing()});
    auto& s = job.ts.state();
    s.OutputFileName = QStringLiteral("L.TXT");
    ASSERT_TRUE(job.run(QStringLiteral("5"))) << job.error.toStdString();

    EXPECT_FALSE(QFile::exists(s.DataFolder + QStringLiteral("/L.TXT")));
    const QByteArray rtf = test::readAll(s.DataFolder + QStringLiteral("/L.doc"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // One page per document: the pictures of the first and third, none for the second.
    QList<QByteArray> parts;
    qsizetype from = 0;
    // Splits at each "\\page\n" marker; from skips its six bytes, and the tail after the last
    // marker is the final page.
    for (qsizetype at = rtf.indexOf("\\page\n"); at >= 0; at = rtf.indexOf("\\page\n", from)) {
        parts << rtf.mid(from, at - from);
        from = at + 6;
    }
    parts << rtf.mid(from);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].count("{\\pict\\pngblip"), 1);
    EXPECT_EQ(parts[1].count("{\\pict\\pngblip"), 0);
    EXPECT_EQ(parts[2].count("{\\pict\\pngblip"), 1);
    // Texts as \u escapes: the title of the second document sits on its own page.
    auto escaped = [](const QString& t) {
        QByteArray out;
        for (const QChar c : t) out += "\\u" + QByteArray::number(int(qint16(c.unicode()))) + "?";
        return out;
    };
    EXPECT_TRUE(parts[1].contains(escaped(U(u"印刷装置"))));
    EXPECT_TRUE(parts[0].contains(escaped(U(u"【手段】"))));
    // No header or separator lines in Word.
    EXPECT_FALSE(rtf.contains(escaped(U(u"特許リスト"))));
    EXPECT_FALSE(rtf.contains("-Morvel-"));
    // The work files are gone after the job.
    EXPECT_FALSE(QFile::exists(s.ProgramFolder + QStringLiteral("/tokkyo.bmp")));
    EXPECT_FALSE(QFile::exists(s.ProgramFolder + QStringLiteral("/tokkyo.tif")));
}

TEST(ListWord, MissingTemplateStopsTheJobWithAMessage)
{
    Job job;
    job.add({publishedDoc(QStringLiteral("AA98123456"), U(u"特開平１０－１２３４５６"), U(u"紙送り装置"))});
    auto& s = job.ts.state();
    QFile::remove(s.ProgramFolder + QStringLiteral("/QzSrkZ.doc"));
    s.OutputFileName = QStringLiteral("L.TXT");
    EXPECT_FALSE(job.run(QStringLiteral("5")));
    EXPECT_TRUE(job.error.startsWith(jobrunner::kWordCreateError));
    EXPECT_FALSE(QFile::exists(s.DataFolder + QStringLiteral("/L.doc")));
}
