/*
 * Shows one fixture's current start channel and lets the user pick a new one, then moves the
 * fixture through WizardChangeChannel. Load finds the fixture by name, fills both spin boxes and
 * bounds the new channel with MaxStartChannel for the fixture's channel count. ChangeChannel runs
 * Load, then the modal dialog, then Apply, which reports the counts returned by the move with
 * PMsg. edChannelChange keeps OK disabled while the new channel equals the current one.
 */
#include "editors/frshowsetupwizardchangechannel.h"

#include "common/dmxpublic.h"
#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>
#include <tuple>

TfrmShowSetupWizardChangeChannel::TfrmShowSetupWizardChangeChannel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowSetupWizardChangeChannel"));
    lbDeviceName = NewNamed<QLabel>(this, "lbDeviceName");
    edDeviceName = NewReadOnlyEdit(this, "edDeviceName");
    edDeviceName->setEnabled(false);
    lbStartChannel = NewNamed<QLabel>(this, "lbStartChannel");
    edStartChannel = NewNamed<QSpinBox>(this, "edStartChannel");
    // The current start is for display only: read-only, with no step buttons.
    edStartChannel->setReadOnly(true);
    edStartChannel->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // It shows whatever start the fixture has, even one a file put out of range.
    edStartChannel->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    lbChannel = NewNamed<QLabel>(this, "lbChannel");
    edChannel = NewNamed<QSpinBox>(this, "edChannel");
    // This is the widest range; Load lowers the top with MaxStartChannel for the fixture.
    edChannel->setRange(1, CHANNEL_COUNT);
    std::tie(btOK, btCancel) = NewOkCancel(this, "btOK");
    // Stays off until the new channel differs from the current one.
    btOK->setEnabled(false);
    lbDeviceName->setBuddy(edDeviceName);
    lbStartChannel->setBuddy(edStartChannel);
    lbChannel->setBuddy(edChannel);

    auto* fields = new QFormLayout;
    fields->addRow(lbDeviceName, edDeviceName);
    fields->addRow(lbStartChannel, edStartChannel);
    fields->addRow(lbChannel, edChannel);
    auto* buttons = NewButtonRow({}, {btOK, btCancel});
    auto* main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addLayout(buttons);

    setWindowTitle(LBtWizardChangeChannel);
    lbDeviceName->setText(LName);
    lbStartChannel->setText(LWizardCurrentChannel);
    lbChannel->setText(LWizardNewChannel);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(edChannel, &QSpinBox::valueChanged, this, &TfrmShowSetupWizardChangeChannel::edChannelChange);
}

bool TfrmShowSetupWizardChangeChannel::Load(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name)
{
    show_ = &Show;
    library_ = SceneLibrary;
    // The name is shown even when no fixture bears it.
    edDeviceName->setText(Name);
    Device = GetDevice(Show.Devices, Name);
    // Device is left null then, so a later Apply does nothing.
    if (!Device)
        return false;
    // Blocks valueChanged so the setValue calls below do not run edChannelChange early; it is run
    // once, after both boxes hold their values.
    const QSignalBlocker block(edChannel);
    edStartChannel->setValue(Device->StartChannel);
    // The maximum is set before the value: a stored start above it is clamped by QSpinBox, the two
    // boxes then differ, and OK comes up enabled.
    edChannel->setMaximum(MaxStartChannel(Device->ChannelCount));
    edChannel->setValue(Device->StartChannel);
    edChannelChange();
    return true;
}

void TfrmShowSetupWizardChangeChannel::ChangeChannel(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name)
{
    if (!Load(Show, SceneLibrary, Name))
        return;
    if (ExecModal(*this) == mrOk)
        Apply();
}

void TfrmShowSetupWizardChangeChannel::Apply()
{
    // Guards an Apply made without a successful Load.
    if (!show_ || !Device)
        return;
    // library_ is passed on as given, null included.
    const TWizardCounts counts = WizardChangeChannel(*show_, library_, *Device, edChannel->value());
    PMsg(WizardChangeChannelMessage(counts));
}

void TfrmShowSetupWizardChangeChannel::edChannelChange()
{
    // Compares with the start shown in edStartChannel, whose wide range keeps even an out-of-range
    // value, e.g. a start of 0 stays 0 instead of becoming 1.
    btOK->setEnabled(edChannel->value() != edStartChannel->value());
}
