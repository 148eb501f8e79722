// The command dispatcher in the running main window: an action code moves the
// control it names, in its mode only, and the effect reaches the output frame;
// codes fired from DMX input through the pump do the same.

#include "common/dmxpublic.h"
#include "mainwindow/commanddispatchgui.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frstaterow.h"
#include "show/classstate.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frmain.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frquickmacrorow.h"
#include "show/classaction.h"
#include "show/classdevice.h"
#include "show/classtamorinpad.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QListWidget>
#include <QSlider>

#include <memory>

namespace {

// Starts the main window for each test in edit-DMX mode. The helpers switch modes through the
// toolbar, send action codes the way an external command does, and read the output after one timer
// tick.
class Dispatcher : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        startWindow();
        // WPMode is set right after the window starts, so each test begins in edit-DMX mode.
        WPMode = pmZezeDIR;
    }
    void mode(TProgramMode Mode)
    {
        (Mode == pmPlayback ? Ui(Parts(*window).ToolBar).btPlayback : Ui(Parts(*window).ToolBar).btZezeDIR)->click();
        ASSERT_EQ(WPMode, Mode);
    }
    void command(const char* Code, int Value, int Channel = 0)
    {
        window->ExternalCommand(QString::fromLatin1(Code), Value, Channel);
    }
    int out(int Channel)
    {
        // One tick of the time-base timer is needed before ChannelOut shows the latest values.
        window->tmrTimeBaseTimer();
        return ChannelOut[Channel];
    }

};

// Faders by the fader rule, each in its mode only.
TEST_F(Dispatcher, FaderCodesMoveTheirFaderByTheRuleInTheirModeOnly)
{
    struct Case {
        TProgramMode Mode;
        const char* Code;
        int Value;
        QSlider* Fader;
        int Position;
    };
    TProgramsPanel* pr = Parts(*window).ProgramsPanel;
    TPlaybackDesk* pb = Parts(*window).PlaybackDesk;
    TPadPanel* pad = Parts(*window).PadPanel;
    TOutputPanel* o = Parts(*window).OutputPanel;
    const TProgramMode E = pmZezeDIR;
    const TProgramMode P = pmPlayback;
    // Cases run in order, with the mode set for each. MF01 goes to fadeTimeFactor in edit-DMX mode
    // and to fadeTimeFactorPlayback in playback. Positions follow each fader's maximum: PF05 at
    // 255 lands on 100, DF01 at 255 on 50, and DF02 at 128 on 128 × 50 / 255 = 25.
    const Case cases[] = {
        {E, "MF01", 23, Ui(pr).fadeTimeFactor, 90},
        {E, "MF01", 25, Ui(pr).fadeTimeFactor, 100},
        {E, "MF01", 27, Ui(pr).fadeTimeFactor, 105},
        {E, "MF01", 255, Ui(pr).fadeTimeFactor, 1000},
        {P, "MF01", 25, Ui(pb).fadeTimeFactorPlayback, 100},
        {P, "MF01", 0, Ui(pb).fadeTimeFactorPlayback, 0},
        {P, "FF01", 200, Ui(pb).WPlaybackFader[0], 200},
        {P, "FF16", 7, Ui(pb).WPlaybackFader[15], 7},
        {P, "FF17", 99, Ui(pb).WPlaybackFader[16], 99},
        {E, "PF05", 255, Ui(pad).fadePadInterval, 100},
        {E, "PF05", 0, Ui(pad).fadePadInterval, 1}, // below its minimum: held there
        {E, "PF06", 128, Ui(pad).fadePadprecision, 50},
        {E, "PF07", 51, Ui(pad).fadePadBuffer, 20},
        {E, "DF01", 255, Ui(o).fadeDelay, 50},
        {E, "DF02", 128, Ui(o).fadeDelayPT, 25},
        {E, "DF03", 0, Ui(o).fadeDimmerD, 0},
        {E, "DF04", 128, Ui(o).fadeDimmer, 50},
    };
    for (const Case& c : cases) {
        mode(c.Mode);
        command(c.Code, c.Value);
        EXPECT_EQ(c.Fader->value(), c.Position) << c.Code << " " << c.Value;
    }
    // In the other mode nothing moves.
    mode(E);
    // The faders are set to 3 first, so any move by the codes would show.
    Ui(pb).WPlaybackFader[0]->setValue(3);
    Ui(pb).WPlaybackFader[16]->setValue(3);
    command("FF01", 200);
    command("FF17", 200);
    EXPECT_EQ(Ui(pb).WPlaybackFader[0]->value(), 3);
    EXPECT_EQ(Ui(pb).WPlaybackFader[16]->value(), 3);
    mode(P);
    Ui(o).fadeDimmer->setValue(100);
    command("DF04", 0);
    command("PF05", 200);
    EXPECT_EQ(Ui(o).fadeDimmer->value(), 100);
    // fadePadInterval still holds 1 from the PF05 case with value 0, which shows that PF05 at 200
    // left it alone in playback mode.
    EXPECT_EQ(Ui(pad).fadePadInterval->value(), 1);
}

TEST_F(Dispatcher, SwitchCodesTurnOnFrom127AndReachTheOutput)
{
    TProcessOutput& po = Parts(*window).Engine->WProcessOutput;
    command("GC01", 77, 1);
    // Channel 513 is beyond the 512 channels GC01 accepts, so only channel 1's 77 lands.
    command("GC01", 66, 513);
    EXPECT_EQ(po.ValuesManual[1], 77);
    EXPECT_EQ(out(1), 77);

    command("DB02", 126);
    EXPECT_FALSE(po.Blackout());
    command("DB02", 127);
    EXPECT_TRUE(po.Blackout());
    // Blackout takes the output to 0, and 77 is back on the output once DB02 is sent 0.
    EXPECT_EQ(out(1), 0);
    command("DB02", 0);
    EXPECT_EQ(out(1), 77);

    command("DF04", 128); // master dimmer at 50
    // 128 puts the master dimmer at 50, and 77 × 50 / 100 = 38.5 comes out as 38. DF04 at 255 then
    // sets the dimmer back to full for the rest of the test.
    EXPECT_EQ(out(1), 38);
    command("DF04", 255);

    command("DB01", 127);
    // DB01 switches channel 1's entry in ChannelSwitch on from 127 and off below it.
    EXPECT_NE(po.ChannelSwitch[1], 0);
    command("DB01", 126);
    EXPECT_EQ(po.ChannelSwitch[1], 0);

    command("MB01", 127);
    // MB01 starts the programs without setting Cont.
    EXPECT_TRUE(Parts(*window).Show->Programs.Active());
    EXPECT_FALSE(Parts(*window).Show->Programs.Cont());
    command("MB01", 126);
    EXPECT_FALSE(Parts(*window).Show->Programs.Active());

    command("PB01", 127);
    EXPECT_TRUE(Parts(*window).Pad->TimerEnabled());
    EXPECT_TRUE(Ui(Parts(*window).PadPanel).btPlayPad->isChecked());
    command("PB01", 126);
    EXPECT_FALSE(Parts(*window).Pad->TimerEnabled());

    command("PB02", 125);
    EXPECT_FALSE(Parts(*window).Pad->Trajectory());
    command("PB02", 127);
    EXPECT_TRUE(Parts(*window).Pad->Trajectory());

    // GC01 does nothing in playback mode; codes are exact.
    mode(pmPlayback);
    command("GC01", 5, 1);
    EXPECT_EQ(po.ValuesManual[1], 77);
    mode(pmZezeDIR);
    // A lower-case code and a three-letter code are ignored, so blackout stays off.
    command("db02", 200);
    command("DB0", 200);
    EXPECT_FALSE(po.Blackout());
}

TEST_F(Dispatcher, PagesStatesMacrosAndParametersGoThroughTheirOwners)
{
    QList<int> on, off;
    // Every MacroSwitched signal is recorded by index into on or off, according to its flag.
    QObject::connect(Parts(*window).QuickMacroRow, &TQuickMacroRow::MacroSwitched,
                     [&](int i, bool On) { (On ? on : off).append(i); });

    command("MF03", 128);
    EXPECT_EQ(Parts(*window).StateRow->StatePageNew(), 20);
    command("MF03", 255);
    EXPECT_EQ(Parts(*window).StateRow->StatePageNew(), 39);
    EXPECT_EQ(Parts(*window).StateRow->StatePage(), 0); // offered only, until a state is clicked
    // MF04 at 255 clicks state 15 on the offered page 39, which makes 39 the current page and
    // selects the state at (39, 15).
    command("MF04", 255);
    EXPECT_EQ(Parts(*window).StateRow->StatePage(), 39);
    ASSERT_NE(Parts(*window).StateRow->SelectedState(), nullptr);
    EXPECT_EQ(Parts(*window).StateRow->SelectedState(), Parts(*window).Show->States.Locate(39, 15));

    command("XF15", 200);
    // XF15 drives parameter fader index 14, which in edit-DMX mode takes the value as sent.
    EXPECT_EQ(Ui(Parts(*window).FunctionsPanel).Faders[14]->value(), 200);

    mode(pmPlayback);
    command("MF04", 0); // playback mode: fader 1 between its ends
    // Each MF04 sends fader 1 to its other end whatever the value: first 255, then 0.
    EXPECT_EQ(Ui(Parts(*window).PlaybackDesk).WPlaybackFader[0]->value(), 255);
    command("MF04", 0);
    EXPECT_EQ(Ui(Parts(*window).PlaybackDesk).WPlaybackFader[0]->value(), 0);
    command("MQ01", 127);
    command("MQ12", 126);
    command("mq01", 127);
    // MQ01 at 127 switched macro 0 on and MQ12 at 126 switched macro 11 off, while the lower-case
    // code sent nothing.
    EXPECT_EQ(on, QList<int>{0});
    EXPECT_EQ(off, QList<int>{11});
    command("XF15", 9);
    EXPECT_EQ(Ui(Parts(*window).FunctionsPanel).Faders[14]->value(), 200); // edit-DMX mode only
}

TEST_F(Dispatcher, GroupCodeSelectsTheGroupAtHalfTheValue)
{
    // Four one-channel fixtures F1 to F4, each in its own group G1 to G4, so group row n selects
    // F(n + 1).
    for (int i = 1; i <= 4; ++i) {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QStringLiteral("F%1").arg(i);
        d->StartChannel = i;
        d->ChannelCount = 1;
        Parts(*window).Show->Devices.push_back(std::move(d));
        Parts(*window).Show->GroupNames.append(QStringLiteral("G%1").arg(i));
        Parts(*window).Show->GroupDevices.append(QStringLiteral("F%1").arg(i));
    }
    Parts(*window).FixtureArea->RefreshDeviceList();
    Parts(*window).FixtureArea->RefreshGroups();
    // 7 halves to group row 3, which selects F4.
    command("MS01", 7);
    EXPECT_EQ(Ui(Parts(*window).FixtureArea).lstGroups->currentRow(), 3);
    EXPECT_EQ(Ui(Parts(*window).FixtureArea).DeviceList->SelectedDevicesList(), QStringList{QStringLiteral("F4")});

    Parts(*window).Show->GroupNames.removeLast();
    Parts(*window).Show->GroupDevices.removeLast();
    Parts(*window).FixtureArea->RefreshGroups();
    Ui(Parts(*window).FixtureArea).lstGroups->setCurrentRow(0);
    Parts(*window).FixtureArea->lstGroupsClick();
    // With only three groups left, row 3 no longer exists, so row 0 and its F1 selection stay as
    // they were.
    command("MS01", 7);
    EXPECT_EQ(Ui(Parts(*window).FixtureArea).lstGroups->currentRow(), 0);
    EXPECT_EQ(Ui(Parts(*window).FixtureArea).DeviceList->SelectedDevicesList(), QStringList{QStringLiteral("F1")});
}

TEST_F(Dispatcher, InputThroughThePumpMovesThePlaybackFaderAndTheManualValue)
{
    // Input channel 3 drives FF01 and input channel 4 drives GC01, matching the WPInputDMX entries
    // set below.
    TActionsList* table = Parts(*window).Show->DMXInAction.ActiveActionsList;
    ASSERT_NE(table, nullptr);
    TAction fader;
    fader.Action = QStringLiteral("FF01");
    table->AddActions(3)->Add(fader);
    TAction copy;
    copy.Action = QStringLiteral("GC01");
    copy.DestinationChannel = 0; // the input's own channel
    table->AddActions(4)->Add(copy);

    WPInputDMX[3] = 200;
    WPInputDMX[4] = 90;
    // WPProcessInput marks new input, and one tick of the interfaces timer runs the pump that
    // fires the actions.
    WPProcessInput = true;
    window->tmrProcessInterfacesTimer();
    EXPECT_EQ(Ui(Parts(*window).PlaybackDesk).WPlaybackFader[0]->value(), 0); // edit-DMX mode: no F codes
    // GC01 with destination 0 copied input 4's value of 90 to output channel 4.
    EXPECT_EQ(out(4), 90);

    mode(pmPlayback);
    WPInputDMX[3] = 201;
    WPProcessInput = true;
    window->tmrProcessInterfacesTimer();
    EXPECT_EQ(Ui(Parts(*window).PlaybackDesk).WPlaybackFader[0]->value(), 201);
    // The global input buffers are cleared so that later tests do not see this input.
    WPInputDMX.fill(0);
    ChannelIn.fill(0);
}

} // namespace
