#pragma once
// The fixture reset, apart from its menu widgets: which channels each menu entry
// resets, and the pulse that holds them at 255 for one timer period, at 0 for the
// next, and then hands them back (through ChannelReset and ChannelResetValue,
// which the final merge applies).

#include "common/dmxpublic.h"
#include "show/classdevice.h"

#include <QString>
#include <QStringList>

#include <vector>

// A run of channels, both ends included. Channels outside 1..4096 reset nothing.
struct TChannelRange {
    std::int64_t First = 0;
    std::int64_t Last = -1;
    bool operator==(const TChannelRange&) const = default;
};

// One entry of the menu: its caption and the channels it resets.
struct TFixResetEntry {
    QString Caption;
    std::vector<TChannelRange> Channels;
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

// What the menu is made of, taken from the fixtures when the menu is refreshed and
// turned into entries only when the menu (or a fixture's submenu) is opened.
struct TFixResetSource {
    QString Title;
    TChannelRange Channels;
    QStringList ChannelDesc;
    bool operator==(const TFixResetSource&) const = default;
};
std::vector<TFixResetSource> FixResetSources(const TDeviceList& Devices);
TFixResetEntry FixResetAllEntry(const std::vector<TFixResetSource>& Sources, const QString& AllCaption);
TFixResetFixture FixResetFixtureEntries(const TFixResetSource& Source, const QString& AllCaption);

// The whole menu for the show's fixtures; AllCaption is the "all channels" text.
TFixResetMenuModel BuildFixResetMenu(const TDeviceList& Devices, const QString& AllCaption);

// The channels of Ranges as a pulse takes them (1 = reset); those outside 1..4096
// are left out.
TDMXArray FixResetMask(const std::vector<TChannelRange>& Ranges);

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
