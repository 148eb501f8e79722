// One tick of a program list: 50 programs playing in parallel over all 4096 channels,
// each a chase of value scenes with transitions between them, so that on most ticks
// every program fades every channel. The engine runs one such list per playback.

#include "show/classchannelgroup.h"
#include "show/classprogramscene.h"

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TTamorinScene> makeScene(TSceneType type, int time, int seed)
{
    auto scene = std::make_unique<TTamorinScene>();
    scene->SceneType = type;
    scene->SetSceneTime(time);
    if (type == stValue)
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            scene->Channel.Edit()[c] = static_cast<std::uint8_t>((c * 31 + seed * 97) % 256);
    return scene;
}

void fillPrograms(TPrograms& programs, int count, bool continuous)
{
    for (int p = 0; p < count; ++p) {
        TTamorinProgram* program = programs.Add(QStringLiteral("Program%1").arg(p));
        for (int s = 0; s < 4; ++s) {
            program->AddScene(makeScene(stValue, 5 + p % 7, p * 4 + s));
            program->AddScene(makeScene(stTransition, 40 + p % 13, 0));
        }
        program->Filter.SetAllChannels(true);
        program->PlayCount = 1;
        programs.ProgramSequence << program->ProgramName;
    }
    programs.SetCont(continuous);
    programs.SetActive(true);
}

void BM_ProgramsParallelTick(benchmark::State& state)
{
    TDeviceList devices;
    TGroups groups;
    TPrograms programs(&devices, &groups);
    fillPrograms(programs, static_cast<int>(state.range(0)), false);
    TDMXArray valuesScene;
    bool changeScene = false;
    for (auto _ : state) {
        programs.ClockCicle(valuesScene, changeScene, true, false);
        benchmark::DoNotOptimize(valuesScene);
    }
}
BENCHMARK(BM_ProgramsParallelTick)->Arg(1)->Arg(50);

void BM_ProgramsContinuousTick(benchmark::State& state)
{
    TDeviceList devices;
    TGroups groups;
    TPrograms programs(&devices, &groups);
    fillPrograms(programs, 50, true);
    TDMXArray valuesScene;
    bool changeScene = false;
    for (auto _ : state) {
        programs.ClockCicle(valuesScene, changeScene, true, false);
        benchmark::DoNotOptimize(valuesScene);
    }
}
BENCHMARK(BM_ProgramsContinuousTick);

} // namespace
