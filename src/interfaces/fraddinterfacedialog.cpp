/*
 * Builds one dialog with the address, serial and universe rows all hidden. Each Execute call shows
 * the rows its kind needs, runs the dialog modally and, on OK, copies the entry into IPAddress,
 * SerialPort or Universe. Both buttons and Escape pass through done, which turns down OK while the
 * OK button is disabled.
 */
#include "interfaces/fraddinterfacedialog.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "interfaces/hardwaredetect.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmAddInterfaceDialog::TfrmAddInterfaceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddInterfaceDialog"));
    setWindowTitle(LFrAddInterfaceCaption);

    auto* grid = new QGridLayout(this);
    lbIP = new QLabel(LFrAddInterfaceLbIP, this);
    lbIP->setObjectName(QStringLiteral("lbIP"));
    edIP = new QLineEdit(QString::fromLatin1(DEFAULT_IP_ADDRESS), this);
    edIP->setObjectName(QStringLiteral("edIP"));
    lbSerial = new QLabel(LFrAddInterfaceLbSerial, this);
    lbSerial->setObjectName(QStringLiteral("lbSerial"));
    cbComPort = new QComboBox(this);
    cbComPort->setObjectName(QStringLiteral("cbComPort"));
    lbUniverse = new QLabel(QStringLiteral("Art-Net ") + LUniverse, this);
    lbUniverse->setObjectName(QStringLiteral("lbUniverse"));
    cbUniverse = new QComboBox(this);
    cbUniverse->setObjectName(QStringLiteral("cbUniverse"));
    // The universe's list position is its number: position 3 is universe 3.
    for (int u = 0; u <= 15; ++u)
        cbUniverse->addItem(QString::number(u));
    cbUniverse->setCurrentIndex(0);
    // Every row stays hidden until an Execute call shows the ones it uses.
    for (QWidget* w : {static_cast<QWidget*>(lbIP), static_cast<QWidget*>(edIP), static_cast<QWidget*>(lbSerial),
                       static_cast<QWidget*>(cbComPort), static_cast<QWidget*>(lbUniverse),
                       static_cast<QWidget*>(cbUniverse)})
        w->hide();
    grid->addWidget(lbIP, 0, 0);
    grid->addWidget(edIP, 0, 1);
    grid->addWidget(lbSerial, 1, 0);
    grid->addWidget(cbComPort, 1, 1);
    grid->addWidget(lbUniverse, 2, 0);
    grid->addWidget(cbUniverse, 2, 1);

    btOK = new QPushButton(LOk, this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(LCancel, this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // A fixed dialog border: the window keeps the size its shown controls need.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(edIP, &QLineEdit::textChanged, this, &TfrmAddInterfaceDialog::edIPChange);
    // Both buttons go through the overridden done, so the OK check applies to a click too.
    connect(btOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    PutAccelInForm(this);
}

// OK is enabled only when CheckIPAddress gives a value.
void TfrmAddInterfaceDialog::edIPChange() { btOK->setEnabled(CheckIPAddress(edIP->text()).has_value()); }

void TfrmAddInterfaceDialog::done(int result)
{
    // Return in the address edit must not confirm an address OK refuses.
    if (result == mrOk && !btOK->isEnabled())
        return;
    QDialog::done(result);
}

// Escape and closing the window finish as Cancel, through done.
void TfrmAddInterfaceDialog::reject() { done(mrCancel); }

bool TfrmAddInterfaceDialog::run() { return ExecModal(*this) == mrOk; }

bool TfrmAddInterfaceDialog::ExecuteIP()
{
    lbIP->show();
    edIP->show();
    // textChanged fires only on edits, so OK is set here to match the starting address.
    edIPChange();
    if (!run())
        return false;
    // OK is accepted only for an address CheckIPAddress turned down, so the value holds here.
    IPAddress = CheckIPAddress(edIP->text()).value_or(edIP->text());
    return true;
}

bool TfrmAddInterfaceDialog::executeArtNet()
{
    lbIP->hide();
    edIP->hide();
    lbUniverse->show();
    cbUniverse->show();
    edIP->setText(QStringLiteral("0.0.0.0"));
    if (!run())
        return false;
    IPAddress = edIP->text();
    // The list position is the universe number.
    Universe = cbUniverse->currentIndex();
    return true;
}

bool TfrmAddInterfaceDialog::ExecuteArtNetServer() { return executeArtNet(); }

bool TfrmAddInterfaceDialog::ExecuteArtNetNode() { return executeArtNet(); }

bool TfrmAddInterfaceDialog::ExecuteSerial()
{
    lbSerial->show();
    cbComPort->show();
    cbComPort->clear();
    // Entries COM0..COM15; the position in the list is the number.
    for (int n = 0; n <= 15; ++n)
        cbComPort->addItem(QStringLiteral("COM%1").arg(n));
    cbComPort->setCurrentIndex(0);
    // No address is checked here, so OK is enabled outright.
    btOK->setEnabled(true);
    if (!run())
        return false;
    SerialPort = cbComPort->currentIndex();
    return true;
}
