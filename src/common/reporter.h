#pragma once
// The one seam through which code below the windows reports errors and messages
// and asks modal questions. The program installs a reporter that shows the common
// dialogs; tests install one that records each question and gives a set answer,
// so nothing ever blocks on a dialog.

#include <QString>
#include <QStringList>

#include <memory>

// Modal results as the platform numbers them.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// A question of the common message dialog: one to three buttons, each with its caption and result.
struct TQuestion {
    QString Caption;
    QString PromptText;
    int ButtonCount = 1;
    QString ButtonCaption[3];
    int ButtonModalResult[3] = {mrOk, mrCancel, mrCancel};
};

class TReporter {
public:
    virtual ~TReporter() = default;
    // Shows an error (the log line is written by PErr, not here).
    virtual void ShowError(const QString& msg) = 0;
    virtual void ShowMessage(const QString& msg) = 0;
    // The modal result of the button pressed; Escape and the close box give mrCancel.
    virtual int Ask(const TQuestion& question) = 0;
};

// PErr: logs " ERROR: " + pMsg and shows it; PMsg: shows it without a log line.
void PErr(const QString& pMsg);
void PMsg(const QString& pMsg);
int AskQuestion(const TQuestion& question);

// Installs a reporter and returns the previous one. Without one, errors and messages
// go to standard error and every question answers mrCancel.
std::unique_ptr<TReporter> SetReporter(std::unique_ptr<TReporter> reporter);
TReporter* CurrentReporter();
