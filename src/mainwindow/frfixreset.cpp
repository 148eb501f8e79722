#include "mainwindow/frfixreset.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"

#include <QMenu>
#include <QTimer>

namespace {

// Fixture names and descriptions are shown as they are, "&" included.
QString menuText(QString Text) { return Text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

} // namespace

TFixResetMenuItem::TFixResetMenuItem(QObject* parent) : QAction(parent)
{
    connect(this, &QAction::triggered, this, Guard("OnFixReset", [this] { OnClickFixReset(); }));
}

void TFixResetMenuItem::OnClickFixReset()
{
    if (FOnFixReset)
        FOnFixReset(this);
}

TFixReset::TFixReset(QObject* parent, TSpeedButton& Button, QMenu& Menu, const TDeviceList& Devices)
    : QObject(parent), button_(Button), menu_(Menu), devices_(Devices)
{
    tmrFixReset = new QTimer(this);
    tmrFixReset->setInterval(10000);
    connect(tmrFixReset, &QTimer::timeout, this, Guard("tmrFixReset", [this] { tmrFixResetTimer(); }));
    connect(&button_, &QToolButton::clicked, this, Guard("btFixReset", [this] { btFixResetClick(); }));
    button_.setEnabled(false);
}

void TFixReset::btFixResetClick() { menu_.popup(button_.mapToGlobal(QPoint(0, button_.height()))); }

void TFixReset::RefreshFixResetMenu()
{
    if (tmrFixReset->isActive()) {
        FRefreshFixResetMenuAtTimerDisable = true;
        return;
    }
    FRefreshFixResetMenuAtTimerDisable = false;
    // The top items belong to the menu and go with clear(); the submenus, with
    // their items, are children of the menu and go after it.
    menu_.clear();
    for (QMenu* sub : menu_.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    if (devices_.empty()) {
        button_.setEnabled(false);
        return;
    }
    button_.setEnabled(true);
    const TFixResetMenuModel model = BuildFixResetMenu(devices_, LFixResetAll);
    auto addItem = [this](QMenu& into, const TFixResetEntry& entry) {
        auto* item = new TFixResetMenuItem(&into);
        item->setText(menuText(entry.Caption));
        item->ChannelMask = entry.ChannelMask;
        item->SetOnFixReset([this](TFixResetMenuItem* i) { OnFixReset(i); });
        into.addAction(item);
    };
    addItem(menu_, model.All);
    for (const TFixResetFixture& f : model.Fixtures) {
        auto* sub = new QMenu(menuText(f.Title), &menu_);
        for (const TFixResetEntry& e : f.Entries)
            addItem(*sub, e);
        menu_.addMenu(sub);
    }
}

void TFixReset::OnFixReset(TFixResetMenuItem* Item)
{
    if (!Item)
        return;
    button_.setEnabled(false);
    pulse_.Start(Item->ChannelMask);
    tmrFixReset->start();
}

void TFixReset::tmrFixResetTimer()
{
    if (!pulse_.Tick())
        return;
    tmrFixReset->stop();
    if (FRefreshFixResetMenuAtTimerDisable)
        RefreshFixResetMenu();
    else
        button_.setEnabled(true);
}
