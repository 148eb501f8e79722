#pragma once
// The output page of the signal panel: the all-manual, all-scene, scene-to-manual
// and reset buttons, the delay and dimmer faders with their value labels, and
// the output monitor with its channel scroll bar. Everything here acts on the
// main output processor.

#include <QWidget>

#include <cstdint>

class QLabel;
class QScrollBar;
class QSlider;
class TProcessOutput;
class TSpeedButton;
class TTamorinOutputInterface;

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
    QLabel* lbFadeDelay;
    TSpeedButton* btFadeDelayPT;
    QSlider* fadeDelayPT;
    QLabel* lbFadeDelayPT;
    TSpeedButton* btFadeDimmer;
    QSlider* fadeDimmer;
    QLabel* lbFadeDimmer;
    TSpeedButton* btFadeDimmerD;
    QSlider* fadeDimmerD;
    QLabel* lbFadeDimmerD;
    // The monitor fills plm0 above its scroll bar over channels 0 to 4095.
    QWidget* plm0;
    TTamorinOutputInterface* Output;
    QScrollBar* sc0;

    // The processor the monitor, faders and buttons work on; not owned.
    void SetProcessOutput(TProcessOutput* Processor);

    void fadeDelayChange();
    void fadeDelayPTChange();
    void fadeDimmerChange();
    void fadeDimmerDChange();
    // The four fader handlers, so the processor takes the faders' positions.
    void ApplyFaders();
    void bt0mClick();
    void bt0sClick();
    void bt0smClick();
    void bt0rClick();
    void sc0Change();
    // Scrolls the monitor so that StartChannel is the first column.
    void LocateChannel(std::int32_t StartChannel);
    // Places u0 inside the page for UniverseCount universes (1..4).
    void RedrawUniverses(std::int32_t UniverseCount);

    void RefreshTexts();

signals:
    // S>M or Reset changed the manual values of every channel.
    void ManualValuesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TProcessOutput* processor_ = nullptr;
    std::int32_t universeCount_ = 1;
};
