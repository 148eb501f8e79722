// The functions panel's rebuild without its widgets: what 100 selected fixtures
// with full wheels offer, merged, and where every control of both pages stands;
// and the status count and the faders' channel values the one-second refresh reads.
//   Arg 0: alike fixtures (one shared set of macros and descriptions), the usual rig.
//   Arg 1: the worst case: every fixture with macros and descriptions of its own,
//          so both merged lists and the descriptions page are as long as they get,
//          and every other fixture listing its value ranges in reverse order.

#include "mainwindow/functionspanel.h"
#include "show/classcontrols.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The rig spans 100 fixtures of 40 channels each: fixture f starts at 1 + f * 40, so the last, f =
// 99, covers channels 3961 to 4000.
constexpr int FIXTURES = 100;
constexpr int LIBRARY_ENTRIES = 255;
constexpr int MACROS = 20;
constexpr int CHANNELS = 40;

// Owned keeps the devices alive for the rig's lifetime; Selected holds plain pointers to the same
// devices in the same order, which is the form the panel functions take.
struct TRig {
    std::vector<std::unique_ptr<TDevice>> Owned;
    std::vector<const TDevice*> Selected;
};

// Fills the shared parameter library with 255 ranges named "Range 0" to "Range 254" in each of its
// four lists, the same names the fixtures' wheels use. A library whose colour list already holds
// 255 entries is left as it is, so later benchmark runs skip the rebuild.
void FillLibrary()
{
    TParameterLibraries& lib = ParameterLibrary();
    if (lib.Color.Count() == LIBRARY_ENTRIES)
        return;
    lib.Clear();
    for (int i = 0; i < LIBRARY_ENTRIES; ++i) {
        const QString name = QStringLiteral("Range %1").arg(i);
        for (TParameterLibrary* l : {&lib.Color, &lib.Gobo, &lib.Prisma, &lib.Special})
            l->Add(name, QStringLiteral("G"));
    }
}

TRig MakeRig(bool distinct)
{
    // Each fixture gets 40 described channels and 20 macros. In the distinct case a " f" suffix
    // makes every name unique to its fixture, so merging finds nothing shared.
    TRig rig;
    for (int f = 0; f < FIXTURES; ++f) {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QStringLiteral("Fixture %1").arg(f);
        d->StartChannel = 1 + f * CHANNELS;
        d->ChannelCount = CHANNELS;
        const QString own = distinct ? QStringLiteral(" %1").arg(f) : QString();
        for (int c = 0; c < CHANNELS; ++c)
            d->ChannelDesc << QStringLiteral("Channel %1").arg(c) + own;
        for (int m = 0; m < MACROS; ++m)
            d->Macros.Add(QStringLiteral("Macro %1").arg(m) + own);
        bool* roles[] = {&d->ColorIAvailable,   &d->ColorIIAvailable, &d->GoboIAvailable,  &d->GoboIIAvailable,
                         &d->PrismaAvailable,   &d->SpecialAvailable, &d->DimmerAvailable, &d->IrisAvailable,
                         &d->FocusAvailable,    &d->ZoomAvailable,    &d->FrostAvailable,  &d->StrobeAvailable,
                         &d->SpeedAvailable,    &d->GoboRotAvailable, &d->PrismaRotAvailable,
                         &d->SpeedGoboChangeAvailable};
        std::int32_t* channels[] = {&d->ColorIChannel, &d->ColorIIChannel, &d->GoboIChannel,  &d->GoboIIChannel,
                                    &d->PrismaChannel, &d->SpecialChannel, &d->DimmerChannel, &d->IrisChannel,
                                    &d->FocusChannel,  &d->ZoomChannel,    &d->FrostChannel,  &d->StrobeChannel,
                                    &d->SpeedChannel,  &d->GoboRotChannel, &d->PrismaRotChannel,
                                    &d->SpeedGoboChangeChannel};
        // Each role flag is paired with the channel pointer at the same index, and role r is set
        // to channel r + 1, so the roles sit at the front of the fixture and CMY follows at 17 to
        // 19.
        for (int r = 0; r < SINGLE_ROLE_COUNT; ++r) {
            *roles[r] = true;
            *channels[r] = r + 1;
        }
        d->IsCMY = true;
        d->CChannel = 17;
        d->MChannel = 18;
        d->YChannel = 19;
        for (TDeviceParametersValues* v : {&d->ColorI, &d->ColorII, &d->GoboI, &d->GoboII, &d->Prisma, &d->Special})
            for (int k = 0; k < LIBRARY_ENTRIES; ++k) {
                // Odd fixtures of a distinct rig list the ranges in reverse: k = 0 gives i = 254,
                // so fixture 1 begins with "Range 254" while even fixtures begin with "Range 0".
                // Each range covers the single value i.
                const int i = distinct && f % 2 == 1 ? LIBRARY_ENTRIES - 1 - k : k;
                v->AddParameterValue(QStringLiteral("Range %1").arg(i), static_cast<std::uint8_t>(i),
                                     static_cast<std::uint8_t>(i), 0);
            }
        // The pointer is taken before the move, because d is empty once it has been moved into
        // Owned.
        rig.Selected.push_back(d.get());
        rig.Owned.push_back(std::move(d));
    }
    return rig;
}

void BM_FunctionsPanelLayout(benchmark::State& state)
{
    FillLibrary();
    // The rig is built outside the timed loop, so only the merge and the layout are measured.
    const TRig rig = MakeRig(state.range(0) != 0);
    std::size_t controls = 0;
    for (auto _ : state) {
        const TFunctionsContent content = BuildFunctionsContent(rig.Selected);
        const TFunctionsLayout layout = LayoutFunctions(content, ParameterLibrary(), 200, 600, 600);
        // Holds the counts from the last iteration; every iteration lays out the same rig, so the
        // figures are the same each time.
        controls = layout.ValueButtons.size() + layout.MacroButtons.size() + layout.DescriptionTops.size();
        benchmark::DoNotOptimize(layout.FunctionsHeight);
    }
    state.counters["dynamic_controls"] = static_cast<double>(controls);
    state.SetItemsProcessed(state.iterations() * FIXTURES);
}
BENCHMARK(BM_FunctionsPanelLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FunctionsPanelStatus(benchmark::State& state)
{
    const TRig rig = MakeRig(false);
    TProcessOutput output;
    // Every third channel is switched on (1, 4, 7, ...), so the counts have something to sum.
    for (int c = 1; c <= CHANNEL_COUNT; c += 3)
        output.ChannelSwitch[c] = 1;
    for (auto _ : state) {
        const TSwitchCounts counts = CountSwitches(rig.Selected, output);
        benchmark::DoNotOptimize(counts.Sum.data());
    }
    state.SetItemsProcessed(state.iterations() * FIXTURES);
}
BENCHMARK(BM_FunctionsPanelStatus)->Unit(benchmark::kMicrosecond);

// Every role fader's channel value and every description fader's, as the one-second
// refresh reads them to show where the faders stand.
void BM_FunctionsPanelPositions(benchmark::State& state)
{
    const TRig rig = MakeRig(state.range(0) != 0);
    const TFunctionsContent content = BuildFunctionsContent(rig.Selected);
    TProcessOutput output;
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        output.ValuesManual[c] = static_cast<std::uint8_t>(c);
    for (auto _ : state) {
        int shown = 0;
        // Faders that yield no value count as 0; adding the values up keeps the calls from being
        // optimised away.
        for (int f = 0; f < FADER_COUNT; ++f)
            shown += FaderValue(rig.Selected, output, f).value_or(0);
        const auto values =
            DescriptionValues(content.ParameterGroups, static_cast<int>(content.ParameterDescription.size()), output);
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["description_faders"] = static_cast<double>(content.ParameterDescription.size());
}
// The benchmark repeats five times and adds a "max" statistic, so the slowest repetition is
// reported beside the usual aggregates.
BENCHMARK(BM_FunctionsPanelPositions)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMicrosecond);

} // namespace
