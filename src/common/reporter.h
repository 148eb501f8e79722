#pragma once
// The one seam through which the program reports errors and messages and asks
// every modal question: the common message and input dialogs, the file, colour
// and font dialogs, and any modal window of its own (run through ExecModal).
// The program installs a reporter that shows the dialogs; tests install one that
// records each question and gives a set answer, so nothing ever blocks on a dialog.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;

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

// A one-line input of the common input dialog.
struct TInputQuestion {
    QString Caption;
    QString PromptText;
    QString ValueText; // shown at start
};

// A file dialog. Filter is in the program's "description|mask|description|mask"
// form (masks separated by ";"), as the interface texts hold it (LAllFiles).
struct TFileQuestion {
    QString Caption;
    QString InitialDir;
    QString FileName;
    QString Filter;
    bool MustExist = true; // open dialogs only
};

class TReporter {
public:
    virtual ~TReporter() = default;
    // Shows an error (the log line is written by PErr, not here).
    virtual void ShowError(const QString& msg) = 0;
    virtual void ShowMessage(const QString& msg) = 0;
    // The modal result of the button pressed; Escape and the close box give mrCancel.
    virtual int Ask(const TQuestion& question) = 0;
    // mrOk with the edited text in value, or mrCancel with value untouched.
    virtual int AskInput(const TInputQuestion& question, QString& value) = 0;
    // The chosen file's full path, or the empty text when cancelled.
    virtual QString AskOpenFileName(const TFileQuestion& question) = 0;
    virtual QString AskSaveFileName(const TFileQuestion& question) = 0;
    // True with the chosen colour or font; false leaves it untouched.
    virtual bool AskColor(const QString& caption, QColor& color) = 0;
    virtual bool AskFont(const QString& caption, QFont& font) = 0;
    // Runs a window of the program modally and returns its modal result.
    virtual int ExecModal(QDialog& dialog) = 0;
};

// PErr: logs " ERROR: " + pMsg and shows it; PMsg: shows it without a log line.
void PErr(const QString& pMsg);
void PMsg(const QString& pMsg);
int AskQuestion(const TQuestion& question);
// The common input dialog: caption, prompt and the proposed text in value. On
// mrOk value holds what the user typed (the empty text too); on mrCancel it is unchanged.
int AskInput(const QString& caption, const QString& prompt, QString& value);
QString AskOpenFileName(const TFileQuestion& question);
QString AskSaveFileName(const TFileQuestion& question);
bool AskColor(const QString& caption, QColor& color);
bool AskFont(const QString& caption, QFont& font);
// Every modal window of the program runs through here instead of QDialog::exec.
int ExecModal(QDialog& dialog);

// "korvShow (*.korvshow)|*.korvshow|All files (*.*)|*.*" as Qt's name filters
// ("korvShow (*.korvshow)", "All files (*.*)"). Qt reads the patterns from the
// brackets that end a filter, so the masks go there: they replace a bracket group
// that ends the description, or are added as one. Empty pieces are skipped.
QStringList FileFilterToQt(const QString& filter);

// Installs a reporter and returns the previous one. Without one, errors and messages
// go to standard error, every question answers mrCancel and no dialog is shown.
// ResetGlobals installs that default again.
std::unique_ptr<TReporter> SetReporter(std::unique_ptr<TReporter> reporter);
TReporter* CurrentReporter();
