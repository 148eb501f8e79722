#pragma once
// The common one-line input dialog. It checks nothing: the caller tests the value.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class TBitBtn;

class TfrmInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputDialog(QWidget* parent = nullptr);

    QLabel* lbPromptText;
    QLineEdit* edValueText;
    TBitBtn* b1; // OK: copies the edit into ValueText, result 1
    TBitBtn* b2; // Cancel: result 2, ValueText unchanged

    QString PromptText;
    QString ValueText;

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
