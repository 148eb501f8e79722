#pragma once
// What GUI tests of the main window share: the window's private parts reached
// from a test, and a fixture that starts the whole window on a quiet
// configuration (no hint warning, English) with its engine and pump timers
// stopped, so each test ticks them itself.

#include "common/dmxpublic.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frledpage.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frquickmacrorow.h"
#include "mainwindow/frsignalpanel.h"
#include "mainwindow/frstaterow.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <functional>
#include <memory>
#include <type_traits>

// The main window and its panels keep their parts private; tests read and drive
// them through this.
struct TMainWindowTestAccess {
    static TfrmMainParts& Parts(TfrmMain& Window) { return Window; }
    template <class Panel>
    static typename Panel::TWidgets& Widgets(Panel& P)
    {
        return P;
    }
    // The fixtures a panel reads as selected, in place of the fixture area's.
    template <class Panel>
    static void SetSelection(Panel& P, const TFixtureSelection& Selection)
    {
        P.selection_ = &Selection;
    }
    template <class Panel>
    static const TFixtureSelection& Selection(const Panel& P)
    {
        return *P.selection_;
    }
};

// A selection a test sets by hand (Names), or another one (Of) whose look-ups
// the test watches.
class TTestSelection : public TFixtureSelection {
public:
    QStringList Names;
    const TFixtureSelection* Of = nullptr;
    std::function<TDevice*(const QString&)> OnGetDevice;

    QStringList SelectedDevicesList() const override { return Of ? Of->SelectedDevicesList() : Names; }
    int SelectedDevicesCount() const override
    {
        return Of ? Of->SelectedDevicesCount() : static_cast<int>(Names.size());
    }
    QString SelectedDeviceName(int Index) const override
    {
        return Of ? Of->SelectedDeviceName(Index) : Names.value(Index);
    }
    TDevice* GetDevice(const QString& Name) const override
    {
        if (OnGetDevice)
            return OnGetDevice(Name);
        return Of ? Of->GetDevice(Name) : nullptr;
    }
};

inline TfrmMainParts& Parts(TfrmMain& Window) { return TMainWindowTestAccess::Parts(Window); }
// A panel's widgets.
template <class Panel>
auto& Ui(Panel* P)
{
    return TMainWindowTestAccess::Widgets(*P);
}
template <class Panel>
    requires std::is_base_of_v<QWidget, Panel>
auto& Ui(Panel& P)
{
    return TMainWindowTestAccess::Widgets(P);
}
template <class Panel>
auto& Ui(const std::unique_ptr<Panel>& P)
{
    return TMainWindowTestAccess::Widgets(*P);
}

// A test of the running main window: the test reporter answers every question,
// the close does not pause, and startWindow() builds the window on a quiet
// configuration (English, no hint warning) with the engine and pump timers
// stopped, so that each test ticks them itself. A show left modified is dropped
// with the window, and the program starts each test in edit-DMX mode.
class MainWindowFixture : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        TfrmMain::SetCloseSettleMs(0);
        WPMode = pmZezeDIR;
    }
    void TearDown() override
    {
        WPMode = pmZezeDIR;
        if (window)
            Parts(*window).Show->Modified = false;
        window.reset();
        KorvaneTest::TearDown();
    }
    void writeQuietConfig() { writeFile(baseDir() + QStringLiteral("config.xml"), QuietConfig); }
    // The quiet configuration, then the window.
    TfrmMain& startWindow()
    {
        writeQuietConfig();
        window = std::make_unique<TfrmMain>();
        Parts(*window).tmrTimeBase->stop();
        Parts(*window).tmrProcessInterfaces->stop();
        return *window;
    }

    static constexpr const char* QuietConfig = R"(<config language="en" showhint="False"/>)";
    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;
};
