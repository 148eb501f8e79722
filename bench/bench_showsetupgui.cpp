// One command of the show setup on a show of 1,000 fixtures, through the real main
// window (offscreen) and its show setup dialog: each time covers the click, the
// fixture editor's OK where there is one, the dialog's list and the main window's
// fixture panel brought up to date. Remove: typical the middle row, worst the first
// row (every later button moves up). Edit+OK: typical unchanged, worst a rename
// (the show renames the fixture everywhere). New+OK: a fixture added at the end.
// The show is put back between runs outside the timing; the worst run is reported
// beside the mean.

#include "common/basedir.h"
#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "editors/frfixtureeditor.h"
#include "editors/frshowsetup.h"
#include "editors/showsetup.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frmain.h"
#include "show/classdevice.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace {

// Sets the show size; the middle row used by the remove and edit runs is 500, and the New+OK
// cleanup treats any count above this as an added fixture to take back off.
constexpr int kFixtures = 1000;

// Answers nothing, runs each modal window through the handler set for it.
class TBenchReporter : public TReporter {
public:
    // Called by ExecModal when the show setup dialog is run modally; its return value becomes the
    // modal result.
    std::function<int(QDialog&)> OnSetup;
    std::function<int(QDialog&)> OnEditor;
    void ShowError(const QString&) override {}
    void ShowMessage(const QString&) override {}
    int Ask(const TQuestion&) override { return mrCancel; }
    int AskInput(const TInputQuestion&, QString&) override { return mrCancel; }
    QString AskOpenFileName(const TFileQuestion&) override { return {}; }
    QString AskSaveFileName(const TFileQuestion&) override { return {}; }
    bool AskColor(const QString&, QColor&) override { return false; }
    bool AskFont(const QString&, QFont&) override { return false; }
    // The real dialog type, checked with qobject_cast, picks the handler; any other dialog, or a
    // type whose handler is unset, is cancelled at once.
    int ExecModal(QDialog& d) override
    {
        if (qobject_cast<TfrmShowSetUp*>(&d) && OnSetup)
            return OnSetup(d);
        if (qobject_cast<TfrmFixtureEditor*>(&d) && OnEditor)
            return OnEditor(d);
        return mrCancel;
    }
};

// The same index always gives the same fixture, which is how a removed row is put back as it was;
// for example i = 41 gives "Fixture 42", start channel 165, X = 64 and Y = 64, and as a dimmer
// every third index (0, 3, 6 ...). Four channels each keep the 1,000 fixtures on channels 1..4000,
// laid out 40 per row.
std::unique_ptr<TDevice> fixture(int i)
{
    auto d = std::make_unique<TDevice>();
    d->DeviceName = QStringLiteral("Fixture %1").arg(i + 1);
    d->Manufacturer = QStringLiteral("Acme");
    d->Model = QStringLiteral("Par");
    d->FixtureType = i % 3 == 0 ? ftDimmer : ftOther;
    d->StartChannel = i * 4 + 1;
    d->ChannelCount = 4;
    d->X = (i % 40) * 64;
    d->Y = (i / 40) * 64;
    PrepareNewDevice(*d);
    return d;
}

struct TBench {
    QTemporaryDir base;
    TBenchReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;

    TBench()
    {
        // The trailing slash matters because paths are built by plain concatenation with
        // WPBaseDir, as the config path below is; it is set before InitBaseDir runs.
        qputenv("KORVANE_BASE_DIR", base.path().toUtf8() + "/");
        InitBaseDir();
        // Written before the window is built, so the window starts from this config.
        QFile config(WPBaseDir + QStringLiteral("config.xml"));
        config.open(QIODevice::WriteOnly);
        config.write(R"(<config language="en" showhint="False"/>)");
        config.close();
        auto r = std::make_unique<TBenchReporter>();
        // A raw pointer kept before ownership moves to SetReporter; it stays valid until the
        // destructor installs a null reporter.
        reporter = r.get();
        SetReporter(std::move(r));
        TfrmMain::CloseSettleMs = 0;
        window = std::make_unique<TfrmMain>();
        window->resize(1280, 800);
        for (int i = 0; i < kFixtures; ++i)
            window->Show->Devices.push_back(fixture(i));
        // The panel is built once for all 1,000 fixtures, and pending events are handled here so
        // that this work falls outside every timed run.
        window->RefreshDeviceList();
        QApplication::processEvents();
    }
    ~TBench()
    {
        // The handlers capture references into benchmark frames, so they are cleared first; the
        // window is destroyed while the reporter is still installed, and only then is the reporter
        // removed.
        reporter->OnSetup = nullptr;
        reporter->OnEditor = nullptr;
        window->Show->Modified = false;
        window.reset();
        SetReporter(nullptr);
    }
    // Runs Work inside the open show setup dialog.
    void inSetup(const std::function<void(TfrmShowSetUp&)>& Work)
    {
        // Work is captured by reference, which holds because the handler runs only during
        // btShowConfigClick and is cleared right after it; showing the dialog and handling events
        // lays it out as a real exec would.
        reporter->OnSetup = [&](QDialog& d) {
            auto& setup = static_cast<TfrmShowSetUp&>(d);
            setup.show();
            QApplication::processEvents();
            Work(setup);
            return mrOk;
        };
        window->btShowConfigClick();
        reporter->OnSetup = nullptr;
    }
};

void select(TfrmShowSetUp& setup, int row) { setup.lst->setCurrentItem(setup.lst->topLevelItem(row)); }

using Clock = std::chrono::steady_clock;

// Times Click on row Row; Before and After run outside the timing.
void timeClicks(benchmark::State& state, int Row, const std::function<void(TfrmShowSetUp&)>& Click,
                const std::function<void(TfrmShowSetUp&)>& After)
{
    TBench bench;
    double worst = 0;
    bench.inSetup([&](TfrmShowSetUp& setup) {
        for (auto _ : state) {
            // The row is selected again on every run, since a remove or rename can move the
            // current item.
            state.PauseTiming();
            select(setup, Row);
            state.ResumeTiming();
            // The span covers the click and the event handling after it, so deferred refreshes of
            // the list and the panel count toward both the mean and the worst time.
            const Clock::time_point start = Clock::now();
            Click(setup);
            QApplication::processEvents();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            state.PauseTiming();
            After(setup);
            state.ResumeTiming();
        }
    });
    state.counters["worst_ms"] = worst;
    // Counts the panel's buttons after the last restore as a check that the show ended at its full
    // size.
    state.counters["buttons"] = double(bench.window->FixtureArea->DeviceList->Buttons().size());
}

// After each removal the fixture is rebuilt from its index and inserted at the same row (row 500
// gives "Fixture 501" on channel 2001), and both the dialog list and the panel are refreshed, so
// every run starts from 1,000 fixtures.
void removeRow(benchmark::State& state, int Row)
{
    timeClicks(
        state, Row, [](TfrmShowSetUp& setup) { setup.btRemoveFixture->click(); },
        [Row](TfrmShowSetUp& setup) {
            // Put the removed fixture back where it was.
            auto* main = qobject_cast<TfrmMain*>(setup.parentWidget());
            TDeviceList& devices = main->Show->Devices;
            devices.insert(devices.begin() + Row, fixture(Row));
            setup.RefreshList();
            main->RefreshDeviceList();
            QApplication::processEvents();
        });
}

void BM_ShowSetupRemoveMiddle(benchmark::State& state) { removeRow(state, kFixtures / 2); }
void BM_ShowSetupRemoveFirst(benchmark::State& state) { removeRow(state, 0); }

// The cast relies on the installed reporter being the one a TBench created, so this is only called
// while a TBench lives.
TBenchReporter* benchReporter() { return static_cast<TBenchReporter*>(CurrentReporter()); }

void editRow(benchmark::State& state, bool Rename)
{
    // Gives each rename a new name ("Renamed 1", "Renamed 2" ...), so every run is a real change
    // rather than a repeat of the last name.
    int n = 0;
    timeClicks(
        state, kFixtures / 2,
        [&](TfrmShowSetUp& setup) {
            // Installed inside the timed click on every run and left in place until the TBench
            // destructor clears it.
            benchReporter()->OnEditor = [&](QDialog& d) {
                auto& editor = static_cast<TfrmFixtureEditor&>(d);
                if (Rename)
                    editor.edName->setText(QStringLiteral("Renamed %1").arg(++n));
                editor.btOk->click();
                // The editor's modal result is whatever result its OK click left on the dialog.
                return d.result();
            };
            setup.btEditFixture->click();
        },
        [](TfrmShowSetUp&) {});
}

void BM_ShowSetupEditOk(benchmark::State& state) { editRow(state, false); }
void BM_ShowSetupEditRenameOk(benchmark::State& state) { editRow(state, true); }

// The restore step drops the last fixture only when the count is above 1,000, so a run where OK
// added nothing removes nothing.
void BM_ShowSetupNewOk(benchmark::State& state)
{
    timeClicks(
        state, 0,
        [](TfrmShowSetUp& setup) {
            benchReporter()->OnEditor = [](QDialog& d) {
                auto& editor = static_cast<TfrmFixtureEditor&>(d);
                editor.btOk->click();
                return d.result();
            };
            setup.btNewFixture->click();
        },
        [](TfrmShowSetUp& setup) {
            auto* main = qobject_cast<TfrmMain*>(setup.parentWidget());
            if (int(main->Show->Devices.size()) <= kFixtures)
                return;
            main->Show->Devices.pop_back();
            setup.RefreshList();
            main->RefreshDeviceList();
            QApplication::processEvents();
        });
}

// A fixed 20 runs each, so the mean and worst_ms always cover the same number of clicks.
BENCHMARK(BM_ShowSetupRemoveMiddle)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShowSetupRemoveFirst)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShowSetupEditOk)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShowSetupEditRenameOk)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShowSetupNewOk)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, because the platform is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
