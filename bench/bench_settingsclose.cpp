// The close's write of "config.xml" when the file holds N elements this program does
// not know (kept only to be written back), for N of 25,000, 100,000 and 500,000: the
// settings the close sets, the interface list replaced, and the whole file written
// through its temporary file. The time must grow with N, not with its square.
//
// Two kinds of kept element: small ones of one attribute (typical), and ones with
// several attributes, children, text with escapes and CDATA (the largest per element).
// Reports the time per kept element; the repetitions' maximum is the worst run.

#include "interfaces/classinterfaceinfo.h"
#include "mainwindow/settings.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QByteArray configWithKept(int count, bool large)
{
    std::string x = R"(<?xml version="1.0"?><config showhint="True" gridsize="8" language="en">)";
    x += R"x(<interfaces><interface port="IP (127.0.0.1)"/></interfaces>)x";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (large)
            x += "<window id=\"" + n + R"(" left="10" top="20" caption="A &amp; B"><title>Title &lt;)" + n
                 + "&gt;</title><state open=\"True\"><![CDATA[raw <" + n + ">]]></state>tail</window>";
        else
            x += "<plugin name=\"p" + n + "\"/>";
    }
    x += "</config>";
    return QByteArray::fromStdString(x);
}

void BM_CloseWritesConfigWithKeptElements(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool large = state.range(1) != 0;
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/config.xml");
    TSettings settings;
    settings.LoadBytes(configWithKept(count, large), file, QString());
    TInterfacesInfo interfaces;
    interfaces.AddIP(QStringLiteral("127.0.0.1"));
    for (auto _ : state) {
        settings.SetBool("showpercent", true);
        settings.SetInt("gridsize", 8);
        settings.SetInt("pnlRight", 240);
        settings.ReplaceInterfaces(interfaces);
        if (!settings.Save(file))
            state.SkipWithError("config.xml was not written");
    }
    state.SetLabel(large ? "large elements" : "small elements");
    state.counters["s_per_element"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

void keptElementCounts(benchmark::internal::Benchmark* b)
{
    for (const int large : {0, 1})
        for (const int count : {25000, 100000, 500000})
            b->Args({count, large});
}

BENCHMARK(BM_CloseWritesConfigWithKeptElements)
    ->Apply(keptElementCounts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

} // namespace
