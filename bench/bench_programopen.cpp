// Opening a show whose one program holds N scenes, for N doubling from 5,000 to
// 40,000: the time must grow with N, not with its square. Reports the time per
// scene; the repetitions' maximum is the worst case.

#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "show/showfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

QByteArray programShow(int scenes)
{
    std::string x = R"(<?xml version="1.0"?><tamorin version="1.0"><programs><program name="Long"><scenes>)";
    for (int s = 0; s < scenes; ++s)
        x += R"(<scene value="0A0B0C0D" type=")" + std::string(s % 5 == 4 ? "1" : "0") + R"(" time="12"/>)";
    x += "</scenes></program></programs></tamorin>";
    return QByteArray::fromStdString(x);
}

void BM_OpenProgramOfNScenes(benchmark::State& state)
{
    SetReporter(nullptr);
    WPVersion = QStringLiteral("200?");
    const int scenes = static_cast<int>(state.range(0));
    const QByteArray bytes = programShow(scenes);
    std::unique_ptr<TShow> show;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the last show is not opening this one
        show.reset();
        state.ResumeTiming();
        show = std::make_unique<TShow>();
        if (show->OpenBytes(bytes, QStringLiteral("long.korvshow")) != TOpenResult::Opened
            || show->Programs.Count() != 1)
            state.SkipWithError("the show did not open");
    }
    state.SetComplexityN(scenes);
    state.counters["s_per_scene"] = benchmark::Counter(
        static_cast<double>(scenes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_OpenProgramOfNScenes)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Complexity(benchmark::oN);

} // namespace
