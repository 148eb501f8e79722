/*
 * Builds the DMX-input action table editor and keeps its three views in step with the actions
 * handler it is given: the combo box lists the handler's tables, the channel list has one row per
 * input channel, and the tree shows the actions of the selected channel. Every lookup goes from
 * the combo row and channel row through GetCurrentActionsList and GetCurrentChannelActions. Edits
 * go through the InputActions helpers into the handler, and RefreshChannelList and RefreshList
 * then redraw. Load must run first: until it sets WActionsHandler every lookup returns nullptr and
 * the edit handlers change nothing.
 */
#include "interfaces/frinputdmx.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/frprogress.h"
#include "common/language.h"
#include "common/reporter.h"
#include "interfaces/inputdmxmodel.h"
#include "show/classaction.h"

#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Action code whose destination channel edUniverseChange leaves alone.
const QString GC01 = QStringLiteral("GC01");

// Auto-default is off so that Enter does not press whichever button last had focus.
QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

// Row r of lstDMXChannel is filled here as channel r + 1; currentChannel, selectChannel and
// RefreshChannelList all rely on that row numbering and on all INPUT_CHANNEL_COUNT rows existing.
TfrmInputDMX::TfrmInputDMX(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInputDMX"));
    lbActionList = label(this, "lbActionList");
    cbActionList = new QComboBox(this);
    cbActionList->setObjectName(QStringLiteral("cbActionList"));
    btAddDMXInputActions = button(this, "btAddDMXInputActions");
    btRemoveDMXInputActions = button(this, "btRemoveDMXInputActions");
    groupDMXin = new QGroupBox(this);
    groupDMXin->setObjectName(QStringLiteral("groupDMXin"));
    lbDMXChannels = label(groupDMXin, "lbDMXChannels");
    lstDMXChannel = new QListWidget(groupDMXin);
    lstDMXChannel->setObjectName(QStringLiteral("lstDMXChannel"));
    lbActions = label(groupDMXin, "lbActions");
    lstAction = new QTreeWidget(groupDMXin);
    lstAction->setObjectName(QStringLiteral("lstAction"));
    lstAction->setColumnCount(2);
    lstAction->setRootIsDecorated(false);
    lstAction->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstAction->setSelectionMode(QAbstractItemView::SingleSelection);
    lstAction->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting reorders rows, so GetSelectedAction finds an action by the row's texts and never by
    // its position.
    lstAction->setSortingEnabled(true);
    lstAction->sortByColumn(0, Qt::AscendingOrder);
    lbChannel = label(groupDMXin, "lbChannel");
    edChannel = new QSpinBox(groupDMXin);
    edChannel->setObjectName(QStringLiteral("edChannel"));
    // The same spin box gives the destination channel for new actions and retargets the selected
    // action.
    edChannel->setRange(1, 2048);
    btAddAction = button(groupDMXin, "btAddAction");
    btRemoveAction = button(groupDMXin, "btRemoveAction");
    btDefault16channel = button(groupDMXin, "btDefault16channel");
    btDefault512channel = button(groupDMXin, "btDefault512channel");
    btOpen = button(this, "btOpen");
    btSave = button(this, "btSave");
    btOk = button(this, "btOk");
    mnuActions = new QMenu(this);
    mnuActions->setObjectName(QStringLiteral("mnuActions"));

    auto* top = new QHBoxLayout;
    top->addWidget(lbActionList);
    top->addWidget(cbActionList, 1);
    top->addWidget(btAddDMXInputActions);
    top->addWidget(btRemoveDMXInputActions);
    auto* channels = new QVBoxLayout;
    channels->addWidget(lbDMXChannels);
    channels->addWidget(lstDMXChannel);
    auto* actions = new QVBoxLayout;
    actions->addWidget(lbActions);
    actions->addWidget(lstAction);
    auto* dest = new QHBoxLayout;
    dest->addWidget(lbChannel);
    dest->addWidget(edChannel);
    dest->addWidget(btAddAction);
    dest->addWidget(btRemoveAction);
    actions->addLayout(dest);
    auto* defaults = new QHBoxLayout;
    defaults->addWidget(btDefault16channel);
    defaults->addWidget(btDefault512channel);
    actions->addLayout(defaults);
    auto* group = new QHBoxLayout(groupDMXin);
    group->addLayout(channels);
    group->addLayout(actions, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btOpen);
    bottom->addWidget(btSave);
    bottom->addStretch();
    bottom->addWidget(btOk);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(groupDMXin, 1);
    main->addLayout(bottom);
    resize(560, 460);

    // FormCreate.
    for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c)
        lstDMXChannel->addItem(QString::number(c));
    setWindowTitle(LbInputDMX);
    lbActionList->setText(LbActionsTable);
    lbChannel->setText(LDestinationChannel);
    lbDMXChannels->setText(LbInputDMXChannels);
    lbActions->setText(LbActions);
    lstAction->setHeaderLabels({LbActions, LChannel});
    btAddDMXInputActions->setText(LAdd);
    btAddAction->setText(LAdd);
    btRemoveDMXInputActions->setText(LRemove);
    btRemoveAction->setText(LRemove);
    btOk->setText(LOk);
    btDefault16channel->setText(LBtDefault16Channel);
    btDefault512channel->setText(LBtDefault512Channel);
    btOpen->setText(LImportFile);
    btSave->setText(LExportFile);
    PutAccelInForm(this);

    // The combo's signals are blocked wherever this file refills or repositions it, so
    // cbActionListChange runs for the user's choices and for the unblocked setCurrentIndex in
    // btAddDMXInputActionsClick.
    connect(cbActionList, &QComboBox::currentIndexChanged, this, [this] { cbActionListChange(); });
    connect(lstDMXChannel, &QListWidget::currentRowChanged, this, [this] { lstDMXChannelClick(); });
    connect(edChannel, &QSpinBox::valueChanged, this, &TfrmInputDMX::edUniverseChange);
    connect(btAddAction, &QPushButton::clicked, this, &TfrmInputDMX::btAddActionClick);
    connect(btRemoveAction, &QPushButton::clicked, this, &TfrmInputDMX::btRemoveActionClick);
    connect(btAddDMXInputActions, &QPushButton::clicked, this, &TfrmInputDMX::btAddDMXInputActionsClick);
    connect(btRemoveDMXInputActions, &QPushButton::clicked, this, &TfrmInputDMX::btRemoveDMXInputActionsClick);
    connect(btDefault16channel, &QPushButton::clicked, this, &TfrmInputDMX::btDefault16channelClick);
    connect(btDefault512channel, &QPushButton::clicked, this, &TfrmInputDMX::btDefault512channelClick);
    connect(btOpen, &QPushButton::clicked, this, &TfrmInputDMX::btOpenClick);
    connect(btSave, &QPushButton::clicked, this, &TfrmInputDMX::btSaveClick);
    // Ok only closes; every edit is already in the handler.
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

// Only a pointer to the handler is kept, so it must outlive the dialog's use of it.
void TfrmInputDMX::Load(TActionsHandler& ActionsHandler)
{
    WActionsHandler = &ActionsHandler;
    RefreshActionsList();
    RefreshActionsMenu();
    // The list shows the tables in the handler's order, so an entry's row is its table.
    int index = cbActionList->count() > 0 ? 0 : -1;
    // RefreshActionsList adds one entry per table in handler order, so loop index i is combo row
    // i. Example: with three tables and the second one active, index ends as 1; if no table is the
    // active one, the first row stays selected.
    for (int i = 0; i < ActionsHandler.Count(); ++i)
        if (ActionsHandler.ActionsLists[static_cast<size_t>(i)].get() == ActionsHandler.ActiveActionsList)
            index = i;
    {
        // Blocked because the two refreshes below run explicitly.
        const QSignalBlocker block(cbActionList);
        cbActionList->setCurrentIndex(index);
    }
    RefreshChannelList();
    RefreshList();
}

void TfrmInputDMX::SetupAction(TActionsHandler& ActionsHandler)
{
    Load(ActionsHandler);
    ExecModal(*this);
}

TActionsList* TfrmInputDMX::GetCurrentActionsList() const
{
    // By row, not by name: tables read from a file may share a name.
    const int index = cbActionList->currentIndex();
    // Index is -1 when the combo is empty or nothing is selected.
    if (!WActionsHandler || index < 0 || index >= WActionsHandler->Count())
        return nullptr;
    return WActionsHandler->ActionsLists[static_cast<size_t>(index)].get();
}

// Returns 0 when no channel row is selected.
int TfrmInputDMX::currentChannel() const { return lstDMXChannel->currentRow() + 1; }

TActions* TfrmInputDMX::GetCurrentChannelActions() const
{
    TActionsList* list = GetCurrentActionsList();
    if (!list || lstDMXChannel->currentRow() < 0)
        return nullptr;
    return list->GetActionsByChannel(static_cast<std::uint16_t>(currentChannel()));
}

// The action column is passed through GetAction to get a code, and the first action of the channel
// with that code and the shown destination is returned. Example: a row with destination text "5"
// matches only an action whose DestinationChannel is 5. A current item that is not selected counts
// as no selection.
TAction* TfrmInputDMX::GetSelectedAction() const
{
    TActions* set = GetCurrentChannelActions();
    const QTreeWidgetItem* row = lstAction->currentItem();
    if (!set || !row || !row->isSelected())
        return nullptr;
    const QString code = GetAction(row->text(0));
    bool ok = false;
    const int destination = row->text(1).toInt(&ok);
    if (!ok || code.isEmpty())
        return nullptr;
    for (const auto& action : set->Actions)
        if (action->DestinationChannel == destination && action->Action == code)
            return action.get();
    return nullptr;
}

// QComboBox selects its first entry by itself once items are added; signals are blocked, so
// callers set the index and refresh themselves.
void TfrmInputDMX::RefreshActionsList()
{
    const QSignalBlocker block(cbActionList);
    cbActionList->clear();
    if (!WActionsHandler)
        return;
    for (const auto& list : WActionsHandler->ActionsLists)
        cbActionList->addItem(list->Name);
}

// One menu entry per comma-separated part of LActions; each entry captures its own text by value
// for AddActionString.
void TfrmInputDMX::RefreshActionsMenu()
{
    mnuActions->clear();
    for (const QString& entry : LActions.split(QLatin1Char(','))) {
        // The caption may hold "&"; the entry itself goes along untouched.
        QAction* item = mnuActions->addAction(QString(entry).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(entry);
        connect(item, &QAction::triggered, this, [this, entry] { AddActionString(entry); });
    }
}

// Rewrites the text of the existing rows only, so the selected channel row is kept; a null list is
// passed on to ChannelRowText unchanged.
void TfrmInputDMX::RefreshChannelList()
{
    const TActionsList* list = GetCurrentActionsList();
    for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c)
        lstDMXChannel->item(c - 1)->setText(InputActions::ChannelRowText(list, c));
}

// Rows are inserted into the sorted tree, so their order follows column 0, not the set's order.
void TfrmInputDMX::RefreshList()
{
    lstAction->clear();
    const TActions* set = GetCurrentChannelActions();
    if (!set)
        return;
    for (const auto& action : set->Actions) {
        auto* row = new QTreeWidgetItem(lstAction);
        row->setText(0, GetActionDescription(LActions, action->Action));
        row->setText(1, QString::number(action->DestinationChannel));
    }
}

void TfrmInputDMX::cbActionListChange()
{
    RefreshChannelList();
    RefreshList();
}

void TfrmInputDMX::lstDMXChannelClick() { RefreshList(); }

// Changing the row emits currentRowChanged, which already runs RefreshList once.
void TfrmInputDMX::selectChannel(int Channel) { lstDMXChannel->setCurrentRow(Channel - 1); }

void TfrmInputDMX::AddActionString(const QString& Text)
{
    TActionsList* list = GetCurrentActionsList();
    if (!list)
        return;
    // With no channel selected the set is bound to channel 0, which no input reaches.
    InputActions::AddActionString(list, lstDMXChannel->currentRow() + 1, Text, edChannel->value());
    RefreshChannelList();
    RefreshList();
}

// The menu entries call AddActionString, which adds with the current edChannel value as
// destination.
void TfrmInputDMX::btAddActionClick() { mnuActions->popup(QCursor::pos()); }

void TfrmInputDMX::btRemoveActionClick()
{
    TAction* action = GetSelectedAction();
    TActions* set = GetCurrentChannelActions();
    // Nothing is removed unless the selected row matches an action of the current channel; the
    // views are redrawn either way.
    if (action && set)
        set->Remove(action);
    RefreshList();
    RefreshChannelList();
}

// Only the selected action is retargeted, and GC01 actions keep their destination.
void TfrmInputDMX::edUniverseChange(int value)
{
    QTreeWidgetItem* row = lstAction->currentItem();
    TAction* action = GetSelectedAction();
    if (!row || !action || action->Action == GC01)
        return;
    action->DestinationChannel = static_cast<std::uint16_t>(value);
    // The row text must follow the new value, since GetSelectedAction matches by that text; column
    // 1 is not the sort column, so the row stays where it is.
    row->setText(1, QString::number(value));
}

void TfrmInputDMX::btAddDMXInputActionsClick()
{
    if (!WActionsHandler)
        return;
    QString typed;
    // Cancelling or typing an empty name adds nothing.
    if (AskInput(LbInputDMX, LTableName, typed) != mrOk || typed.isEmpty())
        return;
    QString error;
    TActionsList* list = InputActions::AddTable(*WActionsHandler, typed, error);
    // A null table with an empty error fails without a message.
    if (!list) {
        if (!error.isEmpty())
            PErr(error);
        return;
    }
    RefreshActionsList();
    // Selects the last table row; this call is not blocked, so cbActionListChange redraws as well
    // as the two lines below.
    cbActionList->setCurrentIndex(WActionsHandler->Count() - 1);
    RefreshChannelList();
    RefreshList();
}

void TfrmInputDMX::btRemoveDMXInputActionsClick()
{
    if (!WActionsHandler)
        return;
    QString error;
    // The current table may be null here; RemoveTable decides and reports through error.
    if (!InputActions::RemoveTable(*WActionsHandler, GetCurrentActionsList(), error)) {
        if (!error.isEmpty())
            PErr(error);
        return;
    }
    RefreshActionsList();
    {
        const QSignalBlocker block(cbActionList);
        // After a removal the first table, if any, becomes current.
        cbActionList->setCurrentIndex(cbActionList->count() > 0 ? 0 : -1);
    }
    RefreshChannelList();
    RefreshList();
}

void TfrmInputDMX::btDefault16channelClick()
{
    TActionsList* list = GetCurrentActionsList();
    if (!list)
        return;
    // The window is disabled and the group hidden while the layout is added, so no clicks or
    // redraws reach the lists in between.
    setEnabled(false);
    groupDMXin->hide();
    // The current edChannel value is passed as the destination for the 16-channel layout.
    InputActions::AddDefault16(list, edChannel->value());
    selectChannel(1);
    RefreshChannelList();
    RefreshList();
    groupDMXin->show();
    setEnabled(true);
}

void TfrmInputDMX::btDefault512channelClick()
{
    TActionsList* list = GetCurrentActionsList();
    if (!list)
        return;
    setEnabled(false);
    TfrmProgress progress(this);
    progress.setWindowTitle(LbInputDMX);
    // The callback below is expected to advance the bar once per channel, up to
    // INPUT_CHANNEL_COUNT steps.
    progress.progress->setMaximum(INPUT_CHANNEL_COUNT);
    progress.show();
    groupDMXin->hide();
    InputActions::AddDefault512(list, [&progress](int c) { progress.MoveNext(LLbChannel + QLatin1Char(' ') + QString::number(c)); });
    {
        // Blocked so resetting the spin box to 1 does not retarget the selected action through
        // edUniverseChange.
        const QSignalBlocker block(edChannel);
        edChannel->setValue(1);
    }
    selectChannel(1);
    RefreshChannelList();
    RefreshList();
    groupDMXin->show();
    setEnabled(true);
}

// Exports only the current table; no table or a cancelled file question does nothing.
void TfrmInputDMX::btSaveClick()
{
    const TActionsList* list = GetCurrentActionsList();
    if (!list)
        return;
    TFileQuestion question;
    question.Caption = LExportFile;
    question.InitialDir = InputActions::Folder();
    question.Filter = InputActions::FileFilter();
    const QString chosen = AskSaveFileName(question);
    if (chosen.isEmpty())
        return;
    QString error;
    // The chosen name goes through ExportFileName before writing.
    if (!InputActions::ExportFile(*list, InputActions::ExportFileName(chosen), error))
        PErr(error);
}

void TfrmInputDMX::btOpenClick()
{
    TActionsList* list = GetCurrentActionsList();
    if (!list)
        return;
    TFileQuestion question;
    question.Caption = LImportFile;
    question.InitialDir = InputActions::Folder();
    question.Filter = InputActions::FileFilter();
    question.MustExist = true;
    const QString chosen = AskOpenFileName(question);
    if (chosen.isEmpty())
        return;
    QString error;
    // Only Failed shows a message; the views are redrawn for every result once a file was chosen.
    if (InputActions::ImportFile(*list, chosen, error) == InputActions::TImportResult::Failed)
        PErr(error);
    RefreshChannelList();
    RefreshList();
}
