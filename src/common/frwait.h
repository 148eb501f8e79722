#pragma once
// The wait window shown during a long operation: the caller sets lbWait's text,
// shows the window, does its work and frees it. While shown it is modal for the
// whole application.

#include <QDialog>

class QLabel;

class TfrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);

    QLabel* lbWait;

    // Shows the window with its label drawn and lets pending events run once,
    // so the text is on screen before the caller's work blocks the thread.
    void ShowNow();

    // The operation goes on whatever the user presses: Escape does not hide its window
    // (and so let the other windows take input halfway).
    void reject() override {}

protected:
    void resizeEvent(QResizeEvent* event) override;
};
