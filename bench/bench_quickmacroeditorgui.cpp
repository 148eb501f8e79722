// "Copy values" in the quick macro editor, through the editor's fixture menu, on
// one fixture onto an empty macro: typical 512 channels, worst 1,024 channels.
// Each run starts from the same empty macro; the worst run is reported beside the
// mean.

#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/frquickmacroeditor.h"
#include "show/classcontrols.h"
#include "show/classprocessoutput.h"
#include "show/classstate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTreeWidget>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// Builds one fixture named "Wall" on channels 1 to channels, gives every output channel a value of
// c * 13 cut to a byte (channel 20: 260 becomes 4), opens the editor's fixture menu and times its
// first action on each run.
void copyValues(benchmark::State& state, int channels)
{
    SetReporter(nullptr);
    PConfigLanguage();
    TStates states;
    TMacros macros;
    TDeviceList devices;
    auto output = std::make_unique<TProcessOutput>();
    std::array<bool, 12> pressed{};
    auto device = std::make_unique<TDevice>();
    device->DeviceName = QStringLiteral("Wall");
    device->StartChannel = 1;
    device->ChannelCount = channels;
    devices.push_back(std::move(device));
    // The uint8_t cast wraps the product modulo 256, so the values cycle through the whole byte
    // range.
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        output->ValuesToProcess[c] = static_cast<std::uint8_t>(c * 13);
    TfrmQuickMacroEditor editor;
    editor.Load(4, states, macros, devices, *output, &pressed);
    editor.show();
    QApplication::processEvents();
    editor.mnuDevicesPopup();
    QAction* copy = editor.mnuDevices->actions().value(0);
    double worst = 0;
    for (auto _ : state) {
        // Emptying the macro and refreshing its list stay outside the timed part, so each timed
        // trigger starts from an empty macro.
        state.PauseTiming();
        editor.Macro()->MacroItems.clear();
        editor.RefreshQuickMacroItems();
        state.ResumeTiming();
        // A separate steady clock keeps the slowest single trigger, which the benchmark's mean
        // alone would hide.
        const auto start = std::chrono::steady_clock::now();
        copy->trigger();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                    .count());
    }
    // Checked once after the last run: the list must hold one row per fixture channel.
    if (editor.lstMacro->topLevelItemCount() != channels)
        state.SkipWithError("the list does not hold every channel");
    state.counters["worst_ms"] = worst;
}

void BM_CopyValues512(benchmark::State& state) { copyValues(state, 512); }
void BM_CopyValues1024(benchmark::State& state) { copyValues(state, 1024); }
// Runs for at least one second of measured time.
BENCHMARK(BM_CopyValues512)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CopyValues1024)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    // Set unconditionally, so a display is never needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
