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

class QMenu;
class QTimer;
class TSpeedButton;

// A menu item that resets the channels of its mask.
class TFixResetMenuItem : public QAction {
    Q_OBJECT
public:
    using TFixResetEvent = std::function<void(TFixResetMenuItem*)>;
    explicit TFixResetMenuItem(QObject* parent);

    TDMXArray ChannelMask; // 1 = reset this channel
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
    // Rebuilds the menu from the fixtures; while a pulse runs, only once it ends.
    void RefreshFixResetMenu();
    void OnFixReset(TFixResetMenuItem* Item);
    void tmrFixResetTimer();

    bool Pulsing() const { return pulse_.Running(); }
    std::int32_t FFixResetState() const { return pulse_.State(); }
    bool FRefreshFixResetMenuAtTimerDisable = false;

private:
    TSpeedButton& button_;
    QMenu& menu_;
    const TDeviceList& devices_;
    TFixResetPulse pulse_;
};
