/*
 * Builds the min/max table editor over the tables handed to Load. The selector lists the tables by
 * name, the tree view shows the selected table through a TMinMaxTableModel, and the two spin boxes
 * edit the limits of the selected row's channel. Picking a table swaps the model's table. Picking
 * a row loads the spins with WCanChange off, and only spin edits made while it is on are stored
 * back, after which the model is given the edited channel. The add button does nothing until Load
 * has set WTables.
 */
#include "editors/frminmax.h"

#include "common/dialogpartsgui.h"
#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channeltables.h"
#include "editors/tableselectorgui.h"
#include "show/classminmax.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

TfrmMinMax::TfrmMinMax(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMinMax"));
    lbMinMax = NewNamed<QLabel>(this, "lbMinMax");
    cbMinMax = NewNamed<QComboBox>(this, "cbMinMax");
    btAddMinMax = NewDialogButton(this, "btAddMinMax");
    btRemoveMinMax = NewDialogButton(this, "btRemoveMinMax");
    lstMinmax = NewNamed<QTreeView>(this, "lstMinmax");
    lbMin = NewNamed<QLabel>(this, "lbMin");
    edMin = NewNamed<QSpinBox>(this, "edMin");
    lbMax = NewNamed<QLabel>(this, "lbMax");
    edMax = NewNamed<QSpinBox>(this, "edMax");
    btOk = NewDialogButton(this, "btOk");

    // The rows are the model's, over the table shown: nothing is filled per row.
    model_ = new TMinMaxTableModel(this);
    lstMinmax->setModel(model_);
    SetupFlatList(lstMinmax);
    lstMinmax->header()->setStretchLastSection(true);
    lstMinmax->setColumnWidth(TMinMaxTableModel::colChannel, 70);
    lstMinmax->setColumnWidth(TMinMaxTableModel::colMin, 50);
    lstMinmax->setColumnWidth(TMinMaxTableModel::colMax, 50);
    // Each limit is stored as one byte (storeLimit casts to std::uint8_t), so the spins are held
    // to 0..255 and the cast never wraps.
    edMin->setRange(0, 255);
    edMax->setRange(0, 255);

    auto* top = new QHBoxLayout;
    top->addWidget(lbMinMax);
    top->addWidget(cbMinMax, 1);
    top->addWidget(btAddMinMax);
    top->addWidget(btRemoveMinMax);
    auto* bottom = NewButtonRow({lbMin, edMin, lbMax, edMax}, {btOk});
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(lstMinmax, 1);
    main->addLayout(bottom);
    resize(520, 480);

    setWindowTitle(LMinMaxTables);
    lbMinMax->setText(LMinMaxTable);
    btAddMinMax->setText(LAdd);
    btRemoveMinMax->setText(LRemove);
    lbMin->setText(LMin);
    lbMax->setText(LMax);
    btOk->setText(LOk);
    PutAccelInForm(this);

    connect(cbMinMax, &QComboBox::currentIndexChanged, this, [this] { RefreshTable(); });
    connect(lstMinmax->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { lstMinmaxChange(); });
    connect(edMin, &QSpinBox::valueChanged, this, &TfrmMinMax::edMinChange);
    connect(edMax, &QSpinBox::valueChanged, this, &TfrmMinMax::edMaxChange);
    connect(btAddMinMax, &QPushButton::clicked, this, &TfrmMinMax::btAddMinMaxClick);
    connect(btRemoveMinMax, &QPushButton::clicked, this, &TfrmMinMax::btRemoveMinMaxClick);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmMinMax::Load(TMinMaxTables& Tables)
{
    WTables = &Tables;
    RefreshMinMaxList();
    RefreshTable();
}

void TfrmMinMax::EditMinMaxTables(TMinMaxTables& Tables)
{
    Load(Tables);
    ExecModal(*this);
}

TMinMaxTable* TfrmMinMax::GetSelectedTable() const
{
    // Maps the selector's position to the table at that position in MinMaxTables; before Load
    // there is no list to pick from, so null is passed.
    return SelectedByPosition(cbMinMax, WTables ? &WTables->MinMaxTables : nullptr);
}

int TfrmMinMax::selectedChannel() const
{
    const QModelIndexList rows = lstMinmax->selectionModel()->selectedIndexes();
    // Row r stands for channel r + 1, so row 0 is channel 1 and the value 0 is left free to mean
    // no selection; only the first selected index is used.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void TfrmMinMax::RefreshMinMaxList()
{
    QStringList names;
    if (WTables)
        for (const auto& table : WTables->MinMaxTables)
            names.append(table->Name);
    FillSelector(cbMinMax, names);
}

void TfrmMinMax::RefreshTable() { model_->SetTable(GetSelectedTable()); }

void TfrmMinMax::lstMinmaxChange()
{
    // WCanChange stays false across both setValue calls, so the valueChanged signals they raise
    // reach storeLimit and are dropped instead of being written back to the table.
    WCanChange = false;
    const TMinMaxTable* table = GetSelectedTable();
    const int channel = selectedChannel();
    if (table && channel > 0) {
        edMin->setValue(table->MinTable[channel]);
        edMax->setValue(table->MaxTable[channel]);
    }
    WCanChange = true;
}

void TfrmMinMax::storeLimit(bool Max, int Value)
{
    TMinMaxTable* table = GetSelectedTable();
    const int channel = selectedChannel();
    // Nothing is written while the dialog loads the spins, when no table is shown, or when no row
    // is selected.
    if (!WCanChange || !table || channel == 0)
        return;
    // A minimum above the maximum is kept: the merge then maps the range reversed.
    (Max ? table->MaxTable : table->MinTable)[channel] = static_cast<std::uint8_t>(Value);
    // The model is given only the edited channel, not the whole table.
    model_->ChannelChanged(channel);
}

void TfrmMinMax::edMinChange(int Value) { storeLimit(false, Value); }

void TfrmMinMax::edMaxChange(int Value) { storeLimit(true, Value); }

void TfrmMinMax::btAddMinMaxClick()
{
    if (!WTables)
        return;
    const auto name = AskNewTableName(LMinMaxTables, [this](const QString& typed) {
        return CheckNewMinMaxTableName(*WTables, typed);
    });
    if (!name)
        return;
    WTables->Add(*name);
    RefreshMinMaxList();
    // The selection at Count() - 1 takes the new table to be the last one, e.g. index 2 when it is
    // the third table.
    cbMinMax->setCurrentIndex(WTables->Count() - 1);
    RefreshTable();
}

void TfrmMinMax::btRemoveMinMaxClick()
{
    TMinMaxTable* table = GetSelectedTable();
    if (!table)
        return;
    // Remove makes the table inactive first when it is the active one.
    WTables->Remove(table);
    // The selector is refilled after the removal; whatever entry it ends on, RefreshTable then
    // shows that table.
    RefreshMinMaxList();
    RefreshTable();
}
