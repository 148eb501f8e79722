#pragma once
// The pan/tilt pad panel under the functions panel: the main pad, its buttons and
// its three faders (buffer, precision, step interval), the pad's popup menu with
// its grid and joystick sub-menus, and the handler of the pad's position event that
// moves the selected fixtures one behind the other. What it computes lives in
// TPadFollow and in the pad model; the panel holds the widgets and the wiring.

#include "mainwindow/fixtureselection.h"
#include "mainwindow/functionspanel.h"
#include "mainwindow/padfollow.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class TProcessOutput;
class TShow;
class TSpeedButton;
class TState;
class TTamorinPad;
class TTamorinPadView;
class TTamorinProgram;

// The pad panel's controls.
struct TPadPanelWidgets {
    QWidget* pnlPadCenter;
    QLabel* lbPad;
    TTamorinPadView* PadView; // the pad control ("Pad")
    QWidget* pnlPadBottom;
    TSpeedButton* btPlayPad;
    TSpeedButton* btPadExecuteTrajectory;
    TSpeedButton* btnPriorPad;
    TSpeedButton* btnNextPad;
    TSpeedButton* btAddPad;
    TSpeedButton* btnMenuPad;
    TSpeedButton* btFadePadBuffer;
    QSlider* fadePadBuffer;
    QLabel* lbFadePadBuffer;
    TSpeedButton* btFadePadprecision;
    QSlider* fadePadprecision;
    QLabel* lbFadePadPrecision;
    TSpeedButton* btFadePadInterval;
    QSlider* fadePadInterval;
    QLabel* lbFadePadinterval;
    QMenu* popupPad;
    QAction* mnuDeletePad;
    QAction* mnuClearPad;
    QAction* mnuLoadPoints;
    QAction* mnuSavePoints;
    QAction* mnuGenerateProgram;
    QMenu* mnuGrid;
    QAction* mnuGridEnabled;
    QAction* mnuGridMin;
    QAction* mnuGridMid;
    QAction* mnuGridMax;
    QMenu* mnuJoystick; // no joystick is offered: hidden
    QAction* mnuJoystickSensHi;
    QAction* mnuJoystickSensMid;
    QAction* mnuJoystickSensLow;
    QAction* mnuJoystickConfigure;
};

class TPadPanel : public QWidget, private TPadPanelWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TPadPanelWidgets;

public:
    // Selection: the fixtures the pad moves; Programs makes the programs the pad
    // generates.
    TPadPanel(QWidget* parent, const TFixtureSelection& Selection, TProgramMaker& Programs);
    ~TPadPanel() override;

    // The main pad; the panel owns it. Its position event is PadMove.
    TTamorinPad* Pad;
    // The position history and the generator's state.
    TPadFollow Follow;

    // The points files' filter of both file dialogs, from the language texts.
    QString OpenPointsFilter;

    // The show (its fixtures, programs and modified flag) and the main output
    // processor the pad drives; not owned. Nothing acts on fixtures before this.
    void Attach(TShow* Show, TProcessOutput* Output);

    // The pad's position event.
    void PadMove(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY);

    void btPlayPadClick();
    void btPadExecuteTrajectoryClick();
    void btnPriorPadClick();
    void btnNextPadClick();
    void btAddPadClick();
    void btnMenuPadClick();
    void fadePadIntervalChange();
    void fadePadprecisionChange();
    void fadePadBufferChange();
    void lbPadClick();
    void mnuDeletePadClick();
    void mnuClearPadClick();
    void mnuLoadPointsClick();
    void mnuSavePointsClick();
    void mnuGridClick();
    void mnuGridEnabledClick();
    void mnuGridMinClick();
    void mnuGridMidClick();
    void mnuGridMaxClick();
    void mnuGenerateProgramClick();

    // The command dispatcher's pad codes.
    void SetPadPan(std::int32_t I);
    void SetPadFinePan(std::int32_t I);
    void SetPadTilt(std::int32_t I);
    void SetPadFineTilt(std::int32_t I);
    void ChangePoints(std::int32_t I);
    void SetTrajectory(bool B);
    // The three faders by the fader rule.
    void SetInterval(std::int32_t Value);
    void SetPrecision(std::int32_t Value);
    void SetBuffer(std::int32_t Value);
    // The pad's play switched by an action code: the trajectory restarts.
    void PlayPad(bool On);
    // A click on the pad's label as by the mouse; false while it is not on screen.
    bool ClickPadLabel();
    // The pad's buttons clicked as by the mouse.
    void PressMenu();
    void PressPlay();
    void PressPrior();
    void PressNext();

    // The pad's share of the play buttons: play down while the pad plays, trajectory
    // down while it is on.
    void RefreshPadButtons();
    // The pad channels' status on the pad's label, which shows only while Visible.
    void ShowPadStatus(TChannelStatus Status, bool Visible);

signals:
    // The programs' or the pad's run state changed: the play buttons show it.
    void RunStateChanged();
    // The window's caption shows the pad's state.
    void CaptionStale();
    // A program was generated: the scene grid shows it.
    void ScenesChanged();

public:

    // A state keeps the pad: its active program, play and trajectory and the three
    // faders. LoadPadState restores all but the play (a state restore starts the
    // pad's play later, with LoadPadPlay); a stale program index is held to the
    // programs present.
    void SavePadState(TState& State) const;
    void LoadPadState(const TState& State);
    void LoadPadPlay(const TState& State);

    void RefreshTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markModified();

    std::unique_ptr<TTamorinPad> pad_;
    // Never null; a test may put its own selection in.
    const TFixtureSelection* selection_;
    TProgramMaker& programs_;
    TShow* show_ = nullptr;
    TProcessOutput* output_ = nullptr;
    // The selection while a program is generated, read once.
    QStringList generating_;
};
