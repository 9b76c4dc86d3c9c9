#include "platform/Cp932.h"
#include "platform/PageText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;
using platform::PageCharset;

namespace {
const QString kLetters = QString::fromUtf8("Angelgeräte — Müller® 特許検索ｱ");
}

// A page is decoded by the set it declares, under any of the labels of the three sets we read;
// a page that declares none, or one of another set, is code page 932 as before.
TEST(PageText, DecodedByTheDeclaredCharacterSet)
{
    const QByteArray euc = QByteArray::fromHex("c6c3b5f6b8a1baf78eb1"); // 特許検索ｱ in EUC-JP
    const struct {
        const char* name;
        QByteArray head;
        QByteArray body;
        PageCharset charset;
        QString text;
    } cases[] = {
        {"utf-8 meta charset", "<html><head><meta charset=\"utf-8\">", kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"utf-8 content type, upper case", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=UTF-8\">",
         kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"xml declaration", "<?xml version=\"1.0\" encoding='utf-8'?>", kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"utf-8 byte order mark", "\xEF\xBB\xBF", kLetters.toUtf8(), PageCharset::Utf8, kLetters},
        {"shift_jis", "<meta http-equiv=Content-Type content=\"text/html; charset=Shift_JIS\">",
         platform::cp932::encode(QStringLiteral("特許検索ｱ")), PageCharset::Cp932, QStringLiteral("特許検索ｱ")},
        {"windows-31j alias", "<meta charset=windows-31j>", platform::cp932::encode(QStringLiteral("特許検索ｱ")),
         PageCharset::Cp932, QStringLiteral("特許検索ｱ")},
        {"euc-jp", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">", euc, PageCharset::EucJp,
         QStringLiteral("特許検索ｱ")},
        {"x-euc-jp alias", "<meta charset='x-euc-jp'>", euc, PageCharset::EucJp, QStringLiteral("特許検索ｱ")},
        {"no declaration", "<html>", platform::cp932::encode(QStringLiteral("特許検索ｱ")), PageCharset::Cp932,
         QStringLiteral("特許検索ｱ")},
        {"a set we do not read, then utf-8", "<meta charset=\"iso-2022-jp\"><meta charset=utf-8>", kLetters.toUtf8(),
         PageCharset::Utf8, kLetters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray page = c.head + "\n" + c.body;
        EXPECT_EQ(platform::declaredPageCharset(page), c.charset);
        const QString decoded = platform::decodePage(page);
        EXPECT_TRUE(decoded.endsWith(c.text)) << decoded.toStdString();
        EXPECT_FALSE(decoded.startsWith(QChar(0xFEFF)));
    }
}

// Whole or line by line, a saved page gives the same lines: LF ends them, the byte order mark
// is dropped, the set is taken from the head also when the lines are read in blocks.
TEST(PageText, LinesOfASavedPage)
{
    test::TempDir dir;
    const QByteArray page = QByteArray("\xEF\xBB\xBF<html>\n<head><meta charset=\"utf-8\"></head>\n") + kLetters.toUtf8() +
                            "\r\n<p>end";
    const QString path = dir.write(QStringLiteral("page.htm"), page);
    const QStringList want{QStringLiteral("<html>"), QStringLiteral("<head><meta charset=\"utf-8\"></head>"), kLetters,
                           QStringLiteral("<p>end")};
    EXPECT_EQ(platform::readPageLines(path).value_or(QStringList()), want);
    QStringList streamed;
    EXPECT_TRUE(platform::forEachPageLine(path, [&](const QString& l) {
        streamed << l;
        return true;
    }));
    EXPECT_EQ(streamed, want);
    EXPECT_EQ(platform::readPageText(path).value_or(QString()), platform::decodePage(page));
    EXPECT_FALSE(platform::readPageLines(dir.file(QStringLiteral("gone.htm"))).has_value());
}
