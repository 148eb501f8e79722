/*
 * A modal dialog that edits one program filter in place: the check boxes and the fixture and group
 * lists write straight into the TFilter, and the result list shows the channels of its mask. Load
 * points the filter at the shown fixtures and groups, fills the lists and mirrors the filter into
 * the widgets. Every widget handler goes through editFilter, which WCanRefresh shuts while
 * RefreshFilter sets widgets, so those programmatic changes never feed back into the filter.
 * Modified is set only when the filter's text form differs after a change.
 */
#include "editors/frfilter.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channellistgui.h"
#include "show/classchannelgroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmFilter::TfrmFilter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilter"));
    ckAll = NewNamed<QCheckBox>(this, "ckAll");
    ckGreaterThan0 = NewNamed<QCheckBox>(this, "ckGreaterThan0");
    btClear = NewNamed<QPushButton>(this, "btClear");
    btEditChannelGroup = NewNamed<QPushButton>(this, "btEditChannelGroup");
    lbFixtures = NewNamed<QLabel>(this, "lbFixtures");
    lstDevices = NewNamed<QListWidget>(this, "lstDevices");
    lbGroups = NewNamed<QLabel>(this, "lbGroups");
    lstGroups = NewNamed<QListWidget>(this, "lstGroups");
    lbChannels = NewNamed<QLabel>(this, "lbChannels");
    lstChannels = NewNamed<QTreeWidget>(this, "lstChannels");
    btOR = NewNamed<QRadioButton>(this, "btOR");
    btAND = NewNamed<QRadioButton>(this, "btAND");
    btOk = NewNamed<QPushButton>(this, "btOk");
    // The OR/AND buttons are never shown; RefreshFilter still sets them from FIsOr and no handler
    // reads them.
    btOR->hide();
    btAND->hide();
    // Not auto-default, so a focused list button does not take over Enter from btOk, the default
    // button.
    for (QPushButton* b : {btClear, btEditChannelGroup})
        b->setAutoDefault(false);
    btOk->setDefault(true);
    SetupChannelColumns(lstChannels);

    auto* top = new QHBoxLayout;
    top->addWidget(ckAll);
    top->addWidget(ckGreaterThan0);
    top->addStretch();
    top->addWidget(btClear);
    top->addWidget(btEditChannelGroup);
    auto* lists = new QGridLayout;
    lists->addWidget(lbFixtures, 0, 0);
    lists->addWidget(lbGroups, 0, 1);
    lists->addWidget(lstDevices, 1, 0);
    lists->addWidget(lstGroups, 1, 1);
    auto* bottom = NewButtonRow({btOR, btAND}, {btOk});
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(lists, 1);
    main->addWidget(lbChannels);
    main->addWidget(lstChannels, 1);
    main->addLayout(bottom);
    resize(560, 560);

    // FormCreate.
    setWindowTitle(LEditFilter);
    ckAll->setText(LAllChannels);
    ckGreaterThan0->setText(LGreaterThan0);
    btClear->setText(LMnuClearFilter);
    btEditChannelGroup->setText(LMnuManageGroups);
    lbFixtures->setText(LTsFixtures);
    lbGroups->setText(LChannelGroupNames);
    lbChannels->setText(LFilterResult);
    btOR->setText(LOr);
    btAND->setText(LAnd);
    btOk->setText(LOk);
    PutAccelInForm(this);

    connect(ckAll, &QCheckBox::toggled, this, &TfrmFilter::ckAllClick);
    connect(ckGreaterThan0, &QCheckBox::toggled, this, &TfrmFilter::ckGreaterThan0Click);
    connect(lstDevices, &QListWidget::itemChanged, this, &TfrmFilter::lstDevicesItemClick);
    connect(lstGroups, &QListWidget::itemChanged, this, &TfrmFilter::lstGroupsItemClick);
    connect(btClear, &QPushButton::clicked, this, &TfrmFilter::btClearClick);
    connect(btEditChannelGroup, &QPushButton::clicked, this, &TfrmFilter::btEditChannelGroupClick);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmFilter::Load(TFilter& Filter, TGroups& Groups, const TDeviceList& Devices, bool* Modified)
{
    // Pointers, not copies: the dialog edits the caller's filter and groups, which must outlive
    // it.
    WFilter = &Filter;
    WGroups = &Groups;
    WDevices = &Devices;
    modified_ = Modified;
    // The mask is read against the fixtures and groups shown here.
    Filter.WDeviceList = &Devices;
    Filter.WGroups = &Groups;
    // FillLists comes before RefreshFilter, which ticks items by name and so needs the lists
    // filled.
    FillLists();
    RefreshFilter();
}

void TfrmFilter::Edit(TFilter& Filter, TGroups& Groups, const TDeviceList& Devices, bool* Modified)
{
    Load(Filter, Groups, Devices, Modified);
    ExecModal(*this);
}

void TfrmFilter::FillLists()
{
    // The guard is saved and restored rather than set to true, so filling during Load, before the
    // first RefreshFilter, keeps the handlers shut.
    const bool could = WCanRefresh;
    WCanRefresh = false;
    FillDeviceAndGroupChecks(lstDevices, lstGroups, WDevices, WGroups);
    WCanRefresh = could;
}

void TfrmFilter::RefreshFilter()
{
    // Shut while ticking, because setChecked and item check changes fire toggled and itemChanged
    // into the handlers.
    WCanRefresh = false;
    if (WFilter) {
        ckAll->setChecked(WFilter->FAllChannels);
        ckGreaterThan0->setChecked(WFilter->FGreaterThan0);
        btOR->setChecked(WFilter->FIsOr);
        btAND->setChecked(!WFilter->FIsOr);
        TickByExactName(lstDevices, WFilter->WDeviceNames);
        TickByExactName(lstGroups, WFilter->WGroupNames);
        // With all channels chosen the result list shows one text row instead of every channel.
        if (WFilter->FAllChannels) {
            lstChannels->clear();
            AddTextRow(lstChannels, LAllChannels);
        } else {
            ShowChannelRows(lstChannels, MaskedChannels(WFilter->Mask));
        }
    }
    // Opened even when there is no filter; handlers then reach editFilter and stop at its WFilter
    // test.
    WCanRefresh = true;
}

void TfrmFilter::changed(const QString& before)
{
    // Comparing text forms means a change that leaves the filter as it was, such as clearing an
    // already empty filter, does not mark the show modified.
    if (modified_ && WFilter->AsText() != before)
        *modified_ = true;
    RefreshFilter();
}

template <typename Change>
void TfrmFilter::editFilter(const Change& change)
{
    // WCanRefresh is false while the dialog sets its own widgets, and WFilter is null before Load.
    if (!WCanRefresh || !WFilter)
        return;
    // Snapshot taken before the change, for changed to compare against.
    const QString before = WFilter->AsText();
    change();
    changed(before);
}

void TfrmFilter::ckAllClick()
{
    editFilter([&] { WFilter->SetAllChannels(ckAll->isChecked()); });
}

void TfrmFilter::ckGreaterThan0Click()
{
    editFilter([&] { WFilter->SetGreaterThan0(ckGreaterThan0->isChecked()); });
}

void TfrmFilter::lstDevicesItemClick(QListWidgetItem*)
{
    editFilter([&] {
        // The ticked names replace the whole list; the description and then the mask are rebuilt
        // from them.
        WFilter->WDeviceNames = TickedItems(lstDevices);
        WFilter->RefreshDescription();
        WFilter->RefreshMask();
    });
}

void TfrmFilter::lstGroupsItemClick(QListWidgetItem*)
{
    editFilter([&] {
        WFilter->WGroupNames = TickedItems(lstGroups);
        WFilter->RefreshDescription();
        WFilter->RefreshMask();
    });
}

void TfrmFilter::btClearClick()
{
    editFilter([&] { WFilter->ClearFilter(); });
}

void TfrmFilter::btEditChannelGroupClick()
{
    // Nothing to edit before Load has set the groups.
    if (!WGroups)
        return;
    // The callback may be unset; the lists and the result are rebuilt either way.
    if (EditChannelGroups)
        EditChannelGroups(*WGroups);
    // Groups may have been added, renamed or emptied: the mask follows them now,
    // not at the next change of the filter.
    FillLists();
    if (WFilter)
        WFilter->RefreshMask();
    RefreshFilter();
}
