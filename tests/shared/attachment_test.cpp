#include "platform/Cp932.h"
#include "shared/Attachment.h"
#include "support/InputForms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tovrin;

// The one lookup every reader of the attachment takes: a bare name of the program folder, in any
// case; its first 100 lines.
TEST(Attachment, BareNameOfTheProgramFolderInAnyCase)
{
    test::TempDir dir;
    const QString program = dir.mkdir(QStringLiteral("prog"));
    QStringList many;
    for (int i = 1; i <= 150; ++i) many << QString::number(i);
    dir.writeLines(QStringLiteral("prog/S回覧.txt"), many);
    dir.writeLines(QStringLiteral("prog/a..b.txt"), {QStringLiteral("x")});
    dir.writeLines(QStringLiteral("outside.txt"), {QStringLiteral("x")});
    dir.mkdir(QStringLiteral("prog/folder.txt"));

    const struct {
        const char* name;
        const char* file; // found in prog; nullptr: none
    } cases[] = {
        {"S回覧.txt", "S回覧.txt"},
        {"s回覧.TXT", "S回覧.txt"},
        {"a..b.txt", "a..b.txt"},
        {"A..B.TXT", "a..b.txt"},
        {"../outside.txt", nullptr},
        {"..\\outside.txt", nullptr},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"S添付なし.txt", nullptr},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shared::attachmentFile(program, name),
                  c.file ? dir.file(QStringLiteral("prog/") + QString::fromUtf8(c.file)) : QString());
        EXPECT_EQ(shared::readAttachment(program, name).has_value(), c.file != nullptr);
    }
    const auto read = shared::readAttachment(program, QStringLiteral("s回覧.TXT"));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), shared::kAttachmentLines);
    EXPECT_EQ(read->last(), QStringLiteral("100"));
    // A folder under the name and an outside path are no attachment; no program folder, none.
    EXPECT_FALSE(shared::readAttachment(program, QStringLiteral("folder.txt")));
    EXPECT_FALSE(shared::readAttachment(program, dir.file(QStringLiteral("outside.txt"))));
    EXPECT_FALSE(shared::readAttachment(QString(), QStringLiteral("S回覧.txt")));
}

// A note in the set its editor wrote it in: its byte order mark, else UTF-8 when the lines read
// are valid UTF-8 beyond ASCII, else Shift-JIS; every line end; the empty line kept.
TEST(Attachment, ANoteReadsInTheSetItsEditorWrote)
{
    test::TempDir dir;
    const QString program = dir.mkdir(QStringLiteral("prog"));
    const QString name = QStringLiteral("申し送り.txt");
    const QStringList note{QStringLiteral("ロボット掃除機 競合調査（第３四半期）"), QString(),
                           QStringLiteral("担当：月岡")};
    for (const auto& form : test::forms::writtenTextForms()) {
        SCOPED_TRACE(form.name);
        dir.write(QStringLiteral("prog/") + name, test::forms::writtenText(form, note));
        EXPECT_EQ(shared::readAttachment(program, name), note);
    }
    // Bytes neither UTF-8 nor Shift-JIS are read as Shift-JIS, never refused.
    const QByteArray neither("\x82\xA0\xFF\x80x\n\n\x8A\x9F");
    dir.write(QStringLiteral("prog/") + name, neither);
    const auto odd = shared::readAttachment(program, name);
    ASSERT_TRUE(odd);
    EXPECT_EQ(*odd, (QStringList{platform::cp932::decode(QByteArray("\x82\xA0\xFF\x80x")), QString(),
                                 platform::cp932::decode(QByteArray("\x8A\x9F"))}));
    // The first 100 lines, judged on their own bytes: a Shift-JIS line 101 leaves them UTF-8.
    QByteArray many;
    for (int i = 1; i <= 100; ++i) many += QStringLiteral("行%1\n").arg(i).toUtf8();
    many += platform::cp932::encode(QStringLiteral("行101")) + "\n";
    dir.write(QStringLiteral("prog/") + name, many);
    const auto first = shared::readAttachment(program, name);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), shared::kAttachmentLines);
    EXPECT_EQ(first->front(), QStringLiteral("行1"));
    EXPECT_EQ(first->back(), QStringLiteral("行100"));
}
