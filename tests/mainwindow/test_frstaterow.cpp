// The state row, the stage buttons, the state menu, the playback desk and the mode
// switch on the real main window, with the engine ticked by the test.

#include "common/dmxpublic.h"
#include "editors/frmanagechannelgroups.h"
#include "editors/frstatechanneloverride.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frstaterow.h"
#include "show/classchannelgroup.h"
#include "show/classledframe.h"
#include "show/engine.h"
#include "support/mainwindowtest.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

#include <tuple>

#include <pugixml.hpp>

namespace {

// Checks the state row, the stage buttons, the state menu, the playback desk and the mode switch
// on a main window that has opened a copy of the test-data states show. open builds the window,
// stops its time-base and interface timers, copies the show into baseDir's shows folder with any
// extra device XML placed just before the closing devices tag, and opens it. Tests then tick the
// engine by hand and read the global ChannelOut array. savedShow saves through the window's menu
// handler and parses the result with pugixml, so the checks can read the written attributes;
// savedState looks up one state element by its stage and place.
class StateRowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        WPVersion = QStringLiteral("999");
        // Written after the base SetUp and before any test calls open, so each window is built
        // with it in place.
        writeFile(baseDir() + QStringLiteral("config.xml"), "<config language=\"en\" showhint=\"False\"></config>");
    }

    // The window with the states show open and the timers stopped: the test ticks.
    // ExtraDevices are added to the show's fixtures.
    TfrmMain& open(const QByteArray& ExtraDevices = {})
    {
        // Replaces any window from an earlier call, so the loop test can open a fresh one on each
        // pass.
        window = std::make_unique<TfrmMain>();
        TfrmMain& w = *window;
        Parts(w).tmrTimeBase->stop();
        Parts(w).tmrProcessInterfaces->stop();
        QDir().mkpath(baseDir() + QStringLiteral("shows"));
        showFile = baseDir() + QStringLiteral("shows/states.korvshow");
        // The old copy is removed, then the show is copied again from test data, so each test
        // starts from the same file.
        QFile::remove(showFile);
        QByteArray text = readFile(dataFile(QStringLiteral("shows/states.korvshow")));
        // With no extra devices, the replacement leaves the text as it was.
        text.replace("</devices>", ExtraDevices + "</devices>");
        writeFile(showFile, text);
        EXPECT_EQ(w.Open(showFile), TOpenResult::Opened);
        return w;
    }
    void tick(int n = 3)
    {
        for (int i = 0; i < n; ++i)
            window->tmrTimeBaseTimer();
    }
    // Returns null where the stage has no state at that place; the tests compare against nullptr.
    TState* at(int stage, int index) const { return Parts(*window).Show->States.Locate(stage, index); }
    void click(int column) { QTest::mouseClick(Ui(Parts(*window).StateRow).WStateButton[column], Qt::LeftButton); }
    // A right press on the column opens the state menu; Item is then chosen from it.
    void menu(int column, QAction* item)
    {
        // The ASSERT leaves only this helper, so a menu that did not open leaves the item
        // untriggered and fails the test.
        rightPress(column);
        ASSERT_TRUE(Ui(Parts(*window).StateRow).popUpState->isVisible());
        item->trigger();
        // The menu is hidden by hand, since triggering the action directly does not close it.
        Ui(Parts(*window).StateRow).popUpState->hide();
    }
    // Opens the state menu over the column and lets it open (popUpStatePopup ran).
    void rightPress(int column)
    {
        QTest::mousePress(Ui(Parts(*window).StateRow).WStateButton[column], Qt::RightButton);
        // QTest remembers the buttons held: the button goes up again.
        QTest::mouseRelease(Ui(Parts(*window).StateRow).WStateButton[column], Qt::RightButton);
    }
    pugi::xml_node savedShow()
    {
        // Saves through the menu handler to the opened show's file, then reads that file back; the
        // previous document is reset first.
        EXPECT_TRUE(window->mnuSaveClick());
        saved.reset();
        const QByteArray bytes = readFile(showFile);
        EXPECT_TRUE(saved.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
        return saved.child("tamorin");
    }
    pugi::xml_node savedState(pugi::xml_node root, int stage, int index)
    {
        // Returns the first state element with a matching stage and place, or an empty node that
        // tests as false.
        for (pugi::xml_node s : root.child("states").children("state"))
            if (s.attribute("stageIndex").as_int() == stage && s.attribute("stateIndex").as_int() == index)
                return s;
        return {};
    }
    QString name(int column) const { return Ui(Parts(*window).StateRow).WStateLabelName[column]->text(); }

    QString showFile;
    pugi::xml_document saved;
};

} // namespace

TEST_F(StateRowTest, StageButtonsOfferAStageThatAStateClickMakesCurrent)
{
    TfrmMain& w = open();
    TStateRow& r = *Parts(w).StateRow;
    // The opened show's selected state is on the surface.
    EXPECT_EQ(r.SelectedState(), at(0, 0));
    EXPECT_EQ(name(0), QStringLiteral("Warm"));
    EXPECT_TRUE(Ui(r).WStateButton[0]->Down());
    EXPECT_EQ(Ui(r).lbStateStage->text(), QStringLiteral("1"));

    // The C and S buttons stay on until they are clicked again and change the page that a stage
    // button offers: with both on, stage button 3 gives page 33 and "CS4"; with S clicked off, it
    // gives 23 and "C4"; with both off, stage button 5 gives 5.
    Ui(r).btS->click();
    Ui(r).btC->click();
    Ui(r).btStage[3]->click();
    EXPECT_EQ(r.StatePageNew(), 33);
    EXPECT_EQ(Ui(r).lbStateStageNew->text(), QStringLiteral("CS4"));
    Ui(r).btS->click();
    Ui(r).btStage[3]->click();
    EXPECT_EQ(r.StatePageNew(), 23);
    EXPECT_EQ(Ui(r).lbStateStageNew->text(), QStringLiteral("C4"));
    Ui(r).btC->click();
    Ui(r).btStage[5]->click();
    EXPECT_EQ(r.StatePageNew(), 5);
    // Edit-DMX mode only shows the offered stage: the first row keeps the current one.
    EXPECT_EQ(r.StatePage(), 0);
    EXPECT_EQ(name(0), QStringLiteral("Warm"));
    EXPECT_EQ(Ui(r).WStateLabelNameNew[2]->text(), QStringLiteral("Five"));
    EXPECT_EQ(Ui(r).WStateLabelNameNew[0]->text(), QStringLiteral("FiveA"));

    // A click on a state of the offered stage makes that stage current and clears the offer
    // labels. State "Five" then drives channel 5 to 0x32, and Warm's channel 1 drops to 0.
    click(2);
    EXPECT_EQ(r.StatePage(), 5);
    EXPECT_EQ(Ui(r).lbStateStage->text(), QStringLiteral("6"));
    EXPECT_TRUE(Ui(r).lbStateStageNew->text().isEmpty());
    EXPECT_TRUE(Ui(r).WStateLabelNameNew[2]->text().isEmpty());
    EXPECT_EQ(name(2), QStringLiteral("Five"));
    EXPECT_TRUE(Ui(r).WStateButton[2]->Down());
    EXPECT_FALSE(Ui(r).WStateButton[0]->Down());
    tick();
    EXPECT_EQ(ChannelOut[5], 0x32);
    EXPECT_EQ(ChannelOut[1], 0);

    // The stage menu shows an offered stage; its stage key then changes nothing.
    Ui(r).mnuStageItem[3]->trigger();
    EXPECT_EQ(r.StatePageNew(), 3);
    EXPECT_EQ(Ui(r).WStateLabelNameNew[2]->text(), QStringLiteral("Three"));
}

TEST_F(StateRowTest, ClickingAnEmptyCellClearsTheSurfaceAndMarksTheShow)
{
    TfrmMain& w = open();
    // A surface value on channel 7 next to Warm's 200 on channel 1, so both can be seen cleared.
    Parts(w).Engine->WProcessOutput.ValuesManual[7] = 90;
    tick();
    ASSERT_EQ(ChannelOut[1], 200);
    ASSERT_EQ(ChannelOut[7], 90);
    EXPECT_EQ(Ui(Parts(w).FixtureArea).DeviceList->SelectedDevicesList(), QStringList{QStringLiteral("Spot1")});
    EXPECT_FALSE(Parts(w).Show->Modified);

    // A press with a key held does nothing.
    QTest::mouseClick(Ui(Parts(w).StateRow).WStateButton[9], Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(at(0, 9), nullptr);
    EXPECT_FALSE(Parts(w).Show->Modified);

    // A plain click on the empty place creates an empty state there, selects it, clears both the
    // output and the fixture selection, and marks the show modified.
    click(9);
    tick();
    EXPECT_EQ(ChannelOut[1], 0);
    EXPECT_EQ(ChannelOut[7], 0);
    EXPECT_TRUE(Parts(w).Show->Modified);
    ASSERT_NE(at(0, 9), nullptr);
    EXPECT_TRUE(at(0, 9)->Empty());
    EXPECT_EQ(Parts(w).StateRow->SelectedState(), at(0, 9));
    EXPECT_TRUE(Ui(Parts(w).FixtureArea).DeviceList->SelectedDevicesList().isEmpty());
    EXPECT_TRUE(Ui(Parts(w).FixtureArea).lstDevices->count() == 0);
    // An empty state is not written to the file.
    EXPECT_FALSE(savedState(savedShow(), 0, 9));
}

TEST_F(StateRowTest, ASavedStateComesBackAndIsWrittenWithItsProgramSettings)
{
    TfrmMain& w = open();
    TPrograms& programs = Parts(w).Show->Programs;
    // One program, "P", with its play count and start, loop and stop scenes, plus channel 3 and
    // the fade slider, all set before the save, so that each of them can be seen restored.
    programs.ProgramSequence = {QStringLiteral("P")};
    programs.CompleteProgramsList();
    TTamorinProgram* p = programs.GetProgram(QStringLiteral("P"));
    p->PlayCount = 5;
    p->SetStartSceneIndex(2);
    p->SetLoopSceneIndex(3);
    p->SetStopSceneIndex(0);
    Parts(w).Engine->WProcessOutput.ValuesManual[3] = 77;
    Ui(Parts(w).ProgramsPanel).fadeTimeFactor->setValue(250);

    // The slot holds no state: only saving is offered.
    rightPress(2);
    EXPECT_FALSE(Ui(Parts(w).StateRow).mnuClearState->isEnabled());
    EXPECT_FALSE(Ui(Parts(w).StateRow).mnuChannelOverride->isEnabled());
    Ui(Parts(w).StateRow).popUpState->hide();
    // The slash in the queued name comes back as an underscore.
    reporter->QueueInput(QStringLiteral("a/b"));
    menu(2, Ui(Parts(w).StateRow).mnuSaveState);
    ASSERT_NE(at(0, 2), nullptr);
    EXPECT_EQ(at(0, 2)->StateName, QStringLiteral("a_b"));
    EXPECT_EQ(name(2), QStringLiteral("a_b"));
    EXPECT_EQ(Parts(w).StateRow->SelectedState(), at(0, 2));

    // Everything changed, then the state clicked again.
    click(0);
    p->PlayCount = 1;
    Parts(w).Engine->WProcessOutput.ValuesManual[3] = 0;
    Ui(Parts(w).ProgramsPanel).fadeTimeFactor->setValue(100);
    click(2);
    tick();
    EXPECT_EQ(ChannelOut[3], 77);
    EXPECT_EQ(ChannelOut[1], 200); // Warm's value was on the surface when it was saved
    EXPECT_EQ(programs.ProgramSequence, QStringList{QStringLiteral("P")});
    EXPECT_EQ(p->PlayCount, 5);
    EXPECT_EQ(p->StartSceneIndex(), 2);
    EXPECT_EQ(p->LoopSceneIndex(), 3);
    EXPECT_EQ(p->StopSceneIndex(), 0);
    EXPECT_EQ(Ui(Parts(w).ProgramsPanel).fadeTimeFactor->value(), 250);
    // The slider's value less 100 is the time factor: 250 gives 150, which is also written as
    // timerDelay.
    EXPECT_EQ(programs.TimeFactor(), 150);

    const pugi::xml_node root = savedShow();
    const pugi::xml_node s = savedState(root, 0, 2);
    ASSERT_TRUE(s);
    EXPECT_STREQ(s.attribute("name").value(), "a_b");
    // The program settings are written as the program name, an asterisk, the value and a bar, one
    // program per run.
    EXPECT_STREQ(s.attribute("programStartScene").value(), "P*2|");
    EXPECT_STREQ(s.attribute("programLoopScene").value(), "P*3|");
    EXPECT_STREQ(s.attribute("programStopScene").value(), "P*0|");
    EXPECT_STREQ(s.attribute("programPlayCount").value(), "P*5|");
    EXPECT_EQ(s.attribute("timerDelay").as_int(), 150);
    // The selected state is where the file says.
    EXPECT_EQ(root.attribute("activeStage").as_int(), 0);
    EXPECT_EQ(root.attribute("activeState").as_int(), 2);

    // Cancelling a save on an empty slot still leaves a state there, which can be cleared.
    reporter->QueueInputCancel();
    menu(4, Ui(Parts(w).StateRow).mnuSaveState);
    ASSERT_NE(at(0, 4), nullptr);
    EXPECT_TRUE(at(0, 4)->Empty());
    rightPress(4);
    EXPECT_TRUE(Ui(Parts(w).StateRow).mnuClearState->isEnabled());
    Ui(Parts(w).StateRow).popUpState->hide();
}

TEST_F(StateRowTest, PlaybackModeAndBackRestoresTheStoredSurfaceAndLeavesTheModifiedFlag)
{
    // One pass with the show unmodified and one with it modified, checking that the mode switch
    // leaves the flag as it found it.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        TfrmMain& w = open();
        // The surface moved away from the selected state.
        Parts(w).Engine->WProcessOutput.ValuesManual[1] = 10;
        Parts(w).Engine->WProcessOutput.ValuesManual[5] = 99;
        Parts(w).Show->Modified = modified;

        Ui(Parts(w).ToolBar).btPlayback->click();
        ASSERT_EQ(WPMode, pmPlayback);
        EXPECT_FALSE(Ui(Parts(w).ToolBar).btNew->isEnabled());
        EXPECT_TRUE(Ui(Parts(w).PlaybackDesk).btTrigger->isEnabled());
        // Column 16 is shown only in playback mode.
        EXPECT_FALSE(Ui(Parts(w).StateRow).WStateButton[16]->isHidden());
        Ui(Parts(w).PlaybackDesk).WPlaybackFader[0]->setValue(255);
        tick();
        EXPECT_EQ(ChannelOut[1], 200);
        // In playback mode only the fader plays: Warm gives channel 1 its 200, and the surface's
        // 99 on channel 5 is not sent.
        EXPECT_EQ(ChannelOut[5], 0);

        Ui(Parts(w).ToolBar).btZezeDIR->click();
        ASSERT_EQ(WPMode, pmZezeDIR);
        tick();
        // Back in edit mode the surface holds Warm's stored values, not the moved ones.
        EXPECT_EQ(ChannelOut[1], 200);
        EXPECT_EQ(ChannelOut[5], 0);
        EXPECT_EQ(Parts(w).Show->Modified, modified);
        EXPECT_TRUE(Ui(Parts(w).ToolBar).btNew->isEnabled());
        EXPECT_TRUE(Ui(Parts(w).StateRow).WStateButton[16]->isHidden());
        // The fader left up plays nothing now, and its playback stands still.
        const TPlayback& p = *Parts(w).Engine->WPlayback[0];
        EXPECT_EQ(p.ProcessOutput.ChannelOutArray, TDMXArray{});
        EXPECT_FALSE(p.PlaybackPrograms.Active());
        Parts(w).Engine->WProcessOutput.ValuesManual[1] = 0;
        tick();
        EXPECT_EQ(ChannelOut[1], 0);
        // The window is destroyed at the end of each pass, so the next pass starts with a fresh
        // one.
        window.reset();
    }
}

// Back from playback mode the surface shows the selected state's fixtures as it
// left them, and the functions panel stands as it was, built once for its column:
// showing the column again rebuilds nothing; the restored selection's own rebuild
// follows once it rests, with the same content.
TEST_F(StateRowTest, BackToEditModeShowsTheStatesSelectionAndTheFunctionsPanelAsLeft)
{
    // Adds a one-channel fixture, "Lamp", carrying the macro "Strike", so the functions panel has
    // a macro button to build.
    TfrmMain& w = open(R"(<device name="Lamp" x="130" y="10" ChannelCount="1" StartChannel="20" DimmerAvailable="True"
        DimmerChannel="1" FixtureType="6"><macros><macro macroname="Strike" tag1="False" tag2="False" tag3="False"
        tag4="False" func="0" displayname=""><items><item channel="1" value="255"/></items></macro></macros></device>
)");
    // Lamp comes first in the state's own list, while the device buttons list Spot1 first; the two
    // lambdas read these two orders apart.
    at(0, 0)->SelectedDevices = {QStringLiteral("Lamp"), QStringLiteral("Spot1")};
    click(0);
    TFunctionsPanel& f = *Parts(w).FunctionsPanel;
    f.ProcessList();
    QApplication::processEvents();
    TdeviceListButtons& buttons = *Ui(Parts(w).FixtureArea).DeviceList;
    QListWidget* order = Ui(Parts(w).FixtureArea).lstDevices;
    auto checked = [&] {
        QStringList names;
        for (TdeviceButton* b : buttons.Buttons())
            if (b->isChecked())
                names << b->Caption();
        return names;
    };
    auto listed = [&] {
        QStringList names;
        for (int i = 0; i < order->count(); ++i)
            names << order->item(i)->text();
        return names;
    };
    // The macro buttons shown (those of a past build wait hidden for their deletion).
    auto macros = [&] {
        QList<QToolButton*> shown;
        for (QToolButton* b : f.findChildren<QToolButton*>(QStringLiteral("btMacro")))
            if (!b->isHidden())
                shown << b;
        return shown;
    };
    // The place, size and image of the panel are taken now, to be compared after the round trip
    // through playback mode.
    const QList<QToolButton*> macroButtons = macros();
    ASSERT_EQ(macroButtons.size(), 1);
    EXPECT_EQ(macroButtons[0]->text(), QStringLiteral("Strike"));
    const QRect macroPlace = macroButtons[0]->geometry();
    const QSize size = f.size();
    const QImage look = f.grab().toImage();
    EXPECT_EQ(checked(), (QStringList{"Spot1", "Lamp"}));
    EXPECT_EQ(listed(), (QStringList{"Lamp", "Spot1"}));

    Ui(Parts(w).ToolBar).btPlayback->click();
    QApplication::processEvents();
    // The process timer is stopped once playback mode is entered, so the selection's rebuild waits
    // for the test.
    Parts(w).tmrProcess->stop();
    Ui(Parts(w).ToolBar).btZezeDIR->click();
    // Events are processed and pending deletions are flushed several times, so that any rebuild or
    // deletion caused by the switch has happened before the checks.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(checked(), (QStringList{"Spot1", "Lamp"}));
    EXPECT_EQ(listed(), (QStringList{"Lamp", "Spot1"}));
    for (TdeviceButton* b : buttons.Buttons())
        EXPECT_TRUE(b->isVisible()) << b->Caption().toStdString();
    ASSERT_EQ(f.size(), size);
    EXPECT_EQ(macros(), macroButtons) << "rebuilt on the way back";
    EXPECT_TRUE(look == f.grab().toImage());
    // The restored selection asked for its rebuild, which shows the same.
    EXPECT_TRUE(Parts(w).tmrProcess->isActive());
    w.tmrProcessTimer();
    w.tmrProcessTimer();
    QApplication::processEvents();
    ASSERT_EQ(macros().size(), 1);
    EXPECT_EQ(macros()[0]->text(), QStringLiteral("Strike"));
    EXPECT_EQ(macros()[0]->geometry(), macroPlace);
    EXPECT_TRUE(look == f.grab().toImage());
}

TEST_F(StateRowTest, AFaderPlaysItsStateAtItsLevel)
{
    TfrmMain& w = open();
    TPlaybackDesk& d = *Parts(w).PlaybackDesk;
    Ui(Parts(w).ToolBar).btPlayback->click();
    struct {
        int position;
        const char* label;
        int out;
    } levels[] = {{128, "50", 100}, {200, "78", 156}, {255, "100", 200}, {0, "0", 0}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.position);
        Ui(d).WPlaybackFader[0]->setValue(l.position);
        tick();
        EXPECT_EQ(Ui(d).WPlaybackStateLabel[0]->text(), QString::fromLatin1(l.label));
        EXPECT_EQ(Ui(Parts(w).StateRow).WStateButton[0]->Percent(), QString::fromLatin1(l.label).toInt());
        EXPECT_EQ(ChannelOut[1], l.out);
    }

    // The state button fills toward white as its fader rises.
    TStateButton* b = Ui(Parts(w).StateRow).WStateButton[0];
    const QColor face = b->ParentColor().toRgb();
    // The pixel is sampled near the bottom of the button at its centre, where the fill shows
    // first; at 0 it is the face colour, at full it is white.
    auto centre = [b] { return b->grab().toImage().pixelColor(b->width() / 2, b->height() - 4); };
    EXPECT_EQ(centre(), face);
    Ui(d).WPlaybackFader[0]->setValue(255);
    EXPECT_EQ(centre(), QColor(Qt::white));
    Ui(d).WPlaybackFader[0]->setValue(0);

    // A click on a state button: to full from zero, else to zero.
    click(3);
    EXPECT_EQ(Ui(d).WPlaybackFader[3]->value(), 255);
    click(3);
    EXPECT_EQ(Ui(d).WPlaybackFader[3]->value(), 0);
    // A fader that is part-way up also goes to zero on a click.
    Ui(d).WPlaybackFader[3]->setValue(100);
    click(3);
    EXPECT_EQ(Ui(d).WPlaybackFader[3]->value(), 0);
    // A double click is one press and then a double-click press: the fader moves once.
    click(3);
    QTest::mouseDClick(Ui(Parts(w).StateRow).WStateButton[3], Qt::LeftButton);
    QTest::mouseRelease(Ui(Parts(w).StateRow).WStateButton[3], Qt::LeftButton);
    EXPECT_EQ(Ui(d).WPlaybackFader[3]->value(), 255);
    // Fader 3 is reset, so the next checks see only the INPUT fader.
    Ui(d).WPlaybackFader[3]->setValue(0);

    // The INPUT fader moves only its own label and button.
    Ui(d).WPlaybackFader[16]->setValue(128);
    EXPECT_EQ(Ui(d).WPlaybackStateLabel[16]->text(), QStringLiteral("50"));
    EXPECT_EQ(Ui(Parts(w).StateRow).WStateButton[16]->Percent(), 50);

    // The slider's value less 100 is the percent: 0 gives −100 and 100 gives 0. The zero button
    // sets it for the playbacks, as playbacks 0 and 15 show.
    Ui(d).fadeTimeFactorPlayback->setValue(0);
    EXPECT_EQ(Ui(d).lbTimeFactorPlayback->text(), QStringLiteral("-100%"));
    EXPECT_EQ(Parts(w).Engine->WPlayback[0]->TimeFactor(), -100);
    Ui(d).btTimeFactorZero->click();
    EXPECT_EQ(Ui(d).fadeTimeFactorPlayback->value(), 100);
    EXPECT_EQ(Ui(d).lbTimeFactorPlayback->text(), QStringLiteral("0%"));
    EXPECT_EQ(Parts(w).Engine->WPlayback[15]->TimeFactor(), 0);
}

TEST_F(StateRowTest, ALockedFaderKeepsItsStateAcrossStagesAndIsSaved)
{
    TfrmMain& w = open();
    TPlaybackDesk& d = *Parts(w).PlaybackDesk;
    // The file's lock to a cell without a state was let go when the show opened.
    EXPECT_EQ(Parts(w).Engine->WPlaybackLock[7], -1);
    Parts(w).Show->Modified = false;

    Ui(Parts(w).ToolBar).btPlayback->click();
    Ui(Parts(w).StateRow).btStage[3]->click();
    EXPECT_EQ(Parts(w).StateRow->StatePage(), 3);
    EXPECT_EQ(Ui(Parts(w).StateRow).lbStateStage->text(), QStringLiteral("4"));
    // On stage 3, fader 2 plays state "Three", which drives channel 5 to 0x64.
    Ui(d).WPlaybackFader[2]->setValue(255);
    tick();
    EXPECT_EQ(ChannelOut[5], 0x64);
    Ui(d).WPlaybackLockButton[2]->click();
    // The lock stores the stage number, 3, and the state's name gains "[L]".
    EXPECT_EQ(Parts(w).Engine->WPlaybackLock[2], 3);
    EXPECT_EQ(name(2), QStringLiteral("Three[L]"));
    EXPECT_TRUE(Parts(w).Show->Modified);

    // On stage 5, the locked fader 2 keeps state (3, 2) while the unlocked fader 0 takes (5, 0).
    Ui(Parts(w).StateRow).btStage[5]->click();
    EXPECT_EQ(Parts(w).Engine->WPlayback[2]->State(), at(3, 2));
    EXPECT_EQ(Parts(w).Engine->WPlayback[0]->State(), at(5, 0));
    EXPECT_EQ(name(2), QStringLiteral("Three[L]"));
    EXPECT_EQ(name(0), QStringLiteral("FiveA"));
    tick();
    EXPECT_EQ(ChannelOut[5], 0x64);

    // The "T" of a locked fader acts on the state it plays.
    Ui(d).WPlaybackTriggerButton[2]->click();
    EXPECT_TRUE(at(3, 2)->Triggered());
    EXPECT_FALSE(at(5, 2)->Triggered());

    const pugi::xml_node root = savedShow();
    int locks = 0;
    // Exactly one lock is written, with the stage and the place it holds.
    for (pugi::xml_node lock : root.child("playback").children("lock")) {
        ++locks;
        EXPECT_EQ(lock.attribute("state").as_int(), 2);
        EXPECT_EQ(lock.attribute("stage").as_int(), 3);
    }
    EXPECT_EQ(locks, 1);
    EXPECT_TRUE(savedState(root, 3, 2).attribute("triggered").as_bool());

    // Unlocking takes the current stage's state at once.
    Ui(d).WPlaybackLockButton[2]->click();
    EXPECT_EQ(Parts(w).Engine->WPlaybackLock[2], -1);
    EXPECT_EQ(Parts(w).Engine->WPlayback[2]->State(), at(5, 2));
    EXPECT_EQ(name(2), QStringLiteral("Five"));
    tick();
    EXPECT_EQ(ChannelOut[5], 0x32);

    // Nothing to lock on an empty cell: the button pops back up.
    Ui(d).WPlaybackLockButton[5]->click();
    EXPECT_FALSE(Ui(d).WPlaybackLockButton[5]->isChecked());
    EXPECT_EQ(Parts(w).Engine->WPlaybackLock[5], -1);
    Ui(d).WPlaybackTriggerButton[5]->click();
    EXPECT_FALSE(Ui(d).WPlaybackTriggerButton[5]->isChecked());
}

TEST_F(StateRowTest, ClearingAStateThatPlaybacksHoldLetsGoOfItEverywhere)
{
    TfrmMain& w = open();
    TState* warm = at(0, 0);
    Ui(Parts(w).ToolBar).btPlayback->click();
    Ui(Parts(w).PlaybackDesk).WPlaybackFader[0]->setValue(255);
    tick();
    ASSERT_EQ(Parts(w).Engine->WPlayback[0]->State(), warm);
    // The quick-macro playback is pointed at Warm as well, so the clear has to release it from
    // both holders.
    Parts(w).Engine->WQuickMacroPlayback[0]->SetState(warm);
    Ui(Parts(w).ToolBar).btZezeDIR->click();

    // Clearing puts a new empty state in place 0 and selects it; both playbacks release the old
    // one.
    menu(0, Ui(Parts(w).StateRow).mnuClearState);
    TState* fresh = at(0, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Empty());
    EXPECT_EQ(Parts(w).StateRow->SelectedState(), fresh);
    EXPECT_EQ(Parts(w).Engine->WPlayback[0]->State(), nullptr);
    EXPECT_EQ(Parts(w).Engine->WQuickMacroPlayback[0]->State(), nullptr);
    tick();
    EXPECT_EQ(ChannelOut[1], 0);

    // Back in playback mode, fader 0 takes up the new empty state, which outputs nothing.
    Ui(Parts(w).ToolBar).btPlayback->click();
    tick();
    EXPECT_EQ(Parts(w).Engine->WPlayback[0]->State(), fresh);
    EXPECT_EQ(ChannelOut[1], 0);
    EXPECT_TRUE(name(0).isEmpty());
    Ui(Parts(w).ToolBar).btZezeDIR->click();
}

TEST_F(StateRowTest, AStateFromAFileKeepsItsLedPlacementsThroughSaveAndRestore)
{
    // The two LED frames that the stored state places.
    TfrmMain& w = open(R"(<device name="Panel A" ChannelCount="12" StartChannel="101" FixtureType="8"
        LedFrameRows="2" LedFrameCols="2" LedFrameColorMode="2"/>
      <device name="Panel B" ChannelCount="12" StartChannel="201" FixtureType="8"
        LedFrameRows="2" LedFrameCols="2" LedFrameColorMode="2"/>
)");
    const auto placement = [&w](const char* name) {
        for (const auto& f : Parts(w).LedPage->LedFrames.LedFrames)
            if (f->LedFrameName == QLatin1String(name))
                return std::tuple{f->PosX, f->PosY, f->Active};
        ADD_FAILURE() << "no frame " << name;
        return std::tuple{-1, -1, false};
    };
    ASSERT_EQ(Parts(w).LedPage->LedFrames.LedFrames.size(), 2u);
    EXPECT_EQ(placement("Panel A"), std::tuple(10, 20, true)) << "opening restores the stored state";
    EXPECT_EQ(placement("Panel B"), std::tuple(0, 45, false));
    click(1);
    EXPECT_EQ(placement("Panel A"), std::tuple(0, 0, false)) << "an empty state places no frame";
    click(0);
    EXPECT_EQ(placement("Panel A"), std::tuple(10, 20, true));
    EXPECT_EQ(placement("Panel B"), std::tuple(0, 45, false));
    ASSERT_EQ(at(0, 0)->LedFramesConfig.Count(), 2);
    reporter->QueueInput(QStringLiteral("Warm"));
    menu(0, Ui(Parts(w).StateRow).mnuSaveState);
    ASSERT_EQ(at(0, 0)->LedFramesConfig.Count(), 2);

    const pugi::xml_node s = savedState(savedShow(), 0, 0);
    ASSERT_TRUE(s);
    QStringList frames;
    for (pugi::xml_node f : s.child("ledFramesConfig").children("ledFrameConfig"))
        frames << QStringLiteral("%1 %2 %3 %4")
                      .arg(QString::fromUtf8(f.attribute("ledFrameName").value()))
                      .arg(f.attribute("posX").as_int())
                      .arg(f.attribute("posY").as_int())
                      .arg(QString::fromUtf8(f.attribute("active").value()));
    EXPECT_EQ(frames, (QStringList{QStringLiteral("Panel A 10 20 True"), QStringLiteral("Panel B 0 45 False")}));
}

TEST_F(StateRowTest, ANewShowSelectsItsFirstStateAndForgetsTheLocks)
{
    TfrmMain& w = open();
    Ui(Parts(w).ToolBar).btPlayback->click();
    // The lock marks the show modified, so New asks whether to save; the queued No answers that
    // question.
    Ui(Parts(w).PlaybackDesk).WPlaybackLockButton[0]->click();
    ASSERT_EQ(Parts(w).Engine->WPlaybackLock[0], 0);
    Ui(Parts(w).ToolBar).btZezeDIR->click();
    reporter->QueueAnswer(mrNo);
    Ui(Parts(w).ToolBar).btNew->click();
    // New drops the lock and selects a fresh empty state at (0, 0), leaving the show unmodified.
    EXPECT_EQ(Parts(w).Engine->WPlaybackLock[0], -1);
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_EQ(Parts(w).StateRow->SelectedState(), at(0, 0));
    EXPECT_TRUE(name(0).isEmpty());
    EXPECT_FALSE(Parts(w).Show->Modified);
    tick();
    EXPECT_EQ(ChannelOut[1], 0);
}

TEST_F(StateRowTest, NewAndOpenLeaveTheFadersWhereTheyStand)
{
    TfrmMain& w = open();
    TPlaybackDesk& d = *Parts(w).PlaybackDesk;
    Ui(Parts(w).ToolBar).btPlayback->click();
    // Fader 16 is half up as well, so both an ordinary fader and the INPUT fader are seen to keep
    // their positions.
    Ui(d).WPlaybackFader[0]->setValue(255);
    Ui(d).WPlaybackFader[16]->setValue(128);
    Ui(Parts(w).ToolBar).btZezeDIR->click();

    // Modified is cleared first, so New is not held up by the save question.
    Parts(w).Show->Modified = false;
    Ui(Parts(w).ToolBar).btNew->click();
    EXPECT_EQ(Ui(d).WPlaybackFader[0]->value(), 255);
    EXPECT_EQ(Ui(d).WPlaybackFader[16]->value(), 128);

    // The opened show's state plays at once at the fader's level.
    EXPECT_EQ(w.Open(showFile), TOpenResult::Opened);
    EXPECT_EQ(Ui(d).WPlaybackFader[0]->value(), 255);
    Ui(Parts(w).ToolBar).btPlayback->click();
    // The fader left at 255 plays the reopened show's Warm at once: the label reads 100 and
    // channel 1 gets 200.
    EXPECT_EQ(Ui(d).WPlaybackStateLabel[0]->text(), QStringLiteral("100"));
    EXPECT_EQ(Parts(w).Engine->WPlayback[0]->State(), at(0, 0));
    tick();
    EXPECT_EQ(ChannelOut[1], 200);
    Ui(Parts(w).ToolBar).btZezeDIR->click();
}

TEST_F(StateRowTest, TheRowAndTheDeskAreLaidOutByColumns)
{
    TfrmMain& w = open();
    TStateRow& r = *Parts(w).StateRow;
    // Edit-DMX mode: 16 columns after the 32 pixels of the stage labels, the last to the edge.
    r.resize(32 + 800, 64);
    EXPECT_EQ(Ui(r).WStateButton[0]->geometry(), QRect(32, 0, 50, 62));
    EXPECT_EQ(Ui(r).WStateButton[1]->geometry(), QRect(83, 0, 50, 62));
    EXPECT_EQ(Ui(r).WStateButton[15]->geometry(), QRect(32 + 15 * 51, 0, 800 - 15 * 51, 62));
    EXPECT_EQ(Ui(r).WStateLabelName[3]->geometry(), QRect(0, 22, 50, 15));
    EXPECT_EQ(Ui(r).WStateLabelNameNew[3]->geometry(), QRect(0, 42, 50, 15));

    // The stage column: twelve rows, the last button takes what is left.
    Ui(r).pnlStages->show();
    // Twelve rows of 20 in 250 pixels: C at 0, S at 20, then stage i at 40 + 20 × i, so stage 8 is
    // at 200 and stage 9 at 220 with the remaining 30 pixels.
    Ui(r).pnlStages->resize(40, 250);
    EXPECT_EQ(Ui(r).btC->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(Ui(r).btS->geometry(), QRect(0, 20, 40, 20));
    EXPECT_EQ(Ui(r).btStage[8]->geometry(), QRect(0, 200, 40, 20));
    EXPECT_EQ(Ui(r).btStage[9]->geometry(), QRect(0, 220, 40, 30));

    Ui(Parts(w).ToolBar).btPlayback->click();
    // Playback mode has 17 columns of 40, stepping 41: the last, 16, starts at 32 + 656 and takes
    // 680 − 656 = 24 pixels.
    r.resize(32 + 17 * 40, 64);
    EXPECT_EQ(Ui(r).WStateButton[0]->geometry(), QRect(32, 0, 40, 62));
    EXPECT_EQ(Ui(r).WStateButton[16]->geometry(), QRect(32 + 16 * 41, 0, 680 - 16 * 41, 62));

    TPlaybackDesk& d = *Parts(w).PlaybackDesk;
    // Desk columns are 40 wide after a 30-pixel margin, so column 1 starts at 70; its trigger,
    // lock and blackout buttons are 12 wide each, at 72, 84 and 96.
    Ui(d).pnlPlayback->resize(30 + 17 * 40, 300);
    const QRect fader = Ui(d).WPlaybackFader[1]->geometry();
    EXPECT_EQ(fader.top(), 30);
    EXPECT_EQ(fader.height(), 230);
    EXPECT_EQ(fader.left(), 70 + (40 - fader.width()) / 2); // centred in its column
    EXPECT_EQ(Ui(d).WPlaybackTriggerButton[1]->geometry(), QRect(72, 5, 12, 20));
    EXPECT_EQ(Ui(d).WPlaybackLockButton[1]->geometry(), QRect(84, 5, 12, 20));
    EXPECT_EQ(Ui(d).WPlaybackBlackout[1]->geometry(), QRect(96, 5, 12, 20));
    EXPECT_EQ(Ui(d).WPlaybackBlackout[16]->geometry(), QRect(30 + 16 * 40, 5, 36, 20));
    EXPECT_EQ(Ui(d).WPlaybackStateLabel[1]->geometry(), QRect(70, Ui(d).pnlPlayback->y() + 225, 40, 30));
    Ui(Parts(w).ToolBar).btZezeDIR->click();
}

// Where a fader's handle stands, as its style draws it.
QRect FaderHandle(const QSlider& f)
{
    QStyleOptionSlider opt;
    opt.initFrom(&f);
    opt.subControls = QStyle::SC_All;
    opt.orientation = f.orientation();
    opt.minimum = f.minimum();
    opt.maximum = f.maximum();
    opt.sliderPosition = f.sliderPosition();
    opt.sliderValue = f.value();
    opt.singleStep = f.singleStep();
    opt.pageStep = f.pageStep();
    opt.tickPosition = f.tickPosition();
    opt.tickInterval = f.tickInterval();
    // A vertical slider draws its minimum at the bottom, so its upsideDown flag is the reverse of
    // invertedAppearance, as QSlider sets it for itself.
    opt.upsideDown = f.orientation() == Qt::Vertical ? !f.invertedAppearance() : f.invertedAppearance();
    return f.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &f);
}

TEST_F(StateRowTest, APlaybackFaderAtZeroIsGrabbedByItsHandle)
{
    TfrmMain& w = open();
    Ui(Parts(w).ToolBar).btPlayback->click();
    TPlaybackDesk& d = *Parts(w).PlaybackDesk;
    QApplication::processEvents();
    // Fader 0 and the INPUT fader, 16.
    for (int i : {0, 16}) {
        SCOPED_TRACE(i);
        QSlider* fader = Ui(d).WPlaybackFader[static_cast<std::size_t>(i)];
        ASSERT_EQ(fader->value(), 0);
        // The level label keeps its place over the fader's foot.
        ASSERT_TRUE(Ui(d).WPlaybackStateLabel[static_cast<std::size_t>(i)]->geometry().intersects(
            FaderHandle(*fader).translated(fader->pos())));
        // Pressed on the handle through the window, and dragged half the fader up.
        QWindow* window = w.windowHandle();
        const QPoint grip = fader->mapTo(&w, FaderHandle(*fader).center());
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        QTest::mouseMove(window, grip - QPoint(0, fader->height() / 2));
        QTest::mouseRelease(window, Qt::LeftButton, {}, grip - QPoint(0, fader->height() / 2));
        // Dragged up half the fader's height from 0, the value lands around the middle; the bounds
        // allow for the handle's size.
        EXPECT_GT(fader->value(), 80);
        EXPECT_LT(fader->value(), 180);
        EXPECT_EQ(Ui(d).WPlaybackStateLabel[static_cast<std::size_t>(i)]->text(),
                  QString::number(fader->value() * 100 / 255));
    }
    Ui(Parts(w).ToolBar).btZezeDIR->click();
}

TEST_F(StateRowTest, TheOverrideItemEditsTheStateAtTheMenusPlace)
{
    TfrmMain& w = open();
    // In edit-DMX mode this only offers stage 3; the menu on column 2 then acts on that stage's
    // state.
    Ui(Parts(w).StateRow).btStage[3]->click();
    reporter->QueueDialogResult(mrOk);
    menu(2, Ui(Parts(w).StateRow).mnuChannelOverride);
    const auto dialogs = reporter->Questions(TRecordedQuestion::Dialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].DialogClass, QStringLiteral("TfrmStateChannelOverride"));
    // The menu works on the offered stage; the surface stays on the current one.
    EXPECT_EQ(Parts(w).StateRow->StatePage(), 0);
    EXPECT_EQ(Parts(w).StateRow->SelectedState(), at(0, 0));
}

TEST_F(StateRowTest, TheOverrideEditorsGroupsButtonRunsTheGroupsEditorOnTheShow)
{
    TfrmMain& w = open();
    Parts(w).Show->Modified = false;
    // The override dialog's handler queues the groups editor's handler before clicking the button
    // that opens that editor, so the nested dialog finds its answer waiting.
    reporter->QueueDialog([this](QDialog& d) {
        auto& f = dynamic_cast<TfrmStateChannelOverride&>(d);
        f.rbManual->click();
        const int before = f.lstGroups->count();
        reporter->QueueDialog([this](QDialog& g) {
            auto& groups = dynamic_cast<TfrmmanageChannelGroups&>(g);
            // The new group's name is queued before the add button, which asks for it.
            reporter->QueueInput(QStringLiteral("Rear"));
            groups.btAddChannelGroup->click();
            groups.ck->model()->setData(groups.ck->model()->index(39, 0), Qt::Checked, Qt::CheckStateRole);
            groups.btOk->click();
            return g.result();
        });
        f.btEditChannelGroup->click();
        EXPECT_EQ(f.lstGroups->count(), before + 1);
        EXPECT_FALSE(f.lstGroups->findItems(QStringLiteral("Rear"), Qt::MatchExactly).isEmpty());
        f.btOk->click();
        return d.result();
    });
    menu(0, Ui(Parts(w).StateRow).mnuChannelOverride);
    const auto dialogs = reporter->Questions(TRecordedQuestion::Dialog);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[1].DialogClass, QStringLiteral("TfrmmanageChannelGroups"));
    // No answer is left over, so both handlers and the queued name were all used.
    EXPECT_EQ(reporter->UnusedAnswers(), 0);
    const TGroup* rear = Parts(w).Show->Groups.GetGroup(QStringLiteral("Rear"));
    ASSERT_NE(rear, nullptr);
    EXPECT_EQ(rear->ChannelState[40], 1);
    EXPECT_TRUE(Parts(w).Show->Modified);
}
