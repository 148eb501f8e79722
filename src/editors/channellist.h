#pragma once
// What the filter and override editors show: the channels a mask marks, and which
// names of a check list a stored list of names ticks.

#include "common/dmxpublic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TGroups;

// The channels of a mask, in channel order. With a cap (> 0) the scan stops at
// the first marked channel past the cap and Truncated says so.
struct TChannelRows {
    QList<std::int32_t> Channels;
    bool Truncated = false;
};
TChannelRows MaskedChannels(const TChannelFlags& Mask, std::int32_t Cap = 0);
TChannelRows MaskedChannels(const TDMXArray& Mask, std::int32_t Cap = 0);

// For each item, whether Names holds it exactly (letter case counts): a stored
// name that is no item ticks nothing.
QList<bool> TickedByExactName(const QStringList& Items, const QStringList& Names);

// The items ticked, top to bottom.
QStringList TickedNames(const QStringList& Items, const QList<bool>& Ticked);

// Runs the channel groups editor on the show's groups and returns when it closes.
// The filter and override editors take one from their caller; without one their
// groups button does nothing.
using TChannelGroupsEditor = std::function<void(TGroups& Groups)>;
