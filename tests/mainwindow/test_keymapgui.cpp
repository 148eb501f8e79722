// The keyboard map in the running main window, driven by key events that carry
// native scan codes as the platform gives them (XKB codes here), on a US and on
// non-US layouts.

#include "common/dmxpublic.h"
#include "mainwindow/commanddispatchgui.h"
#include "mainwindow/frkeycommand.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frstaterow.h"
#include "show/classstate.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frpadpanel.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

#include <memory>

namespace {

#if defined(Q_OS_LINUX)

// XKB key codes of the keys used here.
constexpr quint32 Scan1 = 10;
// The digit row runs 10 to 19 from 1 to 0, so Scan3 is 12 and Scan0 is 19, the places the
// PhysicalKey table uses.
constexpr quint32 Scan3 = 12;
constexpr quint32 Scan9 = 18;
constexpr quint32 Scan0 = 19;
constexpr quint32 ScanA = 38;
constexpr quint32 ScanT = 28;
constexpr quint32 ScanSpace = 65;
constexpr quint32 ScanF1 = 67;
constexpr quint32 ScanEsc = 9;
constexpr quint32 ScanBack = 22;
constexpr quint32 ScanPageUp = 112;
constexpr quint32 ScanPageDown = 117;
constexpr quint32 ScanKeypadEnter = 104;

// One main window per test in edit-DMX mode, with key events sent to its program list and preset
// loads recorded instead of performed.
class KeyMap : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        reporter = &InstallTestReporter();
        TfrmMain::CloseSettleMs = 0;
        // Written before the window is constructed, so whatever the window reads from config.xml
        // at start-up is already there.
        writeFile(baseDir() + QStringLiteral("config.xml"), R"(<config language="en" showhint="False"/>)");
        w = std::make_unique<TfrmMain>();
        // Both timers are stopped so nothing runs between sent events; the F-key test calls
        // tmrKeyTimer by hand when it needs a tick.
        w->tmrTimeBase->stop();
        w->tmrProcessInterfaces->stop();
        // WPMode is global state, so each test starts in edit-DMX mode and TearDown puts it back
        // there.
        WPMode = pmZezeDIR;
        // Keys go to a child control rather than the window, so the tests cover keys arriving at
        // whatever has focus.
        target = w->ProgramsPanel->lstPrograms;
        // The hook stores each preset number in presets, which the playback letter test then
        // compares.
        w->Dispatcher->Hooks.LoadPreset = [this](int p) { presets.append(p); };
    }
    void TearDown() override
    {
        WPMode = pmZezeDIR;
        w->Show->Modified = false;
        w.reset();
        KorvaneTest::TearDown();
    }
    // A key as the platform delivers it: press, then release.
    void press(int Key, quint32 Scan, const QString& Text = QString(), Qt::KeyboardModifiers Mods = {},
               bool Repeat = false, QWidget* To = nullptr)
    {
        // The scan code travels as the native scan code, with no native virtual key or modifiers.
        // Repeat marks an auto-repeat event. sendEvent delivers at once, so results can be checked
        // on the next line.
        QKeyEvent e(QEvent::KeyPress, Key, Mods, Scan, 0, 0, Text, Repeat);
        QApplication::sendEvent(To ? To : target, &e);
    }
    void release(int Key, quint32 Scan, Qt::KeyboardModifiers Mods = {}, bool Repeat = false)
    {
        // Releases always go to target, even after a press that was sent elsewhere with To.
        QKeyEvent e(QEvent::KeyRelease, Key, Mods, Scan, 0, 0, QString(), Repeat);
        QApplication::sendEvent(target, &e);
    }
    void type(int Key, quint32 Scan, const QString& Text = QString(), Qt::KeyboardModifiers Mods = {})
    {
        press(Key, Scan, Text, Mods);
        release(Key, Scan, Mods);
    }
    void mode(TProgramMode Mode)
    {
        (Mode == pmPlayback ? w->ToolBar->btPlayback : w->ToolBar->btZezeDIR)->click();
        ASSERT_EQ(WPMode, Mode);
    }
    static int clicks(QAbstractButton* Button, QList<QMetaObject::Connection>& Keep, int& Count)
    {
        // The connection is kept so the test can disconnect it before Count, a local of the test,
        // goes out of scope.
        Keep.append(QObject::connect(Button, &QAbstractButton::clicked, [&Count] { ++Count; }));
        return 0;
    }

    TTestReporter* reporter = nullptr;
    std::unique_ptr<TfrmMain> w;
    QWidget* target = nullptr;
    QList<int> presets;
    // The stage offered by the digit keys, as opposed to WStatePage, the current one.
    int page() const { return w->StateRow->WStatePageNew; }
};

TEST_F(KeyMap, DigitsOfferTheirStageByPlaceOnEveryLayout)
{
    const Qt::KeyboardModifiers S = Qt::ShiftModifier;
    const Qt::KeyboardModifiers C = Qt::ControlModifier;
    // Each row is a key as one layout reports it. The page follows the scan code and modifiers, so
    // the French unshifted 3, which types a quote, still offers stage 2.
    const struct {
        const char* Name;
        int Key;
        quint32 Scan;
        const char* Text;
        Qt::KeyboardModifiers Mods;
        int Page;
    } cases[] = {
        {"us 1", Qt::Key_1, Scan1, "1", {}, 0},
        {"us Shift+3", Qt::Key_NumberSign, Scan3, "#", S, 12},
        {"de Shift+3", Qt::Key_section, Scan3, "\xc2\xa7", S, 12},
        {"fr 3 (types a quote)", Qt::Key_QuoteDbl, Scan3, "\"", {}, 2},
        {"fr Shift+3", Qt::Key_3, Scan3, "3", S, 12},
        {"us Ctrl+0", Qt::Key_0, Scan0, "", C, 29},
        {"us Shift+Ctrl+9", Qt::Key_ParenLeft, Scan9, "", S | C, 38},
        {"de Shift+Ctrl+9", Qt::Key_ParenRight, Scan9, "", S | C, 38},
        {"us Alt+3", Qt::Key_3, Scan3, "", Qt::AltModifier, 38},
        {"us Shift+Alt+3", Qt::Key_NumberSign, Scan3, "", S | Qt::AltModifier, 38},
    };
    // The offer starts at 38 in each mode. The Alt rows follow a row that also leaves 38, so they
    // expect it unchanged.
    for (TProgramMode m : {pmZezeDIR, pmPlayback}) {
        mode(m);
        w->StateRow->WStatePageNew = 38;
        for (const auto& c : cases) {
            type(c.Key, c.Scan, QString::fromUtf8(c.Text), c.Mods);
            EXPECT_EQ(page(), c.Page) << c.Name;
        }
    }
    // Playback mode makes the offered stage current at once.
    EXPECT_EQ(w->StateRow->WStatePage, 38);
    mode(pmZezeDIR);
    const int current = w->StateRow->WStatePage;
    type(Qt::Key_1, Scan1, QStringLiteral("1"));
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(w->StateRow->WStatePage, current); // edit-DMX mode: offered only
    // Backspace and the F-keys never change the offer.
    type(Qt::Key_F1, ScanF1);
    EXPECT_EQ(page(), 0);
}

TEST_F(KeyMap, LettersClickStatesScenesAndPresetsByMode)
{
    int added = 0, set = 0, programs = 0;
    QList<QMetaObject::Connection> keep;
    clicks(w->ProgramsPanel->btSceneAdd, keep, added);
    clicks(w->ProgramsPanel->btSceneSet, keep, set);
    clicks(w->ProgramsPanel->btProgramAdd, keep, programs);

    type(Qt::Key_T, ScanT, QStringLiteral("t"));
    EXPECT_EQ(added, 1);
    type(Qt::Key_T, ScanT, QString(), Qt::ControlModifier);
    EXPECT_EQ(set, 1);
    type(Qt::Key_S, 39, QStringLiteral("s"));
    type(Qt::Key_D, 40, QString(), Qt::ControlModifier);
    // Typing S and then Ctrl+D ends with the state at (0, 1) selected.
    EXPECT_EQ(w->StateRow->SelectedState(), w->Show->States.Locate(0, 1));

    mode(pmPlayback);
    type(Qt::Key_T, ScanT, QStringLiteral("t"));
    type(Qt::Key_T, ScanT, QString(), Qt::ControlModifier);
    type(Qt::Key_P, 33, QStringLiteral("p"));
    // In playback, T loads preset 4 through the hook and Ctrl+T does nothing, so only one preset
    // is recorded.
    EXPECT_EQ(presets, QList<int>{4});
    EXPECT_EQ(w->PlaybackDesk->WPlaybackFader[16]->value(), 255); // P: the INPUT column
    // The counters are unchanged since edit mode, so no playback key clicked the scene or program
    // buttons.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(programs, 0);
    for (auto& c : keep)
        QObject::disconnect(c);
}

TEST_F(KeyMap, SpaceAndPageKeysMoveTheirControls)
{
    TProcessOutput& po = w->Engine->WProcessOutput;
    type(Qt::Key_Space, ScanSpace, QStringLiteral(" "));
    // Space turns the blackout on, and Alt+Space in edit-DMX mode turns it off again.
    EXPECT_TRUE(po.Blackout());
    type(Qt::Key_Space, ScanSpace, QStringLiteral(" "), Qt::AltModifier);
    EXPECT_FALSE(po.Blackout());

    QSlider* tf = w->ProgramsPanel->fadeTimeFactor;
    tf->setValue(995);
    type(Qt::Key_PageUp, ScanPageUp);
    // A time-factor step of 10 from 995 ends at 1000, and a step down from 5 ends at 0, so the
    // steps stop at the slider's bounds.
    EXPECT_EQ(tf->value(), 1000);
    tf->setValue(5);
    type(Qt::Key_PageDown, ScanPageDown);
    EXPECT_EQ(tf->value(), 0);
    QSlider* delay = w->OutputPanel->fadeDelay;
    delay->setValue(49);
    type(Qt::Key_PageDown, ScanPageDown, QString(), Qt::ShiftModifier);
    type(Qt::Key_PageDown, ScanPageDown, QString(), Qt::ShiftModifier);
    // Two delay steps of 1 from 49 end at 50, not 51, so the delay stops at 50; Shift+Page Up then
    // takes one step back to 49.
    EXPECT_EQ(delay->value(), 50);
    type(Qt::Key_PageUp, ScanPageUp, QString(), Qt::ShiftModifier);
    EXPECT_EQ(delay->value(), 49);
    EXPECT_EQ(tf->value(), 0);

    mode(pmPlayback);
    for (QSlider* f : w->PlaybackDesk->WPlaybackFader)
        f->setValue(120);
    type(Qt::Key_Space, ScanSpace, QStringLiteral(" "));
    // In playback, Space pulls the first 16 faders to 0 and leaves fader 16 alone. It shows 0 on
    // the first state label and leaves the blackout as it was.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(w->PlaybackDesk->WPlaybackFader[static_cast<std::size_t>(i)]->value(), 0);
    EXPECT_EQ(w->PlaybackDesk->WPlaybackFader[16]->value(), 120);
    EXPECT_EQ(w->PlaybackDesk->WPlaybackStateLabel[0]->text(), QStringLiteral("0"));
    EXPECT_FALSE(po.Blackout());
    // Page Up belongs to edit-DMX mode.
    tf->setValue(500);
    type(Qt::Key_PageUp, ScanPageUp);
    EXPECT_EQ(tf->value(), 500);
}

TEST_F(KeyMap, FKeysStayHeldAcrossTicksAndRepeatsUntilReleasedOrTheWindowLosesFocus)
{
    press(Qt::Key_F1, ScanF1);
    press(Qt::Key_F1 + 2, ScanF1 + 2);
    // A timer tick runs with both F-keys held before the auto-repeat release and press arrive.
    w->tmrKeyTimer();
    // Auto-repeat: a release and a press while the key is held.
    release(Qt::Key_F1, ScanF1, {}, true);
    EXPECT_TRUE(w->WQuickMacroKeyPressed[0]);
    press(Qt::Key_F1, ScanF1, QString(), {}, true);
    w->tmrKeyTimer();
    EXPECT_TRUE(w->WQuickMacroKeyPressed[0]);
    // A real release clears only that key's index, even with Shift held at release.
    release(Qt::Key_F1 + 2, ScanF1 + 2, Qt::ShiftModifier);
    EXPECT_FALSE(w->WQuickMacroKeyPressed[2]);
    EXPECT_TRUE(w->WQuickMacroKeyPressed[0]);

    QEvent deactivate(QEvent::WindowDeactivate);
    // Losing activation clears every held key, since no release arrives once another window has
    // the keyboard.
    QApplication::sendEvent(w.get(), &deactivate);
    EXPECT_FALSE(w->WQuickMacroKeyPressed[0]);
}

TEST_F(KeyMap, EscBackspaceAndEnterReachTheirButtons)
{
    int plays = 0, triggers = 0;
    QList<QMetaObject::Connection> keep;
    clicks(w->ProgramsPanel->btPlay, keep, plays);
    clicks(w->PlaybackDesk->btTrigger, keep, triggers);

    // Keypad Enter is Enter.
    type(Qt::Key_Enter, ScanKeypadEnter, QStringLiteral("\r"), Qt::KeypadModifier);
    // Keypad Enter with the keypad flag decides as plain Enter and clicks Play in edit-DMX mode.
    EXPECT_EQ(plays, 1);

    type(Qt::Key_Escape, ScanEsc, QStringLiteral("\x1b"));
    EXPECT_TRUE(w->WKeyCommand->isVisible());
    EXPECT_TRUE(w->WKeyCommand->edCommand->text().isEmpty());
    w->WKeyCommand->hide();

    type(Qt::Key_Backspace, ScanBack, QStringLiteral("\b"));
    EXPECT_EQ(WPMode, pmPlayback);
    EXPECT_TRUE(w->ToolBar->btPlayback->isChecked());
    type(Qt::Key_Return, 36, QStringLiteral("\r"));
    // The expected count depends on whether Trigger is enabled, since a disabled button does not
    // emit clicked.
    EXPECT_EQ(triggers, w->PlaybackDesk->btTrigger->isEnabled() ? 1 : 0);
    type(Qt::Key_Backspace, ScanBack, QStringLiteral("\b"));
    EXPECT_EQ(WPMode, pmZezeDIR);
    EXPECT_EQ(plays, 1);
    for (auto& c : keep)
        QObject::disconnect(c);
}

TEST_F(KeyMap, TypedCharactersNeverReachTheWindowsControlsButDoReachDialogs)
{
    QListWidget* list = w->ProgramsPanel->lstPrograms;
    // The item names start with the letters typed below, so a keyboard search in the list would
    // move the current row.
    for (const char* name : {"quebec", "romeo", "whiskey"})
        list->addItem(QString::fromLatin1(name));
    list->setCurrentRow(0);
    auto* edit = new QLineEdit(w->pnlMain);
    // Letters that are no key of edit-DMX mode, and one that is.
    press(Qt::Key_W, 25, QStringLiteral("w"), {}, false, list);
    press(Qt::Key_R, 27, QStringLiteral("r"), {}, false, list);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->count(), 3);
    press(Qt::Key_X, 53, QStringLiteral("x"), {}, false, edit);
    // X is a key of edit-DMX mode, yet the line edit inside the main window still gets no text.
    EXPECT_TRUE(edit->text().isEmpty());

    // A window of its own (here a dialog) gets its characters.
    QDialog dialog(w.get());
    auto* field = new QLineEdit(&dialog);
    // The dialog is a window of its own, so its field receives the character and no state is
    // clicked.
    press(Qt::Key_X, 53, QStringLiteral("x"), {}, false, field);
    EXPECT_EQ(field->text(), QStringLiteral("x"));
    // The X of the window's edit clicked state 10; the one typed in the dialog nothing.
    EXPECT_EQ(w->StateRow->SelectedState(), w->Show->States.Locate(0, 10));
}

// Counts the mouse clicks a control gets.
class ClickCounter : public QObject {
public:
    int Count = 0;
    // Counts releases, so one click is one count, and returns false so the label still handles
    // each event.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            ++Count;
        return false;
    }
};

TEST_F(KeyMap, ShiftKeysClickTheLabelsTheyAdvertiseWhenShown)
{
    // The window is shown because these keys act only on labels that are visible.
    w->show();
    QLabel* pad = w->PadPanel->lbPad;
    QLabel* colour = w->FunctionsPanel->RoleLabels[0];
    ClickCounter padClicks, colourClicks;
    pad->installEventFilter(&padClicks);
    colour->installEventFilter(&colourClicks);

    // Hidden, the pad label leaves Shift+Esc to the key command line.
    pad->hide();
    type(Qt::Key_Escape, ScanEsc, QString(), Qt::ShiftModifier);
    EXPECT_EQ(padClicks.Count, 0);
    EXPECT_TRUE(w->WKeyCommand->isVisible());
    w->WKeyCommand->hide();
    // The main window is activated again after the key command line is hidden, so the next key
    // goes to it.
    w->activateWindow();
    pad->show();
    ASSERT_TRUE(pad->isVisible());
    type(Qt::Key_Escape, ScanEsc, QString(), Qt::ShiftModifier);
    EXPECT_EQ(padClicks.Count, 1);
    // With the pad label shown, Shift+Esc clicks it instead of opening the key command line.
    EXPECT_FALSE(w->WKeyCommand->isVisible());

    colour->hide();
    type(Qt::Key_A, ScanA, QStringLiteral("A"), Qt::ShiftModifier);
    EXPECT_EQ(colourClicks.Count, 0);
    colour->show();
    ASSERT_TRUE(colour->isVisible());
    type(Qt::Key_A, ScanA, QStringLiteral("A"), Qt::ShiftModifier);
    EXPECT_EQ(colourClicks.Count, 1);
    // Shift+A is no state key.
    EXPECT_EQ(w->StateRow->SelectedState(), w->Show->States.Locate(0, 0));
    pad->removeEventFilter(&padClicks);
    colour->removeEventFilter(&colourClicks);
    w->hide();
}

#endif

} // namespace
