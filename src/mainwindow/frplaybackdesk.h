#pragma once
// The playback desk of playback mode: 16 playback faders and the INPUT fader,
// each with its state label and its trigger, lock and blackout buttons, and the
// control column with the playback time factor and the trigger of them all.

#include "mainwindow/panellabels.h"

#include <QWidget>

#include <array>

class QLabel;
class QSlider;
class TSpeedButton;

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

    // Every fader down, as a new show starts.
    void ResetFaders();

    void RefreshTexts();
};
