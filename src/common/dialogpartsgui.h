#pragma once
// The small parts the editor dialogs build themselves from: named controls, the
// buttons that never take Enter, the bottom row of a dialog, the closing buttons,
// and the list views that show one row per item.

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTreeView;

// A new T in Parent, carrying Name as its object name.
template <typename T>
T* NewNamed(QWidget* Parent, const char* Name)
{
    auto* w = new T(Parent);
    w->setObjectName(QString::fromLatin1(Name));
    return w;
}

// A named push button that Enter does not press: Enter stays with the default button.
QPushButton* NewDialogButton(QWidget* Parent, const char* Name);

// A named line edit that only shows its text.
QLineEdit* NewReadOnlyEdit(QWidget* Parent, const char* Name);

// A dialog's bottom row: Left from the left edge, a stretch (with that stretch
// factor), then Right.
QHBoxLayout* NewButtonRow(std::initializer_list<QWidget*> Left, std::initializer_list<QWidget*> Right,
                          int Stretch = 0);

// The closing pair of a dialog that asks before it acts: OK, the default button,
// named OkName, and Cancel, named "btCancel", which Enter never presses; both
// captioned, closing Dialog with mrOk and mrCancel.
std::pair<QPushButton*, QPushButton*> NewOkCancel(QDialog* Dialog, const char* OkName);

// Ok closes Dialog with mrOk, Cancel with mrCancel.
void CloseWithOkCancel(QDialog* Dialog, QPushButton* Ok, QPushButton* Cancel);

// A flat list in a tree view: no root decoration, rows of one height, whole rows
// selected one at a time, nothing edited in place.
void SetupFlatList(QTreeView* View);
