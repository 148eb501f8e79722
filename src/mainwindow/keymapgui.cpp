/*
 * Hooks the key map into the main window as an event filter. Key presses there are decided by
 * DecideKeyDown and applied to the panels. F-key releases clear the held quick-macro flags, and
 * shortcut overrides are accepted for mapped keys. A press the map does not consume is sent again
 * to its widget as a copy without text; forwarding_ makes the filter let that copy through. Apply
 * hands each action to its panel and then passes the page to the state row.
 */
#include "mainwindow/keymapgui.h"

#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frkeycommand.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frstaterow.h"
#include "mainwindow/guard.h"

#include <QApplication>
#include <QKeyEvent>

// Only widgets whose top-level window is the main window pass; objects in other top-level windows,
// and objects that are not widgets, return false.
bool TKeyMap::inMainWindow(QObject* Watched) const
{
    auto* w = qobject_cast<QWidget*>(Watched);
    return w && w->window() == &main_;
}

bool TKeyMap::Filter(QObject* Watched, QEvent* Event)
{
    // This is set while the bare copy is sent, so the copy passes untouched instead of being
    // decided a second time.
    if (forwarding_)
        return false;
    const QEvent::Type type = Event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!inMainWindow(Watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    if (type == QEvent::ShortcutOverride) {
        // A key the map serves reaches it as a key press, not as some shortcut.
        const TKeyDecision d = DecideKeyDown(
            PhysicalKey(key->key(), key->nativeScanCode(), key->nativeVirtualKey()), KeyShift(key->modifiers()),
            WPMode);
        // Any action, a consume or a page counts as served; a plain digit gives only a page and
        // still overrides shortcuts.
        if (!d.Actions.empty() || d.Consumed || d.Page >= 0)
            key->accept();
        return false;
    }
    // F-key releases are eaten here; every other release goes on to its widget unchanged.
    if (type == QEvent::KeyRelease)
        return FormKeyUp(key);

    bool consumed = false;
    // An exception in an action is reported, and the key then counts as not consumed, so it is
    // forwarded bare.
    Guarded(QStringLiteral("FormKeyDown"), [&] { consumed = FormKeyDown(key); });
    if (consumed)
        return true;
    // The focused control gets the key without its character: no list searches,
    // no edit of the window takes a typed letter. The copy travels up the parents
    // by itself, so the map sees each key once.
    QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
    // The flag brackets a synchronous send: sendEvent returns only after the copy has been
    // handled.
    forwarding_ = true;
    QApplication::sendEvent(Watched, &bare);
    forwarding_ = false;
    // Accepted, or the toolkit would hand the original to the parents as well.
    key->accept();
    return true;
}

bool TKeyMap::FormKeyDown(QKeyEvent* Event)
{
    const int key = PhysicalKey(Event->key(), Event->nativeScanCode(), Event->nativeVirtualKey());
    const TKeyDecision d = DecideKeyDown(key, KeyShift(Event->modifiers()), WPMode);
    Apply(d);
    // Actions run even when the key is not consumed; Consumed only decides whether the focused
    // control still gets the bare key.
    return d.Consumed;
}

bool TKeyMap::FormKeyUp(QKeyEvent* Event)
{
    const int key = PhysicalKey(Event->key(), Event->nativeScanCode(), Event->nativeVirtualKey());
    const std::int32_t f = DecideKeyUp(key);
    if (f < 0)
        return false;
    // A repeat's release comes while the key is still held.
    if (!Event->isAutoRepeat())
        keyPressed_[static_cast<std::size_t>(f)] = false;
    return true;
}

// Clears every held flag at once, without waiting for the F-key releases.
void TKeyMap::ClearHeldKeys() { keyPressed_.fill(false); }

void TKeyMap::Apply(const TKeyDecision& Decision)
{
    // Actions run in the order DecideKeyDown added them.
    for (const TKeyAction& a : Decision.Actions) {
        switch (a.Kind) {
        case TKeyActionKind::OpenKeyCommand:
            keyCommand_.Command(QString());
            break;
        case TKeyActionKind::PadLabel:
            // Without the label on screen the key opens the command line, as Esc does.
            if (!c_.PadPanel.ClickPadLabel())
                keyCommand_.Command(QString());
            break;
        case TKeyActionKind::ToEditMode:
            c_.ToolBar.PressEditMode();
            break;
        case TKeyActionKind::ToPlaybackMode:
            c_.ToolBar.PressPlaybackMode();
            break;
        case TKeyActionKind::HoldQuickMacro:
            // The flag stays set through auto-repeat presses until FormKeyUp sees a real release.
            keyPressed_[static_cast<std::size_t>(a.Index)] = true;
            break;
        case TKeyActionKind::ClickState:
            c_.StateRow.ChangeStateButton(a.Index);
            break;
        case TKeyActionKind::LoadPreset:
            c_.PresetRow.LoadPreset(a.Index);
            break;
        case TKeyActionKind::Trigger:
            c_.PlaybackDesk.PressTrigger();
            break;
        case TKeyActionKind::TimeFactorZero:
            c_.PlaybackDesk.PressTimeFactorZero();
            break;
        case TKeyActionKind::PlaybackFadersDown:
            c_.PlaybackDesk.PullFadersDown();
            break;
        case TKeyActionKind::ToggleBlackout:
            c_.OutputPanel.ToggleBlackout();
            break;
        case TKeyActionKind::ToggleSpecialBlackout:
            c_.OutputPanel.ToggleSpecialBlackout();
            break;
        case TKeyActionKind::Play:
            c_.ProgramsPanel.PressPlay();
            break;
        case TKeyActionKind::PlayContinuous:
            c_.ProgramsPanel.PressPlayContinuous();
            break;
        case TKeyActionKind::TimeFactorStep:
            c_.ProgramsPanel.StepTimeFactor(a.Index);
            break;
        case TKeyActionKind::SceneSet:
            c_.ProgramsPanel.PressSceneSet();
            break;
        case TKeyActionKind::SceneAdd:
            c_.ProgramsPanel.PressSceneAdd();
            break;
        case TKeyActionKind::ProgramSequence:
            c_.ProgramsPanel.PressProgramSequence();
            break;
        case TKeyActionKind::ProgramAdd:
            c_.ProgramsPanel.PressProgramAdd();
            break;
        case TKeyActionKind::DelayStep:
            c_.OutputPanel.StepDelay(a.Index);
            break;
        case TKeyActionKind::PadMenu:
            c_.PadPanel.PressMenu();
            break;
        case TKeyActionKind::PadPlay:
            c_.PadPanel.PressPlay();
            break;
        case TKeyActionKind::PadPrior:
            c_.PadPanel.PressPrior();
            break;
        case TKeyActionKind::PadNext:
            c_.PadPanel.PressNext();
            break;
        case TKeyActionKind::ParameterLabel:
            c_.FunctionsPanel.ClickRoleLabel(a.Index);
            break;
        }
    }
    // The page step: a digit offers its stage; the state row applies a change.
    c_.StateRow.StepPage(Decision.Page);
}
