#pragma once
// The parameter library list: shows one list of the parameter library, adds named
// entries with a picture drawn in the icon editor, redraws an entry's picture, and
// returns the entry the operator picks. The library changes in place at once.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TParameterLibrary;

class TfrmSetupList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetupList(QWidget* parent = nullptr);

    // Shows the library modally: the index of the entry picked with OK, or -1.
    int Setup(TParameterLibrary& List);
    // Setup's first step: the library shown, nothing selected.
    void Load(TParameterLibrary& List);

    QListWidget* lst;
    QLabel* img;
    QPushButton* btNew;
    QPushButton* btEdit;
    QPushButton* btRemove; // hidden, without action
    QPushButton* btOK;
    QPushButton* btCancel;

    void RefreshList();
    void lstSelectItem();
    void btNewClick();
    void btEditClick();

    void reject() override;

private:
    TParameterLibrary* WList = nullptr;
};
