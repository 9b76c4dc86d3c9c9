/*
 * Tests isRegisteredBatch: only the last two folder names of a path, batch and document, decide
 * whether it counts. A mark in a folder above, such as a user or data folder, never does, and a
 * trailing slash is ignored.
 */
#include "shared/RegisteredMark.h"

#include <gtest/gtest.h>

using tovrin::shared::isRegisteredBatch;

// Only the batch folder's and the document folder's names decide; folders above never do.
TEST(RegisteredMark, BatchAndDocumentFolderNamesOnly)
{
    // Each path gives the result expected under the default comparison and under
    // Qt::CaseInsensitive.
    const struct {
        const char* path;
        bool sensitive;
        bool insensitive;
    } cases[] = {
        {"/home/user/Database_Data/PP0301/00001234", true, true},
        {"/home/user/Database_Data/QQ0301/00001234/", true, true},
        {"/home/user/Database_Data/batch/PP01234567", true, true},
        {"/home/user/Database_Data/pp0301/00001234", false, true},
        {"/home/PPaul/Database_Data/batch0301/00001234", false, false},
        {"/PPdata/Database_Data/batch0301/00001234", false, false},
        {"/home/user/Database_Data/APP0301/00001234", false, false},
        {"/home/user/Database_Data/batch/XPP01234567", false, false},
        {"PP0301/00001234", true, true},
        {"00001234", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        // The default is case-sensitive: "pp0301" matches only when case is ignored.
        EXPECT_EQ(isRegisteredBatch(path), c.sensitive);
        EXPECT_EQ(isRegisteredBatch(path, Qt::CaseInsensitive), c.insensitive);
    }
}
