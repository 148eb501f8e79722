// One repaint of the output monitor, 1920 pixels wide (82 columns): the monitor
// repaints every 200 ms while the engine and the pump share the same thread.
// Typical: edit-DMX mode, values passing unchanged, no names. Worst: every column
// a split bar with a name, the selected column, and a fixture label per column.

#include "benchmain.h"
#include "common/dmxpublic.h"
#include "mainwindow/componenttamorinoutputinterfacegui.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void paintMonitor(benchmark::State& state, bool worst)
{
    auto p = std::make_unique<TProcessOutput>();
    TTamorinOutputInterface monitor;
    monitor.SetProcessOutput(p.get());
    monitor.Timer->stop();
    monitor.resize(1920, 300);
    monitor.SetChPosition(1000);
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        p->ValuesProcessed[c] = static_cast<std::uint8_t>(c * 7);
        p->ChannelDelay[c] = static_cast<std::uint8_t>(c % 51);
        p->ChannelSwitch[c] = static_cast<std::uint8_t>(c % 2);
        ChannelOut[c] = worst ? static_cast<std::uint8_t>(255 - c * 7) : p->ValuesProcessed[c];
    }
    if (worst) {
        monitor.ClearDevices();
        for (int start = 1; start <= CHANNEL_COUNT; ++start) {
            TDevice d;
            d.DeviceName = QStringLiteral("Fixture %1").arg(start);
            d.StartChannel = start;
            d.ChannelCount = 1;
            d.ChannelDesc = QStringList{QStringLiteral("Dimmer")};
            monitor.AddDevice(d);
        }
    }
    QImage image(monitor.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        monitor.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * (1920 / 24 + 2));
}

void BM_OutputMonitorPaintTypical(benchmark::State& state) { paintMonitor(state, false); }
BENCHMARK(BM_OutputMonitorPaintTypical)->Unit(benchmark::kMicrosecond);

void BM_OutputMonitorPaintWorst(benchmark::State& state) { paintMonitor(state, true); }
BENCHMARK(BM_OutputMonitorPaintWorst)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
