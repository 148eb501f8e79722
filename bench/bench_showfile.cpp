// Saving and opening a large show: 100 fixtures, 200 programs of 50 scenes with
// values on many channels, 640 states. Reports the file's size and the process's
// peak resident memory after the show was opened.

#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "show/showfile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <memory>
#include <string>

namespace {

std::string hexValues(int count, int seed)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(static_cast<std::size_t>(count) * 2);
    for (int c = 0; c < count; ++c) {
        const int v = 1 + (c * 37 + seed * 11) % 255;
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

QByteArray largeShowText()
{
    std::string x = R"(<?xml version="1.0"?><tamorin version="1.0" showscenenames="True"><devices>)";
    for (int d = 0; d < 100; ++d)
        x += "<device name=\"Fix" + std::to_string(d) + "\" manufacturer=\"Acme\" model=\"Spot\" ChannelCount=\"16\" StartChannel=\""
             + std::to_string(1 + d * 16)
             + R"(" PanAvailable="True" PanChannel="1" TiltAvailable="True" TiltChannel="3" DimmerAvailable="True" DimmerChannel="16" FixtureType="3">)"
               R"(<colori><parameter name="Red" value="0" maxvalue="15" colori="255"/><parameter name="Blue" value="16" maxvalue="31" colori="16711680"/></colori>)"
               R"(<macros><macro macroname="Lamp on"><items><item channel="16" value="255"/></items></macro></macros></device>)";
    x += "</devices><programs>";
    for (int p = 0; p < 200; ++p) {
        x += "<program name=\"Program " + std::to_string(p) + "\"><scenes>";
        for (int s = 0; s < 50; ++s) {
            const bool transition = s % 5 == 4;
            x += "<scene value=\"" + hexValues(150, p * 50 + s) + "\" type=\"" + (transition ? "1" : "0")
                 + "\" time=\"" + std::to_string(10 + s) + "\"/>";
        }
        x += "</scenes></program>";
    }
    x += "</programs><states>";
    for (int st = 0; st < 640; ++st)
        x += "<state name=\"State " + std::to_string(st) + "\" stageIndex=\"" + std::to_string(st / 16) + "\" stateIndex=\""
             + std::to_string(st % 16) + "\" selectedDevices=\"Fix1,Fix2\" programSequence=\"Program 1\" valuesManual=\""
             + hexValues(100, st) + "\"><ledFramesConfig/></state>";
    x += "</states></tamorin>";
    return QByteArray::fromStdString(x);
}

// The show as this program writes it, made once.
const QByteArray& savedShow()
{
    static const QByteArray bytes = [] {
        SetReporter(nullptr);
        WPVersion = QStringLiteral("200?");
        TShow show;
        show.OpenBytes(largeShowText(), QStringLiteral("large.korvshow"));
        return show.SaveToBytes();
    }();
    return bytes;
}

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_OpenLargeShow(benchmark::State& state)
{
    const QByteArray& bytes = savedShow();
    std::unique_ptr<TShow> show;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the last show is not opening this one
        show.reset();
        state.ResumeTiming();
        show = std::make_unique<TShow>();
        if (show->OpenBytes(bytes, QStringLiteral("large.korvshow")) != TOpenResult::Opened)
            state.SkipWithError("the show did not open");
        benchmark::DoNotOptimize(show->Programs.Count());
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakResidentMB();
}
BENCHMARK(BM_OpenLargeShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveLargeShow(benchmark::State& state)
{
    TShow show;
    show.OpenBytes(savedShow(), QStringLiteral("large.korvshow"));
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/large.korvshow");
    for (auto _ : state)
        benchmark::DoNotOptimize(show.Save(name));
    state.counters["peak_rss_MB"] = peakResidentMB();
}
BENCHMARK(BM_SaveLargeShow)->Unit(benchmark::kMillisecond);

void BM_BuildLargeShowDocument(benchmark::State& state)
{
    TShow show;
    show.OpenBytes(savedShow(), QStringLiteral("large.korvshow"));
    for (auto _ : state) {
        pugi::xml_document doc;
        show.GetXML(doc);
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_BuildLargeShowDocument)->Unit(benchmark::kMillisecond);

void BM_WriteLargeShowText(benchmark::State& state)
{
    TShow show;
    show.OpenBytes(savedShow(), QStringLiteral("large.korvshow"));
    for (auto _ : state)
        benchmark::DoNotOptimize(show.SaveToBytes().size());
}
BENCHMARK(BM_WriteLargeShowText)->Unit(benchmark::kMillisecond);

} // namespace
