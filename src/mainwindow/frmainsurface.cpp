#include "mainwindow/frmainsurface.h"

#include "mainwindow/frfixreset.h"
#include "mainwindow/frfixturearea.h"
#include "mainwindow/frledpage.h"
#include "mainwindow/froutputpanel.h"
#include "mainwindow/frpadpanel.h"
#include "mainwindow/frprogramspanel.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QSlider>

TMainSurface::TMainSurface(TShow& Show, TEngine& Engine, TFixtureArea& Fixtures, TOutputPanel& Output,
                           TProgramsPanel& ProgramsPanel, TPadPanel& PadPanel, TLedPage& Led, TFixReset& FixReset)
    : show_(Show), engine_(Engine), fixtures_(Fixtures), output_(Output), programs_(ProgramsPanel),
      padPanel_(PadPanel), led_(Led), fixReset_(FixReset)
{
}

TPrograms& TMainSurface::Programs() { return show_.Programs; }

TProcessOutput& TMainSurface::Output() { return engine_.WProcessOutput; }

QStringList TMainSurface::SelectedDevices() const { return fixtures_.SelectedDevicesList(); }

void TMainSurface::BeginSelection()
{
    // Selecting fixture after fixture would rebuild the other panels each time.
    if (!holding_) {
        fixtures_.HoldSelectionChanges();
        holding_ = true;
    }
    fixtures_.UnselectAll(false);
}

void TMainSurface::SelectDevice(const QString& Name) { fixtures_.SelectDevice(Name, false); }

void TMainSurface::EndSelection()
{
    if (!holding_)
        return;
    holding_ = false;
    fixtures_.ReleaseSelectionChanges();
}

std::int32_t TMainSurface::FaderPosition(TSurfaceFader Fader) const
{
    return Fader == TSurfaceFader::Delay ? output_.DelayPosition() : programs_.TimeFactorPosition();
}

std::int32_t TMainSurface::SetFaderPosition(TSurfaceFader Fader, std::int32_t Position)
{
    // The panel's own change handler runs when the position changes; what it does
    // to the model is done here as well, so it holds also when it does not change.
    const std::int32_t at = Fader == TSurfaceFader::Delay ? output_.MoveDelay(Position)
                                                          : programs_.MoveTimeFactor(Position);
    switch (Fader) {
    case TSurfaceFader::Delay:
        engine_.WProcessOutput.MasterDelay = at;
        break;
    case TSurfaceFader::TimeFactor:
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
    led_.RefreshLedFramesList();
    fixReset_.RefreshFixResetMenu();
    fixtures_.RefreshPanTilt();
    emit RunStateChanged();
}

void TMainSurface::SaveLedFrames(TState& S)
{
    led_.SaveFrames(S);
}

void TMainSurface::LoadLedFrames(const TState& S)
{
    led_.LoadFrames(S);
}
