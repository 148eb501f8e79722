/*
 * Adapts the main window's panels and models to the state-capture surface, so that a state can
 * read and set the programs, the output processor, the device selection, two faders, the pad and
 * the LED frames. A selection is bracketed: BeginSelection silences the device list's state-change
 * notification and sync, SelectDevice adds names one by one, and EndSelection restores both and
 * runs the fixture area's state-change handler once. SetFaderPosition moves the slider and also
 * writes the model itself. AfterRestore runs whichever refresh callbacks are set, plus the
 * pan/tilt refresh.
 */
#include "mainwindow/frmainsurface.h"

#include "mainwindow/frdevicelistbuttons.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frprogramspanel.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QSlider>

TMainSurface::TMainSurface(TShow& Show, TEngine& Engine, TFixtureArea& Fixtures, TOutputPanel& Output,
                           TProgramsPanel& ProgramsPanel, TPadPanel& PadPanel)
    : show_(Show), engine_(Engine), fixtures_(Fixtures), output_(Output), programs_(ProgramsPanel),
      padPanel_(PadPanel)
{
}

TPrograms& TMainSurface::Programs() { return show_.Programs; }

TProcessOutput& TMainSurface::Output() { return engine_.WProcessOutput; }

QStringList TMainSurface::SelectedDevices() const { return fixtures_.DeviceList->SelectedDevicesList(); }

void TMainSurface::BeginSelection()
{
    // Selecting fixture after fixture would rebuild the other panels each time.
    if (!holding_) {
        // The notification is moved out and kept so that EndSelection can put it back. A second
        // BeginSelection before EndSelection skips this block, so the held notification is not
        // overwritten by the null one.
        heldNotification_ = std::move(fixtures_.DeviceList->TOnStateChange);
        fixtures_.DeviceList->TOnStateChange = nullptr;
        fixtures_.DeviceList->HoldSync(true);
        holding_ = true;
    }
    // The earlier selection is cleared on every call, even when already holding.
    fixtures_.DeviceList->UnselectAll(false);
}

void TMainSurface::SelectDevice(const QString& Name) { fixtures_.DeviceList->Select(Name, false); }

void TMainSurface::EndSelection()
{
    // An EndSelection without a matching BeginSelection does nothing.
    if (!holding_)
        return;
    fixtures_.DeviceList->HoldSync(false);
    fixtures_.DeviceList->TOnStateChange = std::move(heldNotification_);
    heldNotification_ = nullptr;
    holding_ = false;
    // One refresh for the whole selection replaces the one per device that was held back.
    fixtures_.devicelistOnStateChange(nullptr, false);
}

QSlider* TMainSurface::fader(TSurfaceFader Fader) const
{
    switch (Fader) {
    case TSurfaceFader::Delay:
        return output_.fadeDelay;
    case TSurfaceFader::TimeFactor:
        return programs_.fadeTimeFactor;
    }
    return nullptr;
}

std::int32_t TMainSurface::FaderPosition(TSurfaceFader Fader) const { return fader(Fader)->value(); }

std::int32_t TMainSurface::SetFaderPosition(TSurfaceFader Fader, std::int32_t Position)
{
    QSlider* f = fader(Fader);
    // The panel's own change handler runs when the position changes; what it does
    // to the model is done here as well, so it holds also when it does not change.
    f->setValue(Position);
    // The position is read back after setValue, so the model gets the slider's value rather than
    // the requested Position.
    const std::int32_t at = f->value();
    switch (Fader) {
    case TSurfaceFader::Delay:
        engine_.WProcessOutput.MasterDelay = at;
        break;
    case TSurfaceFader::TimeFactor:
        // The slider is offset by 100 from the time factor: at 100 the factor is 0, and at 150 it
        // is 50.
        show_.Programs.SetTimeFactor(at - 100);
        break;
    }
    return at;
}

void TMainSurface::SavePad(TState& S) const { padPanel_.SavePadState(S); }

void TMainSurface::LoadPad(const TState& S) { padPanel_.LoadPadState(S); }

void TMainSurface::LoadPadPlay(const TState& S) { padPanel_.LoadPadPlay(S); }

void TMainSurface::AfterRestore()
{
    if (RefreshLedFramesList)
        RefreshLedFramesList();
    if (RefreshFixResetMenu)
        RefreshFixResetMenu();
    fixtures_.RefreshPanTilt();
    if (RefreshPlayButton)
        RefreshPlayButton();
}

void TMainSurface::SaveLedFrames(TState& S)
{
    if (CaptureLedFrames)
        CaptureLedFrames(S);
}

void TMainSurface::LoadLedFrames(const TState& S)
{
    if (RestoreLedFrames)
        RestoreLedFrames(S);
}
