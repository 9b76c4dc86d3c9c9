// The keyword slot files in either set: what the program writes reads back word for word, and the
// lists an earlier build, an editor or a shell left read as they were written.
#include "keywords/KeywordExtraction.h"
#include "platform/Cp932.h"
#include "platform/FileEncoding.h"
#include "support/TechnicalWords.h"
#include "support/TempDir.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tovrin;
using keywords::ReadSlotFile;
using keywords::SlotLists;
using keywords::WriteSlotFile;

namespace {

// Every letter CP932 holds, once: the letter of each mapped double-byte code, each half-width
// katakana, and the JIS forms other desktops type (they come back as their Windows twins).
QStringList everyCp932Letter()
{
    QStringList out;
    QSet<char16_t> seen;
    const auto add = [&](char16_t c) {
        if (!seen.contains(c)) seen.insert(c), out << QString(QChar(c));
    };
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
            if (const char16_t c = platform::cp932::letterOfCode(uchar(lead), uchar(trail))) add(c);
    }
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) add(c);
    for (const char16_t c : std::u16string_view(u"〜−—‖¢£¬")) add(c);
    return out;
}

QString slotText(const char16_t* t) { return QString::fromUtf16(t); }
// The lists with their lines joined by CR LF, as the reader joins them.
SlotLists slotCrLf(SlotLists lists)
{
    lists.designated.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    lists.unneeded.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return lists;
}
bool sameLists(const std::optional<SlotLists>& a, const SlotLists& b)
{
    return a && a->designated == b.designated && a->unneeded == b.unneeded;
}

} // namespace

// Each letter and each technical word alone in either list, and lists whose Shift-JIS bytes read
// otherwise: written and read back as written, in Shift-JIS unless it would not read back.
TEST(SlotFileSets, WhatTheProgramWritesReadsBackWordForWord)
{
    const QStringList letters = everyCp932Letter();
    ASSERT_GT(letters.size(), 7000);
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("_shiteiWD1.txt"));
    QStringList misread, inUtf8;
    // The letters through the bytes the writer writes and the reader reads; the words through the file.
    for (const bool isLetter : {true, false}) {
        for (const QString& word : isLetter ? letters : test::technicalWords()) {
            for (const bool designated : {true, false}) {
                const SlotLists typed = designated ? SlotLists{word, {}} : SlotLists{{}, word};
                QByteArray bytes;
                std::optional<SlotLists> back;
                if (isLetter) {
                    bytes = keywords::SlotFileBytes(typed);
                    back = keywords::SlotListsOf(bytes);
                } else {
                    ASSERT_TRUE(WriteSlotFile(path, typed));
                    bytes = test::readAll(path);
                    back = ReadSlotFile(path);
                }
                const SlotLists shown{platform::cp932::windowsForms(typed.designated),
                                      platform::cp932::windowsForms(typed.unneeded)};
                if (!sameLists(back, shown))
                    misread << word + (designated ? QStringLiteral(" (designated)") : QStringLiteral(" (unneeded)"));
                if (bytes.startsWith(platform::kUtf8Mark)) inUtf8 << word;
            }
        }
    }
    EXPECT_TRUE(misread.isEmpty()) << misread.join(u' ').toStdString();
    EXPECT_TRUE(inUtf8.isEmpty()) << inUtf8.join(u' ').toStdString();

    // A second-level kanji followed by half-width katakana can make a Shift-JIS line whose UTF-8
    // reading is common letters, lighter than the Shift-JIS one ("辟｡" reads 無, "蝗ｽﾃｰ" 国ð):
    // written in UTF-8 with its mark. Words the Shift-JIS reading wins stay in Shift-JIS.
    const struct {
        SlotLists typed;
        bool utf8;
    } lists[] = {
        {{slotText(u"辟｡"), {}}, true},
        {{{}, slotText(u"部材,\n蛻､")}, true},
        {{slotText(u"蝗ｽﾃｰ,"), slotText(u"部材,")}, true},
        {{slotText(u"罐詰\nﾗｲﾅｰ\n荳｡"), slotText(u"ﾜｲﾔｰ")}, true},
        {{slotText(u"罐詰\nﾗｲﾅｰ\nﾜｲﾔｰ"), slotText(u"筐体型,閾値,")}, false},
    };
    for (const auto& [typed, utf8] : lists) {
        SCOPED_TRACE((typed.designated + QLatin1Char('|') + typed.unneeded).toStdString());
        ASSERT_TRUE(WriteSlotFile(path, typed));
        EXPECT_TRUE(sameLists(ReadSlotFile(path), slotCrLf(typed)));
        EXPECT_EQ(test::readAll(path).startsWith(platform::kUtf8Mark), utf8);
    }
}

// The technical words in Shift-JIS with CR LF, as an earlier build wrote them: one a line before the
// marker line, all on one line ("word,word,…," and "/不要語/word,word,…,"), and each alone on one
// line ("word," and "/不要語/word,").
TEST(SlotFileSets, ListsAnEarlierBuildWroteReadAsWritten)
{
    const QStringList words = test::technicalWords();
    const auto sjis = [](const QString& t) { return platform::cp932::encode(t); };
    test::TempDir dir;
    const auto read = [&dir](const QByteArray& bytes) {
        return ReadSlotFile(dir.write(QStringLiteral("_shiteiWD1.txt"), bytes));
    };
    const QString onLines = words.join(QLatin1String("\r\n"));
    const QString onOneLine = words.join(QLatin1Char(',')) + QLatin1Char(',');
    EXPECT_TRUE(sameLists(read(sjis(onLines + QStringLiteral("\r\n/不要語/\r\n"))), {onLines, {}}));
    EXPECT_TRUE(sameLists(read(sjis(onOneLine + QStringLiteral("\r\n/不要語/") + onOneLine + QStringLiteral("\r\n"))),
                          {onOneLine, onOneLine}));
    QStringList misread;
    for (const QString& word : words) {
        const QString listed = word + QLatin1Char(',');
        if (!sameLists(read(sjis(listed + QStringLiteral("\r\n/不要語/") + listed + QStringLiteral("\r\n"))),
                       {listed, listed}) ||
            !sameLists(read(sjis(word + QStringLiteral("\r\n/不要語/\r\n"))), {word, {}}))
            misread << word;
    }
    EXPECT_TRUE(misread.isEmpty()) << misread.join(u' ').toStdString();
}

// The technical words, and words with accented Latin letters and simplified Chinese, one a line in
// UTF-8 with LF, with its mark and without: read as written, and written back (in Shift-JIS where
// every letter has a code) read as written again.
TEST(SlotFileSets, Utf8ListsReadAsWrittenAndComeBackThroughTheWriter)
{
    const QStringList technical = test::technicalWords();
    const QStringList foreign = technical + QStringList{slotText(u"Düse"), slotText(u"Überzug"), slotText(u"café"),
                                                        slotText(u"电路"), slotText(u"传感器")};
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("_shiteiWD1.txt"));
    for (const QStringList& words : {technical, foreign}) {
        for (const QByteArray& mark : {QByteArray(), QByteArray(platform::kUtf8Mark)}) {
            SCOPED_TRACE(words.size() + mark.size());
            const QString onLines = words.join(QLatin1Char('\n'));
            dir.write(QStringLiteral("_shiteiWD1.txt"),
                      mark + (onLines + QStringLiteral("\n/不要語/\n") + onLines + QLatin1Char('\n')).toUtf8());
            const SlotLists written = slotCrLf({onLines, QLatin1Char('\n') + onLines});
            const auto lists = ReadSlotFile(path);
            EXPECT_TRUE(sameLists(lists, written));
            ASSERT_TRUE(lists);
            ASSERT_TRUE(WriteSlotFile(path, *lists));
            EXPECT_TRUE(sameLists(ReadSlotFile(path), written));
            EXPECT_EQ(test::readAll(path).startsWith(platform::kUtf8Mark), words.size() > technical.size());
        }
    }
}

// Each technical word appended in UTF-8 on a line of its own (LF, as a shell's "echo >>" adds it)
// to a Shift-JIS slot file reads as written, but for the words whose UTF-8 bytes are valid
// Shift-JIS too and weigh no more in their Shift-JIS reading: there the set the file shows wins, and
// they read as Shift-JIS.
TEST(SlotFileSets, AWordAppendedInUtf8FromAShellReadsAsWritten)
{
    // The words whose UTF-8 bytes platform::weighReadings finds valid Shift-JIS weighing no more
    // than the UTF-8 reading (嵌合 reads 蠏悟粋), found once and named here, so that a change of
    // the weights shows as a change of this list.
    const QSet<QString> readAsShiftJis{slotText(u"嵌合"), slotText(u"痙攣"), slotText(u"釉薬"), slotText(u"珈琲"),
                                       slotText(u"蒟蒻"), slotText(u"擂鉢"), slotText(u"拗れ"), slotText(u"洒落"),
                                       slotText(u"溌剌"), slotText(u"薔薇"), slotText(u"蠕動")};
    const QByteArray shiftJis = platform::cp932::encode(slotText(u"装置,方法,\r\n/不要語/部材,\r\n"));
    test::TempDir dir;
    QStringList wrong;
    int named = 0;
    for (const QString& word : test::technicalWords()) {
        const QByteArray appended = word.toUtf8();
        const bool asShiftJis = readAsShiftJis.contains(word);
        named += asShiftJis;
        const QString read = asShiftJis ? platform::cp932::decode(appended) : word;
        if (asShiftJis) EXPECT_NE(read, word);
        const auto lists = ReadSlotFile(dir.write(QStringLiteral("_shiteiWD1.txt"), shiftJis + appended + '\n'));
        if (!sameLists(lists, {slotText(u"装置,方法,"), slotText(u"部材,\r\n") + read})) wrong << word;
    }
    EXPECT_EQ(named, readAsShiftJis.size());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u' ').toStdString();
}

// A line whose bytes are valid in neither set (a cut letter, a stray byte) shows as the reader
// decodes it; paging on writes the lists back, and that line keeps its bytes while the box shows
// it as read, in a Shift-JIS file and in one the writer turns into UTF-8 for a letter Shift-JIS
// lacks.
TEST(SlotFileSets, ALineInNeitherSetKeepsItsBytes)
{
    const QByteArray stray = platform::cp932::encode(QStringLiteral("部品")) + "\x81\x20\x80" +
                             platform::cp932::encode(QStringLiteral("材,"));
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("_shiteiWD1.txt"));
    const QByteArray file = platform::cp932::encode(QStringLiteral("騒音,\r\n")) + stray + "\r\n" +
                            platform::cp932::encode(QStringLiteral("/不要語/振動,\r\n"));
    dir.write(QStringLiteral("_shiteiWD1.txt"), file);
    const std::optional<SlotLists> read = ReadSlotFile(path);
    ASSERT_TRUE(read);
    ASSERT_TRUE(WriteSlotFile(path, *read));
    EXPECT_EQ(test::readAll(path), file);

    // A letter Shift-JIS lacks makes the file UTF-8; the line keeps its bytes all the same.
    SlotLists typed = *read;
    typed.designated += QStringLiteral("\r\n电路,");
    ASSERT_TRUE(WriteSlotFile(path, typed));
    const QByteArray written = test::readAll(path);
    EXPECT_TRUE(written.startsWith(platform::kUtf8Mark));
    EXPECT_TRUE(written.contains("\r\n" + stray + "\r\n"));
    EXPECT_TRUE(sameLists(ReadSlotFile(path), typed));
}
