// Switching to playback mode on a large show: every playback fader loads its state,
// which takes the state's programs for the playback to play on its own. The show:
// 100 fixtures of 20 channels with every role, 200 programs of 50 scenes each (every
// fifth scene a fade), 16 states on the first stage; the even states play all 200
// programs, the odd ones 100, each program through an all-channel filter or through a
// filter naming 5 fixtures. The switch is what the playback desk does when the mode
// changes: every fader's state loaded at its level.
//
// BM_PlaybackSwitch times each switch (median and worst, on the wall clock and in the
// thread's processor time, which leaves out waiting for a core), the first engine tick after
// a switch (median and worst, "first_tick_*_ms", not part of the switch), and the resident
// memory the first switch added to the loaded show ("rss_growth_MiB") and the most any
// switch held above it ("rss_peak_growth_MiB").

#include "show/classchannelgroup.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "show/engine.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FIXTURES = 100;
constexpr int FIXTURE_CHANNELS = 20;
constexpr int PROGRAMS = 200;
constexpr int SCENES = 50;
constexpr int STATES = 16;

QString fixtureName(int f) { return QStringLiteral("Fixture %1").arg(f + 1); }

struct Show {
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TStates states;
    std::unique_ptr<TEngine> engine;

    Show()
    {
        for (int f = 0; f < FIXTURES; ++f) {
            auto d = std::make_unique<TDevice>();
            d->DeviceName = fixtureName(f);
            d->StartChannel = 1 + f * FIXTURE_CHANNELS;
            d->ChannelCount = FIXTURE_CHANNELS;
            d->IsRGB = true;
            d->CChannel = 1;
            d->MChannel = 2;
            d->YChannel = 3;
            d->CTOChannel = 4;
            d->Blackout = true;
            d->BlackoutChannel = 5;
            d->BlackoutValue = 0;
            d->PanAvailable = d->FinePanAvailable = d->TiltAvailable = d->FineTiltAvailable = true;
            d->PanChannel = 6;
            d->FinePanChannel = 7;
            d->TiltChannel = 8;
            d->FineTiltChannel = 9;
            devices.push_back(std::move(d));
        }
        for (int p = 0; p < PROGRAMS; ++p) {
            TTamorinProgram* program = programs.Add(QStringLiteral("Program %1").arg(p));
            for (int k = 0; k < SCENES; ++k) {
                auto scene = std::make_unique<TTamorinScene>();
                scene->SceneType = k % 5 == 4 ? stTransition : stValue;
                scene->SetSceneTime(10 + (p + k) % 30);
                TDMXArray& values = SceneValues(*scene);
                for (int c = 1; c <= FIXTURES * FIXTURE_CHANNELS; ++c)
                    values[c] = static_cast<std::uint8_t>((c * (k + 3) + p * 17) & 0xFF);
                program->AddScene(std::move(scene));
            }
        }
        for (int s = 0; s < STATES; ++s) {
            auto state = std::make_unique<TState>();
            state->StageIndex = 0;
            state->StateIndex = s;
            state->ProgramPlayEnabled = true;
            state->SceneDirectMode = s % 4 == 1;
            const int count = s % 2 == 0 ? PROGRAMS : PROGRAMS / 2;
            for (int j = 0; j < count; ++j) {
                const int p = (j + s * 13) % PROGRAMS;
                const QString name = QStringLiteral("Program %1").arg(p);
                state->ProgramSequence.append(name);
                QString filter = QStringLiteral("0;1;;;1;");
                if (p % 4 == 3) {
                    QStringList named;
                    for (int f = 0; f < 5; ++f)
                        named << fixtureName((p + f * 7) % FIXTURES);
                    filter = QStringLiteral("0;0;") + named.join(QLatin1Char(',')) + QStringLiteral(";;1;");
                }
                state->ProgramFilter.Add(name, filter);
                state->ProgramPlayCount.Add(name, QString::number(1 + p % 3));
                state->ProgramStartScene.Add(name, QString::number(p % 5));
                if (p % 6 == 0)
                    state->ProgramLoopScene.Add(name, QString::number(10));
            }
            for (int f = 0; f < FIXTURES; f += 3)
                state->SelectedDevices << fixtureName(f);
            for (int c = 1; c <= FIXTURES * FIXTURE_CHANNELS; ++c) {
                state->ChannelSwitch[c] = static_cast<std::uint8_t>(c % 4 != 0);
                state->ValuesManual[c] = static_cast<std::uint8_t>(c * 5 + s);
            }
            states.AddState(std::move(state));
        }
        engine = std::make_unique<TEngine>(&devices, &groups, &programs, nullptr);
    }

    // What the playback desk does on entering playback mode.
    void switchToPlayback()
    {
        WPMode = pmPlayback;
        std::array<std::uint8_t, PLAYBACK_COUNT> faders{};
        faders.fill(255);
        engine->LoadPlaybackStages(states, 0, faders, true);
    }
};

using Clock = std::chrono::steady_clock;

void BM_PlaybackSwitch(benchmark::State& state)
{
    Show show;
    malloc_trim(0);
    const double before = ResidentMiB();
    double firstGrowth = -1;
    double peakGrowth = 0;
    std::vector<double> times;
    std::vector<double> cpu;
    std::vector<double> ticks;
    std::vector<double> tickCpu;
    for (auto _ : state) {
        const double cpuStart = ThreadMicros();
        const auto start = Clock::now();
        show.switchToPlayback();
        benchmark::ClobberMemory();
        const auto took = Clock::now() - start;
        cpu.push_back((ThreadMicros() - cpuStart) / 1e3);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.push_back(std::chrono::duration<double, std::milli>(took).count());
        // The first tick after the switch: 16 playbacks start 2,400 programs at once.
        const double tickCpuStart = ThreadMicros();
        const auto tickStart = Clock::now();
        show.engine->tmrTimeBaseTimer();
        benchmark::DoNotOptimize(ChannelOut.data());
        ticks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - tickStart).count());
        tickCpu.push_back((ThreadMicros() - tickCpuStart) / 1e3);
        const double growth = ResidentMiB() - before;
        if (firstGrowth < 0)
            firstGrowth = growth;
        peakGrowth = std::max(peakGrowth, growth);
        WPMode = pmZezeDIR;
    }
    const auto medianAndWorst = [&](const char* prefix, std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        state.counters[std::string(prefix) + "median_ms"] = values[values.size() / 2];
        state.counters[std::string(prefix) + "worst_ms"] = values.back();
    };
    medianAndWorst("", times);
    medianAndWorst("cpu_", cpu);
    medianAndWorst("first_tick_", ticks);
    medianAndWorst("first_tick_cpu_", tickCpu);
    state.counters["rss_show_MiB"] = before;
    state.counters["rss_growth_MiB"] = firstGrowth;
    state.counters["rss_peak_growth_MiB"] = peakGrowth;
}
BENCHMARK(BM_PlaybackSwitch)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
