// tovrin-bench-gen N FOLDER [SEED]: writes N fictional document folders under FOLDER.
#include "BenchDocs.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okN = false, okSeed = true;
    const int n = args.value(1).toInt(&okN);
    // With no fourth argument the seed is 1, and okSeed starts true so a missing seed still passes
    // the check below.
    const quint32 seed = args.size() > 3 ? args.at(3).toUInt(&okSeed) : 1;
    // Only N FOLDER or N FOLDER SEED is accepted, with a whole N of zero or more; anything else
    // exits 2.
    if (args.size() < 3 || args.size() > 4 || !okN || n < 0 || !okSeed) {
        std::fprintf(stderr, "usage: tovrin-bench-gen N FOLDER [SEED]\n");
        return 2;
    }
    const auto folders = tovrin::bench::generateDocuments(args.at(2), n, seed);
    // Fewer folders returned than asked for counts as a failed write and exits 1.
    if (int(folders.size()) != n) {
        std::fprintf(stderr, "tovrin-bench-gen: cannot write the document folders under %s\n", qPrintable(args.at(2)));
        return 1;
    }
    std::printf("%d document folders in %s\n", n, qPrintable(args.at(2)));
    return 0;
}
