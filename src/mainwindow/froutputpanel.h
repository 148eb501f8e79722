#pragma once
// The output page of the signal panel: the all-manual, all-scene, scene-to-manual
// and reset buttons, the delay and dimmer faders with their value labels, and
// the output monitor's place with its channel scroll bar.

#include <QWidget>

class QFrame;
class QLabel;
class QScrollBar;
class QSlider;
class TSpeedButton;

class TOutputPanel : public QWidget {
    Q_OBJECT
public:
    explicit TOutputPanel(QWidget* parent);

    QWidget* u0;
    QWidget* pl0;
    TSpeedButton* bt0m;
    TSpeedButton* bt0s;
    TSpeedButton* bt0sm;
    TSpeedButton* bt0r;
    TSpeedButton* btFadeDelay;
    QSlider* fadeDelay;
    QLabel* lbDelay;
    TSpeedButton* btFadeDelayPT;
    QSlider* fadeDelayPT;
    QLabel* lbDelayPT;
    TSpeedButton* btFadeDimmer;
    QSlider* fadeDimmer;
    QLabel* lbDimmer0;
    TSpeedButton* btFadeDimmerD;
    QSlider* fadeDimmerD;
    QLabel* lbDimmerD;
    // The output monitor's place and its scroll bar over channels 0 to 4095.
    QWidget* pnlMonitor;
    QWidget* plm0;
    QFrame* Output;
    QScrollBar* sc0;

    void RefreshTexts();
};
