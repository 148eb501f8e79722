// One 20 ms engine tick at the worst case the program allows: in playback mode 16
// playbacks each running a state of 8 programs (value scenes and fades over all 4096
// channels, played in parallel), 4 quick-macro playbacks, channel delays and a master
// delay on, a min/max table active; and one tick in edit-DMX mode. The tick must not
// allocate: the "allocs/tick" counter counts every operator new inside the ticks.

#include "show/classchannelgroup.h"
#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "show/engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<bool> countAllocations{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    if (countAllocations.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int PROGRAMS_PER_STATE = 8;

struct Show {
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TStates states;
    TMinMaxTables tables;
    std::unique_ptr<TEngine> engine;

    // With fades false every scene is a value scene.
    explicit Show(bool fades)
    {
        // 16 + 4 states, each naming its own 8 programs of value scenes and fades.
        for (int s = 0; s < 20; ++s) {
            auto state = std::make_unique<TState>();
            state->StageIndex = s / 16;
            state->StateIndex = s % 16;
            state->ProgramPlayEnabled = true;
            state->DelayUniverse0 = 0;
            for (int p = 0; p < PROGRAMS_PER_STATE; ++p) {
                const QString name = QStringLiteral("S%1P%2").arg(s).arg(p);
                TTamorinProgram* program = programs.Add(name);
                for (int k = 0; k < 4; ++k) {
                    auto scene = std::make_unique<TTamorinScene>();
                    scene->SceneType = (fades && k % 2) ? stTransition : stValue;
                    scene->SetSceneTime(k % 2 ? 40 + p : 3);
                    for (int c = 1; c <= CHANNEL_COUNT; ++c)
                        scene->Channel[c] = static_cast<std::uint8_t>((c * (k + 1) + p * 31 + s) & 0xFF);
                    program->AddScene(std::move(scene));
                }
                state->ProgramSequence.append(name);
                state->ProgramFilter.Add(name, QStringLiteral("0;1;;;0;"));
            }
            for (int c = 1; c <= CHANNEL_COUNT; ++c) {
                state->ChannelSwitch[c] = static_cast<std::uint8_t>(c % 3 != 0);
                state->ValuesManual[c] = static_cast<std::uint8_t>(c * 7 + s);
                state->ChannelDelay[c] = static_cast<std::uint8_t>(c % 4);
                state->ChannelInvert[c] = static_cast<std::uint8_t>(c % 11 == 0);
            }
            states.AddState(std::move(state));
        }
        TMinMaxTable* table = tables.Add(QStringLiteral("Stage"));
        for (int c = 1; c <= CHANNEL_COUNT; ++c) {
            table->MinTable[c] = static_cast<std::uint8_t>(c % 20);
            table->MaxTable[c] = static_cast<std::uint8_t>(255 - c % 30);
        }
        tables.SetActiveMinMaxTable(QStringLiteral("Stage"));

        engine = std::make_unique<TEngine>(&devices, &groups, &programs, nullptr);
        for (int f = 0; f < PLAYBACK_FADER_COUNT; ++f) {
            TPlayback& pb = *engine->WPlayback[static_cast<std::size_t>(f)];
            pb.SetState(states.States[static_cast<std::size_t>(f)].get());
            pb.SetDimmer(static_cast<std::uint8_t>(40 + f * 4));
        }
        for (int q = 0; q < MAX_QUICK_MACRO_PLAYBACK; ++q) {
            TPlayback& pb = *engine->WQuickMacroPlayback[static_cast<std::size_t>(q)];
            pb.SetState(states.States[static_cast<std::size_t>(16 + q)].get());
            pb.SetDimmer(100);
        }
        for (int c = 1; c <= CHANNEL_COUNT; c += 97)
            WPQuickMacroChannelOutputs[c] = {true, false, 128, 0};

        // The edit surface plays 8 programs of its own.
        programs.ProgramSequence = states.States[0]->ProgramSequence;
        for (const QString& name : programs.ProgramSequence)
            programs.GetProgram(name)->Filter.SetAllChannels(true);
        programs.SetActive(true);
        TProcessOutput& main = engine->WProcessOutput;
        for (int c = 1; c <= CHANNEL_COUNT; ++c) {
            main.ChannelSwitch[c] = static_cast<std::uint8_t>(c % 2);
            main.ValuesManual[c] = static_cast<std::uint8_t>(c);
            main.ChannelDelay[c] = static_cast<std::uint8_t>(c % 3);
        }
    }
};

void runTicks(benchmark::State& state, TProgramMode mode)
{
    Show show(state.range(0) != 0);
    WPMode = mode;
    // Let the delays and fades settle into their running pattern first.
    for (int i = 0; i < 50; ++i)
        show.engine->tmrTimeBaseTimer();
    allocations = 0;
    countAllocations = true;
    for (auto _ : state) {
        show.engine->tmrTimeBaseTimer();
        benchmark::DoNotOptimize(ChannelOut.data());
        benchmark::ClobberMemory();
    }
    countAllocations = false;
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(allocations.load()) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * CHANNEL_COUNT);
    WPMode = pmZezeDIR;
}

void BM_EngineTickPlaybackMode(benchmark::State& state) { runTicks(state, pmPlayback); }
// Argument 1: half the scenes are fades of every channel; 0: value scenes only.
BENCHMARK(BM_EngineTickPlaybackMode)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_EngineTickEditMode(benchmark::State& state) { runTicks(state, pmZezeDIR); }
BENCHMARK(BM_EngineTickEditMode)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The playback-mode merge alone: 21 frames, overrides, reset and min/max.
void BM_PlaybackMerge(benchmark::State& state)
{
    Show show(false);
    for (auto _ : state) {
        show.engine->OnPlaybackProcessed();
        benchmark::DoNotOptimize(ChannelOut.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CHANNEL_COUNT);
}
BENCHMARK(BM_PlaybackMerge)->Unit(benchmark::kMicrosecond);

} // namespace
