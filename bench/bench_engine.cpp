// The 20 ms engine tick, timed tick by tick so that the worst tick shows beside the
// median. The busy show: in playback mode 16 playback faders, each holding a state of
// its own 8 programs (4 scenes each: a 3-tick value scene, a fade, a 3-tick value
// scene, a fade, every scene over all 4096 channels), the programs played in parallel
// through all-channel filters, per-channel delays from 0 to 3 ticks, every 11th channel
// inverted, a third of the channels manual, the faders at levels 40 to 100; 4
// quick-macro playbacks playing 4 more such states at full level; a quick-macro
// override on every 97th channel and a min/max table on every channel. The edit-DMX-mode
// case plays the first state's 8 programs on the main processor beside the quick-macro
// playbacks.
//
// Cases (the argument of the tick benchmarks):
// - 0: the fades are value scenes too; nothing fades.
// - 1 "steady": the fades have lengths 40..47 ticks, so their starts spread out; the
//   median tick is the typical one.
// - 2 "together": every fade is 40 ticks long, so all 128 (plus 32 quick-macro) fades
//   start on the same tick, twice in every 86 ticks; the worst tick is that one.
// - BM_EngineFadeStartTick times only the tick on which every fade starts at once.
// - BM_EngineIdleTick: nothing plays (no state on any fader, programs stopped), the
//   merge and the processors still run.
// The tick must not allocate: "allocs/tick" counts every operator new inside the ticks.

#include "show/classchannelgroup.h"
#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "show/engine.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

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

enum class Fades { None, Steady, Together };

struct Show {
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TStates states;
    TMinMaxTables tables;
    std::unique_ptr<TEngine> engine;

    explicit Show(Fades fades, bool loadFaders = true)
    {
        // 16 + 4 states, each naming its own 8 programs.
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
                    const bool fade = k % 2 != 0;
                    auto scene = std::make_unique<TTamorinScene>();
                    scene->SceneType = (fades != Fades::None && fade) ? stTransition : stValue;
                    scene->SetSceneTime(fade ? (fades == Fades::Together ? 40 : 40 + p) : 3);
                    for (int c = 1; c <= CHANNEL_COUNT; ++c)
                        SceneValues(*scene)[c] = static_cast<std::uint8_t>((c * (k + 1) + p * 31 + s) & 0xFF);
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
        WPQuickMacroChannelOutputs.fill(TQuickMacroChannelOutput{});
        for (int c = 1; c <= CHANNEL_COUNT; c += 97)
            WPQuickMacroChannelOutputs[c] = {true, false, 128, 0};
        TProcessOutput& main = engine->WProcessOutput;
        for (int c = 1; c <= CHANNEL_COUNT; ++c) {
            main.ChannelSwitch[c] = static_cast<std::uint8_t>(c % 2);
            main.ValuesManual[c] = static_cast<std::uint8_t>(c);
            main.ChannelDelay[c] = static_cast<std::uint8_t>(c % 3);
        }
        if (!loadFaders)
            return;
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
        // The edit surface plays the first state's 8 programs over all channels.
        programs.ProgramSequence = states.States[0]->ProgramSequence;
        for (const QString& name : programs.ProgramSequence)
            programs.GetProgram(name)->Filter.SetAllChannels(true);
        programs.SetActive(true);
    }

    // Every playing program back to its first scene, tick count 0.
    void restartPrograms()
    {
        for (auto& pb : engine->WPlayback)
            pb->PlaybackPrograms.Reset();
        for (auto& q : engine->WQuickMacroPlayback)
            q->PlaybackPrograms.Reset();
        programs.Reset();
    }
};

using Clock = std::chrono::steady_clock;

// Times each tick; reports the median and the worst tick besides the mean, by the
// clock on the wall and by the thread's processor time.
class TickTimes {
public:
    explicit TickTimes(std::size_t expected)
    {
        ticks_.reserve(expected);
        cpu_.reserve(expected);
    }
    void add(Clock::duration d, double cpuMicros)
    {
        ticks_.push_back(std::chrono::duration<double, std::micro>(d).count());
        cpu_.push_back(cpuMicros);
    }
    void report(benchmark::State& state)
    {
        if (ticks_.empty())
            return;
        std::sort(ticks_.begin(), ticks_.end());
        std::sort(cpu_.begin(), cpu_.end());
        state.counters["median_us"] = ticks_[ticks_.size() / 2];
        state.counters["p99_us"] = ticks_[std::min(ticks_.size() - 1, ticks_.size() * 99 / 100)];
        state.counters["worst_us"] = ticks_.back();
        state.counters["cpu_median_us"] = cpu_[cpu_.size() / 2];
        state.counters["cpu_worst_us"] = cpu_.back();
    }

private:
    std::vector<double> ticks_;
    std::vector<double> cpu_;
};

// One timed tick.
void timedTick(benchmark::State& state, TEngine& engine, TickTimes& times)
{
    const double cpuStart = ThreadMicros();
    const auto start = Clock::now();
    engine.tmrTimeBaseTimer();
    benchmark::DoNotOptimize(ChannelOut.data());
    benchmark::ClobberMemory();
    const auto took = Clock::now() - start;
    times.add(took, ThreadMicros() - cpuStart);
    state.SetIterationTime(std::chrono::duration<double>(took).count());
}

constexpr int TIMED_TICKS = 1720; // 20 cycles of 86 ticks

void runTicks(benchmark::State& state, TProgramMode mode, Fades fades)
{
    Show show(fades);
    WPMode = mode;
    // Let the delays and fades settle into their running pattern first.
    for (int i = 0; i < 50; ++i)
        show.engine->tmrTimeBaseTimer();
    TickTimes times(TIMED_TICKS);
    allocations = 0;
    countAllocations = true;
    for (auto _ : state) {
        timedTick(state, *show.engine, times);
    }
    countAllocations = false;
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(allocations.load()) / static_cast<double>(state.iterations()));
    times.report(state);
    WPMode = pmZezeDIR;
}

void BM_EngineTickPlaybackMode(benchmark::State& state) { runTicks(state, pmPlayback, Fades(state.range(0))); }
BENCHMARK(BM_EngineTickPlaybackMode)
    ->Arg(0)->Arg(1)->Arg(2)->Iterations(TIMED_TICKS)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EngineTickEditMode(benchmark::State& state) { runTicks(state, pmZezeDIR, Fades(state.range(0))); }
BENCHMARK(BM_EngineTickEditMode)
    ->Arg(0)->Arg(1)->Arg(2)->Iterations(TIMED_TICKS)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Only the tick on which all 160 fades of the playback-mode show start at once: the
// programs restart, run their 3-tick value scenes untimed, then the fourth tick is timed.
void BM_EngineFadeStartTick(benchmark::State& state)
{
    Show show(Fades::Together);
    WPMode = pmPlayback;
    for (int i = 0; i < 50; ++i)
        show.engine->tmrTimeBaseTimer();
    TickTimes times(200);
    for (auto _ : state) {
        show.restartPrograms();
        for (int i = 0; i < 3; ++i)
            show.engine->tmrTimeBaseTimer();
        timedTick(state, *show.engine, times);
    }
    times.report(state);
    WPMode = pmZezeDIR;
}
BENCHMARK(BM_EngineFadeStartTick)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A tick with no program running: argument 0 playback mode with no state on any fader
// (the merge of 21 frames still runs), 1 edit-DMX mode with the programs stopped (the
// main processor and the merge still run).
void BM_EngineIdleTick(benchmark::State& state)
{
    Show show(Fades::Steady, false);
    WPMode = state.range(0) == 0 ? pmPlayback : pmZezeDIR;
    for (int i = 0; i < 50; ++i)
        show.engine->tmrTimeBaseTimer();
    TickTimes times(20000);
    for (auto _ : state) {
        timedTick(state, *show.engine, times);
    }
    times.report(state);
    WPMode = pmZezeDIR;
}
BENCHMARK(BM_EngineIdleTick)->Arg(0)->Arg(1)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The playback-mode merge alone: 21 frames, overrides, reset and min/max.
void BM_PlaybackMerge(benchmark::State& state)
{
    Show show(Fades::None);
    for (auto _ : state) {
        show.engine->OnPlaybackProcessed();
        benchmark::DoNotOptimize(ChannelOut.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * CHANNEL_COUNT);
}
BENCHMARK(BM_PlaybackMerge)->Unit(benchmark::kMicrosecond);

} // namespace
