/*
 * Builds the fixture reset menu only when it is opened and runs the reset pulse on a timer.
 * RefreshFixResetMenu takes a snapshot of the fixtures as sources_ and empties the menu only when
 * that snapshot or the "all" caption has changed. buildMenu fills the top level on the menu's
 * aboutToShow, and each submenu fills its own items on its own aboutToShow. Choosing an item
 * disables the button, starts pulse_ with the item's channel mask and starts the timer. Each
 * timeout ticks the pulse; when Tick returns true the timer stops and any refresh put off during
 * the pulse is run.
 */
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
    connect(&menu_, &QMenu::aboutToShow, this, Guard("mnuFixReset", [this] { buildMenu(); }));
    button_.setEnabled(false);
}

// The menu opens at the button's bottom-left corner, mapped to screen coordinates.
void TFixReset::btFixResetClick() { menu_.popup(button_.mapToGlobal(QPoint(0, button_.height()))); }

void TFixReset::RefreshFixResetMenu()
{
    // Rebuilding during a pulse is put off. tmrFixResetTimer runs it when the pulse ends, so the
    // button stays disabled until then.
    if (tmrFixReset->isActive()) {
        FRefreshFixResetMenuAtTimerDisable = true;
        return;
    }
    FRefreshFixResetMenuAtTimerDisable = false;
    std::vector<TFixResetSource> sources = FixResetSources(devices_);
    // An unchanged fixture set keeps the menu that was already built. Comparing the caption too
    // means a language change also forces a rebuild.
    if (sources != sources_ || allCaption_ != LFixResetAll) {
        sources_ = std::move(sources);
        allCaption_ = LFixResetAll;
        clearMenu();
    }
    button_.setEnabled(!devices_.empty());
}

void TFixReset::clearMenu()
{
    // The top items belong to the menu and go with clear(); the submenus, with
    // their items, are children of the menu and go after it.
    menu_.clear();
    for (QMenu* sub : menu_.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    built_ = false;
}

void TFixReset::addItem(QMenu& Into, const TFixResetEntry& Entry)
{
    auto* item = new TFixResetMenuItem(&Into);
    item->setText(menuText(Entry.Caption));
    item->Channels = Entry.Channels;
    item->SetOnFixReset([this](TFixResetMenuItem* i) { OnFixReset(i); });
    Into.addAction(item);
}

void TFixReset::buildMenu()
{
    // built_ stops the entries from being added again each time the menu opens. With no sources
    // the menu stays empty.
    if (built_ || sources_.empty())
        return;
    built_ = true;
    addItem(menu_, FixResetAllEntry(sources_, allCaption_));
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        auto* sub = new QMenu(menuText(sources_[i].Title), &menu_);
        // The submenu's index is captured by value, and fillSubmenu checks it against the current
        // sources_.
        connect(sub, &QMenu::aboutToShow, this, Guard("mnuFixReset", [this, sub, i] { fillSubmenu(*sub, i); }));
        menu_.addMenu(sub);
    }
}

void TFixReset::fillSubmenu(QMenu& Sub, std::size_t Fixture)
{
    // A submenu that already has items was filled on an earlier opening.
    if (!Sub.isEmpty() || Fixture >= sources_.size())
        return;
    for (const TFixResetEntry& e : FixResetFixtureEntries(sources_[Fixture], allCaption_).Entries)
        addItem(Sub, e);
}

void TFixReset::OnFixReset(TFixResetMenuItem* Item)
{
    if (!Item)
        return;
    // The button stays disabled until the pulse ends.
    button_.setEnabled(false);
    pulse_.Start(FixResetMask(Item->Channels));
    tmrFixReset->start();
}

void TFixReset::tmrFixResetTimer()
{
    if (!pulse_.Tick())
        return;
    tmrFixReset->stop();
    // If a refresh was put off, it decides the button's state itself: the button is enabled only
    // when there are fixtures.
    if (FRefreshFixResetMenuAtTimerDisable)
        RefreshFixResetMenu();
    else
        button_.setEnabled(true);
}
