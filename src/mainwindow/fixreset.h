#pragma once
// The fixture reset, apart from its menu widgets: which channels each menu entry
// resets, and the pulse that holds them at 255 for one timer period, at 0 for the
// next, and then hands them back (through ChannelReset and ChannelResetValue,
// which the final merge applies).

#include "common/dmxpublic.h"
#include "show/classdevice.h"

#include <QString>

#include <vector>

// One entry of the menu: its caption and the channels it resets (1 = reset).
struct TFixResetEntry {
    QString Caption;
    TDMXArray ChannelMask;
};

// One fixture's submenu: its "Todos" first, then one entry per described channel.
struct TFixResetFixture {
    QString Title;
    std::vector<TFixResetEntry> Entries;
};

struct TFixResetMenuModel {
    TFixResetEntry All; // every channel of every fixture
    std::vector<TFixResetFixture> Fixtures; // in fixture-list order
};

// The menu for the show's fixtures; AllCaption is the "all channels" text.
// Channels outside 1..4096 are left out of every mask.
TFixResetMenuModel BuildFixResetMenu(const TDeviceList& Devices, const QString& AllCaption);

// The pulse's phases. Each Tick is one period of the reset timer.
class TFixResetPulse {
public:
    ~TFixResetPulse();

    // Flags the masked channels at 255 (phase 1).
    void Start(const TDMXArray& Mask);
    // Phase 1 -> 0 on the flagged channels; phase 2 -> the pulse ends. Returns true
    // at the tick that ends the pulse.
    bool Tick();
    bool Running() const { return FFixResetState == 1 || FFixResetState == 2; }
    std::int32_t State() const { return FFixResetState; }

private:
    // 0 idle, 1 after the start, 2 after the first tick, 3 and on after the end.
    std::int32_t FFixResetState = 0;
};
