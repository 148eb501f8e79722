// The channel-array hex text: a show of many states writes and reads five arrays per state.
#include "common/dmxpublic.h"

#include <benchmark/benchmark.h>

static TDMXArray fullArray()
{
    TDMXArray a;
    for (int k = 1; k <= CHANNEL_COUNT; ++k)
        a[k] = static_cast<std::uint8_t>(k * 7);
    a[CHANNEL_COUNT] = 1;
    return a;
}

static void BM_DMXArrayToString(benchmark::State& state)
{
    const TDMXArray a = fullArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(DMXArrayToString(a));
}
BENCHMARK(BM_DMXArrayToString);

static void BM_StringToDMXArray(benchmark::State& state)
{
    const QString text = DMXArrayToString(fullArray());
    TDMXArray a;
    for (auto _ : state) {
        StringToDMXArray(a, text);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_StringToDMXArray);
