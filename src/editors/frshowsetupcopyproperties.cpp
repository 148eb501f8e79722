/*
 * Lets the user tick which other fixtures of a show take a chosen fixture's properties. Load
 * remembers the show and source name and fills the check list from CopyPropertiesCandidates.
 * CopyProperties runs Load, then the modal dialog, and on OK calls Apply, which passes the ticked
 * names to CopyDeviceProperties. lstClick keeps OK enabled only while at least one name is ticked.
 */
#include "editors/frshowsetupcopyproperties.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channellistgui.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

TfrmShowSetUpCopyProperties::TfrmShowSetUpCopyProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowSetUpCopyProperties"));
    const TCheckListDialogParts parts = BuildCheckListDialog(this, "lbCopyProperties", LCopyProperties);
    lbCopyProperties = parts.Caption;
    lst = parts.List;
    btOK = parts.Ok;
    btCancel = parts.Cancel;

    // Every tick or untick rechecks whether OK may be pressed.
    connect(lst, &QListWidget::itemChanged, this, &TfrmShowSetUpCopyProperties::lstClick);
}

bool TfrmShowSetUpCopyProperties::Load(TShow& Show, const QString& Name)
{
    show_ = &Show;
    source_ = Name;
    lbCopyProperties->setText(QString(LCopyPropertiesTo).replace(QLatin1Char('%'), Name));
    {
        // Blocking itemChanged stops lstClick from running once per added item; it runs a single
        // time after the block ends.
        const QSignalBlocker block(lst);
        lst->clear();
        // The list is cleared before this check, so an unknown name leaves it empty and lstClick
        // is not run.
        if (!GetDevice(Show.Devices, Name))
            return false;
        for (const TCopyCandidate& c : CopyPropertiesCandidates(Show.Devices, Name))
            AddCheckItem(lst, c.Name, c.Checked);
    }
    lstClick();
    return true;
}

void TfrmShowSetUpCopyProperties::CopyProperties(TShow& Show, const QString& Name)
{
    if (!Load(Show, Name))
        return;
    if (ExecModal(*this) == mrOk)
        Apply();
}

QStringList TfrmShowSetUpCopyProperties::CheckedNames() const
{
    return TickedItems(lst);
}

int TfrmShowSetUpCopyProperties::Apply()
{
    // Before any Load there is no show, and nothing is copied.
    if (!show_)
        return 0;
    return CopyDeviceProperties(*show_, source_, CheckedNames());
}

void TfrmShowSetUpCopyProperties::lstClick() { btOK->setEnabled(!CheckedNames().isEmpty()); }
