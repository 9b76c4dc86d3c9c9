#include "shared/Attachment.h"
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
