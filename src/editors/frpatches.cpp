/*
 * Builds the patch profile editor over the profiles handed to Load. The selector lists profiles by
 * name, the tree view shows the selected profile's patches through a TPatchListModel, and the
 * origin and destination spins, with the origin's read-only description, form the patch to add.
 * Adding checks the pair with CheckNewPatch and reports a clash instead of adding. Removing hands
 * the selected row's origin to RemovePatchesWithOrigin. Programmatic profile selections are made
 * with the selector's signals blocked and followed by one explicit list refresh.
 */
#include "editors/frpatches.h"

#include "common/dialogpartsgui.h"
#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channeltables.h"
#include "editors/tableselectorgui.h"
#include "show/classchannelpatches.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The next channel after an Add: one up, stopping at the last channel.
void stepUp(QSpinBox* spin)
{
    if (spin->value() < CHANNEL_COUNT)
        spin->setValue(spin->value() + 1);
}

} // namespace

TfrmPatches::TfrmPatches(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPatches"));
    lbPatchProfile = NewNamed<QLabel>(this, "lbPatchProfile");
    cbProfiles = NewNamed<QComboBox>(this, "cbProfiles");
    btAddPatchProfile = NewDialogButton(this, "btAddPatchProfile");
    btRemovePatchProfile = NewDialogButton(this, "btRemovePatchProfile");
    lstPatch = NewNamed<QTreeView>(this, "lstPatch");
    lbOriginChannel = NewNamed<QLabel>(this, "lbOriginChannel");
    edOriginChannel = NewNamed<QSpinBox>(this, "edOriginChannel");
    lbDestChannel = NewNamed<QLabel>(this, "lbDestChannel");
    edDestChannel = NewNamed<QSpinBox>(this, "edDestChannel");
    lbChannelDescription = NewNamed<QLabel>(this, "lbChannelDescription");
    edChannelDescription = NewNamed<QLineEdit>(this, "edChannelDescription");
    btAddPatch = NewDialogButton(this, "btAddPatch");
    btRemovePatch = NewDialogButton(this, "btRemovePatch");
    btOk = NewDialogButton(this, "btOk");

    model_ = new TPatchListModel(this);
    lstPatch->setModel(model_);
    SetupFlatList(lstPatch);
    // The sort caption orders the rows; the operator reads the columns beside it.
    lstPatch->hideColumn(TPatchListModel::colSort);
    lstPatch->header()->setStretchLastSection(true);
    // Absolute channels: a patch may move any channel of the space to any other.
    edOriginChannel->setRange(1, CHANNEL_COUNT);
    edDestChannel->setRange(1, CHANNEL_COUNT);
    // Load reads the origin spin to show its description, so it must hold a valid channel from the
    // start.
    edOriginChannel->setValue(1);
    edDestChannel->setValue(1);
    edChannelDescription->setReadOnly(true);

    auto* top = new QHBoxLayout;
    top->addWidget(lbPatchProfile);
    top->addWidget(cbProfiles, 1);
    top->addWidget(btAddPatchProfile);
    top->addWidget(btRemovePatchProfile);
    auto* patch = new QGridLayout;
    patch->addWidget(lbOriginChannel, 0, 0);
    patch->addWidget(edOriginChannel, 1, 0);
    patch->addWidget(lbDestChannel, 0, 1);
    patch->addWidget(edDestChannel, 1, 1);
    patch->addWidget(lbChannelDescription, 0, 2);
    patch->addWidget(edChannelDescription, 1, 2);
    patch->setColumnStretch(2, 1);
    auto* buttons = NewButtonRow({btAddPatch, btRemovePatch}, {btOk});
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(lstPatch, 1);
    main->addLayout(patch);
    main->addLayout(buttons);
    resize(520, 440);

    setWindowTitle(LPatchProfiles);
    btOk->setText(LOk);
    btAddPatchProfile->setText(LAdd);
    btAddPatch->setText(LAdd);
    btRemovePatchProfile->setText(LRemove);
    btRemovePatch->setText(LRemove);
    lbChannelDescription->setText(LChannelDescription);
    lbOriginChannel->setText(LOriginChannel);
    lbDestChannel->setText(LDestinationChannel);
    lbPatchProfile->setText(LTableName);
    PutAccelInForm(this);

    connect(cbProfiles, &QComboBox::currentIndexChanged, this, [this] { RefreshChannelPatchList(); });
    connect(edOriginChannel, &QSpinBox::valueChanged, this, &TfrmPatches::edOriginChannelChange);
    connect(btAddPatch, &QPushButton::clicked, this, &TfrmPatches::btAddPatchClick);
    connect(btRemovePatch, &QPushButton::clicked, this, &TfrmPatches::btRemovePatchClick);
    connect(btAddPatchProfile, &QPushButton::clicked, this, &TfrmPatches::btAddPatchProfileClick);
    connect(btRemovePatchProfile, &QPushButton::clicked, this, &TfrmPatches::btRemovePatchProfileClick);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPatches::Load(TchannelPatchProfiles& Profiles)
{
    WProfiles = &Profiles;
    // Set directly because Load changes no spin value, so edOriginChannelChange would not run.
    edChannelDescription->setText(GetChannelDescription(static_cast<std::uint16_t>(edOriginChannel->value())));
    RefreshChannelPatchProfilesList();
    {
        const QSignalBlocker block(cbProfiles);
        // Blocked so selecting does not refresh the list on its own; the single call below does
        // it, also when the index did not move. With no profiles the selector is left with nothing
        // selected (-1).
        cbProfiles->setCurrentIndex(cbProfiles->count() > 0 ? 0 : -1);
    }
    RefreshChannelPatchList();
}

void TfrmPatches::EditChannelPatchProfiles(TchannelPatchProfiles& Profiles)
{
    Load(Profiles);
    ExecModal(*this);
}

TchannelPatchProfile* TfrmPatches::GetSelectedProfile() const
{
    return SelectedByPosition(cbProfiles, WProfiles ? &WProfiles->ProfilesList : nullptr);
}

void TfrmPatches::RefreshChannelPatchProfilesList()
{
    QStringList names;
    if (WProfiles)
        for (const auto& profile : WProfiles->ProfilesList)
            names.append(profile->Name);
    FillSelector(cbProfiles, names);
}

void TfrmPatches::RefreshChannelPatchList() { model_->SetProfile(GetSelectedProfile()); }

void TfrmPatches::edOriginChannelChange(int Value)
{
    edChannelDescription->setText(GetChannelDescription(static_cast<std::uint16_t>(Value)));
}

void TfrmPatches::btAddPatchClick()
{
    TchannelPatchProfile* profile = GetSelectedProfile();
    if (!profile)
        return;
    const int origin = edOriginChannel->value();
    const int destination = edDestChannel->value();
    // On either clash result the matching error is shown and the add stops with the profile
    // unchanged.
    switch (CheckNewPatch(*profile, origin, destination)) {
    case TPatchCheck::DestinationInUse:
        PErr(LErrDestinationPatch);
        return;
    case TPatchCheck::OriginInUse:
        PErr(LErrOriginPatch);
        return;
    case TPatchCheck::Ok:
        break;
    }
    TchannelPatchProfileItem item;
    item.OriginChannel = static_cast<std::uint16_t>(origin);
    item.DestinationChannel = static_cast<std::uint16_t>(destination);
    // Appended only after the check returned Ok.
    profile->Items.push_back(item);
    // Consecutive clicks patch consecutive channels.
    stepUp(edOriginChannel);
    // Both spins step, e.g. adding 10 to 20 leaves 11 and 21 ready for the next click; a spin
    // already at CHANNEL_COUNT stays put while the other still steps.
    stepUp(edDestChannel);
    RefreshChannelPatchList();
}

void TfrmPatches::btRemovePatchClick()
{
    TchannelPatchProfile* profile = GetSelectedProfile();
    const QModelIndexList rows = lstPatch->selectionModel()->selectedIndexes();
    if (!profile || rows.isEmpty())
        return;
    int origin = 0;
    int destination = 0;
    // When Patch returns false for the selected row, nothing is removed.
    if (!model_->Patch(rows.first().row(), origin, destination))
        return;
    // The selected row is identified to the profile by its origin alone.
    RemovePatchesWithOrigin(*profile, origin);
    RefreshChannelPatchList();
}

void TfrmPatches::btAddPatchProfileClick()
{
    if (!WProfiles)
        return;
    const auto name = AskNewTableName(LPatchProfiles, [this](const QString& typed) {
        return CheckNewPatchProfileName(*WProfiles, typed);
    });
    // An empty result stops the add with nothing changed.
    if (!name)
        return;
    WProfiles->Add(*name);
    RefreshChannelPatchProfilesList();
    {
        const QSignalBlocker block(cbProfiles);
        // Blocked as in Load; the explicit refresh below shows the new profile, taken to be the
        // last entry at Count() - 1.
        cbProfiles->setCurrentIndex(WProfiles->Count() - 1);
    }
    RefreshChannelPatchList();
}

void TfrmPatches::btRemovePatchProfileClick()
{
    TchannelPatchProfile* profile = GetSelectedProfile();
    if (!profile)
        return;
    // Remove makes the profile inactive first when it is the active one.
    WProfiles->Remove(profile);
    // Unlike the add, the refill here is not blocked, so the entry it ends on is left to
    // FillSelector; the refresh then lists that profile's patches.
    RefreshChannelPatchProfilesList();
    RefreshChannelPatchList();
}
