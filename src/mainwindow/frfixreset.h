#pragma once
// The fixture reset: the toolbar button's menu ("Todos" for every fixture, then a
// submenu per fixture with its own "Todos" and one item per described channel),
// and the pulse an item starts on the reset timer: its channels at 255 for ten
// seconds, at 0 for ten more, then back to normal output.

#include "common/dmxpublic.h"
#include "mainwindow/fixreset.h"

#include <QAction>
#include <QObject>

#include <functional>
#include <vector>

class QMenu;
class QTimer;
class TSpeedButton;

// A menu item that resets the channels of its ranges.
class TFixResetMenuItem : public QAction {
    Q_OBJECT
public:
    using TFixResetEvent = std::function<void(TFixResetMenuItem*)>;
    explicit TFixResetMenuItem(QObject* parent);

    std::vector<TChannelRange> Channels;
    void SetOnFixReset(TFixResetEvent Value) { FOnFixReset = std::move(Value); }

private:
    void OnClickFixReset();
    TFixResetEvent FOnFixReset;
};

class TFixReset : public QObject {
    Q_OBJECT
public:
    // The button and the menu are the toolbar's; Devices is the show's list. None owned.
    TFixReset(QObject* parent, TSpeedButton& Button, QMenu& Menu, const TDeviceList& Devices);

    QTimer* tmrFixReset; // 10 s, off at start

    // Opens the menu under the button.
    void btFixResetClick();
    // Takes the fixtures the menu offers; while a pulse runs, only once it ends. The
    // menu's entries are made when it opens, and each fixture's when its submenu opens,
    // so a state load or an open costs only a look at the fixtures.
    void RefreshFixResetMenu();
    void OnFixReset(TFixResetMenuItem* Item);
    void tmrFixResetTimer();

    bool Pulsing() const { return pulse_.Running(); }
    std::int32_t FFixResetState() const { return pulse_.State(); }
    bool FRefreshFixResetMenuAtTimerDisable = false;

private:
    void clearMenu();
    void buildMenu();
    void fillSubmenu(QMenu& Sub, std::size_t Fixture);
    void addItem(QMenu& Into, const TFixResetEntry& Entry);

    TSpeedButton& button_;
    QMenu& menu_;
    const TDeviceList& devices_;
    TFixResetPulse pulse_;
    // The fixtures as the last refresh found them, with the caption of its time.
    std::vector<TFixResetSource> sources_;
    QString allCaption_;
    // The menu holds the entries of sources_.
    bool built_ = false;
};
