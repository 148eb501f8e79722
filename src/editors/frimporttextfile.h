#pragma once
// The text dialog of a fixture import: the operator pastes an Avolites ".R20" or
// Regia ".FXT" fixture text, or loads it from a file; OK only while there is text.

#include "editors/fixturefiles.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmImportTextFile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportTextFile(QWidget* parent = nullptr);

    // Set by the caller before the dialog is shown: which texts the window asks for.
    TFileType FileType = ftAvolites;
    // Sets the caption, the instruction and the file filter for FileType; runs when
    // the window is shown.
    void Activate();
    // The text pasted or loaded.
    QString Text() const;

    QPlainTextEdit* memo;
    QLabel* lbAvolites;
    QPushButton* btFile;
    QPushButton* btOk;
    QPushButton* btCancel;

    void btFileClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void memoChange();
    QString filter_;
};
