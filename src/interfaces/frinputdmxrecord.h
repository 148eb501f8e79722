#pragma once
// The DMX input recorder: names a new program and switches the recording on,
// off and into a pause; the interface pump appends the scenes.

#include "common/dmxutilsgui.h"
#include "interfaces/inputdmxmodel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

class TfrmInputDMXRecord : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputDMXRecord(TInputDMXRecordHost& Host, QWidget* parent = nullptr);

    // Shows the recorder modally and returns when it closes.
    void RecordScenes();

    QLabel* lbProgramName;
    QLabel* lbError;
    QLabel* lbChannelCount;
    QLabel* lbStartChannel;
    QLineEdit* edProgramName;
    QPushButton* btExit;
    TBitBtn* btRec;
    TBitBtn* btPause;
    TBitBtn* btStop;
    QSpinBox* edChannelCount;
    QSpinBox* edStartChannel;
    QTimer* tmrStop; // 200 ms while a recording runs or pauses

    const TInputDMXRecorder& Recorder() const { return recorder_; }

    void btRecClick();
    void btPauseClick();
    void btStopClick();
    void tmrStopTimer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void edProgramNameChange();
    void showState();

    TInputDMXRecorder recorder_;
};
