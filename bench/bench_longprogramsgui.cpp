// Long programs and long pad programs in the running main window (offscreen, or on
// a real display with QT_QPA_PLATFORM=xcb, e.g. under xvfb-run):
// - open and save a show whose one program holds N scenes (25,000 / 50,000 /
//   100,000); an opened show has no program sequence, so putting the program in it
//   (the scene grid then shows all its scenes) is timed of its own;
// - a pad program of N points (10,000 / 100,000) with the pad playing: the save,
//   and the longest gap between two engine ticks while it plays (the output stall);
// - the pad's program generator: 4 points, trajectory, precision 100, 24 of 200
//   fixtures selected (and 24 of 24);
// - a hand-edited LED-frame fixture of 1,000 x 1,000 RGB pixels opened by the show
//   model: its time and the memory it holds.
// Each figure runs several times; the "max" statistic is the worst run, the median
// the typical one. Shows are generated in code.

#include "common/basedir.h"
#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/padfollow.h"
#include "show/classprogramscene.h"
#include "show/classtamorinpad.h"
#include "show/showfile.h"
#include "support/mainwindowaccess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <memory>
#include <vector>

namespace {

QTemporaryDir& baseDir()
{
    static QTemporaryDir dir;
    return dir;
}

std::unique_ptr<TfrmMain> mainWindow;

TfrmMain& window()
{
    if (!mainWindow) {
        QFile config(baseDir().path() + QStringLiteral("/config.xml"));
        config.open(QIODevice::WriteOnly);
        config.write(R"(<config language="en" showhint="False"/>)");
        config.close();
        TfrmMain::SetCloseSettleMs(0);
        auto m = std::make_unique<TfrmMain>();
        m->resize(1280, 900);
        m->show();
        QApplication::processEvents();
        mainWindow = std::move(m);
    }
    return *mainWindow;
}

// Lets the event loop run for Ms milliseconds and returns the longest time between
// two engine ticks in that span, in milliseconds.
double longestTickGap(TfrmMain& w, int Ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    const auto connection = QObject::connect(Parts(w).tmrTimeBase, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    while (clock.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    longest = std::max(longest, clock.nsecsElapsed() - last);
    QObject::disconnect(connection);
    return static_cast<double>(longest) / 1e6;
}

void emptyShow(TfrmMain& w)
{
    Parts(w).Pad->SetTimerEnabled(false);
    Parts(w).Show->Modified = false;
    w.PNewShow(false);
    Parts(w).Show->Modified = false;
}

QString showFile(const char* name) { return baseDir().path() + QLatin1Char('/') + QLatin1String(name); }

// One program of Scenes scenes, sequenced, saved through the window.
QString longProgramShow(TfrmMain& w, int Scenes)
{
    emptyShow(w);
    TTamorinProgram* program = Parts(w).Show->Programs.Add(QStringLiteral("Recording"));
    for (int s = 0; s < Scenes; ++s) {
        auto scene = std::make_unique<TTamorinScene>();
        scene->Channel.Edit()[1 + s % 512] = static_cast<std::uint8_t>(s);
        scene->Channel.Edit()[600] = 255;
        scene->SetSceneTime(2);
        program->AddScene(std::move(scene));
    }
    Parts(w).Show->Programs.ProgramSequence.append(QStringLiteral("Recording"));
    Parts(w).ProgramsPanel->RefreshProgramList();
    const QString file = showFile("long.korvshow");
    Parts(w).Show->FileName = file;
    w.mnuSaveClick();
    return file;
}

// Times the open, or (Sequenced) what follows it: an opened show starts with an
// empty program sequence, and the long program reaches the scene grid when it is
// put in the sequence, as the sequence dialog does.
void openLongProgram(benchmark::State& state, bool Sequenced)
{
    SetReporter(nullptr);
    TfrmMain& w = window();
    const int scenes = static_cast<int>(state.range(0));
    const QString file = longProgramShow(w, scenes);
    for (auto _ : state) {
        state.PauseTiming();
        emptyShow(w);
        QApplication::processEvents();
        if (!Sequenced)
            state.ResumeTiming();
        if (w.Open(file) != TOpenResult::Opened)
            state.SkipWithError("the show did not open");
        QApplication::processEvents();
        if (Sequenced) {
            state.ResumeTiming();
            Parts(w).Show->Programs.ProgramSequence = QStringList{QStringLiteral("Recording")};
            Parts(w).ProgramsPanel->RefreshProgramList();
            QApplication::processEvents();
        }
    }
    if (Parts(w).Show->Programs.Count() != 1 || Parts(w).Show->Programs.Programs[0]->SceneCount() != scenes)
        state.SkipWithError("the program was not read whole");
    state.counters["scenes"] = scenes;
    emptyShow(w);
}

void BM_WindowOpenLongProgram(benchmark::State& state) { openLongProgram(state, false); }
void BM_WindowSequenceLongProgram(benchmark::State& state) { openLongProgram(state, true); }

// The show given as the program's argument: a window of its own opens it at start.
void BM_WindowStartWithLongProgram(benchmark::State& state)
{
    SetReporter(nullptr);
    const int scenes = static_cast<int>(state.range(0));
    const QString file = longProgramShow(window(), scenes);
    emptyShow(window());
    for (auto _ : state) {
        auto w = std::make_unique<TfrmMain>(QStringList{file});
        w->resize(1280, 900);
        w->show();
        QApplication::processEvents();
        state.PauseTiming();
        if (Parts(*w).Show->Programs.Count() != 1)
            state.SkipWithError("the show did not open");
        Parts(*w).Show->Modified = false;
        w.reset();
        state.ResumeTiming();
    }
    state.counters["scenes"] = scenes;
}

void BM_WindowSaveLongProgram(benchmark::State& state)
{
    SetReporter(nullptr);
    TfrmMain& w = window();
    const int scenes = static_cast<int>(state.range(0));
    const QString file = longProgramShow(w, scenes);
    w.Open(file);
    QApplication::processEvents();
    for (auto _ : state) {
        if (!w.mnuSaveClick())
            state.SkipWithError("the show was not saved");
    }
    state.counters["scenes"] = scenes;
    emptyShow(w);
}

// The pad's active program becomes Points points on a circle-like walk, playing.
void padProgram(TfrmMain& w, int Points)
{
    emptyShow(w);
    TTamorinPoints* program = Parts(w).Pad->ActiveProgram();
    for (int i = 0; i < Points; ++i) {
        const auto x = static_cast<std::uint16_t>((i * 7919) % 60000 + 2000);
        const auto y = static_cast<std::uint16_t>((i * 104729) % 60000 + 2000);
        program->AddPoint(x, y, x, y);
    }
    Parts(w).Pad->SetTrajectory(false);
    Parts(w).Pad->SetTimerInterval(1);
    Parts(w).Pad->SetTimerEnabled(true);
    Parts(w).Show->FileName = showFile("pad.korvshow");
    QApplication::processEvents();
}

// Typical: the pad has played a while, its picture is whole. Worst: a point was just
// moved, so the pad redraws its picture during the save.
void savePadProgram(benchmark::State& state, bool justChanged)
{
    SetReporter(nullptr);
    TfrmMain& w = window();
    const int points = static_cast<int>(state.range(0));
    padProgram(w, points);
    longestTickGap(w, 3000);
    for (auto _ : state) {
        if (justChanged) {
            state.PauseTiming();
            TTamorinPoint& p = *Parts(w).Pad->ActiveProgram()->Points.front();
            p.RealX = static_cast<std::uint16_t>(p.RealX ^ 0x0100);
            state.ResumeTiming();
        }
        if (!w.mnuSaveClick())
            state.SkipWithError("the show was not saved");
    }
    state.counters["points"] = points;
    emptyShow(w);
}

void BM_WindowSavePadProgramPlaying(benchmark::State& state) { savePadProgram(state, false); }
void BM_WindowSavePadProgramPlayingJustChanged(benchmark::State& state) { savePadProgram(state, true); }

void BM_WindowPadProgramPlayingGap(benchmark::State& state)
{
    SetReporter(nullptr);
    TfrmMain& w = window();
    const int points = static_cast<int>(state.range(0));
    padProgram(w, points);
    double gap = 0;
    for (auto _ : state)
        gap = std::max(gap, longestTickGap(w, 1000));
    state.counters["longest_gap_ms"] = gap;
    state.counters["points"] = points;
    emptyShow(w);
}

void BM_WindowOpenPadProgramPlaying(benchmark::State& state)
{
    SetReporter(nullptr);
    TfrmMain& w = window();
    const int points = static_cast<int>(state.range(0));
    padProgram(w, points);
    w.mnuSaveClick();
    const QString file = Parts(w).Show->FileName;
    for (auto _ : state) {
        if (w.Open(file) != TOpenResult::Opened)
            state.SkipWithError("the show did not open");
        QApplication::processEvents();
    }
    state.counters["points"] = points;
    emptyShow(w);
}

// The program generator as the pad panel runs it: the pad's position reports go
// through the panel's follow to the selected fixtures.
void generate(benchmark::State& state, int Fixtures, int Selected)
{
    TDeviceList devices;
    QStringList selected;
    for (int i = 0; i < Fixtures; ++i) {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QStringLiteral("Moving head %1").arg(i + 1);
        d->StartChannel = 1 + i * 16;
        d->ChannelCount = 16;
        d->PanAvailable = d->FinePanAvailable = d->TiltAvailable = d->FineTiltAvailable = true;
        d->PanChannel = 1;
        d->FinePanChannel = 2;
        d->TiltChannel = 3;
        d->FineTiltChannel = 4;
        devices.push_back(std::move(d));
    }
    // The selection spreads over the rig, the last fixtures among it.
    for (int k = 0; k < Selected; ++k)
        selected.append(devices[static_cast<std::size_t>(Fixtures - 1 - k * (Fixtures / Selected))]->DeviceName);
    auto output = std::make_unique<TProcessOutput>();
    TPadFollow follow;
    TTamorinPad pad;
    for (auto [x, y] : {std::pair{16384, 16384}, {49151, 16384}, {49151, 49151}, {16384, 49151}})
        pad.ActiveProgram()->AddPoint(0, 0, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    pad.SetTrajectory(true);
    pad.SetPrecision(100);
    pad.OnChangePosition = [&](std::uint8_t X, std::uint8_t Y, std::uint8_t FX, std::uint8_t FY) {
        follow.PadMove(X, Y, FX, FY, selected, &devices, *output, 1);
    };
    for (auto _ : state) {
        TTamorinProgram program;
        follow.GenerateProgram(pad, program);
        if (program.SceneCount() == 0)
            state.SkipWithError("nothing was generated");
    }
}

void BM_PadGenerateProgram24Of200(benchmark::State& state) { generate(state, 200, 24); }
void BM_PadGenerateProgram24Of24(benchmark::State& state) { generate(state, 24, 24); }

// Resident memory of the process, in MiB.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// A hand-edited show: an LED-frame fixture of 1,000 x 1,000 RGB pixels, one channel
// description per pixel colour (3,000,000), opened by the show model.
void BM_OpenLedWallFixture(benchmark::State& state)
{
    SetReporter(nullptr);
    WPVersion = QStringLiteral("200?");
    const int descriptions = 3000000;
    std::string x = R"(<?xml version="1.0"?><tamorin version="1.0"><devices><device name="Wall" FixtureType="8" )"
                    R"(LedFrameRows="1000" LedFrameCols="1000" LedFrameColorMode="2" ChannelCount="3000000" )"
                    R"(StartChannel="1"><ChannelDescription>)";
    for (int i = 0; i < descriptions; ++i)
        x += "<d>Pixel " + std::to_string(i / 3 + 1) + " " + "RGB"[i % 3] + "</d>";
    x += "</ChannelDescription></device></devices></tamorin>";
    const QByteArray bytes = QByteArray::fromStdString(x);
    x = std::string();
    double held = 0;
    for (auto _ : state) {
        const double before = residentMiB();
        auto show = std::make_unique<TShow>();
        if (show->OpenBytes(bytes, QStringLiteral("wall.korvshow")) != TOpenResult::Opened)
            state.SkipWithError("the show did not open");
        state.PauseTiming();
        held = std::max(held, residentMiB() - before);
        show.reset();
        state.ResumeTiming();
    }
    state.counters["held_mib"] = held;
}

double worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// One run per repetition, three repetitions: the median is the typical figure, the max the worst.
void runs(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ComputeStatistics("max", worst);
}

BENCHMARK(BM_WindowOpenLongProgram)->Arg(25000)->Arg(50000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_WindowSequenceLongProgram)->Arg(25000)->Arg(50000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_WindowStartWithLongProgram)->Arg(25000)->Arg(50000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_WindowSaveLongProgram)->Arg(25000)->Arg(50000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_WindowSavePadProgramPlaying)->Arg(10000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_WindowSavePadProgramPlayingJustChanged)->Arg(10000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_WindowPadProgramPlayingGap)->Arg(10000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_WindowOpenPadProgramPlaying)->Arg(10000)->Arg(100000)->Apply(runs);
BENCHMARK(BM_PadGenerateProgram24Of200)->Apply(runs);
BENCHMARK(BM_OpenLedWallFixture)->Apply(runs);
BENCHMARK(BM_PadGenerateProgram24Of24)->Apply(runs);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is asked for (xcb under Xvfb or a desktop: a real
    // display may cost what offscreen does not).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVANE_BASE_DIR", (baseDir().path() + QLatin1Char('/')).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (mainWindow) {
        Parts(*mainWindow).Show->Modified = false;
        mainWindow.reset();
    }
    return 0;
}
