#pragma once
// The end of every benchmark program's own main: reads the benchmark options,
// refuses unknown ones, runs the benchmarks asked for.

#include <benchmark/benchmark.h>

inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
