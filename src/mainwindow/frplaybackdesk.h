#pragma once
// The playback desk of playback mode: 16 playback faders and the INPUT fader,
// each with its state label and its trigger, lock and blackout buttons, and the
// control column with the playback time factor and the trigger of them all.

#include "mainwindow/panellabels.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QSlider;
class TEngine;
class TShow;
class TSpeedButton;
class TStateRow;

class TPlaybackDesk : public QWidget {
    Q_OBJECT
public:
    explicit TPlaybackDesk(QWidget* parent);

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

    // The show, the engine whose playbacks the faders drive and the state row
    // whose stage they play and whose buttons show their levels. Not owned.
    void Attach(TShow* Show, TEngine* Engine, TStateRow* Row);

    // Hands a control to the key command line; a no-op until it is connected.
    std::function<void(QWidget* Control)> Command;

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
    TStateRow* row_ = nullptr;
};
