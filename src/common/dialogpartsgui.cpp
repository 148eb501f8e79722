/*
 * Builds the parts the editor dialogs share: named buttons and read-only edits, a bottom row of
 * buttons, OK/Cancel buttons that close a dialog with mrOk or mrCancel, and flat list views with
 * single selection. Each new widget gets the given widget as parent; the row layout has no parent
 * until a caller adds it to one.
 */
#include "common/dialogpartsgui.h"

#include "common/language.h"
#include "common/reporter.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

QPushButton* NewDialogButton(QWidget* Parent, const char* Name)
{
    auto* b = NewNamed<QPushButton>(Parent, Name);
    // With auto-default off, giving this button focus does not make it take Enter.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* NewReadOnlyEdit(QWidget* Parent, const char* Name)
{
    auto* e = NewNamed<QLineEdit>(Parent, Name);
    e->setReadOnly(true);
    return e;
}

QHBoxLayout* NewButtonRow(std::initializer_list<QWidget*> Left, std::initializer_list<QWidget*> Right, int Stretch)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : Left)
        row->addWidget(w);
    row->addStretch(Stretch);
    for (QWidget* w : Right)
        row->addWidget(w);
    return row;
}

std::pair<QPushButton*, QPushButton*> NewOkCancel(QDialog* Dialog, const char* OkName)
{
    auto* ok = NewNamed<QPushButton>(Dialog, OkName);
    // OK is the default, so Enter presses it; Cancel comes from NewDialogButton and so never takes
    // Enter.
    ok->setDefault(true);
    ok->setText(LOk);
    auto* cancel = NewDialogButton(Dialog, "btCancel");
    cancel->setText(LCancel);
    CloseWithOkCancel(Dialog, ok, cancel);
    return {ok, cancel};
}

void CloseWithOkCancel(QDialog* Dialog, QPushButton* Ok, QPushButton* Cancel)
{
    // Dialog is the connection context, so these lambdas are disconnected when Dialog is
    // destroyed.
    QObject::connect(Ok, &QPushButton::clicked, Dialog, [Dialog] { Dialog->done(mrOk); });
    QObject::connect(Cancel, &QPushButton::clicked, Dialog, [Dialog] { Dialog->done(mrCancel); });
}

void SetupFlatList(QTreeView* View)
{
    // Hiding the root decoration and blocking expansion make the tree view look like a plain list.
    View->setRootIsDecorated(false);
    View->setUniformRowHeights(true);
    View->setItemsExpandable(false);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
}
