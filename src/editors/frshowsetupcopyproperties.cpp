#include "editors/frshowsetupcopyproperties.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channellistgui.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <tuple>

TfrmShowSetUpCopyProperties::TfrmShowSetUpCopyProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowSetUpCopyProperties"));
    lbCopyProperties = NewNamed<QLabel>(this, "lbCopyProperties");
    lbCopyProperties->setTextFormat(Qt::PlainText);
    lst = NewNamed<QListWidget>(this, "lst");
    std::tie(btOK, btCancel) = NewOkCancel(this, "btOK");
    btOK->setEnabled(false);

    auto* buttons = NewButtonRow({}, {btOK, btCancel});
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbCopyProperties);
    main->addWidget(lst, 1);
    main->addLayout(buttons);
    resize(360, 420);

    setWindowTitle(LCopyProperties);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(lst, &QListWidget::itemChanged, this, &TfrmShowSetUpCopyProperties::lstClick);
}

bool TfrmShowSetUpCopyProperties::Load(TShow& Show, const QString& Name)
{
    show_ = &Show;
    source_ = Name;
    lbCopyProperties->setText(QString(LCopyPropertiesTo).replace(QLatin1Char('%'), Name));
    {
        const QSignalBlocker block(lst);
        lst->clear();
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
    if (!show_)
        return 0;
    return CopyDeviceProperties(*show_, source_, CheckedNames());
}

void TfrmShowSetUpCopyProperties::lstClick() { btOK->setEnabled(!CheckedNames().isEmpty()); }
