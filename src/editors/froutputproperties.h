#pragma once
// The channel output properties: the delay of one channel of an output processor
// at a time, written at once, so it acts on the next engine tick.

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class TProcessOutput;

class TfrmOutputProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOutputProperties(QWidget* parent = nullptr);

    // Shows Channel's delay in ProcessOutput (not owned) and the editor modally.
    void ChannelProperties(std::int32_t Channel, TProcessOutput* ProcessOutput);
    // ChannelProperties without showing the window.
    void Load(std::int32_t Channel, TProcessOutput* ProcessOutput);

    QLabel* lbChannel;
    QSpinBox* edChannel;
    QLabel* lbDelayCaption;
    QSlider* edDelay;
    QLabel* lbDelay;
    QPushButton* btOk;

private:
    void edChannelChange();
    void edDelayChange(int Value);

    TProcessOutput* WProcessOutput = nullptr;
};
