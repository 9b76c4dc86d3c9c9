// tovrin-bench-gen-analysis pages|statistics N FOLDER [SEED]: writes N fictional document
// folders under FOLDER: "pages" gives sel.htm pages for the keyword analysis, "statistics"
// bij, CLJ and marks for the statistics.
#include "support/AnalysisBatch.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okN = false, okSeed = true;
    const QString kind = args.value(1);
    const int n = args.value(2).toInt(&okN);
    const quint32 seed = args.size() > 4 ? args.at(4).toUInt(&okSeed) : 1;
    if (args.size() < 4 || args.size() > 5 || (kind != QLatin1String("pages") && kind != QLatin1String("statistics")) ||
        !okN || n < 0 || !okSeed) {
        std::fprintf(stderr, "usage: tovrin-bench-gen-analysis pages|statistics N FOLDER [SEED]\n");
        return 2;
    }
    const auto folders = kind == QLatin1String("pages") ? tovrin::test::writeKeywordPages(args.at(3), n, seed)
                                                        : tovrin::test::writeStatisticsFolders(args.at(3), n, seed);
    if (int(folders.size()) != n) {
        std::fprintf(stderr, "tovrin-bench-gen-analysis: cannot write the document folders under %s\n",
                     qPrintable(args.at(3)));
        return 1;
    }
    std::printf("%d document folders in %s\n", n, qPrintable(args.at(3)));
    return 0;
}
