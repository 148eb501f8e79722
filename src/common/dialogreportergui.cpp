/*
 * Shows the program's messages and questions as modal dialogs: each TReporter call made to
 * TDialogReporter opens a message, input, file, color or font dialog, and InstallDialogReporter
 * sets one up as the reporter. A remembered main window supplies the caption fallback and the
 * parent, though the active window is preferred as parent. The dialogs' modal results are returned
 * as they are, and a cancelled file, color or font choice gives empty text or false.
 */
#include "common/dialogreportergui.h"

#include "common/frinputdialog.h"
#include "common/frmessagedialog.h"
#include "common/language.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPointer>

namespace {

QPointer<QWidget>& mainWindow()
{
    // A QPointer reads as null once its window is destroyed, so dialogs opened later get no
    // parent.
    static QPointer<QWidget> window;
    return window;
}

// Modal windows sit over the window the user is working in.
QWidget* dialogParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // This is null when no main window was set, which gives a top-level dialog.
    return mainWindow().data();
}

// A single OK button; the result of exec is returned.
int showMessage(const QString& msg)
{
    TfrmMessageDialog dialog(dialogParent());
    dialog.setWindowTitle(MainWindowCaption());
    dialog.PromptText = msg;
    dialog.ButtonCount = 1;
    dialog.Button1Caption = LOk;
    dialog.Button1ModalResult = mrOk;
    return dialog.exec();
}

// For example, an empty FileName gives InitialDir; InitialDir "/shows" with "a.korvshow" gives
// "/shows/a.korvshow"; an absolute FileName is used as it is.
QString startPath(const TFileQuestion& question)
{
    if (question.FileName.isEmpty())
        return question.InitialDir;
    if (question.InitialDir.isEmpty() || QDir::isAbsolutePath(question.FileName))
        return question.FileName;
    return QDir(question.InitialDir).filePath(question.FileName);
}

QString runFileDialog(const TFileQuestion& question, bool save)
{
    QFileDialog dialog(dialogParent(), question.Caption, startPath(question));
    dialog.setObjectName(save ? QStringLiteral("savedlg") : QStringLiteral("opendlg"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving, or a question that does not require the file to exist, allows any name; otherwise
    // only an existing file can be picked.
    dialog.setFileMode(save || !question.MustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // An empty filter leaves the dialog's default filters in place.
    if (!question.Filter.isEmpty())
        dialog.setNameFilters(FileFilterToQt(question.Filter));
    // A cancelled dialog or an empty selection returns empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

void SetMainWindow(QWidget* window) { mainWindow() = window; }

QWidget* MainWindow() { return mainWindow().data(); }

QString MainWindowCaption()
{
    // While the main window is being made its caption may still be empty.
    if (QWidget* window = mainWindow().data(); window && !window->windowTitle().isEmpty())
        return window->windowTitle();
    return QCoreApplication::applicationName();
}

void TDialogReporter::ShowError(const QString& msg) { showMessage(msg); }

void TDialogReporter::ShowMessage(const QString& msg) { showMessage(msg); }

int TDialogReporter::Ask(const TQuestion& question)
{
    TfrmMessageDialog dialog(dialogParent());
    dialog.setWindowTitle(question.Caption.isEmpty() ? MainWindowCaption() : question.Caption);
    dialog.PromptText = question.PromptText;
    dialog.ButtonCount = question.ButtonCount;
    // All three caption and result slots are copied, whatever ButtonCount is.
    dialog.Button1Caption = question.ButtonCaption[0];
    dialog.Button2Caption = question.ButtonCaption[1];
    dialog.Button3Caption = question.ButtonCaption[2];
    dialog.Button1ModalResult = question.ButtonModalResult[0];
    dialog.Button2ModalResult = question.ButtonModalResult[1];
    dialog.Button3ModalResult = question.ButtonModalResult[2];
    return dialog.exec();
}

int TDialogReporter::AskInput(const TInputQuestion& question, QString& value)
{
    TfrmInputDialog dialog(dialogParent());
    dialog.setWindowTitle(question.Caption);
    dialog.PromptText = question.PromptText;
    dialog.ValueText = question.ValueText;
    const int result = dialog.exec();
    // value changes only on mrOk; otherwise the caller's text stays as it was.
    if (result == mrOk)
        value = dialog.ValueText;
    return result;
}

QString TDialogReporter::AskOpenFileName(const TFileQuestion& question) { return runFileDialog(question, false); }

QString TDialogReporter::AskSaveFileName(const TFileQuestion& question) { return runFileDialog(question, true); }

bool TDialogReporter::AskColor(const QString& caption, QColor& color)
{
    const QColor chosen = QColorDialog::getColor(color, dialogParent(), caption);
    // An invalid colour means the user cancelled, and color is left unchanged.
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool TDialogReporter::AskFont(const QString& caption, QFont& font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, dialogParent(), caption);
    // The font is replaced only when the user confirmed the dialog.
    if (ok)
        font = chosen;
    return ok;
}

int TDialogReporter::ExecModal(QDialog& dialog) { return dialog.exec(); }

// Passes a new TDialogReporter to SetReporter.
void InstallDialogReporter() { SetReporter(std::make_unique<TDialogReporter>()); }
