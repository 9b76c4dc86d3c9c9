#include "platform/Trash.h"

#include <gtest/gtest.h>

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
