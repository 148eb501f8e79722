#pragma once
// The playback desk of playback mode: 16 playback faders and the INPUT fader,
// each with its state label and its trigger, lock and blackout buttons, and the
// control column with the playback time factor and the trigger of them all.

#include "mainwindow/panellabels.h"
#include "mainwindow/presets.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QSlider;
class TEngine;
class TShow;
class TSpeedButton;

// The desk's controls.
struct TPlaybackDeskWidgets {
    // The faders' columns; the last is the INPUT playback's.
    QWidget* pnlPlayback;
    std::array<QSlider*, STATE_COLUMNS> WPlaybackFader{};
    std::array<QLabel*, STATE_COLUMNS> WPlaybackStateLabel{};
    std::array<TSpeedButton*, STATE_COLUMNS - 1> WPlaybackTriggerButton{};
    std::array<TSpeedButton*, STATE_COLUMNS - 1> WPlaybackLockButton{};
    std::array<TSpeedButton*, STATE_COLUMNS> WPlaybackBlackout{};
    QWidget* pnlPlaybackControl;
    TSpeedButton* btTimeFactorZero;
    TSpeedButton* btFadeTimeFactorPlayback;
    QSlider* fadeTimeFactorPlayback;
    QLabel* lbTimeFactorPlayback;
    TSpeedButton* btTrigger;
};

class TPlaybackDesk : public QWidget, private TPlaybackDeskWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TPlaybackDeskWidgets;

public:
    explicit TPlaybackDesk(QWidget* parent);

    // The show and the engine whose playbacks the faders drive. Not owned.
    void Attach(TShow* Show, TEngine* Engine);
    // The stage the faders play (the state row's current one).
    void SetStage(std::int32_t Stage) { stage_ = Stage; }

    // The faders' positions, INPUT last.
    std::array<std::uint8_t, STATE_COLUMNS> FaderPositions() const;

    // The fader levels onto the playbacks, the level labels and the state buttons.
    void RefreshPlaybackValues();
    // The states of the current stage (of its own stage for a locked fader) into
    // the playbacks; ChangedMode reloads the locked faders too.
    void LoadPlaybackStages(bool ChangedMode);
    // A click on a state button in playback mode: the fader to full, or from
    // anywhere else to zero. 16 is the INPUT fader.
    void ToggleFader(int ID);
    // What the state row shows on the lock and trigger buttons of fader I.
    void ShowLockTrigger(int I, bool Locked, bool Triggered);

    // Fader I (16 is INPUT) and the time-factor fader by the fader rule.
    void SetFader(int I, std::int32_t Value);
    void SetTimeFactor(std::int32_t Value);
    // The 16 playback faders to zero (INPUT stays), then the levels shown.
    void PullFadersDown();
    void PressTrigger();
    void PressTimeFactorZero();
    // A recalled preset: the lock and trigger buttons show it (Triggered: the
    // trigger shown per fader) without their handlers, the faders move quietly,
    // then every fader reloads its state and the levels are shown.
    void RecallPreset(const TPresetDesk& Desk, const std::array<bool, PRESET_FADERS>& Triggered);

signals:
    // A fader button asks for the key command line with its code.
    void CommandRequested(TSpeedButton* Button);
    // Fader I's level, in percent, after a move.
    void LevelShown(int I, int Percent);
    // A lock changed: the state names show it.
    void StateNamesStale();

public:

    void OnChangePlaybackFader(int I);
    void OnClickPlaybackLock(int I);
    void OnClickPlaybackTrigger(int I);
    void btTriggerClick();
    void fadeTimeFactorPlaybackChange();
    void btTimeFactorZeroClick();
    void btFadeTimeFactorPlaybackClick();

    // Entering playback mode reloads every fader at its position; leaving it stops
    // the 16 playbacks and silences them.
    void RefreshMode();
    void StopPlaybacks();

    // Lays out the faders' columns over the desk's width.
    void pnlPlaybackResize();

    void RefreshTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TShow* show_ = nullptr;
    TEngine* engine_ = nullptr;
    std::int32_t stage_ = 0;
};
