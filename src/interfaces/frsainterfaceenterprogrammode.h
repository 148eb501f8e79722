#pragma once
// The window that waits while the operator holds the stand-alone interface's buttons
// to put it into program mode; it polls the interface every 100 ms.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class TInterfaceUSBSA;

class TfrmSAinterfaceEnterProgramMode : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSAinterfaceEnterProgramMode(QWidget* parent = nullptr);

    // Shows the window modally (through the reporter seam) until PInterface is in
    // program mode (true) or the operator cancels (false).
    bool EnterProgramMode(TInterfaceUSBSA* PInterface);

    QLabel* lbInstructionSA1;
    QLabel* lbInstructionSA2;
    QLabel* lbInstructionSA3;
    QLabel* Image1;
    QPushButton* btCancel;
    QTimer* tmrReady;
    TInterfaceUSBSA* WInterface = nullptr;

public slots:
    void tmrReadyTimer();
    void btCancelClick();
    void done(int result) override;
};
