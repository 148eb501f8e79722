/*
 * Carries out decided actions on the live controls. ExternalCommand decides with the current
 * WPMode and hands the result to Apply. Apply switches on the target and calls exactly one method
 * of one area in c_, passing Index, Value or On as that target uses. A None action does nothing,
 * and Apply keeps no state, so it can perform an action decided elsewhere.
 */
#include "mainwindow/commanddispatchgui.h"

#include "mainwindow/frfixturearea.h"
#include "mainwindow/frfunctionspanel.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frprogramspanel.h"
#include "mainwindow/frquickmacrorow.h"
#include "mainwindow/frstaterow.h"

void TCommandDispatcher::ExternalCommand(const QString& Code, std::int32_t Value, std::int32_t Channel)
{
    // The mode is read on every call, so a mode change applies from the next code on.
    Apply(DecideCommand(Code, Value, Channel, WPMode));
}

void TCommandDispatcher::Apply(const TCommandAction& Action)
{
    const std::int32_t index = Action.Index;
    const std::int32_t value = Action.Value;
    switch (Action.Target) {
    case TCommandTarget::None:
        return;
    case TCommandTarget::ManualValue:
        // Index is the 1..512 channel DecideCommand already checked.
        c_.OutputPanel.SetManualValue(index, value);
        return;
    case TCommandTarget::ProgramsRun:
        // On means an input of 127 or more.
        c_.ProgramsPanel.RunPrograms(Action.On);
        return;
    case TCommandTarget::SelectGroup:
        c_.FixtureArea.SelectGroup(index);
        return;
    case TCommandTarget::TimeFactor:
        // The raw input value is passed on; no scaling to a fader position happens here.
        c_.ProgramsPanel.SetTimeFactor(value);
        return;
    case TCommandTarget::TimeFactorPlayback:
        c_.PlaybackDesk.SetTimeFactor(value);
        return;
    case TCommandTarget::OfferPage:
        // Index is the stage 0..39 scaled by DecideCommand.
        c_.StateRow.OfferStage(index);
        return;
    case TCommandTarget::ClickState:
        c_.StateRow.ClickStateID(index);
        return;
    case TCommandTarget::QuickMacro:
        // Index 0..11 from MQ01..MQ12, switched by On.
        c_.QuickMacroRow.SwitchMacro(index, Action.On);
        return;
    case TCommandTarget::PlaybackFader:
        // Index 0..16 from FF01..FF17, with the raw value.
        c_.PlaybackDesk.SetFader(index, value);
        return;
    case TCommandTarget::PadPan:
        c_.PadPanel.SetPadPan(value);
        return;
    case TCommandTarget::PadFinePan:
        c_.PadPanel.SetPadFinePan(value);
        return;
    case TCommandTarget::PadTilt:
        c_.PadPanel.SetPadTilt(value);
        return;
    case TCommandTarget::PadFineTilt:
        c_.PadPanel.SetPadFineTilt(value);
        return;
    case TCommandTarget::PadInterval:
        c_.PadPanel.SetInterval(value);
        return;
    case TCommandTarget::PadPrecision:
        c_.PadPanel.SetPrecision(value);
        return;
    case TCommandTarget::PadBuffer:
        c_.PadPanel.SetBuffer(value);
        return;
    case TCommandTarget::PadPoints:
        // The points value is used as it arrives.
        c_.PadPanel.ChangePoints(value);
        return;
    case TCommandTarget::PadPlay:
        c_.PadPanel.PlayPad(Action.On);
        return;
    case TCommandTarget::PadTrajectory:
        c_.PadPanel.SetTrajectory(Action.On);
        return;
    case TCommandTarget::Delay:
        c_.OutputPanel.SetDelay(value);
        return;
    case TCommandTarget::DelayPT:
        c_.OutputPanel.SetDelayPT(value);
        return;
    case TCommandTarget::DimmerD:
        c_.OutputPanel.SetDimmerD(value);
        return;
    case TCommandTarget::Dimmer:
        c_.OutputPanel.SetDimmer(value);
        return;
    case TCommandTarget::ChannelOrigin:
        // On takes every channel from the scene, off makes every channel manual.
        c_.OutputPanel.SetAllFromScene(Action.On);
        return;
    case TCommandTarget::Blackout:
        c_.OutputPanel.SetBlackout(Action.On);
        return;
    case TCommandTarget::Parameter:
        // Index 0..15 from XF01..XF16.
        c_.FunctionsPanel.SetFader(index, value);
        return;
    }
}
