/*
 * Lets the operator create, remove and fill channel groups, with one group chosen in the combo box
 * at a time. The combo box lists the groups in list order and sets WSelectedGroup, which the check
 * list model shows and edits. Every change goes through changed, which marks the show modified
 * when one was given. Load must run before the dialog is shown, and Closed after it, so programs'
 * filter masks pick up the new membership.
 */
#include "editors/frmanagechannelgroups.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/outputmonitor.h"
#include "common/reporter.h"
#include "editors/channeltables.h"
#include "editors/tableselectorgui.h"
#include "show/classchannelgroup.h"
#include "show/showfile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

TfrmmanageChannelGroups::TfrmmanageChannelGroups(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmmanageChannelGroups"));
    lbChannelGroupNames = NewNamed<QLabel>(this, "lbChannelGroupNames");
    cbChannelGroups = NewNamed<QComboBox>(this, "cbChannelGroups");
    btAddChannelGroup = NewDialogButton(this, "btAddChannelGroup");
    btRemoveChannelGroup = NewDialogButton(this, "btRemoveChannelGroup");
    ck = NewNamed<QListView>(this, "ck");
    btAutoChannelGroup = NewDialogButton(this, "btAutoChannelGroup");
    btOk = NewDialogButton(this, "btOk");

    // The 4096 items are the model's rows, read as they are shown: no item is
    // built, ticked or repainted one by one.
    model_ = new TChannelGroupModel(this);
    // Ticks made in the list report here, so the show is marked modified without the dialog
    // watching each item.
    model_->OnChange = [this] { changed(); };
    ck->setModel(model_);
    ck->setUniformItemSizes(true);
    ck->setSelectionMode(QAbstractItemView::SingleSelection);
    ck->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enabled only while a group is selected, by RefreshCheckLists.
    ck->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(cbChannelGroups, 1);
    top->addWidget(btAddChannelGroup);
    top->addWidget(btRemoveChannelGroup);
    auto* bottom = NewButtonRow({btAutoChannelGroup}, {btOk});
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbChannelGroupNames);
    main->addLayout(top);
    main->addWidget(ck, 1);
    main->addLayout(bottom);
    resize(420, 520);

    setWindowTitle(LManageChannelGroup);
    lbChannelGroupNames->setText(LChannelGroupNames);
    btAddChannelGroup->setText(LNew);
    btRemoveChannelGroup->setText(LRemove);
    btAutoChannelGroup->setText(LAutoChannelGroup);
    btOk->setText(LOk);
    PutAccelInForm(this);

    connect(cbChannelGroups, &QComboBox::currentIndexChanged, this, [this] { cbChannelGroupsChange(); });
    connect(btAddChannelGroup, &QPushButton::clicked, this, &TfrmmanageChannelGroups::btAddChannelGroupClick);
    connect(btRemoveChannelGroup, &QPushButton::clicked, this, &TfrmmanageChannelGroups::btRemoveChannelGroupClick);
    connect(btAutoChannelGroup, &QPushButton::clicked, this, &TfrmmanageChannelGroups::btAutoChannelGroupClick);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmmanageChannelGroups::Load(TGroups& pGroups, TShow* Show)
{
    WGroups = &pGroups;
    WShow = Show;
    // Starting with no group selected: the combo shows none and the check list stays disabled
    // until one is chosen.
    WSelectedGroup = nullptr;
    RefreshGroupList();
    RefreshCheckLists();
}

void TfrmmanageChannelGroups::Closed()
{
    // Filters read group membership into their masks; without this a program
    // would keep its old channels until its filter is next edited.
    if (WShow)
        RefreshFilterMasks(WShow->Programs);
}

void TfrmmanageChannelGroups::ManageChannelGroups(TGroups& pGroups)
{
    // Groups edited without a show: Load gets only the groups.
    Load(pGroups);
    ExecModal(*this);
    Closed();
}

void TfrmmanageChannelGroups::ManageChannelGroups(TShow& Show)
{
    Load(Show.Groups, &Show);
    ExecModal(*this);
    Closed();
}

void TfrmmanageChannelGroups::changed()
{
    if (WShow)
        WShow->Modified = true;
}

void TfrmmanageChannelGroups::RefreshGroupList()
{
    // Without the blocker, clear and addItem would fire cbChannelGroupsChange and reset
    // WSelectedGroup midway.
    const QSignalBlocker block(cbChannelGroups);
    cbChannelGroups->clear();
    int selected = -1;
    if (WGroups)
        for (const auto& group : WGroups->ChannelGroups) {
            // The selection is found by pointer, not name; with groups A, B, C and B selected the
            // index is 1, and a group no longer listed gives -1, no selection.
            if (group.get() == WSelectedGroup)
                selected = cbChannelGroups->count();
            cbChannelGroups->addItem(group->GroupName);
        }
    cbChannelGroups->setCurrentIndex(selected);
}

void TfrmmanageChannelGroups::RefreshCheckLists()
{
    model_->SetGroup(WSelectedGroup);
    ck->setEnabled(WSelectedGroup != nullptr);
}

void TfrmmanageChannelGroups::cbChannelGroupsChange()
{
    // The combo rows follow ChannelGroups in order, as RefreshGroupList builds them, so the row
    // position finds the group.
    WSelectedGroup = SelectedByPosition(cbChannelGroups, WGroups ? &WGroups->ChannelGroups : nullptr);
    RefreshCheckLists();
}

void TfrmmanageChannelGroups::btAddChannelGroupClick()
{
    if (!WGroups)
        return;
    QString typed;
    // A cancelled question or a blank name adds nothing.
    if (AskInput(LManageChannelGroup, LManageChannelGroupName, typed) != mrOk || typed.trimmed().isEmpty())
        return;
    const QString name = Clear(typed);
    // A taken name is ignored without a word, as the operator sees it listed already.
    if (WGroups->GetGroupID(name) >= 0)
        return;
    // The new group becomes the selected one, so the refresh below shows it in the combo and its
    // empty list ready for ticking.
    WSelectedGroup = WGroups->Add(name);
    changed();
    RefreshGroupList();
    RefreshCheckLists();
}

void TfrmmanageChannelGroups::btRemoveChannelGroupClick()
{
    if (!WGroups || !WSelectedGroup)
        return;
    // The selected group itself goes, even when an earlier group bears the same name.
    auto& list = WGroups->ChannelGroups;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& g) { return g.get() == WSelectedGroup; });
    // Cleared before the erase, so nothing keeps pointing at the removed entry; afterwards no
    // group is selected and the list is disabled.
    WSelectedGroup = nullptr;
    if (it != list.end()) {
        list.erase(it);
        changed();
    }
    RefreshGroupList();
    RefreshCheckLists();
}

void TfrmmanageChannelGroups::btAutoChannelGroupClick()
{
    if (!WGroups)
        return;
    const TOutputMonitor* monitor = OutputMonitor();
    const QStringList names = monitor ? monitor->GetListOfChannelNames() : QStringList();
    // Without an output monitor or with no channel names there is nothing to group by, and the
    // show is not marked modified.
    if (names.isEmpty())
        return;
    // Each channel number is narrowed to 16 bits before its description is looked up.
    AutoChannelGroups(*WGroups, names, [](int c) { return GetChannelDescription(static_cast<std::uint16_t>(c)); });
    // Marked modified whatever Auto did, even when it added nothing.
    changed();
    // Auto never removes a group, so the one shown stays and shows what it holds now.
    RefreshGroupList();
    RefreshCheckLists();
}
