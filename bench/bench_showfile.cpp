// Saving and opening a large show: 100 fixtures, 200 programs of 50 scenes (10,000
// scenes, every fifth a fade, each with values on its first 150 channels), 640 states
// with manual values on 100 channels. The file as this program writes it is about 4.3 MB.
//
// BM_OpenLargeShowFresh opens the file in a fresh process each time (this program run
// again with --open-child), as the operator's first open after start does: the time is
// the open alone, show_MiB the heap the opened show holds (after the document is
// freed), rss_MiB the process's resident growth and peak_rss_MiB its peak.
// BM_OpenLargeShow opens again and again in this process, where freed memory is reused.
// BM_SaveLargeShow is the whole save to a file on disk, with its syncs.

#include "benchmain.h"
#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "show/showfile.h"

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

extern char** environ;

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

double heapInUseMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The child: opens the file once and prints "ms show_MiB rss_MiB peak_rss_MiB".
int openChild(const char* path)
{
    SetReporter(nullptr);
    WPVersion = QStringLiteral("200?");
    auto show = std::make_unique<TShow>();
    const QString name = QString::fromLocal8Bit(path);
    const double heapBefore = heapInUseMiB();
    const double rssBefore = ResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    const TOpenResult result = show->Open(name);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (result != TOpenResult::Opened)
        return 1;
    std::printf("%f %f %f %f\n", ms, heapInUseMiB() - heapBefore, ResidentMiB() - rssBefore, peakResidentMB());
    std::fflush(stdout);
    return 0;
}

void BM_OpenLargeShowFresh(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + QStringLiteral("/large.korvshow")).toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(savedShow().constData(), savedShow().size());
    }
    double show = 0, rss = 0, peak = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        char self[] = "/proc/self/exe";
        char flag[] = "--open-child";
        std::string file = path;
        char* argv[] = {self, flag, file.data(), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string reply;
        char buffer[256];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        int status = 0;
        if (spawned == 0)
            waitpid(pid, &status, 0);
        double ms = 0;
        if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0
            || std::sscanf(reply.c_str(), "%lf %lf %lf %lf", &ms, &show, &rss, &peak) != 4) {
            state.SkipWithError("the child did not open the show");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["show_MiB"] = show;
    state.counters["rss_MiB"] = rss;
    state.counters["peak_rss_MiB"] = peak;
}
BENCHMARK(BM_OpenLargeShowFresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenLargeShow(benchmark::State& state)
{
    const QByteArray& bytes = savedShow();
    std::unique_ptr<TShow> show;
    const double heapBefore = heapInUseMiB();
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming(); // freeing the last show is not opening this one
        show.reset();
        state.ResumeTiming();
        show = std::make_unique<TShow>();
        if (show->OpenBytes(bytes, QStringLiteral("large.korvshow")) != TOpenResult::Opened)
            state.SkipWithError("the show did not open");
        benchmark::DoNotOptimize(show->Programs.Count());
        held = heapInUseMiB() - heapBefore;
    }
    state.counters["show_MiB"] = held;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakResidentMB();
}
BENCHMARK(BM_OpenLargeShow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveLargeShow(benchmark::State& state)
{
    TShow show;
    show.OpenBytes(savedShow(), QStringLiteral("large.korvshow"));
    // A folder on the build's disk, so that the syncs reach a real disk.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/korvane-bench-XXXXXX"));
    const QString name = dir.path() + QStringLiteral("/large.korvshow");
    for (auto _ : state)
        benchmark::DoNotOptimize(show.Save(name));
    state.counters["peak_rss_MB"] = peakResidentMB();
}
BENCHMARK(BM_SaveLargeShow)->UseRealTime()->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--open-child") == 0)
        return openChild(argv[2]);
    return RunBenchmarks(argc, argv);
}
