#pragma once
// The output page of the signal panel: the all-manual, all-scene, scene-to-manual
// and reset buttons, the delay and dimmer faders with their value labels, and
// the output monitor with its channel scroll bar. Everything here acts on the
// main output processor.

#include "common/outputmonitor.h"

#include <QStringList>
#include <QWidget>

#include <cstdint>

class QLabel;
class QScrollBar;
class QSlider;
class TDevice;
class TProcessOutput;
class TSpeedButton;
class TTamorinOutputInterface;

// The output page's controls.
struct TOutputPanelWidgets {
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
};

class TOutputPanel : public QWidget, private TOutputPanelWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TOutputPanelWidgets;

public:
    explicit TOutputPanel(QWidget* parent);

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
    // The four faders by the fader rule, and a step of the delay fader.
    void SetDelay(std::int32_t Value);
    void SetDelayPT(std::int32_t Value);
    void SetDimmerD(std::int32_t Value);
    void SetDimmer(std::int32_t Value);
    void StepDelay(int Step);
    // The delay fader's position, and the fader put at Position (held to its
    // range); the position it took.
    std::int32_t DelayPosition() const;
    std::int32_t MoveDelay(std::int32_t Position);
    // The monitor's channel names and fixture ranges (the fixture buttons' rebuild
    // gives them) and what the output monitor of the program answers from them.
    void ClearDevices();
    void AddDevice(const TDevice& Device);
    QString ChannelName(std::int32_t Channel) const;
    std::int32_t FixtureCount() const;
    TRecFixture Fixture(std::int32_t Index) const;
    QStringList GetListOfChannelNames() const;
    // Edit-DMX mode shows the origin buttons; the monitor shows the mode.
    void ShowMode(bool EditMode);

    // What the action codes and keys switch on the processor.
    void SetManualValue(std::int32_t Channel, std::int32_t Value);
    void SetAllFromScene(bool FromScene);
    void SetBlackout(bool On);
    void ToggleBlackout();
    void ToggleSpecialBlackout();

    // The monitor's repaints start, with a precise period.
    void StartMonitor();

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
