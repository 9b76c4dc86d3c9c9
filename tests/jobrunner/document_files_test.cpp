#include "jobrunner/DocumentFiles.h"
#include "jobrunner/JobRoutines.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tovrin;

// The files of a document folder a reader passes over are named with why; a file missing, a link
// that leads nowhere, a sub-folder and a name no document file has are not.
TEST(DocumentFiles, FilesNotReadAreNamedWithWhy)
{
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("AA00000001"));
    dir.write(QStringLiteral("AA00000001/bij"), "【発明の名称】架空\r\n");
    dir.write(QStringLiteral("AA00000001/siori.txt"), QByteArray(5000, 'x')); // past a mark file's bound
    ASSERT_TRUE(test::makePipe(folder + QStringLiteral("/check.txt")));
    ASSERT_TRUE(test::linkToDevZero(folder + QStringLiteral("/CLJ")));
    ASSERT_TRUE(test::makePipe(folder + QStringLiteral("/notes")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone"), folder + QStringLiteral("/abj")));
    dir.mkdir(QStringLiteral("AA00000001/Struct"));
    EXPECT_EQ(jobrunner::UnreadDocumentFiles(folder),
              (QStringList{folder + QStringLiteral("/CLJ（通常のファイルではありません）"),
                           folder + QStringLiteral("/check.txt（通常のファイルではありません）"),
                           folder + QStringLiteral("/siori.txt（大きすぎます）")}));
    // The readers take them as missing: the document counts as needed.
    EXPECT_FALSE(jobrunner::IsNotNeeded(folder));
    EXPECT_EQ(jobrunner::DocumentFileBound(QStringLiteral("CHECK.TXT")), jobrunner::kMarkFileBound);
    EXPECT_EQ(jobrunner::DocumentFileBound(QStringLiteral("000012")), jobrunner::kDrawingFileBound);
    EXPECT_TRUE(jobrunner::UnreadFilesText({}).isEmpty());
    EXPECT_TRUE(jobrunner::UnreadFilesText({QStringLiteral("/b/CLJ（大きすぎます）")})
                    .endsWith(QStringLiteral("：\n/b/CLJ（大きすぎます）")));
}

// A document text file ends at its first DOS end-of-file byte or NUL byte, whatever follows, for
// every reader: the lines, the whole text, the bibliographic bytes and the mark.
TEST(DocumentFiles, ATextFileEndsAtItsFirstEndOfFileOrNulByte)
{
    test::TempDir dir;
    const QString folder = dir.mkdir(QStringLiteral("AA00000001"));
    const QByteArray text(
        "\x81\x79\x97\x76\x96\xf1\x81\x7a\x89\xcb\x8b\xf3\r\n\x93\xf1\r\n"); // 【要約】架空, 二 in CP932
    const struct {
        const char* name;
        QByteArray tail;
    } cases[] = {{"end-of-file byte", "\x1A"},
                 {"NUL padding", QByteArray(500, '\0')},
                 {"end-of-file byte, then bytes", QByteArray("\x1A") + "\x81\x79garbage\r\n"},
                 {"none", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(QStringLiteral("AA00000001/abj"), text + c.tail);
        EXPECT_EQ(jobrunner::ReadDocumentText(folder + QStringLiteral("/abj")),
                  QStringLiteral("【要約】架空\r\n二\r\n"));
        EXPECT_EQ(jobrunner::ReadDocumentTextNoCase(folder, QStringLiteral("ABJ")),
                  QStringLiteral("【要約】架空\r\n二\r\n"));
        dir.write(QStringLiteral("AA00000001/check.txt"), QByteArray("1") + c.tail);
        EXPECT_TRUE(jobrunner::IsNotNeeded(folder));
    }
    EXPECT_EQ(jobrunner::DocumentTextBytes(QByteArray("a\0b", 3)), QByteArray("a"));
    EXPECT_EQ(jobrunner::DocumentTextBytes(QByteArray("\x1A")), QByteArray());
    // Another control byte is a blank; CR, LF and the letters around stay.
    EXPECT_EQ(jobrunner::DocumentTextBytes(QByteArray("a\x10\tb\r\n\x81\x79")), QByteArray("a  b\r\n\x81\x79"));
}

// Every control byte in every place, among CR, LF, blanks and CP932 letters, gives what a
// byte-by-byte reading gives. Bytes with nothing to cut or change come back shared; bytes handed over are
// changed in place; the caller's own bytes never change.
TEST(DocumentFiles, TextBytesAreCopiedOnlyWhereAByteChanges)
{
    const auto byteByByte = [](const QByteArray& in) {
        QByteArray out;
        for (const char c : in) {
            if (c == '\x1A' || c == '\0') break;
            out += uchar(c) < 0x20 && c != '\r' && c != '\n' ? ' ' : c;
        }
        return out;
    };
    const QByteArray text = QByteArray("\x81\x79"
                                       "ab\r\n c\x9F\x40"
                                       "d!\n\x82\xA0 fghij\r\x81\x7A"
                                       "k~\x7F");
    for (const char control : {'\0', '\x1A', '\t', '\x01', '\x1F', '\x1B'}) {
        for (qsizetype at = 0; at <= text.size(); ++at) {
            SCOPED_TRACE(testing::Message() << int(control) << " at " << at);
            QByteArray in = text;
            in.insert(at, control);
            const QByteArray kept = in;
            EXPECT_EQ(jobrunner::DocumentTextBytes(in), byteByByte(kept));
            EXPECT_EQ(in, kept);
            // Two in one text: the second is found after the first is changed.
            in.insert(qMin(at + 9, in.size()), '\x02');
            EXPECT_EQ(jobrunner::DocumentTextBytes(in), byteByByte(in));
        }
    }
    const QByteArray clean = text.repeated(20);
    EXPECT_EQ(jobrunner::DocumentTextBytes(clean).constData(), clean.constData());
    QByteArray handed = clean + '\t' + clean;
    const char* const at = handed.constData();
    const QByteArray changed = jobrunner::DocumentTextBytes(std::move(handed));
    EXPECT_EQ(changed.constData(), at);
    EXPECT_EQ(changed, clean + ' ' + clean);
}
