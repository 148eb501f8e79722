#pragma once
// The reporter of the running program: errors, messages and questions in the
// common dialogs, files, colours and fonts in Qt's own dialogs.

#include "common/reporter.h"

class QWidget;

class TDialogReporter : public TReporter {
public:
    void ShowError(const QString& msg) override;
    void ShowMessage(const QString& msg) override;
    int Ask(const TQuestion& question) override;
    int AskInput(const TInputQuestion& question, QString& value) override;
    QString AskOpenFileName(const TFileQuestion& question) override;
    QString AskSaveFileName(const TFileQuestion& question) override;
    bool AskColor(const QString& caption, QColor& color) override;
    bool AskFont(const QString& caption, QFont& font) override;
    int ExecModal(QDialog& dialog) override;
};

// Installs TDialogReporter as the program's reporter.
void InstallDialogReporter();

// The main window, whose caption errors and messages carry. Until it is set and
// has a caption (or once it is gone) they carry the application's name.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();
QString MainWindowCaption();
