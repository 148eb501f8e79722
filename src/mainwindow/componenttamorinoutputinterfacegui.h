#pragma once
// The output monitor: one 24-pixel column per channel with the processor's value,
// the final output and the channel delay as bars. The operator draws manual values
// (left button), delays (Ctrl + left) and flips a channel between its manual and
// scene value (right button); Shift keeps the drag on the channel it began on.
// It also keeps the show's channel names and fixture ranges.

#include "common/outputmonitor.h"
#include "mainwindow/outputmonitormodel.h"

#include <QFont>
#include <QWidget>

#include <array>

class QTimer;
class TDevice;
class TProcessOutput;

class TTamorinOutputInterface : public QWidget, public TOutputMonitor {
    Q_OBJECT
public:
    explicit TTamorinOutputInterface(QWidget* AOwner = nullptr);

    QTimer* Timer; // 200 ms repaint, running from creation

    void SetProcessOutput(TProcessOutput* Value) { FProcessOutput = Value; }
    TProcessOutput* ProcessOutput() const { return FProcessOutput; }
    void SetPlaybackMode(bool Value);
    bool PlaybackMode() const { return model_.PlaybackMode; }
    // The first column shows channel Value + 1 (Value 0..4095).
    void SetChPosition(std::int32_t Value);
    std::int32_t ChPosition() const { return model_.FChPosition; }
    std::int32_t Selected() const { return model_.WSelected; }

    void ClearDevices();
    void AddDevice(const TDevice& Device);
    // The same for the names and ranges alone; the processor's flags stay as they are.
    void ClearNames();
    void AddNames(const TDevice& Device);

    const TOutputMonitorModel& Model() const { return model_; }

    // TOutputMonitor: the names and fixture ranges the channel descriptions read.
    QString ChannelName(std::int32_t Channel) const override { return model_.ChannelName(Channel); }
    std::int32_t FixtureCount() const override { return std::int32_t(model_.RecFixtures().size()); }
    TRecFixture Fixture(std::int32_t Index) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void onTimer();
    TOutputMonitorModel::TMouse mouseOf(const QMouseEvent& event) const;

    TProcessOutput* FProcessOutput = nullptr;
    TOutputMonitorModel model_;
    bool WCanRepaint = true;
    QFont font_; // made once: a repaint allocates nothing of its own
};
