#pragma once
#include "BenchProcess.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace tovrin::bench {

// The whole main() of a bench made of Google benchmarks only.
inline int runGoogleBenchmarks(int argc, char** argv)
{
    startAsTheProgram();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tovrin::bench
