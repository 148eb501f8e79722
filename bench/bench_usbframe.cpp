// The work of one interface pump for the USB drivers: building a patched output
// frame, and parsing a second's worth of full input frames.
#include "interfaces/classinterfaceusbinput.h"
#include "show/classchannelpatches.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_PatchedFrame(benchmark::State& state)
{
    // Channel ch holds ch truncated to a byte, so channel 300 holds 44.
    for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
        ChannelOut[ch] = static_cast<std::uint8_t>(ch);
    ResetChannelPatchList();
    // Arg 256 gives the pairs (1,2), (3,4) ... (511,512), which covers the whole 512-channel
    // window; Arg 0 gives none.
    for (int k = 0; k < state.range(0); ++k)
        AddChannelPatch(1 + 2 * k, 2 + 2 * k);
    // The window is written 512 bytes long from offset 2, so it fills bytes 2..513.
    std::vector<std::uint8_t> frame(515);
    for (auto _ : state) {
        PatchChannelWindow(1, frame.data() + 2, 512);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_PatchedFrame)->Arg(0)->Arg(256);

static void BM_InputStream(benchmark::State& state)
{
    std::vector<std::uint8_t> stream;
    // Each frame is a 4-byte header plus 512 bytes, 516 in all, giving 44 × 516 = 22,704 bytes.
    for (int f = 0; f < 44; ++f) {
        stream.insert(stream.end(), {0xBE, 0xBF, 0x02, 0x00});
        stream.insert(stream.end(), 512, static_cast<std::uint8_t>(f));
    }
    TUSBInputParser parser;
    int frames = 0;
    for (auto _ : state) {
        // The same parser takes the whole stream again on every run.
        parser.Feed(stream.data(), stream.size(), [&](std::int32_t) { ++frames; });
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_InputStream);
