#include "platform/Trash.h"
#include "support/TempDir.h"
#include "support/TrashHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace tovrin::platform;

// The entry's Path is the UTF-8 path with every byte escaped but the unreserved ones and "/", so
// that a reader that decodes "%" and two hex digits gets the path back whatever it holds.
TEST(Trash, InfoEntryEscapesThePathAndDatesTheDeletion)
{
    const struct {
        const char* path;
        const char* written;
    } cases[] = {
        {"/home/u/batch one/AA00000001", "/home/u/batch%20one/AA00000001"},
        {"/home/u/batch#2/AA00000001", "/home/u/batch%232/AA00000001"},
        {"/home/u/100%/AA00000001", "/home/u/100%25/AA00000001"},
        {"/home/u/a%41b/AA00000001", "/home/u/a%2541b/AA00000001"},
        {"/home/u/特許_a-b.c~/x", "/home/u/%E7%89%B9%E8%A8%B1_a-b.c~/x"},
        {"data/batch?&=+;/x", "data/batch%3F%26%3D%2B%3B/x"},
    };
    const QDateTime when(QDate(2026, 7, 3), QTime(9, 5, 7));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(trashInfo(QString::fromUtf8(c.path), when),
                  QByteArray("[Trash Info]\nPath=") + c.written + "\nDeletionDate=2026-07-03T09:05:07\n");
    }
}

// The volume of a path is the longest mount point that holds it, a name's prefix not being enough.
TEST(Trash, VolumeTopIsTheLongestMountPointHoldingThePath)
{
    const QStringList mounts{QStringLiteral("/"), QStringLiteral("/mnt/data"), QStringLiteral("/mnt/data/deep"),
                             QStringLiteral("/mnt/dat")};
    const struct {
        const char* path;
        const char* top;
    } cases[] = {
        {"/home/u/batch", "/"},       {"/mnt/data/batch", "/mnt/data"},       {"/mnt/data", "/mnt/data"},
        {"/mnt/database/batch", "/"}, {"/mnt/data/deep/x", "/mnt/data/deep"}, {"/mnt/dat/x", "/mnt/dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(volumeTop(QString::fromUtf8(c.path), mounts), QString::fromUtf8(c.top));
    }
    // This system's own table holds "/".
    EXPECT_TRUE(mountPoints().contains(QStringLiteral("/")));
}

namespace {
QByteArray pathOfEntry(const QString& info)
{
    for (const QByteArray& line : tovrin::test::readAll(info).split('\n'))
        if (line.startsWith("Path=")) return QByteArray::fromPercentEncoding(line.mid(5));
    return {};
}
} // namespace

// A folder reached through a link from the home volume goes to the trash of the volume where it
// really lies, its Path relative to that volume's top, never into a trash inside the linked
// folder; without a usable trash there it stays where it is.
TEST(Trash, AFolderReachedThroughALinkGoesToTheTrashOfItsRealVolume)
{
    tovrin::test::TempDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    const tovrin::test::TrashHome home(root + QStringLiteral("/home"));
    const QString volume = root + QStringLiteral("/vol");
    dir.write(QStringLiteral("vol/real/batch/AA00000001/bij"), "x");
    dir.write(QStringLiteral("vol/real/batch/AA00000002/bij"), "y");
    ASSERT_TRUE(QFile::link(volume + QStringLiteral("/real"), root + QStringLiteral("/home/link")));
    const QStringList mounts{QStringLiteral("/"), volume}; // as if vol were another volume
    const QString uid = QString::number(::getuid());

    QString error;
    ASSERT_TRUE(moveToTrash(root + QStringLiteral("/home/link/batch/AA00000001"), mounts, &error))
        << error.toStdString();
    const QString trash = volume + QStringLiteral("/.Trash-") + uid;
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/files/AA00000001/bij")));
    EXPECT_EQ(pathOfEntry(trash + QStringLiteral("/info/AA00000001.trashinfo")), QByteArray("real/batch/AA00000001"));
    EXPECT_FALSE(QFileInfo::exists(volume + QStringLiteral("/real/.Trash-") + uid));
    EXPECT_FALSE(QFileInfo::exists(home.files()));

    // The same volume as the home trash: the home trash, with the real path.
    ASSERT_TRUE(moveToTrash(root + QStringLiteral("/home/link/batch/AA00000002"), {QStringLiteral("/")}, &error));
    EXPECT_EQ(pathOfEntry(home.info() + QStringLiteral("/AA00000002.trashinfo")),
              (volume + QStringLiteral("/real/batch/AA00000002")).toUtf8());

    // No trash can be made on that volume: nothing moves and the reason names the folder.
    dir.write(QStringLiteral("vol2/.Trash-") + uid, "a file in the trash's place");
    dir.write(QStringLiteral("vol2/batch/AA00000003/bij"), "z");
    const QString stays = root + QStringLiteral("/vol2/batch/AA00000003");
    EXPECT_FALSE(moveToTrash(stays, {QStringLiteral("/"), root + QStringLiteral("/vol2")}, &error));
    EXPECT_TRUE(error.contains(stays)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(stays + QStringLiteral("/bij")));
}
