#pragma once
// The first-run notice that the controls show hints, with a box to stop showing it.

#include <QDialog>

class QCheckBox;
class QLabel;
class TBitBtn;

class TfrmHelpHintWarning : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHelpHintWarning(QWidget* parent = nullptr);

    QLabel* lbMsg;
    QCheckBox* ckNoShowAgain;
    TBitBtn* btOk; // result 1

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
