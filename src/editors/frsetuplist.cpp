/*
 * Lets the operator pick one entry of a parameter library, shown as an icon grid of entry names
 * and pictures, and adds entries or redraws their pictures in the library directly. Load or Setup
 * stores the library pointer that every other method reads; RefreshList rebuilds the grid from it,
 * and lstSelectItem keeps the OK button and the small preview in step with the selection. Setup
 * turns the modal result and the final selection into an index or -1.
 */
#include "editors/frsetuplist.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/frimageeditor.h"
#include "editors/imageeditormodel.h"
#include "show/classcontrols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSetupList::TfrmSetupList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetupList"));
    lst = NewNamed<QListWidget>(this, "lst");
    lst->setViewMode(QListView::IconMode);
    lst->setIconSize(QSize(ICON_SIZE, ICON_SIZE));
    lst->setResizeMode(QListView::Adjust);
    lst->setMovement(QListView::Static);
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    img = NewNamed<QLabel>(this, "img");
    img->setFixedSize(34, 34);
    btNew = NewDialogButton(this, "btNew");
    btEdit = NewDialogButton(this, "btEdit");
    btRemove = NewDialogButton(this, "btRemove");
    btRemove->hide();
    btOK = NewDialogButton(this, "btOK");
    btOK->setDefault(true);
    QFont bold = btOK->font();
    bold.setBold(true);
    btOK->setFont(bold);
    // OK starts disabled and lstSelectItem enables it only while an entry is selected.
    btOK->setEnabled(false);
    btCancel = NewDialogButton(this, "btCancel");

    auto* bottom = NewButtonRow({img, btNew, btEdit, btRemove}, {btOK, btCancel});
    auto* main = new QVBoxLayout(this);
    main->addWidget(lst, 1);
    main->addLayout(bottom);
    setMinimumSize(130, 50);
    resize(604, 395);

    // FormCreate.
    setWindowTitle(LSetupListCaption);
    btNew->setText(LNew);
    btEdit->setText(LEdit);
    btRemove->setText(LRemove);
    btOK->setText(LOk);
    btCancel->setText(LCancel);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(lst, &QListWidget::itemSelectionChanged, this, &TfrmSetupList::lstSelectItem);
    connect(btNew, &QPushButton::clicked, this, &TfrmSetupList::btNewClick);
    connect(btEdit, &QPushButton::clicked, this, &TfrmSetupList::btEditClick);
    connect(btOK, &QPushButton::clicked, this, [this] {
        // The guard mirrors the enabled state, so a click with nothing selected never closes with
        // mrOk.
        if (btOK->isEnabled())
            done(mrOk);
    });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Escape and the close box also end in mrCancel, which Setup turns into -1.
void TfrmSetupList::reject() { done(mrCancel); }

void TfrmSetupList::Load(TParameterLibrary& List)
{
    WList = &List;
    RefreshList();
}

int TfrmSetupList::Setup(TParameterLibrary& List)
{
    Load(List);
    if (ExecModal(*this) != mrOk)
        return -1;
    const int row = lst->currentRow();
    const QList<QListWidgetItem*> chosen = lst->selectedItems();
    // The current row is checked against both the selection and the library size, since a current
    // row can exist with no item selected.
    if (chosen.isEmpty() || row < 0 || row >= WList->Count())
        return -1;
    return row;
}

void TfrmSetupList::RefreshList()
{
    // Clearing drops the selection, so the lstSelectItem call at the end leaves OK disabled until
    // the operator picks again.
    lst->clear();
    if (!WList)
        return;
    for (int i = 0; i < WList->Count(); ++i)
        lst->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(WList->Images().value(i))),
                                         WList->Items()[static_cast<std::size_t>(i)].ParameterName));
    lstSelectItem();
}

void TfrmSetupList::lstSelectItem()
{
    const bool selected = !lst->selectedItems().isEmpty();
    if (selected && WList) {
        // The preview's current image is handed to SetListImage with the library's images and the
        // current row, and whatever it leaves in picture is shown.
        QImage picture = img->pixmap().toImage();
        SetListImage(picture, &WList->Images(), lst->currentRow());
        img->setPixmap(QPixmap::fromImage(picture));
    }
    btOK->setEnabled(selected);
}

void TfrmSetupList::btNewClick()
{
    if (!WList)
        return;
    QString name;
    if (AskInput(LSetupListCaption, LSetupNewItemName, name) != mrOk)
        return;
    // A name of blanks only would list as an empty caption: refused like an empty one.
    if (name.trimmed().isEmpty()) {
        PErr(LSetupListExistInList);
        return;
    }
    // The duplicate check runs on the cleaned name, so two names that clean to the same text are
    // refused.
    name = CleanLibraryName(name);
    if (WList->Find(name)) {
        PErr(LSetupListExistInList);
        return;
    }
    // A new entry's picture starts from a text of ICON_LETTERS 'A' characters.
    const QString white(ICON_LETTERS, QChar(u'A'));
    TfrmImageEditor editor(this);
    const QString picture = editor.Edit(white);
    // The entry is added with whatever text the editor returns; the rebuild then leaves nothing
    // selected.
    WList->Add(name, picture);
    RefreshList();
}

void TfrmSetupList::btEditClick()
{
    if (!WList || lst->selectedItems().isEmpty())
        return;
    const int row = lst->currentRow();
    if (row < 0 || row >= WList->Count())
        return;
    TfrmImageEditor editor(this);
    WList->SetImage(row, editor.Edit(WList->Items()[static_cast<std::size_t>(row)].Image));
    // Only the edited row's icon is replaced, then lstSelectItem redraws the preview beside the
    // buttons.
    lst->item(row)->setIcon(QIcon(QPixmap::fromImage(WList->Images().value(row))));
    lstSelectItem();
}
