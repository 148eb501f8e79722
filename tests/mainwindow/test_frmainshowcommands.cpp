// The main window's show setup and stand-alone copy commands, started from their
// buttons with the whole window running; the dialogs are answered by the test
// reporter, the stand-alone interface is the FTDI simulator's.
#include "../interfaces/ftditestsupport.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"

#include "common/language.h"
#include "editors/frfixtureeditor.h"
#include "editors/frshowsetup.h"
#include "interfaces/frsainterfacecopyprogram.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "show/classledframe.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Tests that drive the show setup button and the stand-alone copy button of a fully built main
// window, answering each modal dialog through handlers queued on the test reporter. The fixture
// writes a config, builds the window on the simulator and stops its two timers, so time passes
// only when a test calls the timer handlers. The helpers then add devices, start a two-scene
// program and select buttons, and they must run after start(). A dialog handler has to be queued
// before the click that opens its dialog, because the click blocks until the dialog returns. The
// tests check the state seen inside each dialog and the state restored after it closes, including
// when the dialog throws.
QString q(const char* s) { return QString::fromUtf8(s); }

class ShowCommands : public FtdiTest {
protected:
    void SetUp() override
    {
        FtdiTest::SetUp();
        reporter = &InstallTestReporter();
        TfrmMain::SetCloseSettleMs(0);
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown because it was built on the simulator
        // that the base fixture provides.
        window.reset();
        FtdiTest::TearDown();
    }
    // The window with Ports configured, its engine and pump stopped so the test ticks them.
    TfrmMain& start(const QByteArray& ports = {})
    {
        // Written before the window is constructed so that it starts with these interfaces, in
        // English and with hints off; an empty Ports gives an empty interfaces list.
        writeFile(baseDir() + q("config.xml"),
                  "<config language=\"en\" showhint=\"False\"><interfaces>" + ports + "</interfaces></config>");
        window = std::make_unique<TfrmMain>(QStringList{}, TInterfaceIO{nullptr, sim});
        // Both timers are stopped here, so their handlers run only when a test calls them, as the
        // removal test does.
        Parts(*window).tmrTimeBase->stop();
        Parts(*window).tmrProcessInterfaces->stop();
        return *window;
    }
    // Appends straight to the show's device list without refreshing the fixture area, so callers
    // must call RefreshDeviceList before buttons exist. The returned reference stays valid because
    // the device is owned through a unique_ptr.
    TDevice& add(TfrmMain& w, const char* name, int start, int count)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = q(name);
        d->StartChannel = start;
        d->ChannelCount = count;
        d->Image = q("G");
        Parts(w).Show->Devices.push_back(std::move(d));
        return *Parts(w).Show->Devices.back();
    }
    // A program of two scenes in the sequence, playing.
    void play(TfrmMain& w)
    {
        // The ASSERT_NE only returns from play(), not from the calling test, so the test goes on
        // after a failure here.
        TTamorinProgram* p = Parts(w).ProgramsPanel->AddProgram(q("Chase"));
        ASSERT_NE(p, nullptr);
        p->AddScene(std::make_unique<TTamorinScene>());
        p->AddScene(std::make_unique<TTamorinScene>());
        Parts(w).Show->Programs.SetActive(true);
    }
    void select(TfrmMain& w, const char* name) { Ui(Parts(w).FixtureArea).DeviceList->Select(q(name), true); }
    static void clickRow(TfrmShowSetUp& d, int row)
    {
        // Clicks the centre of the row's rectangle in the viewport, so the row is selected by the
        // same mouse path a user would take.
        QTest::mouseClick(d.lst->viewport(), Qt::LeftButton, {},
                          d.lst->visualItemRect(d.lst->topLevelItem(row)).center());
    }
    // The next show setup: act on it, then OK.
    void answerShowSetup(std::function<void(TfrmShowSetUp&)> act)
    {
        // The handler's return value stands in for the dialog's exec() result, which here is
        // whatever OK left in result().
        reporter->QueueDialog([act](QDialog& d) {
            auto& setup = static_cast<TfrmShowSetUp&>(d);
            act(setup);
            QTest::mouseClick(setup.btOk, Qt::LeftButton);
            return d.result();
        });
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(ShowCommands, ShowSetupStopsProgramsClearsTheSelectionAndMarksTheShowModified)
{
    TfrmMain& w = start();
    add(w, "A", 1, 4);
    add(w, "B", 5, 4);
    Parts(w).FixtureArea->RefreshDeviceList();
    play(w);
    select(w, "A");
    ASSERT_EQ(Ui(Parts(w).FixtureArea).DeviceList->SelectedDevicesList(), QStringList{q("A")});
    // Cleared so that the checks below show the command itself set the flag.
    Parts(w).Show->Modified = false;

    bool looked = false;
    answerShowSetup([&](TfrmShowSetUp& d) {
        looked = true;
        // These checks run while the dialog is open, proving the programs stop, the selection
        // clears and the show is marked modified before the dialog is shown.
        EXPECT_TRUE(Parts(w).Show->Modified);
        EXPECT_FALSE(Parts(w).Show->Programs.Active());
        EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->SelectedDevicesCount(), 0);
        EXPECT_EQ(d.lst->topLevelItemCount(), 2);
    });
    QTest::mouseClick(Ui(Parts(w).FixtureArea).btShowConfig, Qt::LeftButton);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(Parts(w).Show->Modified);

    // Left without a change, the show still asks to be saved on closing.
    reporter->QueueAnswer(mrNo);
    EXPECT_TRUE(w.close());
    const auto questions = reporter->Questions(TRecordedQuestion::Question);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].Text, LMsgSaveShow);
}

TEST_F(ShowCommands, AFixtureRemovedWhileTheTimersRunLeavesNothingBehind)
{
    TfrmMain& w = start();
    for (const char* name : {"A", "B", "C"})
        add(w, name, 1, 8);
    Parts(w).FixtureArea->RefreshDeviceList();
    answerShowSetup([&](TfrmShowSetUp& d) {
        // Row 1 is device B, the middle of A, B and C.
        clickRow(d, 1);
        QTest::mouseClick(d.btRemoveFixture, Qt::LeftButton);
        // The window goes on working while the dialog is open.
        for (int i = 0; i < 3; ++i) {
            w.tmrTimeBaseTimer();
            w.tmrProcessInterfacesTimer();
            w.tmrProcessTimer();
            w.tmrRefreshDataTimer();
            QApplication::processEvents();
        }
        // grab() forces a paint, so the button list is checked after layout and painting rather
        // than only in memory.
        Ui(Parts(w).FixtureArea).DeviceList->grab();
        EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->Buttons().size(), 2u);
        EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->ButtonOf(q("B")), nullptr);
    });
    QTest::mouseClick(Ui(Parts(w).FixtureArea).btShowConfig, Qt::LeftButton);
    ASSERT_EQ(Parts(w).Show->Devices.size(), 2u);
    EXPECT_EQ(Parts(w).Show->Devices[1]->DeviceName, q("C"));
    // One more tick after the dialog closes, to check the button count stays at 2 and nothing
    // stale is rebuilt.
    w.tmrTimeBaseTimer();
    Ui(Parts(w).FixtureArea).DeviceList->grab();
    EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->Buttons().size(), 2u);
}

TEST_F(ShowCommands, ARenameReachesTheGroupListsAndTheLedFrame)
{
    TfrmMain& w = start();
    TDevice& frame = add(w, "A", 1, 12);
    frame.FixtureType = ftLEDFrame;
    frame.LEDFrameRows = 2;
    frame.LEDFrameCols = 2;
    add(w, "B", 20, 4);
    Parts(w).Show->GroupNames = {q("Front")};
    Parts(w).Show->GroupDevices = {q("A,B")};
    Parts(w).FixtureArea->RefreshGroups();
    Parts(w).FixtureArea->RefreshDeviceList();
    ASSERT_NE(Parts(w).LedPage->LedFrames.GetFrame(q("A")), nullptr);
    Parts(w).LedPage->LedFrames.GetFrame(q("A"))->PosX = 7;
    Parts(w).LedPage->LedFrames.GetFrame(q("A"))->Active = true;
    answerShowSetup([&](TfrmShowSetUp& d) {
        // The editor handler is queued before the edit click because that click opens the editor
        // modally from inside the show setup handler.
        reporter->QueueDialog([](QDialog& e) {
            auto& editor = static_cast<TfrmFixtureEditor&>(e);
            editor.edName->clear();
            QTest::keyClicks(editor.edName, q("Spot"));
            QTest::mouseClick(editor.btOk, Qt::LeftButton);
            return e.result();
        });
        clickRow(d, 0);
        QTest::mouseClick(d.btEditFixture, Qt::LeftButton);
    });
    QTest::mouseClick(Ui(Parts(w).FixtureArea).btShowConfig, Qt::LeftButton);
    // The group's comma-separated member string changes from "A,B" to "Spot,B", and the group list
    // widget shows the same text.
    EXPECT_EQ(Parts(w).Show->GroupDevices, QStringList{q("Spot,B")});
    ASSERT_EQ(Ui(Parts(w).FixtureArea).lstGroupsDevices->count(), 1);
    EXPECT_EQ(Ui(Parts(w).FixtureArea).lstGroupsDevices->item(0)->text(), q("Spot,B"));
    EXPECT_NE(Ui(Parts(w).FixtureArea).DeviceList->ButtonOf(q("Spot")), nullptr);
    // The frame kept its place and state under the new name.
    ASSERT_EQ(Parts(w).LedPage->LedFrames.Count(), 1);
    const TLedFrame* renamed = Parts(w).LedPage->LedFrames.GetFrame(q("Spot"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->PosX, 7);
    EXPECT_TRUE(renamed->Active);
}

// One output interface covering channels 1 to 512, used by both stand-alone copy tests.
const QByteArray kStandAlonePort =
    R"x(<interface port="USB (0)" interfacetype="1" isinput="False" startchannel="1" channelcount="512"/>)x";

TEST_F(ShowCommands, TheStandAloneCopyLeavesTheSurfaceAsItWas)
{
    // Added before start() so that the window finds a stand-alone interface and enables the copy
    // button.
    sim->AddStandAloneInterface();
    TfrmMain& w = start(kStandAlonePort);
    ASSERT_TRUE(Ui(Parts(w).ToolBar).btCopySA->isEnabled());
    add(w, "A", 1, 4);
    add(w, "B", 5, 4);
    Parts(w).FixtureArea->RefreshDeviceList();
    play(w);
    select(w, "B");
    TProcessOutput& out = Parts(w).Engine->WProcessOutput;
    // A manual value and a held quick macro key set up front: the dialog must see the value
    // zeroed, and afterwards the value comes back while every key is released.
    out.ValuesManual[6] = 77;
    Parts(w).WQuickMacroKeyPressed[3] = true;
    Parts(w).Show->Modified = false;

    bool looked = false;
    reporter->QueueDialog([&](QDialog& d) {
        auto& copy = static_cast<TfrmSAInterfaceCopyProgram&>(d);
        looked = true;
        // The surface is empty while the programs are sent.
        EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->SelectedDevicesCount(), 0);
        EXPECT_EQ(out.ValuesManual[6], 0);
        EXPECT_FALSE(Parts(w).Show->Programs.Active());
        EXPECT_EQ(copy.cbInterface->count(), 1);
        EXPECT_EQ(copy.lstPrograms->count(), 1);
        // Guarded so that item(0) is not read when the count check above has already failed.
        if (copy.lstPrograms->count() == 1)
            EXPECT_EQ(copy.lstPrograms->item(0)->text(), q("Chase"));
        copy.btExit->click();
        return d.result();
    });
    QTest::mouseClick(Ui(Parts(w).ToolBar).btCopySA, Qt::LeftButton);
    EXPECT_TRUE(looked);
    // After the dialog closes, the selection, manual value and playing state are back, and the
    // show is still unmodified.
    EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->SelectedDevicesList(), QStringList{q("B")});
    EXPECT_EQ(out.ValuesManual[6], 77);
    EXPECT_TRUE(Parts(w).Show->Programs.Active());
    EXPECT_FALSE(Parts(w).Show->Modified);
    for (bool held : Parts(w).WQuickMacroKeyPressed)
        EXPECT_FALSE(held);
    // No queued answer is left over and no error was reported, so the copy asked no extra
    // questions.
    EXPECT_EQ(reporter->UnusedAnswers(), 0);
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

TEST_F(ShowCommands, TheStandAloneCopyRestoresTheSurfaceWhenTheDialogFails)
{
    sim->AddStandAloneInterface();
    TfrmMain& w = start(kStandAlonePort);
    add(w, "A", 1, 4);
    Parts(w).FixtureArea->RefreshDeviceList();
    select(w, "A");
    Parts(w).Engine->WProcessOutput.ValuesManual[2] = 40;
    // The handler throws in place of running the dialog; the reporter records the message as an
    // error, and the surface must still be restored.
    reporter->QueueDialog([](QDialog&) -> int { throw std::runtime_error("interface gone"); });
    QTest::mouseClick(Ui(Parts(w).ToolBar).btCopySA, Qt::LeftButton);
    EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->SelectedDevicesList(), QStringList{q("A")});
    EXPECT_EQ(Parts(w).Engine->WProcessOutput.ValuesManual[2], 40);
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].contains(q("interface gone")));
}

TEST_F(ShowCommands, HeldQuickMacroKeysAreReleasedWhenTheWindowLosesActivation)
{
    TfrmMain& w = start();
    // The window is made active first, so switching to the other widget is a real loss of
    // activation.
    QApplication::setActiveWindow(&w);
    // Keys 0 and 11 are held, and the loop below checks that every entry is released, not only
    // these two.
    Parts(w).WQuickMacroKeyPressed[0] = true;
    Parts(w).WQuickMacroKeyPressed[11] = true;
    // The other widget lives on the stack and is destroyed when the test ends, before TearDown
    // resets the window.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    ASSERT_FALSE(w.isActiveWindow());
    for (bool held : Parts(w).WQuickMacroKeyPressed)
        EXPECT_FALSE(held);
}

} // namespace
