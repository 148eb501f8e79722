#pragma once
// The common message dialog: a text and one to three buttons, each giving its own
// modal result. Escape and the close box give mrCancel, never a "No".

#include "common/reporter.h"

#include <QDialog>
#include <QString>

class QLabel;
class TBitBtn;

class TfrmMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMessageDialog(QWidget* parent = nullptr);

    QLabel* lbPromptText;
    TBitBtn* b1;
    TBitBtn* b2;
    TBitBtn* b3;

    // Set by the caller before showing.
    QString PromptText;
    int ButtonCount = 1; // 1, 2, or any other number for three buttons
    QString Button1Caption;
    QString Button2Caption;
    QString Button3Caption;
    int Button1ModalResult = mrOk;
    int Button2ModalResult = mrCancel;
    int Button3ModalResult = mrCancel;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    int results_[3] = {mrOk, mrCancel, mrCancel};
};
