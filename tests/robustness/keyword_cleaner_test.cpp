// A document page an outsider shapes for the keyword analysis's cleaner: "<BR>" nested deep, so
// that each removal closes up the next ("<B<B<BR>R>R>"). Read from its folder and counted as the
// keyword window counts it, the page gives the keywords its plain text gives, at every depth.
#include "keywords/KeywordExtraction.h"
#include "platform/Cp932.h"
#include "shared/SharedState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;

namespace {

QByteArray nested(qsizetype depth)
{
    QByteArray marks;
    marks.reserve(depth * 4);
    for (qsizetype i = 1; i < depth; ++i) marks += i % 2 ? "<B" : "<b";
    marks += "<BR>";
    for (qsizetype i = depth - 1; i >= 1; --i) marks += i % 2 ? "R>" : "r>";
    return marks;
}

QStringList keywordsOf(const QString& folder)
{
    shared::SharedState s;
    s.ItemFolders.set(1, 1, folder);
    s.ItemCount = 1;
    keywords::ExtractKeywords(s, keywords::ChooseDocuments(s), keywords::KeywordRules{});
    QStringList out;
    for (int i = 1; i <= s.KwTotal; ++i) out << s.KwWord[i] + QLatin1Char('=') + QString::number(s.KwDocCount[i]);
    return out;
}

} // namespace

TEST(KeywordCleaner, NestedBreaksGiveThePlainPagesKeywordsAtEveryDepth)
{
    test::TempDir dir;
    const QByteArray head = platform::cp932::encode(QStringLiteral("<HTML><B>【要約】半導体装置の"));
    const QByteArray tail = platform::cp932::encode(QStringLiteral("製造方法<BR>及び検査装置</HTML>\r\n"));
    dir.write(QStringLiteral("plain/AA00000001/sel.htm"), head + tail);
    const QStringList want = keywordsOf(dir.file(QStringLiteral("plain/AA00000001")));
    ASSERT_FALSE(want.isEmpty());
    for (const qsizetype depth : {1, 1000, 20000, 200000}) {
        const QString folder = QStringLiteral("d%1/AA00000001").arg(depth);
        dir.write(folder + QStringLiteral("/sel.htm"), head + nested(depth) + nested(depth) + tail);
        EXPECT_EQ(keywordsOf(dir.file(folder)), want) << depth;
    }
}
