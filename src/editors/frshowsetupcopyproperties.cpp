#include "editors/frshowsetupcopyproperties.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TfrmShowSetUpCopyProperties::TfrmShowSetUpCopyProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowSetUpCopyProperties"));
    lbCopyProperties = new QLabel(this);
    lbCopyProperties->setObjectName(QStringLiteral("lbCopyProperties"));
    lbCopyProperties->setTextFormat(Qt::PlainText);
    lst = new QListWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    btOK = new QPushButton(this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btOK->setEnabled(false);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbCopyProperties);
    main->addWidget(lst, 1);
    main->addLayout(buttons);
    resize(360, 420);

    setWindowTitle(LCopyProperties);
    btOK->setText(LOk);
    btCancel->setText(LCancel);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(lst, &QListWidget::itemChanged, this, &TfrmShowSetUpCopyProperties::lstClick);
    connect(btOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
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
        for (const TCopyCandidate& c : CopyPropertiesCandidates(Show.Devices, Name)) {
            auto* item = new QListWidgetItem(c.Name, lst);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(c.Checked ? Qt::Checked : Qt::Unchecked);
        }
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
    QStringList names;
    for (int i = 0; i < lst->count(); ++i)
        if (lst->item(i)->checkState() == Qt::Checked)
            names << lst->item(i)->text();
    return names;
}

int TfrmShowSetUpCopyProperties::Apply()
{
    if (!show_)
        return 0;
    return CopyDeviceProperties(*show_, source_, CheckedNames());
}

void TfrmShowSetUpCopyProperties::lstClick() { btOK->setEnabled(!CheckedNames().isEmpty()); }
