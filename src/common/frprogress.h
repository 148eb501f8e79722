#pragma once
// The progress window of a long operation on the interface thread, modal for the
// whole application while it is shown: the caller sets the caption and the bar's
// maximum, shows it and calls MoveNext once per step.

#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    QProgressBar* progress; // maximum 100 until the caller changes it
    QLabel* lbDesc;

    // Shows pText, advances the bar by one (never past its maximum) and lets the
    // window be drawn before the caller's next step.
    void MoveNext(const QString& pText);

    // The operation goes on whatever the user presses: Escape does not hide its window.
    void reject() override {}
};
