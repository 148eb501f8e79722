#include "mainwindow/commanddispatchgui.h"

#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/frmain.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frstaterow.h"
#include "show/classtamorinpad.h"

#include <QListWidget>
#include <QSlider>

void TCommandDispatcher::SetTrackBar(QSlider* Fader, std::int32_t Value, bool TimeFactor)
{
    // The slider holds a position outside its range at its end; its valueChanged
    // runs the fader's handler, as a move by the operator does.
    if (Fader)
        Fader->setValue(TrackBarPosition(Fader->maximum(), Value, TimeFactor));
}

void TCommandDispatcher::ExternalCommand(const QString& Code, std::int32_t Value, std::int32_t Channel)
{
    Apply(DecideCommand(Code, Value, Channel, WPMode));
}

void TCommandDispatcher::Apply(const TCommandAction& Action)
{
    TfrmMain& m = main_;
    switch (Action.Target) {
    case TCommandTarget::None:
        return;
    case TCommandTarget::ManualValue:
        m.Engine->WProcessOutput.ValuesManual[static_cast<std::uint16_t>(Action.Index)] =
            static_cast<std::uint8_t>(Action.Value);
        return;
    case TCommandTarget::ProgramsRun:
        if (Action.On) {
            m.Show->Programs.SetCont(false);
            m.Show->Programs.SetActive(true);
        } else {
            m.Show->Programs.SetActive(false);
        }
        m.RefreshPlayButton();
        return;
    case TCommandTarget::SelectGroup: {
        QListWidget* groups = m.FixtureArea->lstGroups;
        if (Action.Index < groups->count()) {
            groups->setCurrentRow(Action.Index);
            m.FixtureArea->lstGroupsClick();
        }
        return;
    }
    case TCommandTarget::TimeFactor:
        SetTrackBar(m.ProgramsPanel->fadeTimeFactor, Action.Value, true);
        return;
    case TCommandTarget::TimeFactorPlayback:
        SetTrackBar(m.PlaybackDesk->fadeTimeFactorPlayback, Action.Value, true);
        return;
    case TCommandTarget::OfferPage:
        m.StateRow->WStatePageNew = Action.Index;
        m.RefreshStateNames();
        return;
    case TCommandTarget::ClickState:
        m.ClickStateID(Action.Index);
        return;
    case TCommandTarget::QuickMacro:
        // The macro's stored toggle flag and press behaviour stay as the show has them.
        if (Action.On) {
            if (Hooks.ActivateMacro)
                Hooks.ActivateMacro(Action.Index);
        } else if (Hooks.DeactivateMacro) {
            Hooks.DeactivateMacro(Action.Index);
        }
        return;
    case TCommandTarget::PlaybackFader:
        SetTrackBar(m.PlaybackDesk->WPlaybackFader[static_cast<std::size_t>(Action.Index)], Action.Value);
        return;
    case TCommandTarget::PadPan:
        m.SetPadPan(Action.Value);
        return;
    case TCommandTarget::PadFinePan:
        m.SetPadFinePan(Action.Value);
        return;
    case TCommandTarget::PadTilt:
        m.SetPadTilt(Action.Value);
        return;
    case TCommandTarget::PadFineTilt:
        m.SetPadFineTilt(Action.Value);
        return;
    case TCommandTarget::PadInterval:
        SetTrackBar(m.PadPanel->fadePadInterval, Action.Value);
        return;
    case TCommandTarget::PadPrecision:
        SetTrackBar(m.PadPanel->fadePadprecision, Action.Value);
        return;
    case TCommandTarget::PadBuffer:
        SetTrackBar(m.PadPanel->fadePadBuffer, Action.Value);
        return;
    case TCommandTarget::PadPoints:
        m.ChangePoints(Action.Value);
        return;
    case TCommandTarget::PadPlay:
        m.Pad->SetTimerEnabled(Action.On);
        m.PadPanel->Follow.WResetArray = true;
        m.Pad->SetTimerInterval(m.PadPanel->fadePadInterval->value());
        m.RefreshCaption();
        m.RefreshPlayButton();
        return;
    case TCommandTarget::PadTrajectory:
        m.SetTrajectory(Action.On);
        return;
    case TCommandTarget::Delay:
        SetTrackBar(m.OutputPanel->fadeDelay, Action.Value);
        return;
    case TCommandTarget::DelayPT:
        SetTrackBar(m.OutputPanel->fadeDelayPT, Action.Value);
        return;
    case TCommandTarget::DimmerD:
        SetTrackBar(m.OutputPanel->fadeDimmerD, Action.Value);
        return;
    case TCommandTarget::Dimmer:
        SetTrackBar(m.OutputPanel->fadeDimmer, Action.Value);
        return;
    case TCommandTarget::ChannelOrigin:
        if (Action.On)
            m.Engine->WProcessOutput.AllFromScene();
        else
            m.Engine->WProcessOutput.AllManual();
        return;
    case TCommandTarget::Blackout:
        m.Engine->WProcessOutput.SetBlackout(Action.On);
        return;
    case TCommandTarget::Parameter:
        // The panel's first sixteen faders are those of XF01 to XF16, in that order.
        SetTrackBar(m.FunctionsPanel->Faders[static_cast<std::size_t>(Action.Index)], Action.Value);
        return;
    }
}
