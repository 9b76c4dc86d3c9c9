#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "support/SplitMix.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin::platform;

TEST(Cp932, RoundTripsWindowsSpecificCharacters)
{
    struct Case {
        const char16_t* text;
        QByteArray bytes;
    } cases[] = {
        {u"①", QByteArray("\x87\x40", 2)},
        {u"髙", QByteArray("\xFB\xFC", 2)}, // IBM extension row, as Windows writes it
        {u"～", QByteArray("\x81\x60", 2)},
        {u"－", QByteArray("\x81\x7C", 2)},
        {u"ｱｲｳ", QByteArray("\xB1\xB2\xB3", 3)},
        {u"特許ABC", QByteArray("\x93\xC1\x8B\x96"
                                "ABC",
                                7)},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(cp932::encode(text), c.bytes);
        EXPECT_EQ(cp932::decode(c.bytes), text);
    }
    // The NEC-selected duplicate of 髙 decodes to the same character.
    EXPECT_EQ(cp932::decode(QByteArray("\xEE\xE0", 2)), QStringLiteral("髙"));
}

TEST(Cp932, CharactersTypedOnOtherDesktopsTakeTheirWindowsTwinsCodes)
{
    // What a Linux input method types for the wave dash and its kin: each is written as the code
    // of its Windows form and reads back as that form.
    struct Case {
        char16_t typed;
        QByteArray bytes;
        char16_t readBack;
    } cases[] = {
        {u'\u301C', QByteArray("\x81\x60", 2), u'\uFF5E'}, // 〜 → ～
        {u'\u2016', QByteArray("\x81\x61", 2), u'\u2225'}, // ‖ → ∥
        {u'\u2212', QByteArray("\x81\x7C", 2), u'\uFF0D'}, // − → －
        {u'\u00A2', QByteArray("\x81\x91", 2), u'\uFFE0'}, // ¢ → ￠
        {u'\u00A3', QByteArray("\x81\x92", 2), u'\uFFE1'}, // £ → ￡
        {u'\u00AC', QByteArray("\x81\xCA", 2), u'\uFFE2'}, // ¬ → ￢
        {u'\u2014', QByteArray("\x81\x5C", 2), u'\u2015'}, // — → ―
    };
    for (const auto& c : cases) {
        const QString typed(QChar(c.typed));
        SCOPED_TRACE(typed.toStdString());
        EXPECT_TRUE(cp932::canEncode(typed));
        EXPECT_EQ(cp932::encode(typed), c.bytes);
        const QString windows(QChar(c.readBack));
        EXPECT_EQ(cp932::encode(windows), c.bytes);
        EXPECT_EQ(cp932::decode(c.bytes), windows);
        // The form the code page gives both, for comparing a typed text with a read one.
        EXPECT_EQ(cp932::windowsForm(QChar(c.typed)), QChar(c.readBack));
        EXPECT_EQ(cp932::windowsForm(QChar(c.readBack)), QChar(c.readBack));
        EXPECT_EQ(cp932::windowsForms(QStringLiteral("a") + typed + QStringLiteral("～−")),
                  QStringLiteral("a") + windows + QStringLiteral("～－"));
        // Both encoders, inside a run of plain text long enough for the vector path.
        const QString line =
            QStringLiteral("（2019") + typed + QStringLiteral("2024）") + QString(20, QLatin1Char('a'));
        QByteArray out(line.size() * 2, '\0');
        out.truncate(cp932::encodeInto(line, out.data()));
        QByteArray plainOut(line.size() * 2, '\0');
        plainOut.truncate(cp932::plain::encodeInto(line, plainOut.data()));
        EXPECT_EQ(out, plainOut);
        EXPECT_EQ(out, cp932::encode(QStringLiteral("（2019")) + c.bytes + cp932::encode(QStringLiteral("2024）")) +
                           QByteArray(20, 'a'));
    }
}

TEST(Cp932, BadBytesNeverStopTheLine)
{
    // 0xA0 and 0xFD are single bytes Windows maps to private-use characters.
    const QString s = cp932::decode(QByteArray("a\xA0"
                                               "b\xFD"
                                               "c\x80"
                                               "d",
                                               7));
    EXPECT_EQ(s, QString::fromUtf16(u"a\uF8F0b\uF8F1c\u0080d"));
    // A lead byte without a trail keeps the following line end and text.
    const QString t = cp932::decode(QByteArray("x\x88\ny\x82", 5));
    EXPECT_EQ(t, QStringLiteral("x?\ny?"));
    // Unencodable characters become "?", never dropped.
    EXPECT_EQ(cp932::encode(QString::fromUtf16(u"a\U0001F600b")), QByteArray("a??b"));
    // Private-use characters from odd single bytes go back to their bytes.
    EXPECT_EQ(cp932::encode(s), QByteArray("a\xA0"
                                           "b\xFD"
                                           "c\x80"
                                           "d",
                                           7));
}

TEST(Cp932, EncodingInBlocksMatchesCharacterByCharacter)
{
    // Plain ASCII is packed many characters at a time: a character that is not plain, at every
    // place of a block and of the block after it, must come out as it does on its own, and as the
    // plain encoder (one character at a time) writes it.
    const auto oneByOne = [](QStringView text, bool crBeforeLoneLf) {
        QByteArray out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (crBeforeLoneLf && text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += '\r';
            out += cp932::encode(QString(text[i]));
        }
        return out;
    };
    const auto check = [&](const QString& text) {
        for (const bool crLf : {false, true}) {
            QByteArray out(text.size() * 2, '\xAA');
            out.truncate(cp932::encodeInto(text, out.data(), crLf));
            ASSERT_EQ(out, oneByOne(text, crLf)) << text.toStdString() << " crLf " << crLf;
            QByteArray plainOut(text.size() * 2, '\xAA');
            plainOut.truncate(cp932::plain::encodeInto(text, plainOut.data(), crLf));
            ASSERT_EQ(plainOut, out) << text.toStdString() << " crLf " << crLf;
        }
    };
    // Half-width kana lie above 0x8000, 0x80 and U+F8F0 are single bytes, é and a lone surrogate
    // have no code ("?"); "\r\n" keeps its single CR.
    const char16_t* const specials[] = {u"\n", u"\r\n",       u"\n\n",   u"ｱ",     u"特許",   u"\u0080", u"\uF8F0",
                                        u"é",  u"\U0001F600", u"\xD800", u"~\x7F", u"\u301C", u"\u2014"};
    for (const char16_t* special : specials) {
        for (int at = 0; at <= 40; ++at) {
            for (const int tail : {0, 1, 15, 16, 31, 33}) {
                check(QString(at, QLatin1Char('a')) + QString::fromUtf16(special) + QString(tail, QLatin1Char('b')));
            }
        }
    }
    // Mixed runs of every kind, long enough for many blocks.
    tovrin::test::SplitMix rng(7);
    QString mixed;
    for (int i = 0; i < 4000; ++i) {
        const int k = rng.below(10);
        mixed += k < 6 ? QString(rng.below(40), QChar(u'a' + k))
                       : QString::fromUtf16(specials[rng.below(std::size(specials))]);
    }
    check(mixed);
    check(QString());
}

TEST(Cp932, FileLinesEndInCrLfAndReadBack)
{
    tovrin::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.txt"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("一行目"), QString(), QStringLiteral("三")}));
    EXPECT_EQ(tovrin::test::readAll(path), cp932::encode(QStringLiteral("一行目\r\n\r\n三\r\n")));
    EXPECT_EQ(tovrin::test::readLines(path), (QStringList{QStringLiteral("一行目"), QString(), QStringLiteral("三")}));
    EXPECT_EQ(cp932::splitLines(QStringLiteral("a\rb\nc\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(FileRead, FindsFilesWhateverTheCase)
{
    tovrin::test::TempDir dir;
    dir.write(QStringLiteral("qzsrk.inf"), "x");
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("QZsrk.INF")), dir.file(QStringLiteral("qzsrk.inf")));
    EXPECT_TRUE(findFileNoCase(dir.path(), QStringLiteral("other.inf")).isEmpty());

    // The exact spelling wins; else the first match in byte order, whatever order the folder
    // lists them in. Names beyond ASCII are matched by Unicode case, read as the lookup reads them.
    dir.write(QStringLiteral("mark/check.txt"), "1");
    dir.write(QStringLiteral("mark/CHECK.TXT"), "0");
    dir.write(QStringLiteral("mark/Check.txt"), "0");
    EXPECT_EQ(findFileNoCase(dir.file(QStringLiteral("mark")), QStringLiteral("check.txt")),
              dir.file(QStringLiteral("mark/check.txt")));
    EXPECT_EQ(findFileNoCase(dir.file(QStringLiteral("mark")), QStringLiteral("cHECK.txt")),
              dir.file(QStringLiteral("mark/CHECK.TXT")));
    dir.write(QStringLiteral("wide/ＡＢＣ.txt"), "x");
    EXPECT_EQ(findFileNoCase(dir.file(QStringLiteral("wide")), QStringLiteral("ａｂｃ.TXT")),
              dir.file(QStringLiteral("wide/ＡＢＣ.txt")));
    EXPECT_EQ(readTextFileNoCase(dir.file(QStringLiteral("mark")), QStringLiteral("CHECK.txt")),
              std::optional<QString>(QStringLiteral("0")));
    EXPECT_FALSE(readTextFileNoCase(dir.file(QStringLiteral("none")), QStringLiteral("check.txt")).has_value());
}

// What code page 932 lacks goes into an HTML page as a character reference; what it holds, the
// markup and the text of the page stand as they are.
TEST(Cp932, CharacterReferencesForWhatTheCodePageLacks)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Angelgeräte — Müller®", "Angelger&#228;te — M&#252;ller&#174;"}, // the dash has a Windows twin
        {"a ⁂ b ‰ c", "a &#8258; b ‰ c"},
        {"<B>特許検索ＷＷＷ ｱ</B> a&amp;b", "<B>特許検索ＷＷＷ ｱ</B> a&amp;b"},
        {"emoji 😀 end", "emoji &#128512; end"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(cp932::withCharacterReferences(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
    const QString held = QString::fromUtf8("<P>架空</P>");
    EXPECT_TRUE(cp932::withCharacterReferences(held).isSharedWith(held));
}
