#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/LineReadings.h"
#include "platform/PageText.h"
#include "platform/TextLineReader.h"
#include "support/HostileFiles.h"
#include "support/TechnicalWords.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

using namespace tovrin;

namespace {
QStringList pulled(const QString& path)
{
    platform::TextLineReader r;
    EXPECT_TRUE(r.open(path));
    QStringList out;
    while (auto l = r.next()) out << *l;
    EXPECT_FALSE(r.failed());
    return out;
}
} // namespace

// Line by line, and whole, the file gives the lines of its decoded text: every line end form, an
// empty line, a CR LF split across the reader's blocks, a last line without its end, a lead byte
// cut off by a line end.
TEST(TextLineReader, SameLinesAsTheWholeFile)
{
    test::TempDir dir;
    const QByteArray longLine((1 << 20) - 1, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"mixed ends", platform::cp932::encode(QStringLiteral("特許\r\nb\nc\rd"))},
        {"empty lines", QByteArray("\r\n\r\n\n\ra")},
        {"CR LF across blocks", longLine + "\r\ny\r\n"},
        {"CR at a block end", longLine + "\rz"},
        {"lead byte before a line end", QByteArray("a\x93\r\n\x93\nb\x93")},
        {"nothing", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("t.txt"), c.bytes);
        const QStringList whole = platform::readTextLines(path).value();
        EXPECT_EQ(whole, platform::cp932::splitLines(platform::cp932::decode(c.bytes)));
        EXPECT_EQ(pulled(path), whole);
        QStringList pushed;
        EXPECT_TRUE(platform::forEachTextLine(path, [&pushed](const QString& l) {
            pushed << l;
            return true;
        }));
        EXPECT_EQ(pushed, whole);
    }
    EXPECT_EQ(pulled(dir.write(QStringLiteral("m.txt"), QByteArray("a\r\nb"))),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    platform::TextLineReader missing;
    EXPECT_FALSE(missing.open(dir.file(QStringLiteral("none.txt"))));
    EXPECT_FALSE(missing.next());
}

// A table saved elsewhere is read by its byte order mark; without one, as UTF-8 when its bytes
// are valid UTF-8 with a letter beyond ASCII (LibreOffice's and most Linux programs' form), every
// other one as CP932; the mark is no part of the first field, and every line end ends a line in
// each form.
TEST(TableLines, ReadByTheByteOrderMark)
{
    const QStringList lines{QStringLiteral("\"公報番号\",\"公開日\",\"出願人\""),
                            QStringLiteral("\"特開2021-1\",\"令和3年1月7日\",\"Müller ～ 〜 GmbH\""), QString(),
                            QStringLiteral("end")};
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\n");
    auto utf16 = [&](QStringConverter::Encoding e) {
        return QByteArray(QStringEncoder(e, QStringConverter::Flag::WriteBom)(text));
    };
    const struct {
        const char* form;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), lines},
        {"UTF-8 without a mark", text.toUtf8(), lines},
        {"ASCII only (either reading)", QByteArray("a,b\r\nc\n"), {QStringLiteral("a,b"), QStringLiteral("c")}},
        {"UTF-16 LE", utf16(QStringConverter::Utf16LE), lines},
        {"UTF-16 BE", utf16(QStringConverter::Utf16BE), lines},
        {"CP932, LF and CR ends",
         platform::cp932::encode(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))),
         platform::tableLines(platform::cp932::encode(text)).all()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const platform::TableLines t = platform::tableLines(c.bytes);
        EXPECT_EQ(t.all(), c.expected);
        // The empty line is counted, not listed: the lines keep their numbers in the file.
        EXPECT_EQ(t.lineCount, c.expected.size());
        EXPECT_FALSE(t.lines.contains(QString()));
        if (c.expected.size() == 4) EXPECT_EQ(t.numbers, (QList<int>{1, 2, 4}));
    }
    // Without a mark and not UTF-8: CP932, as every file of the program ("ü" has no code there).
    QStringList cp932 = lines;
    cp932[1].replace(QStringLiteral("ü"), QStringLiteral("?")).replace(QStringLiteral("〜"), QStringLiteral("～"));
    EXPECT_EQ(platform::tableLines(platform::cp932::encode(text)).all(), cp932);
    test::TempDir dir;
    EXPECT_EQ(test::readTableLines(dir.write(QStringLiteral("t.csv"), "\xEF\xBB\xBF" + text.toUtf8()))->all(), lines);
    EXPECT_FALSE(test::readTableLines(dir.file(QStringLiteral("none.csv"))));
}

// A DOS end-of-file byte (0x1A) that is a table's last byte ends it, in every form the table
// comes in: no line of it, as the document reader passes it. One inside the table stays in its line.
TEST(TableLines, ADosEndByteEndsTheTable)
{
    const QStringList lines{QStringLiteral("\"公報番号\",\"出願人\""),
                            QStringLiteral("\"特開2021-1\",\"Müller GmbH\"")};
    const QString text = lines.join(QStringLiteral("\r\n"));
    auto utf16 = [](QStringConverter::Encoding e, const QString& t) {
        return QByteArray(QStringEncoder(e, QStringConverter::Flag::WriteBom)(t));
    };
    QStringList cp932 = lines;
    cp932[1].replace(QStringLiteral("ü"), QStringLiteral("?"));
    const struct {
        const char* form;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"CP932 after the last line end",
         platform::cp932::encode(QString(text).replace(u'ü', u'u')) + "\r\n\x1A",
         {lines[0], QStringLiteral("\"特開2021-1\",\"Muller GmbH\"")}},
        {"CP932 right after the text", platform::cp932::encode(text) + "\x1A", cp932},
        {"UTF-8 without a mark", text.toUtf8() + "\r\n\x1A", lines},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8() + "\x1A", lines},
        {"UTF-16 LE, the letter U+001A", utf16(QStringConverter::Utf16LE, text + QStringLiteral("\r\n\x1A")), lines},
        {"UTF-16 BE, the letter U+001A", utf16(QStringConverter::Utf16BE, text + QStringLiteral("\x1A")), lines},
        {"UTF-16 LE, a lone byte", utf16(QStringConverter::Utf16LE, text) + "\x1A", lines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const platform::TableLines t = platform::tableLines(c.bytes);
        EXPECT_EQ(t.all(), c.expected);
        EXPECT_EQ(t.lineCount, 2);
    }
    // Inside the table the byte is part of its line; only the last one ends the table.
    EXPECT_EQ(platform::tableLines(QByteArray("a\x1A\r\nb\x1A\x1A")).all(),
              (QStringList{QStringLiteral("a\x1A"), QStringLiteral("b\x1A")}));
    EXPECT_EQ(platform::tableLines(QByteArray("\x1A")).lineCount, 0);
}

namespace {
// The lines forEachTableLineInItsOwnSet hands out, with their numbers and the lines it counted.
platform::TableLines linesInTheirOwnSets(const QByteArray& bytes)
{
    platform::TableLines t;
    t.lineCount = platform::forEachTableLineInItsOwnSet(bytes, [&t](const QString& line, int number) {
        t.lines << line;
        t.numbers << number;
        return true;
    });
    return t;
}
} // namespace

// A list kept in an editor may gain a line in another set (appended by a shell, pasted from an
// old list): each line is read in the set its bytes are valid in, UTF-8 when they are, else
// CP932, with a UTF-8 mark too; a UTF-16 file by its mark. A file wholly in one set gives the
// lines the whole-file reading gives; empty lines are counted, every line end ends a line.
TEST(TableLines, EachLineInItsOwnSet)
{
    const auto sjis = [](const char16_t* t) { return platform::cp932::encode(QString::fromUtf16(t)); };
    const auto utf8 = [](const char16_t* t) { return QString::fromUtf16(t).toUtf8(); };
    const auto utf16 = [](QStringConverter::Encoding e, const char16_t* t) {
        return QByteArray(QStringEncoder(e, QStringConverter::Flag::WriteBom)(QString::fromUtf16(t)));
    };
    const QString designated = QStringLiteral("駆動モータ,冷却ファン,"), unneeded = QStringLiteral("/不要語/騒音,");
    const QString appended = QStringLiteral("ワイパー,ブレード,"), pasted = QStringLiteral("騒音,振動,");
    const struct {
        const char* form;
        QByteArray bytes;
        QStringList expected; // every line, the empty ones too
        bool oneSet;          // read as the whole-file reading reads it
    } cases[] = {
        {"CP932, CR LF", sjis(u"駆動モータ,冷却ファン,\r\n/不要語/騒音,\r\n"), {designated, unneeded}, true},
        {"UTF-8, LF", utf8(u"駆動モータ,冷却ファン,\n/不要語/騒音,\n"), {designated, unneeded}, true},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + utf8(u"駆動モータ,冷却ファン,\r\n/不要語/騒音,"),
         {designated, unneeded},
         true},
        {"UTF-16 LE",
         utf16(QStringConverter::Utf16LE, u"駆動モータ,冷却ファン,\r\n/不要語/騒音,\r\n"),
         {designated, unneeded},
         true},
        {"UTF-16 BE",
         utf16(QStringConverter::Utf16BE, u"駆動モータ,冷却ファン,\n\n/不要語/騒音,"),
         {designated, QString(), unneeded},
         true},
        {"ASCII", QByteArray("a,b\r\n\\~\n"), {QStringLiteral("a,b"), QStringLiteral("\\~")}, true},
        {"CP932, a UTF-8 line appended with LF",
         sjis(u"駆動モータ,冷却ファン,\r\n/不要語/騒音,\r\n") + utf8(u"ワイパー,ブレード,\n"),
         {designated, unneeded, appended},
         false},
        {"UTF-8, a CP932 line",
         utf8(u"駆動モータ,冷却ファン,\n/不要語/\n") + sjis(u"騒音,振動,") + "\n",
         {designated, QStringLiteral("/不要語/"), pasted},
         false},
        {"UTF-8 with its mark, a CP932 line",
         "\xEF\xBB\xBF" + sjis(u"騒音,振動,\r\n") + utf8(u"/不要語/騒音,\r\n"),
         {pasted, unneeded},
         false},
        {"empty lines, a last line without its end",
         "\n\r\n" + sjis(u"騒音,振動,") + "\r\n\r\n" + utf8(u"ワイパー,ブレード,"),
         {QString(), QString(), pasted, QString(), appended},
         false},
        {"CR LF, LF and CR mixed",
         utf8(u"ワイパー,ブレード,\r\n") + sjis(u"騒音,振動,\n") + utf8(u"/不要語/騒音,\r"),
         {appended, pasted, unneeded},
         false},
        // Bytes in neither set: CP932, as the whole-file reading gives them.
        {"a line in neither set",
         utf8(u"駆動モータ,\n部品") + "\x81\x81\n" + utf8(u"/不要語/騒音,\n"),
         {QStringLiteral("駆動モータ,"), platform::cp932::decode(utf8(u"部品") + "\x81\x81"), unneeded},
         false},
        {"a DOS end byte",
         sjis(u"騒音,振動,\r\n") + utf8(u"ワイパー,ブレード,\r\n") + "\x1A",
         {pasted, appended},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const platform::TableLines t = linesInTheirOwnSets(c.bytes);
        EXPECT_EQ(t.all(), c.expected);
        EXPECT_EQ(t.lineCount, c.expected.size());
        EXPECT_EQ(t.numbers, platform::TableLines::of(c.expected).numbers);
        if (c.oneSet) EXPECT_EQ(t.all(), platform::tableLines(c.bytes).all());
    }
    // The visitor stops the reading; the lines up to there are counted.
    int seen = 0;
    EXPECT_EQ(platform::forEachTableLineInItsOwnSet(sjis(u"騒音\r\n\r\n振動\r\n部品\r\n"),
                                                    [&seen](const QString&, int number) { return ++seen, number < 3; }),
              3);
    EXPECT_EQ(seen, 2);
}

// A line valid in both sets is read in the set its file shows, unless that reading is plainly no
// Japanese text and the other is: a Shift-JIS list the program wrote keeps "罐詰" (whose bytes
// read in UTF-8 as "㣋l") and "ﾗｲﾅｰ" (Hebrew and "Ű"), a UTF-8 line appended to it stays UTF-8
// though its bytes are valid Shift-JIS too, and a file of valid UTF-8 keeps its accented Latin,
// Greek, Cyrillic and simplified Chinese. The set the file shows is what a writer writes in.
TEST(TableLines, ALineValidInBothSetsIsReadInTheSetItWasWrittenIn)
{
    const auto sjis = [](const QString& t) { return platform::cp932::encode(t); };
    const auto utf8 = [](const QString& t) { return t.toUtf8(); };
    const QString marker = QStringLiteral("/不要語/騒音,"), tin = QStringLiteral("罐詰,"),
                  liner = QStringLiteral("ﾗｲﾅｰ,"), threshold = QStringLiteral("閾値,"), board = QStringLiteral("基板,");
    ASSERT_TRUE(QByteArrayView(sjis(tin)).isValidUtf8());
    ASSERT_TRUE(QByteArrayView(sjis(liner)).isValidUtf8());
    ASSERT_EQ(platform::cp932::encode(platform::cp932::decode(utf8(board))), utf8(board)); // valid Shift-JIS too
    using platform::TableSet;
    const struct {
        const char* form;
        QByteArray bytes;
        QStringList expected;
        TableSet shown;
    } cases[] = {
        {"Shift-JIS, as the program writes a list",
         sjis(tin + "\r\n" + liner + "\r\n" + threshold + "\r\n" + marker + "\r\n"),
         {tin, liner, threshold, marker},
         TableSet::Cp932},
        {"Shift-JIS, the one-line form",
         sjis(tin + liner + "\r\n/不要語/" + threshold + "\r\n"),
         {tin + liner, QStringLiteral("/不要語/") + threshold},
         TableSet::Cp932},
        {"Shift-JIS, a UTF-8 line appended with LF",
         sjis(tin + "\r\n" + marker + "\r\n") + utf8(board + "\n"),
         {tin, marker, board},
         TableSet::Cp932},
        {"UTF-8 of a Linux editor",
         utf8(QStringLiteral("Düse,\nΩメータ,\nКабель,\n电路,\n基板,\n")),
         {QStringLiteral("Düse,"), QStringLiteral("Ωメータ,"), QStringLiteral("Кабель,"), QStringLiteral("电路,"),
          board},
         TableSet::Utf8},
        {"UTF-8, a Shift-JIS line of valid UTF-8 bytes",
         utf8(QStringLiteral("電極,\n")) + sjis(liner + "\n" + tin + "\n"),
         {QStringLiteral("電極,"), liner, tin},
         TableSet::Utf8},
        {"UTF-8, the marker pasted in Shift-JIS",
         utf8(board + "\nﾜｲﾔｰ,\n" + liner + "\n" + tin + "\n") + sjis(marker + "\n"),
         {board, QStringLiteral("ﾜｲﾔｰ,"), liner, tin, marker},
         TableSet::Utf8},
        // A kanji before an ASCII letter or sign stays UTF-8 where the CP932 reading does not take
        // that byte as a letter's second, or takes the kanji apart around a lone half-width katakana.
        {"Shift-JIS, settings lines appended in UTF-8",
         sjis(QStringLiteral("ヘッダ=除霜\r\n")) +
             utf8(QStringLiteral("PatTranser=C:\\翻訳\\bin\\patej4.exe\nメモ=冷媒R32\n")),
         {QStringLiteral("ヘッダ=除霜"), QStringLiteral("PatTranser=C:\\翻訳\\bin\\patej4.exe"),
          QStringLiteral("メモ=冷媒R32")},
         TableSet::Cp932},
        // With the mark the program writes, a line of valid UTF-8 is UTF-8.
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + utf8(QStringLiteral("电路,\r\n")) + sjis(marker + "\r\n"),
         {QStringLiteral("电路,"), marker},
         TableSet::Utf8Marked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const platform::LinesInSet read = platform::linesInSet(c.bytes);
        EXPECT_EQ(read.lines, c.expected);
        EXPECT_EQ(read.set, c.shown);
        ASSERT_EQ(read.bytes.size(), read.lines.size());
        EXPECT_EQ(read.bytes.join(),
                  QByteArray(c.bytes).replace("\r", "").replace("\n", "").replace("\xEF\xBB\xBF", ""));
        EXPECT_EQ(linesInTheirOwnSets(c.bytes).lines, c.expected);
    }

    // A line whose two readings weigh the same goes to the set most lines valid in one set only
    // are in, Shift-JIS when as many.
    QByteArray tie;
    for (const QString& word : test::technicalWords()) {
        const platform::LineReadings r = platform::weighReadings(utf8(word));
        if (r.utf8 && r.cp932 && r.utf8Weight == r.cp932Weight) {
            tie = utf8(word);
            break;
        }
    }
    ASSERT_FALSE(tie.isEmpty()) << "a technical word whose two readings weigh the same";
    const QByteArray utf8Only = utf8(liner), sjisOnly = sjis(QStringLiteral("電極"));
    const QString asUtf8 = QString::fromUtf8(tie), asSjis = platform::cp932::decode(tie);
    EXPECT_EQ(platform::linesInSet(utf8Only + "\n" + sjisOnly + "\n" + utf8Only + "\n" + tie).lines.last(), asUtf8);
    EXPECT_EQ(platform::linesInSet(utf8Only + "\n" + sjisOnly + "\n" + tie).lines.last(), asSjis);
    EXPECT_EQ(platform::linesInSet(sjisOnly + "\n" + tie).lines.last(), asSjis);
}

// The attachment note and the users' help are read by the same rule: a note kept in UTF-8 that
// gained a line from an old Shift-JIS note shows both as written.
TEST(TableLines, TheFirstWrittenLinesReadEachInItsSet)
{
    test::TempDir dir;
    const QByteArray bytes = QStringLiteral("添付資料のご案内\n").toUtf8() +
                             platform::cp932::encode(QStringLiteral("ﾗｲﾅｰ部材の図面を添付します\r\n")) +
                             QStringLiteral("以上\n").toUtf8();
    const QString path = dir.write(QStringLiteral("note.txt"), bytes);
    EXPECT_EQ(platform::readFirstWrittenLines(path, 2).value(),
              (QStringList{QStringLiteral("添付資料のご案内"), QStringLiteral("ﾗｲﾅｰ部材の図面を添付します")}));
    EXPECT_EQ(platform::readFirstWrittenLines(path, -1).value().last(), QStringLiteral("以上"));
}

// Only a regular file is read, and no more than its bound: a named pipe is never waited on, a
// link to an endless device never read, a file past the bound not taken; each is said why.
TEST(FileRead, OnlyRegularFilesWithinTheirBound)
{
    test::TempDir dir;
    const QString plain = dir.write(QStringLiteral("plain"), "1\r\n");
    const QString pipe = dir.file(QStringLiteral("pipe"));
    ASSERT_TRUE(test::makePipe(pipe));
    const QString zero = dir.file(QStringLiteral("zero"));
    ASSERT_TRUE(test::linkToDevZero(zero));
    const QString large = dir.write(QStringLiteral("large"), QByteArray(5000, 'x'));
    const QString missing = dir.file(QStringLiteral("missing"));
    const QString folder = dir.mkdir(QStringLiteral("folder"));
    const struct {
        QString path;
        bool read;
        platform::ReadRefusal refusal;
    } cases[] = {
        {plain, true, platform::ReadRefusal::None},
        {pipe, false, platform::ReadRefusal::NotRegular},
        {zero, false, platform::ReadRefusal::NotRegular},
        {large, false, platform::ReadRefusal::TooLarge},
        {missing, false, platform::ReadRefusal::None},
        {folder, false, platform::ReadRefusal::None}, // not read, but a folder is not named
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(platform::readFileBytes(c.path, 4096).has_value(), c.read);
        EXPECT_EQ(platform::readTextLines(c.path, 4096).has_value(), c.read);
        EXPECT_EQ(platform::readRefusal(c.path, 4096), c.refusal);
        platform::Refusal refused;
        // Found by another spelling, as a document file is.
        EXPECT_EQ(platform::readTextFileNoCase(dir.path(), QFileInfo(c.path).fileName().toUpper(), 4096, &refused)
                      .has_value(),
                  c.read);
        EXPECT_EQ(refused.why, c.refusal);
        if (c.refusal != platform::ReadRefusal::None) EXPECT_EQ(refused.path, c.path);
        platform::TextLineReader lines;
        EXPECT_EQ(lines.open(c.path), c.path == plain || c.path == large);
        EXPECT_EQ(platform::isReadableFile(c.path), c.path == plain || c.path == large);
        // The bound holds for the readers in steps and the open-once reader too.
        platform::Refusal stepped;
        EXPECT_EQ(lines.open(c.path, 4096, &stepped), c.read);
        EXPECT_EQ(stepped.why, c.refusal);
        platform::Refusal page;
        EXPECT_EQ(platform::forEachPageLine(
                      c.path, [](const QString&) { return true; }, 4096, &page),
                  c.read);
        EXPECT_EQ(page.why, c.refusal);
        platform::OpenedFile opened;
        platform::Refusal once;
        EXPECT_EQ(opened.open(c.path, 4096, &once), c.read);
        EXPECT_EQ(once.why, c.refusal);
        platform::Refusal ownSet;
        EXPECT_EQ(platform::forEachTableLineInItsOwnSet(
                      c.path, [](const QString&, int) { return true; }, 4096, &ownSet),
                  c.read ? std::optional<int>(1) : std::nullopt);
        EXPECT_EQ(ownSet.why, c.refusal);
    }
    EXPECT_EQ(platform::readFileBytes(large, 5000)->size(), 5000);
}

// The file a reader opened is the one it reads, whatever is put under its name meanwhile; a page
// read in two passes reads the one opened file twice.
TEST(FileRead, TheOpenedFileIsTheOneRead)
{
    test::TempDir dir;
    const QString path = dir.write(QStringLiteral("page.htm"), "<html><body>first\r\nsecond</body></html>");
    const QString other = dir.write(QStringLiteral("other"), "swapped in");
    platform::OpenedFile opened;
    ASSERT_TRUE(opened.open(path));
    platform::TextLineReader lines;
    ASSERT_TRUE(lines.openPage(path));
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_EQ(opened.size(), 39);
    EXPECT_EQ(opened.readAll(), QByteArray("<html><body>first\r\nsecond</body></html>"));
    EXPECT_EQ(lines.next(), QStringLiteral("<html><body>first"));
    EXPECT_EQ(lines.next(), QStringLiteral("second</body></html>"));
    EXPECT_EQ(lines.next(), std::nullopt);
    ASSERT_TRUE(lines.rewind());
    EXPECT_EQ(lines.next(), QStringLiteral("<html><body>first"));
    EXPECT_EQ(platform::readFileBytes(path), QByteArray("swapped in"));
}

// A path holding a NUL names no file, as for Qt's file calls: the system would read the name up
// to the NUL, a link of the folder ("x") leading anywhere.
TEST(FileRead, APathHoldingANulNamesNoFile)
{
    test::TempDir dir;
    dir.write(QStringLiteral("x"), "GIF89a");
    const QString nul = dir.file(QStringLiteral("x")) + QChar(u'\0') + QStringLiteral(".gif");
    platform::OpenedFile opened;
    EXPECT_FALSE(opened.open(nul));
    EXPECT_EQ(opened.openError(), ENOENT);
    EXPECT_FALSE(platform::readFileBytes(nul));
    EXPECT_FALSE(platform::isReadableFile(nul));
    EXPECT_FALSE(platform::pathExists(nul));
    EXPECT_EQ(platform::readRefusal(nul, 4), platform::ReadRefusal::None);
    platform::TextLineReader lines;
    EXPECT_FALSE(lines.open(nul));
    EXPECT_TRUE(platform::findFileNoCase(dir.path(), QStringLiteral("X") + QChar(u'\0')).isEmpty());
    EXPECT_TRUE(platform::readFileBytes(dir.file(QStringLiteral("x"))).has_value());
}
