#pragma once
// The DMX input monitor: the 512 input channels as a row of bars, each with its
// number and value, refreshed every 100 ms from the latest input frame.

#include <QTimer>
#include <QWidget>

#include <cstdint>

class TActionsHandler;

class TTamorinInputInterface : public QWidget {
    Q_OBJECT
public:
    explicit TTamorinInputInterface(QWidget* AOwner = nullptr);

    QTimer* Timer; // 100 ms, runs while the control lives

    // Channels scrolled past on the left (0..511); repaints at once.
    void SetChPosition(std::int32_t Position);
    std::int32_t ChPosition() const { return FChPosition; }
    // Takes Value into ChannelIn[Channel] when it differs; runs the handler's
    // actions for it when one is set.
    void SetChannelValue(std::uint16_t Channel, std::uint8_t Value);
    // Nothing sets one in the program: actions fire from the interface pump only.
    void SetActionsHandler(TActionsHandler* Handler) { FActionsHandler = Handler; }

    // The timer's event: copies the input, then repaints.
    void POnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Clicks and moves over the monitor do nothing.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::int32_t FChPosition = 0;
    TActionsHandler* FActionsHandler = nullptr;
};
