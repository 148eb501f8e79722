/*
 * Edits how a state's channel override mask is built and shows the channels the mask yields. Load
 * keeps pointers to the state, groups, devices and programs, fills the fixture and group check
 * lists, then replays the state's mode as a radio click. Each handler writes its choice straight
 * into the state, sets the caller's modified flag only when a stored value really changes, has the
 * state rebuild its mask with RefreshChannelOverride and redraws the channel tree. WCanRefresh is
 * cleared while the code itself ticks the lists, so those ticks are not taken as user choices.
 */
#include "editors/frstatechanneloverride.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channellistgui.h"
#include "show/classchannelgroup.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmStateChannelOverride::TfrmStateChannelOverride(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStateChannelOverride"));
    Panel1 = NewNamed<QWidget>(this, "Panel1");
    lbMode = NewNamed<QLabel>(Panel1, "lbMode");
    rbNone = NewNamed<QRadioButton>(Panel1, "rbNone");
    rbAuto = NewNamed<QRadioButton>(Panel1, "rbAuto");
    rbManual = NewNamed<QRadioButton>(Panel1, "rbManual");
    lbFixtures = NewNamed<QLabel>(this, "lbFixtures");
    lstDevices = NewNamed<QListWidget>(this, "lstDevices");
    lbGroups = NewNamed<QLabel>(this, "lbGroups");
    lstGroups = NewNamed<QListWidget>(this, "lstGroups");
    // A panel of their own keeps the two apart from the mode buttons.
    auto* orPanel = new QWidget(this);
    btOR = NewNamed<QRadioButton>(orPanel, "btOR");
    btAND = NewNamed<QRadioButton>(orPanel, "btAND");
    btClear = NewNamed<QPushButton>(this, "btClear");
    btEditChannelGroup = NewNamed<QPushButton>(this, "btEditChannelGroup");
    btShowAllChannels = NewNamed<QPushButton>(this, "btShowAllChannels");
    lbChannels = NewNamed<QLabel>(this, "lbChannels");
    lstChannels = NewNamed<QTreeWidget>(this, "lstChannels");
    btOk = NewNamed<QPushButton>(this, "btOk");
    // Without auto-default, Enter presses btOk even while one of these buttons has focus.
    for (QPushButton* b : {btClear, btEditChannelGroup, btShowAllChannels})
        b->setAutoDefault(false);
    btOk->setDefault(true);
    SetupChannelColumns(lstChannels);

    auto* mode = new QHBoxLayout(Panel1);
    mode->setContentsMargins(0, 0, 0, 0);
    mode->addWidget(lbMode);
    mode->addWidget(rbNone);
    mode->addWidget(rbAuto);
    mode->addWidget(rbManual);
    mode->addStretch();
    auto* orLayout = new QHBoxLayout(orPanel);
    orLayout->setContentsMargins(0, 0, 0, 0);
    orLayout->addWidget(btOR);
    orLayout->addWidget(btAND);
    orLayout->addStretch();
    auto* manual = new QGridLayout;
    manual->addWidget(lbFixtures, 0, 0);
    manual->addWidget(lbGroups, 0, 1);
    manual->addWidget(lstDevices, 1, 0);
    manual->addWidget(lstGroups, 1, 1);
    manual->addWidget(orPanel, 2, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btClear);
    buttons->addWidget(btEditChannelGroup);
    manual->addLayout(buttons, 2, 1);
    auto* bottom = NewButtonRow({btShowAllChannels}, {btOk});
    auto* main = new QVBoxLayout(this);
    main->addWidget(Panel1);
    main->addLayout(manual, 1);
    main->addWidget(lbChannels);
    main->addWidget(lstChannels, 1);
    main->addLayout(bottom);
    resize(560, 600);

    // FormCreate.
    setWindowTitle(LStateChannelOverride);
    lbMode->setText(LStateChannelOverrideMode);
    rbNone->setText(LStateChannelOverrideNone);
    rbAuto->setText(LStateChannelOverrideAuto);
    rbManual->setText(LStateChannelOverrideManual);
    btShowAllChannels->setText(LStateChannelOverrideBtShowAllChannels);
    lbFixtures->setText(LTsFixtures);
    lbGroups->setText(LChannelGroupNames);
    lbChannels->setText(LStateChannelOverrideResult);
    btOR->setText(LOr);
    btAND->setText(LAnd);
    btOk->setText(LOk);
    btClear->setText(LMnuClearFilter);
    btEditChannelGroup->setText(LMnuManageGroups);
    PutAccelInForm(this);
    // The manual controls and the result list start hidden; the mode click made by Load shows what
    // that mode needs.
    showManualControls(false);
    lbChannels->hide();
    lstChannels->hide();
    btShowAllChannels->hide();

    connect(rbNone, &QRadioButton::clicked, this, &TfrmStateChannelOverride::rbNoneClick);
    connect(rbAuto, &QRadioButton::clicked, this, &TfrmStateChannelOverride::rbAutoClick);
    connect(rbManual, &QRadioButton::clicked, this, &TfrmStateChannelOverride::rbManualClick);
    connect(lstDevices, &QListWidget::itemChanged, this, &TfrmStateChannelOverride::lstDevicesClickCheck);
    connect(lstGroups, &QListWidget::itemChanged, this, &TfrmStateChannelOverride::lstGroupsClickCheck);
    // AND shares this handler, which reads only btOR; both sit in one panel, so checking AND
    // unchecks OR.
    connect(btOR, &QRadioButton::clicked, this, &TfrmStateChannelOverride::btORClick);
    connect(btAND, &QRadioButton::clicked, this, &TfrmStateChannelOverride::btORClick);
    connect(btClear, &QPushButton::clicked, this, &TfrmStateChannelOverride::btClearClick);
    connect(btEditChannelGroup, &QPushButton::clicked, this, &TfrmStateChannelOverride::btEditChannelGroupClick);
    connect(btShowAllChannels, &QPushButton::clicked, this, &TfrmStateChannelOverride::btShowAllChannelsClick);
    // OK only closes the dialog: the handlers have already changed the state, and Edit ignores the
    // dialog result.
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmStateChannelOverride::Load(TState& State, TGroups& Groups, const TDeviceList& Devices,
                                    const TPrograms& Programs, bool* Modified)
{
    WState = &State;
    WGroups = &Groups;
    WDevices = &Devices;
    WPrograms = &Programs;
    modified_ = Modified;
    // The lists must be filled before RefreshChannelList ticks the state's stored names in them.
    FillLists();
    RefreshChannelList(false);
    // Checking the state's mode applies it as a click does, so the mask, which is
    // never stored, is built afresh from the show as it is now.
    switch (State.ChannelOverrideMode) {
    case scomAuto:
        rbAuto->setChecked(true);
        rbAutoClick();
        break;
    case scomManual:
        rbManual->setChecked(true);
        rbManualClick();
        break;
    // Any mode other than Auto or Manual is shown as None.
    default:
        rbNone->setChecked(true);
        rbNoneClick();
        break;
    }
}

void TfrmStateChannelOverride::Edit(TState& State, TGroups& Groups, const TDeviceList& Devices,
                                    const TPrograms& Programs, bool* Modified)
{
    Load(State, Groups, Devices, Programs, Modified);
    ExecModal(*this);
}

void TfrmStateChannelOverride::FillLists()
{
    // The flag is restored rather than set to true, so filling before the first RefreshChannelList
    // leaves the handlers off.
    const bool could = WCanRefresh;
    WCanRefresh = false;
    FillDeviceAndGroupChecks(lstDevices, lstGroups, WDevices, WGroups);
    WCanRefresh = could;
}

void TfrmStateChannelOverride::RefreshChannelList(bool pShowAll)
{
    // Ticking the stored names emits itemChanged; with the flag off the handlers ignore these
    // signals and write nothing back to the state.
    WCanRefresh = false;
    btShowAllChannels->hide();
    if (WState) {
        btOR->setChecked(WState->IsOrForManualOverride);
        btAND->setChecked(!WState->IsOrForManualOverride);
        TickByExactName(lstDevices, WState->DeviceNamesForManualOverride);
        TickByExactName(lstGroups, WState->GroupNamesForManualOverride);
        // A show-all request passes 0 instead of MaxChannelRows as the row limit.
        const TChannelRows rows = MaskedChannels(WState->ChannelOverride, pShowAll ? 0 : MaxChannelRows);
        ShowChannelRows(lstChannels, rows);
        if (rows.Truncated) {
            // The show-all button is offered only outside None, and a text row says that the list
            // was cut short.
            btShowAllChannels->setVisible(WState->ChannelOverrideMode != scomNone);
            AddTextRow(lstChannels, LStateChannelOverrideMessageShowAll);
        }
    }
    // Set true even if it was false on entry, so from the first refresh on, user changes take
    // effect.
    WCanRefresh = true;
}

void TfrmStateChannelOverride::showManualControls(bool Visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{btClear, btEditChannelGroup, lbFixtures, lbGroups, btOR,
                                                      btAND, lstDevices, lstGroups})
        w->setVisible(Visible);
}

void TfrmStateChannelOverride::markModified()
{
    if (modified_)
        *modified_ = true;
}

void TfrmStateChannelOverride::rbNoneClick()
{
    if (!WState)
        return;
    // Marks only a real change, so the click that Load replays for the stored mode never sets
    // Modified.
    if (WState->ChannelOverrideMode != scomNone)
        markModified();
    WState->ChannelOverrideMode = scomNone;
    // The choices and the mask stay for a later return to Manual.
    showManualControls(false);
    lbChannels->hide();
    lstChannels->hide();
    btShowAllChannels->hide();
}

void TfrmStateChannelOverride::buildMask(bool Manual)
{
    if (!WState)
        return;
    const TStateChannelOverrideMode mode = Manual ? scomManual : scomAuto;
    if (WState->ChannelOverrideMode != mode)
        markModified();
    WState->ChannelOverrideMode = mode;
    // The mode is stored first; Auto passes false and true as the last two flags, Manual passes
    // true and false.
    WState->RefreshChannelOverride(WPrograms, WGroups, WDevices, Manual, !Manual);
    // Comes after the mode is stored because RefreshChannelList reads the mode to decide on the
    // show-all button.
    RefreshChannelList(false);
    showManualControls(Manual);
    lbChannels->show();
    lstChannels->show();
}

void TfrmStateChannelOverride::rbAutoClick() { buildMask(false); }

void TfrmStateChannelOverride::rbManualClick() { buildMask(true); }

void TfrmStateChannelOverride::refreshManual()
{
    // Callers check WState first; the rebuild always uses the same flags as Manual.
    WState->RefreshChannelOverride(WPrograms, WGroups, WDevices, true, false);
    RefreshChannelList(false);
}

void TfrmStateChannelOverride::lstDevicesClickCheck(QListWidgetItem*)
{
    if (!WCanRefresh || !WState)
        return;
    // The whole ticked list replaces the stored names; QStringList comparison depends on order, so
    // the same names in another order also count as a change.
    const QStringList names = TickedItems(lstDevices);
    if (names != WState->DeviceNamesForManualOverride)
        markModified();
    WState->DeviceNamesForManualOverride = names;
    refreshManual();
}

void TfrmStateChannelOverride::lstGroupsClickCheck(QListWidgetItem*)
{
    if (!WCanRefresh || !WState)
        return;
    const QStringList names = TickedItems(lstGroups);
    if (names != WState->GroupNamesForManualOverride)
        markModified();
    WState->GroupNamesForManualOverride = names;
    refreshManual();
}

void TfrmStateChannelOverride::btORClick()
{
    if (!WCanRefresh || !WState)
        return;
    // After an AND click btOR is already unchecked, so false is stored.
    if (WState->IsOrForManualOverride != btOR->isChecked())
        markModified();
    WState->IsOrForManualOverride = btOR->isChecked();
    refreshManual();
}

void TfrmStateChannelOverride::btClearClick()
{
    if (!WCanRefresh || !WState)
        return;
    // Modified is set only when there was something to clear.
    if (!WState->DeviceNamesForManualOverride.isEmpty() || !WState->GroupNamesForManualOverride.isEmpty())
        markModified();
    WState->DeviceNamesForManualOverride.clear();
    WState->GroupNamesForManualOverride.clear();
    // RefreshChannelList then reticks both lists from the now empty name lists.
    refreshManual();
}

void TfrmStateChannelOverride::btEditChannelGroupClick()
{
    // Before Load there are no groups, and the button does nothing.
    if (!WGroups)
        return;
    // EditChannelGroups may be empty; the lists and the mask are rebuilt either way.
    if (EditChannelGroups)
        EditChannelGroups(*WGroups);
    FillLists();
    // The groups may have changed under the chosen names: the mask follows them now.
    if (WState)
        WState->RefreshChannelOverride(WPrograms, WGroups, WDevices, true, true);
    RefreshChannelList(false);
}

// Only this refresh shows every row; any later refresh goes back to the limit.
void TfrmStateChannelOverride::btShowAllChannelsClick() { RefreshChannelList(true); }
