// One tick of an output processor over all 4096 channels, with channel delays,
// channel dimming and the playback dimmer on: the engine runs up to 21 of these
// every 20 ms.

#include "show/classprocessoutput.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TProcessOutput> busyProcessor(int masterDelay)
{
    auto p = std::make_unique<TProcessOutput>();
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        p->ValuesManual[c] = static_cast<std::uint8_t>(c * 7);
        p->ValuesScene[c] = static_cast<std::uint8_t>(255 - c);
        p->ChannelSwitch[c] = static_cast<std::uint8_t>(c % 2);
        p->ChannelInvert[c] = static_cast<std::uint8_t>(c % 5 == 0);
        p->ChannelDelay[c] = static_cast<std::uint8_t>(c % 4);
        p->ChannelDimming[c] = static_cast<std::uint8_t>(c % 60);
    }
    p->SetPlaybackDimmer(30);
    p->MasterDelay = masterDelay;
    return p;
}

void BM_ProcessOutputTick(benchmark::State& state)
{
    auto p = busyProcessor(static_cast<int>(state.range(0)));
    int tick = 0;
    for (auto _ : state) {
        // Targets keep moving so the delayed channels keep stepping.
        p->ValuesManual[1 + tick % CHANNEL_COUNT] ^= 0xFF;
        ++tick;
        p->Execute();
        benchmark::DoNotOptimize(p->ChannelOutArray.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CHANNEL_COUNT);
}
BENCHMARK(BM_ProcessOutputTick)->Arg(0)->Arg(1);

void BM_ProcessOutputSpecialBlackout(benchmark::State& state)
{
    auto p = busyProcessor(0);
    for (int c = 1; c <= CHANNEL_COUNT; c += 3)
        p->ChannelSpecialBlackout[c] = 10;
    p->SetSpecialBlackout(true);
    for (auto _ : state) {
        p->Execute();
        benchmark::DoNotOptimize(p->ChannelOutArray.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CHANNEL_COUNT);
}
BENCHMARK(BM_ProcessOutputSpecialBlackout);

} // namespace
