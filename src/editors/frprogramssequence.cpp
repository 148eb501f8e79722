/*
 * Lets the operator reorder the program sequence, a list of entry strings, with up and down
 * buttons or by dragging inside the list. TSequenceList reports presses and drops through
 * OnMouseDown and OnDragDrop. The dialog remembers the press point and, on a drop, moves the entry
 * under it to the row under the drop point. Every move rebuilds the list from a reordered copy of
 * its texts, so the list box's own drag handling never moves items. Nothing reaches the programs
 * until OK, which writes the list back and sets the flag given to Load when the order differs.
 */
#include "editors/frprogramssequence.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/programssequence.h"
#include "show/classprogramscene.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The payload is empty: the dragged row is found from the press point, not from the data.
const QString entryMime = QStringLiteral("application/x-korvane-sequence-entry");
}

TSequenceList::TSequenceList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void TSequenceList::mousePressEvent(QMouseEvent* event)
{
    // The press point is stored before the base class can begin a drag, so a later drop knows
    // which row was picked up.
    if (OnMouseDown)
        OnMouseDown(event->position().toPoint());
    QListWidget::mousePressEvent(event);
}

void TSequenceList::startDrag(Qt::DropActions)
{
    // The drop itself reorders the list; whatever the drag returns, nothing is removed here.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(entryMime, QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void TSequenceList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags started in this list are accepted; drags from other widgets are refused.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSequenceList::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSequenceList::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    if (OnDragDrop)
        OnDragDrop(event->position().toPoint());
    // Copy tells the drag's start that nothing is left for it to remove.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

TfrmProgramsSequence::TfrmProgramsSequence(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgramsSequence"));
    lst = NewNamed<TSequenceList>(this, "lst");
    btUp = NewNamed<QPushButton>(this, "btUp");
    btDown = NewNamed<QPushButton>(this, "btDown");
    btOk = NewNamed<QPushButton>(this, "btOk");
    btUp->setAutoDefault(false);
    btDown->setAutoDefault(false);
    btOk->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btUp);
    buttons->addWidget(btDown);
    buttons->addStretch();
    buttons->addWidget(btOk);
    auto* main = new QHBoxLayout(this);
    main->addWidget(lst, 1);
    main->addLayout(buttons);
    resize(380, 360);

    // FormCreate.
    setWindowTitle(LMnuProgramsSequence);
    btUp->setText(LProgramUp);
    btDown->setText(LProgramDown);
    btOk->setText(LOk);
    PutAccelInForm(this);

    lst->OnMouseDown = [this](const QPoint& p) { lstMouseDown(p); };
    lst->OnDragDrop = [this](const QPoint& p) { lstDragDrop(p); };
    connect(btUp, &QPushButton::clicked, this, &TfrmProgramsSequence::btUpClick);
    connect(btDown, &QPushButton::clicked, this, &TfrmProgramsSequence::btDownClick);
    connect(btOk, &QPushButton::clicked, this, &TfrmProgramsSequence::btOkClick);
}

void TfrmProgramsSequence::Load(TPrograms& Programs, bool* Modified)
{
    ProgramSequenceOwner = &Programs;
    modified_ = Modified;
    showEntries(Programs.ProgramSequence, -1);
}

bool TfrmProgramsSequence::EditSequence(TPrograms& Programs, bool* Modified)
{
    Load(Programs, Modified);
    // The sequence is written only in btOkClick, so any other way of closing leaves
    // ProgramSequence as it was.
    return ExecModal(*this) == mrOk;
}

QStringList TfrmProgramsSequence::Entries() const
{
    QStringList entries;
    for (int i = 0; i < lst->count(); ++i)
        entries.append(lst->item(i)->text());
    return entries;
}

void TfrmProgramsSequence::showEntries(const QStringList& Entries, int Selected)
{
    lst->clear();
    lst->addItems(Entries);
    if (Selected >= 0 && Selected < lst->count())
        lst->setCurrentRow(Selected);
}

void TfrmProgramsSequence::btUpClick()
{
    const int i = lst->currentRow();
    // Row 0 cannot move up, and a current row that is not selected counts as none.
    if (i <= 0 || !lst->currentItem()->isSelected())
        return;
    QStringList entries = Entries();
    if (MoveSequenceEntry(entries, i, i - 1))
        showEntries(entries, i - 1);
}

void TfrmProgramsSequence::btDownClick()
{
    const int i = lst->currentRow();
    if (i < 0 || !lst->currentItem()->isSelected())
        return;
    QStringList entries = Entries();
    // The last row is not checked here; the list is redrawn only when MoveSequenceEntry reports a
    // move.
    if (MoveSequenceEntry(entries, i, i + 1))
        showEntries(entries, i + 1);
}

void TfrmProgramsSequence::lstMouseDown(const QPoint& Point) { StartingPoint = Point; }

void TfrmProgramsSequence::lstDragDrop(const QPoint& Point)
{
    // Rows are found by position at the press and at the drop; a press or drop on empty space
    // below the items moves nothing. E.g. dragging row 4 onto row 1 moves that entry to row 1 and
    // selects it there.
    const QModelIndex from = lst->indexAt(StartingPoint);
    const QModelIndex to = lst->indexAt(Point);
    if (!from.isValid() || !to.isValid())
        return;
    QStringList entries = Entries();
    if (MoveSequenceEntry(entries, from.row(), to.row()))
        showEntries(entries, to.row());
}

void TfrmProgramsSequence::btOkClick()
{
    if (ProgramSequenceOwner) {
        const QStringList entries = Entries();
        // The flag is set only on a real change and only when one was given; the entries are
        // stored either way.
        if (entries != ProgramSequenceOwner->ProgramSequence && modified_)
            *modified_ = true;
        ProgramSequenceOwner->ProgramSequence = entries;
    }
    accept();
}
