// Clicks on large rigs through the real main window, offscreen, with the engine
// ticking on its own timer as in the program. Each click is timed from the click
// to the end of the events it leaves behind (repaints, deferred deletes), and the
// longest gap between two engine ticks around it is the output stall an audience
// would see; stall_after is the longest gap in the second after it, while the
// panels catch up. Counters give the typical (median) and the worst run of each.
//
// The rigs, built in code and opened from a temporary show file:
//   dimmers: 4,096 one-channel dimmers, 16 states on the first stage; states 1-8
//            select nothing, states 9-16 select every fixture.
//   roles:   100 fixtures with every role and six wheels of 80 pictured ranges,
//            200 programs of 50 scenes, 16 states (only opened; about 57 MB).
//   leds:    8 LED-frame fixtures of 32 x 32 RGB, 16 states placing the frames;
//            states 1-8 select nothing, states 9-16 select every panel.

#include "benchmain.h"
#include "common/basedir.h"
#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frstaterow.h"
#include "show/classcontrols.h"
#include "show/classdevice.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "show/dmxcolors.h"
#include "show/showfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <memory>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int DIMMERS = 4096;
constexpr int ROLE_FIXTURES = 100;
constexpr int ROLE_CHANNELS = 40;
constexpr int WHEEL_RANGES = 80;
constexpr int SCENE_CHANNELS = 150;
constexpr int PROGRAMS = 200;
constexpr int SCENES = 50;
constexpr int LED_PANELS = 8;
constexpr int LED_SIDE = 32;

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString writeShow(const QString& Name, const QByteArray& Bytes)
{
    const QString path = tempDir().path() + QStringLiteral("/") + Name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(Bytes);
    return path;
}

void addStates(TShow& Show, const QStringList& All, int SelectingFrom)
{
    for (int s = 0; s < STATES_PER_STAGE; ++s) {
        auto state = std::make_unique<TState>();
        state->StateName = QStringLiteral("State %1").arg(s + 1);
        state->StageIndex = 0;
        state->StateIndex = s;
        if (s >= SelectingFrom)
            state->SelectedDevices = All;
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            state->ValuesManual[c] = static_cast<std::uint8_t>((c * 7 + s * 31) % 256);
        state->SetEmpty(false);
        Show.States.AddState(std::move(state));
    }
}

std::unique_ptr<TDevice> newFixture(const QString& Name, std::int32_t Type, int Start, int Count)
{
    auto d = std::make_unique<TDevice>();
    d->DeviceName = Name;
    d->FixtureType = Type;
    d->StartChannel = Start;
    d->ChannelCount = Count;
    return d;
}

QByteArray dimmerShow()
{
    TShow show;
    QStringList names;
    for (int i = 0; i < DIMMERS; ++i) {
        auto d = newFixture(QStringLiteral("Dimmer %1").arg(i + 1), ftDimmer, i + 1, 1);
        d->DimmerAvailable = true;
        d->DimmerChannel = 1;
        d->ChannelDesc = QStringList{QStringLiteral("Dimmer")};
        d->X = (i % 64) * 50;
        d->Y = (i / 64) * 50;
        d->PDefaultImage();
        names << d->DeviceName;
        show.Devices.push_back(std::move(d));
    }
    addStates(show, names, STATES_PER_STAGE / 2);
    return show.SaveToBytes();
}

QByteArray roleShow()
{
    TShow show;
    TParameterLibraries& lib = ParameterLibrary();
    lib.Clear();
    QStringList names;
    for (int f = 0; f < ROLE_FIXTURES; ++f) {
        auto d = newFixture(QStringLiteral("Spot %1").arg(f + 1), ftMovehead, 1 + f * ROLE_CHANNELS, ROLE_CHANNELS);
        bool* roles[] = {&d->PanAvailable,      &d->FinePanAvailable, &d->TiltAvailable,    &d->FineTiltAvailable,
                         &d->ColorIAvailable,   &d->ColorIIAvailable, &d->GoboIAvailable,   &d->GoboIIAvailable,
                         &d->PrismaAvailable,   &d->SpecialAvailable, &d->DimmerAvailable,  &d->IrisAvailable,
                         &d->FocusAvailable,    &d->ZoomAvailable,    &d->FrostAvailable,   &d->StrobeAvailable,
                         &d->SpeedAvailable,    &d->GoboRotAvailable, &d->PrismaRotAvailable,
                         &d->SpeedGoboChangeAvailable};
        std::int32_t* channels[] = {&d->PanChannel,    &d->FinePanChannel, &d->TiltChannel,   &d->FineTiltChannel,
                                    &d->ColorIChannel, &d->ColorIIChannel, &d->GoboIChannel,  &d->GoboIIChannel,
                                    &d->PrismaChannel, &d->SpecialChannel, &d->DimmerChannel, &d->IrisChannel,
                                    &d->FocusChannel,  &d->ZoomChannel,    &d->FrostChannel,  &d->StrobeChannel,
                                    &d->SpeedChannel,  &d->GoboRotChannel, &d->PrismaRotChannel,
                                    &d->SpeedGoboChangeChannel};
        for (std::size_t r = 0; r < std::size(roles); ++r) {
            *roles[r] = true;
            *channels[r] = static_cast<std::int32_t>(r) + 1;
        }
        d->IsCMY = true;
        d->CChannel = 21;
        d->MChannel = 22;
        d->YChannel = 23;
        d->PAutoChannelName();
        d->PDefaultImage();
        for (TDeviceParametersValues* v : {&d->ColorI, &d->ColorII, &d->GoboI, &d->GoboII, &d->Prisma, &d->Special})
            for (int k = 0; k < WHEEL_RANGES; ++k) {
                const QString name = QStringLiteral("Range %1").arg(k);
                v->AddParameterValue(name, static_cast<std::uint8_t>(k * 4), static_cast<std::uint8_t>(k * 4 + 3),
                                     static_cast<TColor>(k * 0x10203));
            }
        names << d->DeviceName;
        show.Devices.push_back(std::move(d));
    }
    for (int k = 0; k < WHEEL_RANGES; ++k) {
        const QString name = QStringLiteral("Range %1").arg(k);
        const QString icon(ICON_LETTERS, QChar(u'A' + k % 16));
        for (TParameterLibrary* l : {&lib.Color, &lib.Gobo, &lib.Prisma, &lib.Special})
            l->Add(name, icon);
    }
    for (int p = 0; p < PROGRAMS; ++p) {
        TTamorinProgram* program = show.Programs.Add(QStringLiteral("Program %1").arg(p + 1));
        for (int s = 0; s < SCENES; ++s) {
            auto scene = std::make_unique<TTamorinScene>();
            for (int c = 1; c <= SCENE_CHANNELS; ++c)
                scene->Channel.Edit()[c] = static_cast<std::uint8_t>(1 + (c * 13 + s * 7 + p) % 255);
            scene->SceneType = s % 5 == 4 ? stTransition : stValue;
            scene->SetSceneTime(10 + s);
            program->AddScene(std::move(scene));
        }
    }
    addStates(show, names, STATES_PER_STAGE / 2);
    for (const auto& state : show.States.States)
        for (int p = 0; p < 8; ++p)
            state->ProgramSequence << QStringLiteral("Program %1").arg(state->StateIndex * 8 + p + 1);
    return show.SaveToBytes();
}

QByteArray ledShow()
{
    TShow show;
    QStringList names;
    for (int i = 0; i < LED_PANELS; ++i) {
        auto d = newFixture(QStringLiteral("Panel %1").arg(i + 1), ftLEDFrame, 1 + i * 512, LED_SIDE * LED_SIDE * 3);
        d->LEDFrameRows = LED_SIDE;
        d->LEDFrameCols = LED_SIDE;
        d->LEDFrameColorMode = 2;
        d->LEDFrameStartChannel = 1;
        d->X = i * 50;
        for (int led = 0; led < LED_SIDE * LED_SIDE; ++led)
            for (const char* colour : {"Red", "Green", "Blue"})
                d->ChannelDesc << QStringLiteral("%1 %2").arg(QLatin1String(colour)).arg(led + 1);
        d->PDefaultImage();
        names << d->DeviceName;
        show.Devices.push_back(std::move(d));
    }
    addStates(show, names, STATES_PER_STAGE / 2);
    for (const auto& state : show.States.States)
        for (int i = 0; i < LED_PANELS; ++i)
            state->LedFramesConfig.Add(names[i], (i + state->StateIndex) % 4 * LED_SIDE,
                                       (i + state->StateIndex) / 4 % 2 * LED_SIDE, (i + state->StateIndex) % 2 == 0);
    return show.SaveToBytes();
}

// The engine's ticks, as its timer fires them.
std::vector<TClock::time_point>& ticks()
{
    static std::vector<TClock::time_point> t;
    return t;
}

std::unique_ptr<TfrmMain> newWindow()
{
    auto w = std::make_unique<TfrmMain>();
    QObject::connect(w->tmrTimeBase, &QTimer::timeout, w.get(), [] { ticks().push_back(TClock::now()); });
    return w;
}

// Runs the event loop for about Ms milliseconds.
void runFor(int Ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Everything the click left to do: posted events, repaints, deferred deletes.
void drainEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double ms(TClock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

struct TRuns {
    // Also watch the ticks for a second after each click.
    bool WatchAfter = true;
    std::vector<double> Click, Events, Total, Stall, Later;
    void report(benchmark::State& State) const
    {
        auto median = [](std::vector<double> v) {
            if (v.empty())
                return 0.0;
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
        State.counters["typical_ms"] = median(Total);
        State.counters["worst_ms"] = worst(Total);
        State.counters["click_typical_ms"] = median(Click);
        State.counters["events_typical_ms"] = median(Events);
        State.counters["stall_typical_ms"] = median(Stall);
        State.counters["stall_worst_ms"] = worst(Stall);
        if (WatchAfter) {
            State.counters["stall_after_typical_ms"] = median(Later);
            State.counters["stall_after_worst_ms"] = worst(Later);
        }
    }
};

// Times one click: Click runs it; the stall is the longest gap between the last
// tick before the click and the first tick after its events.
template <typename F>
void timeClick(benchmark::State& State, TRuns& Runs, F&& Click)
{
    runFor(3 * CLOCK_TIME);
    const std::size_t before = ticks().size();
    const auto start = TClock::now();
    Click();
    const auto clicked = TClock::now();
    drainEvents();
    const auto done = TClock::now();
    State.SetIterationTime(ms(done - start) / 1000.0);
    // The first tick after the click's events ends the stall.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 1000 && (ticks().empty() || ticks().back() < done))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    double stall = 0;
    const auto& t = ticks();
    for (std::size_t i = before == 0 ? 1 : before; i < t.size(); ++i)
        stall = std::max(stall, ms(t[i] - t[i - 1]));
    // What the click leaves for later: the functions panel is rebuilt once the
    // selection has held still for half a second, the status labels every second.
    double later = 0;
    if (Runs.WatchAfter) {
        const std::size_t mark = ticks().size();
        runFor(1100);
        for (std::size_t i = mark; i < t.size(); ++i)
            later = std::max(later, ms(t[i] - t[i - 1]));
    }
    Runs.Later.push_back(later);
    Runs.Click.push_back(ms(clicked - start));
    Runs.Events.push_back(ms(done - clicked));
    Runs.Total.push_back(ms(done - start));
    Runs.Stall.push_back(stall);
}

// One window per rig, kept between the benchmarks of that rig.
struct TRig {
    std::unique_ptr<TfrmMain> Window;
    QString File;
};

// Closed before the application goes.
std::map<std::string, TRig>& rigs()
{
    static std::map<std::string, TRig> r;
    return r;
}

TRig& rig(const char* Name, QByteArray (*Build)())
{
    TRig& r = rigs()[Name];
    if (!r.Window) {
        r.File = writeShow(QString::fromLatin1(Name) + QStringLiteral(".korvshow"), Build());
        r.Window = newWindow();
        r.Window->Open(r.File);
        drainEvents();
    }
    return r;
}

void clickState(TfrmMain& W, int Column) { QTest::mouseClick(W.StateRow->WStateButton[Column], Qt::LeftButton); }

// Clicks the states from column First on in turn; From, when not negative, is
// clicked (untimed) before each, so every timed click changes the whole selection.
void clickStates(benchmark::State& State, TRig& Rig, int First, int From = -1)
{
    TRuns runs;
    int k = 0;
    for (auto _ : State) {
        const int column = First + k++ % (STATES_PER_STAGE / 2);
        if (From >= 0) {
            clickState(*Rig.Window, From);
            drainEvents();
        }
        timeClick(State, runs, [&] { clickState(*Rig.Window, column); });
    }
    runs.report(State);
}

void BM_ClickStateNothingSelected(benchmark::State& State)
{
    clickStates(State, rig("dimmers", dimmerShow), 0);
}
BENCHMARK(BM_ClickStateNothingSelected)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// From a state selecting every fixture to another one.
void BM_ClickStateSelectingAll(benchmark::State& State)
{
    clickStates(State, rig("dimmers", dimmerShow), STATES_PER_STAGE / 2);
}
BENCHMARK(BM_ClickStateSelectingAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// From a state selecting nothing: every button goes down.
void BM_ClickStateSelectingAllFromNone(benchmark::State& State)
{
    clickStates(State, rig("dimmers", dimmerShow), STATES_PER_STAGE / 2, 0);
}
BENCHMARK(BM_ClickStateSelectingAllFromNone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// From a state selecting every fixture to one selecting nothing: every button goes up.
void BM_ClickStateNothingFromAll(benchmark::State& State)
{
    clickStates(State, rig("dimmers", dimmerShow), 0, STATES_PER_STAGE / 2);
}
BENCHMARK(BM_ClickStateNothingFromAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// From playback mode back to edit-DMX mode, with a state selecting every fixture.
void BM_BackToEditDMX(benchmark::State& State)
{
    TfrmMain& w = *rig("dimmers", dimmerShow).Window;
    clickState(w, STATES_PER_STAGE / 2);
    drainEvents();
    TRuns runs;
    for (auto _ : State) {
        State.PauseTiming();
        w.ToolBar->btPlayback->click();
        drainEvents();
        State.ResumeTiming();
        timeClick(State, runs, [&] { w.ToolBar->btZezeDIR->click(); });
    }
    runs.report(State);
}
BENCHMARK(BM_BackToEditDMX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_OpenEveryRoleShow(benchmark::State& State)
{
    const QString file = writeShow(QStringLiteral("roles.korvshow"), roleShow());
    auto w = newWindow();
    TRuns runs;
    runs.WatchAfter = false;
    for (auto _ : State)
        timeClick(State, runs, [&] { w->Open(file); });
    runs.report(State);
    State.counters["file_MB"] = static_cast<double>(QFile(file).size()) / 1e6;
}
BENCHMARK(BM_OpenEveryRoleShow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// States changing on the LED-panel rig: the output keeps its cadence.
void BM_LedRigStateChange(benchmark::State& State)
{
    TRig& r = rig("leds", ledShow);
    TRuns runs;
    int k = 0;
    for (auto _ : State) {
        const int column = k++ % STATES_PER_STAGE;
        timeClick(State, runs, [&] { clickState(*r.Window, column); });
    }
    runs.report(State);
}
BENCHMARK(BM_LedRigStateChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// The same with the functions panel's descriptions page shown, one fader per
// described channel (3,072): each timed click goes from selecting nothing to
// selecting every panel or back, and the panel is rebuilt in the second after it.
void BM_LedRigStateChangeDescriptionsShown(benchmark::State& State)
{
    TRig& r = rig("leds", ledShow);
    TFunctionsPanel& panel = *r.Window->FunctionsPanel;
    QTest::mouseClick(panel.btDescription, Qt::LeftButton);
    drainEvents();
    TRuns runs;
    int k = 0;
    for (auto _ : State) {
        const int step = k++;
        const int column = (step % 2 == 0 ? STATES_PER_STAGE / 2 : 0) + step / 2 % (STATES_PER_STAGE / 2);
        timeClick(State, runs, [&] { clickState(*r.Window, column); });
    }
    runs.report(State);
    QTest::mouseClick(panel.btFunction, Qt::LeftButton);
    drainEvents();
}
BENCHMARK(BM_LedRigStateChangeDescriptionsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    // The window reads and writes its settings in a folder of its own, quietly.
    const QString base = tempDir().path() + QStringLiteral("/base/");
    QDir().mkpath(base);
    qputenv("KORVANE_BASE_DIR", base.toUtf8());
    qputenv("KORVANE_BROADCAST_ADDRESS", "127.255.255.255");
    {
        QFile config(base + QStringLiteral("config.xml"));
        if (config.open(QIODevice::WriteOnly))
            config.write("<config language=\"en\" showhint=\"False\"/>");
    }
    InitBaseDir();
    WPVersion = QStringLiteral("999");
    SetReporter(nullptr);
    TfrmMain::CloseSettleMs = 0;
    const int result = RunBenchmarks(argc, argv);
    rigs().clear();
    return result;
}
