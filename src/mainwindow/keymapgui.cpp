#include "mainwindow/keymapgui.h"

#include "mainwindow/commanddispatchgui.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frkeycommand.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frstaterow.h"
#include "mainwindow/guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>

namespace {

// A button set down and clicked: its click runs with the button down.
void ClickDown(TSpeedButton* Button)
{
    Button->setChecked(true);
    emit Button->clicked(true);
}

void Click(QAbstractButton* Button)
{
    if (Button)
        Button->click();
}

} // namespace

void TKeyMap::ClickControl(QWidget* Control)
{
    const QPointF at = QRectF(Control->rect()).center();
    const QPointF global = Control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Control, &press);
    QApplication::sendEvent(Control, &release);
}

bool TKeyMap::inMainWindow(QObject* Watched) const
{
    auto* w = qobject_cast<QWidget*>(Watched);
    return w && w->window() == static_cast<QWidget*>(&main_);
}

bool TKeyMap::Filter(QObject* Watched, QEvent* Event)
{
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
        if (!d.Actions.empty() || d.Consumed || d.Page >= 0)
            key->accept();
        return false;
    }
    if (type == QEvent::KeyRelease)
        return FormKeyUp(key);

    bool consumed = false;
    Guarded(QStringLiteral("FormKeyDown"), [&] { consumed = FormKeyDown(key); });
    if (consumed)
        return true;
    // The focused control gets the key without its character: no list searches,
    // no edit of the window takes a typed letter. The copy travels up the parents
    // by itself, so the map sees each key once.
    QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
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
        main_.WQuickMacroKeyPressed[static_cast<std::size_t>(f)] = false;
    return true;
}

void TKeyMap::ClearHeldKeys() { main_.WQuickMacroKeyPressed.fill(false); }

void TKeyMap::Apply(const TKeyDecision& Decision)
{
    TfrmMain& m = main_;
    for (const TKeyAction& a : Decision.Actions) {
        switch (a.Kind) {
        case TKeyActionKind::OpenKeyCommand:
            m.WKeyCommand->Command(QString());
            break;
        case TKeyActionKind::PadLabel:
            // Without the label on screen the key opens the command line, as Esc does.
            if (m.PadPanel->lbPad->isVisible())
                ClickControl(m.PadPanel->lbPad);
            else
                m.WKeyCommand->Command(QString());
            break;
        case TKeyActionKind::ToEditMode:
            ClickDown(m.ToolBar->btZezeDIR);
            break;
        case TKeyActionKind::ToPlaybackMode:
            ClickDown(m.ToolBar->btPlayback);
            break;
        case TKeyActionKind::HoldQuickMacro:
            m.WQuickMacroKeyPressed[static_cast<std::size_t>(a.Index)] = true;
            break;
        case TKeyActionKind::ClickState:
            m.ChangeStateButton(a.Index);
            break;
        case TKeyActionKind::LoadPreset:
            if (hooks_.LoadPreset)
                hooks_.LoadPreset(a.Index);
            break;
        case TKeyActionKind::Trigger:
            Click(m.PlaybackDesk->btTrigger);
            break;
        case TKeyActionKind::TimeFactorZero:
            Click(m.PlaybackDesk->btTimeFactorZero);
            break;
        case TKeyActionKind::PlaybackFadersDown:
            for (std::size_t i = 0; i + 1 < m.PlaybackDesk->WPlaybackFader.size(); ++i) {
                QSlider* f = m.PlaybackDesk->WPlaybackFader[i];
                f->setValue(f->minimum());
            }
            m.RefreshPlaybackValues();
            break;
        case TKeyActionKind::ToggleBlackout:
            m.Engine->WProcessOutput.SetBlackout(!m.Engine->WProcessOutput.Blackout());
            break;
        case TKeyActionKind::ToggleSpecialBlackout:
            m.Engine->WProcessOutput.SetSpecialBlackout(!m.Engine->WProcessOutput.SpecialBlackout());
            break;
        case TKeyActionKind::Play:
            Click(m.ProgramsPanel->btPlay);
            break;
        case TKeyActionKind::PlayContinuous:
            if (m.ProgramsPanel->btPlayContinuous->isEnabled())
                Click(m.ProgramsPanel->btPlayContinuous);
            break;
        case TKeyActionKind::TimeFactorStep: {
            QSlider* f = m.ProgramsPanel->fadeTimeFactor;
            const int before = f->value();
            f->setValue(before + a.Index);
            // At an end the position stays; its handler still runs once.
            if (f->value() == before)
                m.ProgramsPanel->fadeTimeFactorChange();
            break;
        }
        case TKeyActionKind::SceneSet:
            Click(m.ProgramsPanel->btSceneSet);
            break;
        case TKeyActionKind::SceneAdd:
            Click(m.ProgramsPanel->btSceneAdd);
            break;
        case TKeyActionKind::ProgramSequence:
            Click(m.ProgramsPanel->btProgramSequence);
            break;
        case TKeyActionKind::ProgramAdd:
            Click(m.ProgramsPanel->btProgramAdd);
            break;
        case TKeyActionKind::DelayStep:
            m.OutputPanel->fadeDelay->setValue(m.OutputPanel->fadeDelay->value() + a.Index);
            break;
        case TKeyActionKind::PadMenu:
            Click(m.PadPanel->btnMenuPad);
            break;
        case TKeyActionKind::PadPlay:
            Click(m.PadPanel->btPlayPad);
            break;
        case TKeyActionKind::PadPrior:
            Click(m.PadPanel->btnPriorPad);
            break;
        case TKeyActionKind::PadNext:
            Click(m.PadPanel->btnNextPad);
            break;
        case TKeyActionKind::ParameterLabel: {
            // The letters follow the panel's role order.
            QLabel* l = m.FunctionsPanel->RoleLabels[static_cast<std::size_t>(a.Index)];
            if (l->isVisible())
                ClickControl(l);
            break;
        }
        }
    }
    // The page step: a digit offers its stage; the state row applies a change.
    TStateRow* row = m.StateRow;
    row->OldStatePageNew = row->WStatePageNew;
    if (Decision.Page >= 0)
        row->WStatePageNew = Decision.Page;
    row->RefreshStage();
}
