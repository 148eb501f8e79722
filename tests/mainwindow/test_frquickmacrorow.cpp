// The quick macros and the fader presets in the main window: keys held on the
// row's buttons, the key timer and the engine ticked, checked through ChannelOut,
// the row's buttons and names, the editor behind a right click, and the presets
// stored, saved, reopened and recalled.

#include "common/dmxpublic.h"
#include "common/language.h"
#include "editors/frquickmacroeditor.h"
#include "mainwindow/commanddispatchgui.h"
#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frquickmacrorow.h"
#include "mainwindow/frstaterow.h"
#include "show/classcontrols.h"
#include "show/engine.h"
#include "show/showfile.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>

namespace {

// Drives the real main window with its time-base, interface and key timers stopped, so each test
// moves key handling and the engine forward by hand and then reads the global ChannelOut array,
// the quick-macro row's buttons and labels, and the preset row. The helpers put macros into
// show().QuickMacros and states into show().States. The press, hold and release helpers change one
// key and then call tick, so a channel check made right after any of them already sees the key
// timer's handling and one engine pass. The reporter installed in SetUp answers the input boxes
// and dialogs a test queues and records each question, which some tests count.
class QuickMacrosInMainWindowTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        // Set before the window is constructed, since it is a static of the window class.
        TfrmMain::CloseSettleMs = 0;
        // Written before the window is constructed, so it is in place for the whole of the
        // window's lifetime.
        writeFile(baseDir() + QStringLiteral("config.xml"), "<config language=\"en\" showhint=\"False\"/>");
        window = std::make_unique<TfrmMain>();
        // With these three timers stopped, nothing moves on its own: only tick and the handlers a
        // test calls directly change the output.
        window->tmrTimeBase->stop();
        window->tmrProcessInterfaces->stop();
        window->tmrKey->stop();
    }
    void TearDown() override
    {
        // The window is destroyed first, while whatever the base fixture set up is still in place.
        window.reset();
        KorvaneTest::TearDown();
    }

    TQuickMacroRow* row() const { return window->QuickMacroRow; }
    TPresetRow* presets() const { return window->PresetRow; }
    TShow& show() const { return *window->Show; }

    // Adds a macro named "F" plus key + 1, so key 0 is "F1" and key 4 is "F5". Tag1 carries the
    // on/off flag and Func the action number, where 0 is a plain value macro. Each pair is a
    // channel and a value, narrowed to 16 and 8 bits. For example, macro(2, false, {{10, 200}})
    // gives "F3", which drives channel 10 to 200 only while its key is held.
    TMacro* macro(int key, bool toggle, std::vector<std::pair<int, int>> items, std::uint8_t func = 0)
    {
        TMacro* m = show().QuickMacros.Add(QStringLiteral("F") + QString::number(key + 1));
        m->Tag1 = toggle;
        m->Func = func;
        for (auto [c, v] : items)
            m->MacroItems.push_back({static_cast<std::uint16_t>(c), static_cast<std::uint8_t>(v)});
        return m;
    }
    // Builds a state holding one manual channel value and named "S" plus its index, then hands
    // ownership to show().States, which returns the stored pointer the tests keep.
    TState* state(int stage, int index, int channel, int value)
    {
        auto s = std::make_unique<TState>();
        s->StageIndex = stage;
        s->StateIndex = index;
        s->StateName = QStringLiteral("S") + QString::number(index);
        s->ValuesManual[channel] = static_cast<std::uint8_t>(value);
        // Marked as not empty, because the tests elsewhere show that an empty state outputs
        // nothing.
        s->SetEmpty(false);
        return show().States.AddState(std::move(s));
    }
    // One key-timer tick and one engine tick.
    void tick()
    {
        window->tmrKeyTimer();
        window->tmrTimeBaseTimer();
    }
    // The key's own button unless another widget is given, such as the name label that passes its
    // clicks on.
    void press(int key, QWidget* on = nullptr)
    {
        QTest::mousePress(on ? on : row()->WQuickMacroButton[static_cast<std::size_t>(key)], Qt::LeftButton);
        tick();
    }
    // The key's flag as the keyboard sets it.
    void hold(int key, bool held)
    {
        // Writes the window's per-key flag directly, without any mouse event on the row.
        window->WQuickMacroKeyPressed[static_cast<std::size_t>(key)] = held;
        tick();
    }
    void release(int key, QWidget* on = nullptr)
    {
        QTest::mouseRelease(on ? on : row()->WQuickMacroButton[static_cast<std::size_t>(key)], Qt::LeftButton);
        tick();
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(QuickMacrosInMainWindowTest, TwoMacrosOnOneChannelFollowTheKeysInBothModes)
{
    // F3 is momentary and F5 is on/off, and both drive channel 10, so the output shows which of
    // them took effect last.
    macro(2, false, {{10, 200}});
    macro(4, true, {{10, 50}});
    // The same sequence runs in edit-DMX mode and then in playback mode; the first pass leaves
    // both keys up, so the second pass starts clean.
    for (bool playback : {false, true}) {
        SCOPED_TRACE(playback ? "playback mode" : "edit-DMX mode");
        if (playback)
            window->btPlaybackClick();
        // The surface value of channel 10 is zeroed at the start of each pass, so that the channel
        // reads 0 while no key drives it.
        window->Engine->WProcessOutput.ValuesManual[10] = 0;
        tick(); // the keys learn their macros
        EXPECT_EQ(ChannelOut[10], 0);
        // F3 held on its key (as the keyboard holds it), F5 clicked on its button.
        hold(2, true);
        EXPECT_EQ(ChannelOut[10], 200);
        EXPECT_TRUE(row()->WQuickMacroButton[2]->Down());
        press(4); // the later activation wins
        release(4);
        EXPECT_EQ(ChannelOut[10], 50);
        // F3 is let go while F5 is still on, so channel 10 stays at F5's 50 instead of falling
        // back.
        hold(2, false);
        EXPECT_EQ(ChannelOut[10], 50);
        EXPECT_FALSE(row()->WQuickMacroButton[2]->Down());
        EXPECT_TRUE(row()->WQuickMacroButton[4]->Down());
        // A second click on the on/off key switches it off, and nothing else drives channel 10, so
        // the channel returns to 0.
        press(4);
        release(4);
        EXPECT_EQ(ChannelOut[10], 0);
        EXPECT_FALSE(row()->WQuickMacroButton[4]->Down());
    }
}

// An input action switches a quick macro without touching its stored behaviour: a
// value macro switched on stays on until the action switches it off. The keys'
// preset letters reach the preset row the same way.
TEST_F(QuickMacrosInMainWindowTest, ActionCodesSwitchQuickMacrosAndRecallPresets)
{
    TMacro* m = macro(0, false, {{10, 200}});
    tick();
    // Key 0 is F1. On this momentary macro, the value 200 switches it on and the value 100
    // switches it off, as the checks that follow show.
    window->ExternalCommand(QStringLiteral("MQ01"), 200, 0);
    tick();
    EXPECT_EQ(ChannelOut[10], 200);
    EXPECT_TRUE(row()->WQuickMacroButton[0]->Down());
    // A further tick while nothing holds the key leaves the macro on.
    tick();
    EXPECT_EQ(ChannelOut[10], 200) << "not released like a momentary key";
    window->ExternalCommand(QStringLiteral("MQ01"), 100, 0);
    tick();
    EXPECT_EQ(ChannelOut[10], 0);
    EXPECT_FALSE(row()->WQuickMacroButton[0]->Down());
    // Tag1 is still false, so switching through the action did not turn the momentary macro into
    // an on/off one.
    EXPECT_FALSE(m->Tag1);

    // Preset part: a state at stage 0, place 3, with fader 3 at full is stored under preset 2 by a
    // right click, using the queued name "Full".
    state(0, 3, 40, 200);
    window->btPlaybackClick();
    window->PlaybackDesk->WPlaybackFader[3]->setValue(255);
    reporter->QueueInput(QStringLiteral("Full"));
    QTest::mouseClick(presets()->WPresetButton[2], Qt::RightButton);
    // The fader is pulled down before the recall, so that a value of 255 afterwards can only come
    // from the preset.
    window->PlaybackDesk->WPlaybackFader[3]->setValue(0);
    // The recall goes through the dispatcher's hook, the same path an input action takes, and not
    // through a button click.
    window->Dispatcher->Hooks.LoadPreset(2);
    EXPECT_EQ(window->PlaybackDesk->WPlaybackFader[3]->value(), 255);
}

TEST_F(QuickMacrosInMainWindowTest, TheNameLabelTakesTheClickForItsButton)
{
    // DisplayName feeds the name label, while the key label keeps the macro's own name, "F1".
    macro(0, false, {{7, 77}})->DisplayName = QStringLiteral("Flash");
    row()->RefreshQuickMacroButtons();
    EXPECT_EQ(row()->WQuickMacroLabelName[0]->text(), QStringLiteral("Flash"));
    EXPECT_EQ(row()->WQuickMacroLabel[0]->text(), QStringLiteral("F1"));
    tick();
    // The press lands on the name label and not on the button, yet it sets the key's flag and
    // drives channel 7.
    press(0, row()->WQuickMacroLabelName[0]);
    EXPECT_TRUE(window->WQuickMacroKeyPressed[0]);
    EXPECT_EQ(ChannelOut[7], 77);
    release(0, row()->WQuickMacroLabelName[0]);
    EXPECT_FALSE(window->WQuickMacroKeyPressed[0]);
    EXPECT_EQ(ChannelOut[7], 0);
}

TEST_F(QuickMacrosInMainWindowTest, AKeyWithoutAMacroPaintsDownAndChangesNoChannel)
{
    // Columns step by 51 pixels with 50-pixel buttons, so button 8 starts at 8 × 51 = 408. The
    // last button, 11, starts at 561 and takes the remaining 600 − 561 = 39 pixels. The height of
    // 41 leaves 39-pixel buttons.
    row()->resize(600, 41);
    TQuickMacroButton* b = row()->WQuickMacroButton[8];
    EXPECT_EQ(b->geometry(), QRect(408, 0, 50, 39));
    EXPECT_EQ(row()->WQuickMacroButton[11]->geometry(), QRect(561, 0, 39, 39));
    tick();
    // A snapshot of every channel before the press; the key has no macro, so the whole array must
    // come back unchanged.
    const TDMXArray before = ChannelOut;
    // Pixel (3, 3) lies inside the face, and pixel (0, 0) on the frame, which the down look draws
    // black.
    EXPECT_NE(b->grab().toImage().pixelColor(3, 3), QColor(Qt::white));
    press(8);
    release(8);
    EXPECT_TRUE(b->Down());
    const QImage down = b->grab().toImage();
    EXPECT_EQ(down.pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(down.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(ChannelOut, before);
}

TEST_F(QuickMacrosInMainWindowTest, AnActionMacroStepsTheGoboOfTheSelectedFixtureOnceAtEachRelease)
{
    // The parameter library is shared beyond the window, so it is cleared before the gobo names
    // are added and again at the end.
    ParameterLibrary().Clear();
    auto d = std::make_unique<TDevice>();
    d->DeviceName = QStringLiteral("Spot");
    d->StartChannel = 1;
    d->ChannelCount = 8;
    // Gobo on the fixture's channel 2, with the value ranges 0–9 for "a" and 10–19 for "b".
    d->GoboIAvailable = true;
    d->GoboIChannel = 2;
    d->GoboI.AddParameterValue(QStringLiteral("a"), 0, 9, 0);
    d->GoboI.AddParameterValue(QStringLiteral("b"), 10, 19, 0);
    d->PDefaultImage();
    show().Devices.push_back(std::move(d));
    for (const char* n : {"a", "b"})
        ParameterLibrary().Gobo.Add(QString::fromLatin1(n), QStringLiteral("X"));
    window->RefreshDeviceList();
    window->FixtureArea->DeviceList->Select(QStringLiteral("Spot"), false);
    // The process timer is stopped and ProcessList is called by hand, so the selection of "Spot"
    // is handled before the macro runs.
    window->tmrProcess->stop();
    window->ProcessList();
    // The surface value of 99 lies in neither gobo range, so it shows where the first step starts
    // from.
    window->Engine->WProcessOutput.ValuesManual[2] = 99;

    // On/off behaviour and channel items count for nothing on an action key.
    macro(1, true, {{2, 250}}, 3);
    tick();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        press(1);
        tick();
        // Each reading taken while the key is held shows the value left by the previous release.
        seen.push_back(ChannelOut[2]); // held: nothing yet
        release(1);
        tick();
        seen.push_back(ChannelOut[2]);
    }
    // Trace: held at 99; the first release gives 0, the start of "a"; the held value stays 0; the
    // second release gives 10, "b"; the held value stays 10; the third release comes back to 0.
    EXPECT_EQ(seen, (std::vector<int>{99, 0, 0, 10, 10, 0}));
    ParameterLibrary().Clear();
}

TEST_F(QuickMacrosInMainWindowTest, AStateMacroOnF2SoundsWhileActive)
{
    // Mode 2 points the macro at a state by stage and place; RefreshQuickMacroPlayback has to run
    // after the macro is set up so that the playback takes up state (3, 5).
    state(3, 5, 30, 180);
    TMacro* m = macro(1, false, {});
    m->Mode = 2;
    m->Stage = 3;
    m->State = 5;
    row()->RefreshQuickMacroPlayback();
    tick();
    // Before the press, the key's playback does not sound the state.
    EXPECT_EQ(ChannelOut[30], 0);
    press(1);
    tick();
    EXPECT_EQ(ChannelOut[30], 180);
    // Switching to playback mode while the key is held keeps the state sounding.
    window->btPlaybackClick();
    tick();
    EXPECT_EQ(ChannelOut[30], 180);
    release(1);
    tick();
    EXPECT_EQ(ChannelOut[30], 0);

    // Its state deleted from the grid: the playback is emptied at the next refresh.
    show().States.Clear();
    row()->RefreshQuickMacroPlayback();
    press(1);
    tick();
    EXPECT_EQ(ChannelOut[30], 0);
    // The playback keeps its stage number even though the state it pointed to has gone.
    EXPECT_EQ(row()->StatePlaybacks.WQuickMacroPlaybackStage[1], 3);
    EXPECT_EQ(window->Engine->WQuickMacroPlayback[1]->State(), nullptr);
    // The key is released at the end, so the test does not finish with it held.
    release(1);
}

TEST_F(QuickMacrosInMainWindowTest, F5ToF12NeverDriveAPlayback)
{
    // The same state macro on every key: F1 to F4 sound it, the others never do.
    state(3, 5, 30, 180);
    // Twelve macros, one per key, all pointing at state (3, 5).
    for (int key = 0; key < 12; ++key) {
        TMacro* m = macro(key, false, {});
        m->Mode = 2;
        m->Stage = 3;
        m->State = 5;
    }
    row()->RefreshQuickMacroPlayback();
    tick();
    for (int key = 0; key < 12; ++key) {
        SCOPED_TRACE(key);
        press(key);
        tick();
        // Each key is released before the next press, so only one key at a time can drive channel
        // 30.
        EXPECT_EQ(ChannelOut[30], key < MAX_QUICK_MACRO_PLAYBACK ? 180 : 0);
        release(key);
        tick();
        EXPECT_EQ(ChannelOut[30], 0);
    }
}

TEST_F(QuickMacrosInMainWindowTest, ARightClickInEditModeOpensTheEditorOnItsKey)
{
    int tab = -1;
    // The handler runs while the editor is open: it records the tab the editor opened on, renames
    // the macro, accepts with Ok and returns the dialog's result to the reporter.
    reporter->QueueDialog([&](QDialog& d) {
        auto& editor = dynamic_cast<TfrmQuickMacroEditor&>(d);
        tab = editor.tabKeys->currentIndex();
        editor.edQuickMacroName->setText(QStringLiteral("Strobe"));
        editor.btOk->click();
        return d.result();
    });
    QTest::mouseClick(row()->WQuickMacroButton[6], Qt::RightButton);
    // A right click on button 6 opens the editor on tab 6, the key "F7", and accepting the editor
    // creates the "F7" macro even though the test added none.
    EXPECT_EQ(tab, 6);
    EXPECT_EQ(row()->WQuickMacroLabelName[6]->text(), QStringLiteral("Strobe"));
    EXPECT_TRUE(show().Modified);
    ASSERT_NE(show().QuickMacros.Get(QStringLiteral("F7")), nullptr);

    // In playback mode a right click opens nothing.
    window->btPlaybackClick();
    QTest::mouseClick(row()->WQuickMacroButton[6], Qt::RightButton);
    // The one recorded dialog is the edit-mode editor, so the right click in playback mode asked
    // nothing.
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Dialog).size(), 1);
}

TEST_F(QuickMacrosInMainWindowTest, TheEditorsTestHoldsTheKeyAcrossTicksWhileItIsOpen)
{
    macro(2, false, {{12, 120}});
    tick();
    std::vector<int> seen;
    // Ticks run from inside the handler, so they happen while the editor is still open. The
    // handler switches to tab 2, "F3", before pressing Test, even though the editor was opened on
    // key 0.
    reporter->QueueDialog([&](QDialog& d) {
        auto& editor = dynamic_cast<TfrmQuickMacroEditor&>(d);
        editor.tabKeys->setCurrentIndex(2);
        QTest::mousePress(editor.btTest, Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            tick();
            seen.push_back(ChannelOut[12]);
        }
        QTest::mouseRelease(editor.btTest, Qt::LeftButton);
        tick();
        seen.push_back(ChannelOut[12]);
        return int(QDialog::Accepted);
    });
    row()->EditQuickMacro(0);
    // Held across three ticks, F3's 120 stays on channel 12 and drops to 0 at the first tick after
    // Test is released.
    EXPECT_EQ(seen, (std::vector<int>{120, 120, 120, 0}));
}

TEST_F(QuickMacrosInMainWindowTest, NewAndOpenReleaseEveryKey)
{
    const QString file = baseDir() + QStringLiteral("shows/macros.korvshow");
    // The show is saved before the key is held, so the file holds the "Blue" macro but no key
    // state.
    macro(4, true, {{10, 50}})->DisplayName = QStringLiteral("Blue");
    ASSERT_TRUE(show().Save(file));
    tick();
    hold(4, true);
    EXPECT_EQ(ChannelOut[10], 50);
    window->btNewClick();
    // New releases the on/off key at once, clears its button and name, and the next tick sends 0.
    EXPECT_FALSE(row()->Keys.Active(4));
    EXPECT_FALSE(row()->WQuickMacroButton[4]->Down());
    EXPECT_FALSE(window->WQuickMacroKeyPressed[4]); // held when the show changed: let go
    EXPECT_TRUE(row()->WQuickMacroLabelName[4]->text().isEmpty());
    tick();
    EXPECT_EQ(ChannelOut[10], 0);

    // Opening restores the name from the file, and F5 can be switched on again.
    ASSERT_EQ(window->Open(file), TOpenResult::Opened);
    EXPECT_EQ(row()->WQuickMacroLabelName[4]->text(), QStringLiteral("Blue"));
    tick();
    press(4);
    release(4);
    EXPECT_EQ(ChannelOut[10], 50);
    // Reopening the same file while F5 is on releases it again.
    ASSERT_EQ(window->Open(file), TOpenResult::Opened);
    EXPECT_FALSE(row()->Keys.Active(4));
    tick();
    EXPECT_EQ(ChannelOut[10], 0);
}

TEST_F(QuickMacrosInMainWindowTest, LosingActivationLetsTheHeldKeysGo)
{
    // Activation is real window-system state, so the test waits until each window actually becomes
    // active before checking.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The flag is set directly, as if the keyboard had held key 3 when the other window took
    // activation.
    window->WQuickMacroKeyPressed[3] = true;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(window->WQuickMacroKeyPressed[3]);
}

// --- presets --------------------------------------------------------------------

TEST_F(QuickMacrosInMainWindowTest, APresetStoredSavedReopenedAndRecalledGivesBackTheDesk)
{
    const QString file = baseDir() + QStringLiteral("shows/presets.korvshow");
    // Three states: stage 0 places 3 and 5 on channels 40 and 41, where place 5 is triggered, and
    // stage 2 place 7 on channel 42.
    state(0, 3, 40, 200);
    state(0, 5, 41, 90)->SetTriggered(true);
    state(2, 7, 42, 70);
    window->btPlaybackClick();
    ASSERT_FALSE(presets()->isHidden());
    TPlaybackDesk* desk = window->PlaybackDesk;
    desk->WPlaybackFader[3]->setValue(255);
    desk->WPlaybackFader[7]->setValue(255);
    // Fader 7 is locked to stage 2, so it plays state (2, 7); fader 9 is locked to a place where
    // stage 2 has no state.
    window->Engine->WPlaybackLock[7] = 2;
    window->Engine->WPlaybackLock[9] = 2; // stage 2 has no state 9

    // Right click: the name, then the desk stored.
    reporter->QueueInput(QStringLiteral("Act/1"));
    // The queued name "Act/1" comes back as "Act_1", with the slash turned into an underscore.
    QTest::mouseClick(presets()->WPresetButton[1], Qt::RightButton);
    ASSERT_EQ(reporter->Questions(TRecordedQuestion::Input).size(), 1);
    EXPECT_EQ(reporter->Questions(TRecordedQuestion::Input)[0].Text, LPresetName);
    EXPECT_EQ(presets()->WPresetLabelName[1]->text(), QStringLiteral("Act_1"));
    EXPECT_TRUE(show().Modified);
    ASSERT_TRUE(show().Save(file));
    // These checks read the saved text itself, so they depend on the order of the attributes
    // within the preset's element.
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.contains(R"(lock3="-1" trigger3="False" fader3="0" )"));
    EXPECT_TRUE(bytes.contains(R"(trigger5="True" fader5="255" )"));
    EXPECT_TRUE(bytes.contains(R"(lock7="2" trigger7="False" fader7="0" )"));

    // A comment before the first preset shifts nothing.
    QByteArray commented = bytes;
    commented.replace("<presets>", "<presets><!-- by hand -->");
    // The edited bytes are written back before the show is reopened, so the reopen reads the
    // commented file.
    writeFile(file, commented);

    // Another desk, then the show opened again and the preset recalled.
    window->btNewClick();
    ASSERT_EQ(window->Open(file), TOpenResult::Opened);
    EXPECT_EQ(presets()->WPresetLabelName[1]->text(), QStringLiteral("Act_1"));
    EXPECT_TRUE(presets()->WPresetLabelName[0]->text().isEmpty());
    // Every fader down, the trigger cleared and Modified reset, so that each value after the
    // recall has to come from the preset.
    for (QSlider* f : desk->WPlaybackFader)
        f->setValue(0);
    show().States.Locate(0, 5)->SetTriggered(false);
    show().Modified = false;
    QTest::mouseClick(presets()->WPresetButton[1], Qt::LeftButton);
    EXPECT_EQ(desk->WPlaybackFader[3]->value(), 255);
    EXPECT_EQ(desk->WPlaybackFader[7]->value(), 255);
    EXPECT_EQ(desk->WPlaybackFader[0]->value(), 0);
    EXPECT_EQ(window->Engine->WPlaybackLock[7], 2);
    EXPECT_TRUE(desk->WPlaybackLockButton[7]->isChecked());
    EXPECT_FALSE(desk->WPlaybackLockButton[3]->isChecked());
    // A lock whose stage has no state at its place is let go by the state row.
    EXPECT_EQ(window->Engine->WPlaybackLock[9], -1);
    EXPECT_FALSE(desk->WPlaybackLockButton[9]->isChecked());
    // The recall sets the trigger on state (0, 5) again and its button follows, and the recall
    // itself marks the show modified.
    EXPECT_TRUE(show().States.Locate(0, 5)->Triggered());
    EXPECT_TRUE(desk->WPlaybackTriggerButton[5]->isChecked());
    EXPECT_TRUE(show().Modified);
    // One engine pass, so the channel checks see the recalled desk.
    window->tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[40], 200); // fader 3 on stage 0
    EXPECT_EQ(ChannelOut[42], 70);  // fader 7 locked to stage 2
    EXPECT_EQ(ChannelOut[41], 0);   // fader 5 down
}

TEST_F(QuickMacrosInMainWindowTest, APresetWithoutAttributesRecallsAnEmptyDeskOnTheFirstStage)
{
    window->btPlaybackClick();
    // Page 4 and a locked, raised fader are set up so that recalling the never-stored preset 0
    // visibly resets them: back to page 0 and stage "1", fader at 0 and lock at −1.
    window->StateRow->WStatePage = 4;
    window->PlaybackDesk->WPlaybackFader[2]->setValue(200);
    window->Engine->WPlaybackLock[2] = 6;
    QTest::mouseClick(presets()->WPresetButton[0], Qt::LeftButton);
    EXPECT_EQ(window->StateRow->WStatePage, 0);
    EXPECT_EQ(window->StateRow->WStatePageNew, 0);
    EXPECT_EQ(window->StateRow->lbStateStage->text(), QStringLiteral("1"));
    EXPECT_EQ(window->PlaybackDesk->WPlaybackFader[2]->value(), 0);
    EXPECT_EQ(window->Engine->WPlaybackLock[2], -1);
    // A cancelled name changes nothing.
    reporter->QueueInputCancel();
    QTest::mouseClick(presets()->WPresetButton[0], Qt::RightButton);
    // With the name cancelled, preset 0 keeps its empty name, which means nothing was stored.
    EXPECT_TRUE(presets()->Presets.Presets[0].PresetName.isEmpty());
}

} // namespace
