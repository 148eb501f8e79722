// The whole program playing a small show: the real main window (offscreen, or on a
// real display with QT_QPA_PLATFORM=xcb, e.g. under xvfb-run), with 48
// one-channel dimmers and a 4-step chaser playing continuously to an Art-Net
// server on loopback, left alone for a few seconds (KORVANE_BENCH_SECONDS, 10 by
// default). Reports the processor time the process took as a share of one core
// (getrusage: user + system) over the whole run and for its worst second, and the
// program's own memory at the end (RssAnon: resident pages not backed by a file).

#include "common/basedir.h"
#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "editors/showsetup.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frprogramspanel.h"
#include "show/showfile.h"
#include "show/classdevice.h"
#include "show/classprogramscene.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "benchmain.h"
#include "support/mainwindowaccess.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kDimmers = 48;
constexpr int kSteps = 4;

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A line of /proc/self/status in MiB ("RssAnon", "VmRSS"); 0 when absent.
double statusMiB(const std::string& key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// The event loop as the program runs it, for Ms milliseconds.
void runFor(int Ms)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_PlayChaser48Dimmers(benchmark::State& state)
{
    SetReporter(nullptr);
    QTemporaryDir base;
    qputenv("KORVANE_BASE_DIR", base.path().toUtf8() + "/");
    qputenv("KORVANE_BROADCAST_ADDRESS", "127.0.0.1");
    InitBaseDir();
    {
        QFile config(WPBaseDir + QStringLiteral("config.xml"));
        config.open(QIODevice::WriteOnly);
        config.write(R"~(<config language="en" showhint="False"><interfaces>
            <interface port="ANServer (0.0.0.0 1)" interfacetype="7" startchannel="1" channelcount="512"/>
            </interfaces></config>)~");
    }
    TfrmMain::SetCloseSettleMs(0);
    auto window = std::make_unique<TfrmMain>();
    window->resize(1280, 800);
    for (int i = 0; i < kDimmers; ++i) {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QStringLiteral("Dimmer %1").arg(i + 1);
        d->FixtureType = ftDimmer;
        d->StartChannel = i + 1;
        d->ChannelCount = 1;
        d->X = (i % 12) * 64;
        d->Y = (i / 12) * 64;
        PrepareNewDevice(*d);
        Parts(*window).Show->Devices.push_back(std::move(d));
    }
    Parts(*window).FixtureArea->RefreshDeviceList();
    TTamorinProgram* chaser = Parts(*window).ProgramsPanel->AddProgram(QStringLiteral("Chaser"));
    for (int s = 0; s < kSteps; ++s) {
        auto scene = std::make_unique<TTamorinScene>();
        scene->SetSceneTime(25); // half a second a step
        for (int c = 1; c <= kDimmers; ++c)
            scene->Channel.Edit()[c] = (c - 1) % kSteps == s ? 255 : 0;
        chaser->AddScene(std::move(scene));
    }
    chaser->Filter.SetAllChannels(true);
    Parts(*window).ProgramsPanel->RefreshScenesList();
    // The show for a look at the program itself (e.g. its memory under heaptrack).
    if (const QString file = qEnvironmentVariable("KORVANE_BENCH_SAVE_SHOW"); !file.isEmpty())
        Parts(*window).Show->Save(file);
    Parts(*window).Engine->WProcessOutput.AllFromScene();
    Ui(Parts(*window).ProgramsPanel).btPlayContinuous->click();
    if (!Parts(*window).Show->Programs.Active())
        state.SkipWithError("the chaser does not play");
    runFor(1000); // settle: first paints, first frames

    const int total = qEnvironmentVariableIsSet("KORVANE_BENCH_SECONDS")
                          ? std::max(1, qEnvironmentVariableIntValue("KORVANE_BENCH_SECONDS"))
                          : 10;
    std::vector<double> perSecond;
    double used = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        for (int s = 0; s < total; ++s) {
            const double before = cpuSeconds();
            runFor(1000);
            perSecond.push_back((cpuSeconds() - before) * 100.0);
        }
        used = cpuSeconds() - start;
    }
    std::sort(perSecond.begin(), perSecond.end());
    state.counters["cpu_percent"] = used * 100.0 / total;
    state.counters["cpu_percent_median_s"] = perSecond[perSecond.size() / 2];
    state.counters["cpu_percent_worst_s"] = perSecond.back();
    state.counters["rss_anon_MiB"] = statusMiB("RssAnon");
    state.counters["rss_MiB"] = statusMiB("VmRSS");
    Ui(Parts(*window).ProgramsPanel).btPlayContinuous->click();
    Parts(*window).Show->Modified = false;
    window.reset();
}
BENCHMARK(BM_PlayChaser48Dimmers)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is asked for (xcb under Xvfb or a desktop: every
    // repaint then reaches a display server, which offscreen does not measure).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
