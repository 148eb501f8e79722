/*
 * Shows the general options as a checkable list of seven items and copies the ticks back on OK.
 * The constructor builds the list and the OK and Cancel buttons, whose results mrOk and mrCancel
 * are what Config compares the modal run against.
 */
#include "mainwindow/frconfig.h"

#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "mainwindow/settings.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

TfrmConfig::TfrmConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(LOptionsWindow);
    resize(420, 220);
    auto* l = new QVBoxLayout(this);
    check = new QListWidget(this);
    check->setObjectName(QStringLiteral("check"));
    l->addWidget(check, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOk = new TBitBtn(LOk, this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new TBitBtn(LCancel, this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    l->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    PutAccelInForm(this);
}

bool TfrmConfig::Config(TGeneralOptions& Options)
{
    // texts and ticks are parallel by index, and that index is also the list row read back below;
    // the first two are program-wide settings, the rest come from Options.
    const QString texts[7] = {LOptionsTCPUDPServer,  LOptionsShowDMXAsPercent, LOptionsReloadLastShow,
                              LOptionsLockSplitters, LOptionsLockDevices,      LOptionsShowPagePanel,
                              LOptionsShowSceneNames};
    const bool ticks[7] = {WPTcpUdpServerActive,
                           WPShowDMXAsPercent,
                           Options.ReloadShow,
                           Options.LockSplitters,
                           Options.LockDevices,
                           Options.StagePanel,
                           Options.ShowSceneNames};
    // Clearing first keeps the list at exactly seven rows when Config runs again, so rows 0..6
    // match the arrays.
    check->clear();
    for (int i = 0; i < 7; ++i) {
        auto* item = new QListWidgetItem(texts[i], check);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    // On Cancel nothing is written, so Options and the two program-wide settings keep their old
    // values.
    if (ExecModal(*this) != mrOk)
        return false;
    auto ticked = [this](int i) { return check->item(i)->checkState() == Qt::Checked; };
    WPTcpUdpServerActive = ticked(0);
    WPShowDMXAsPercent = ticked(1);
    Options.ReloadShow = ticked(2);
    Options.LockSplitters = ticked(3);
    Options.LockDevices = ticked(4);
    Options.StagePanel = ticked(5);
    Options.ShowSceneNames = ticked(6);
    return true;
}
