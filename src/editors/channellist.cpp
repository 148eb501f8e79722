/*
 * Turns a channel mask into the list of marked channel numbers, and maps between the item names of
 * a check list and their ticks; the Qt list helpers build on these functions.
 */
#include "editors/channellist.h"

namespace {

template <typename Array>
TChannelRows masked(const Array& Mask, std::int32_t Cap)
{
    TChannelRows rows;
    // Channels run from 1 to CHANNEL_COUNT, so the mask needs CHANNEL_COUNT + 1 entries and index
    // 0 is never read.
    for (std::int32_t c = 1; c <= CHANNEL_COUNT; ++c) {
        if (!Mask[c])
            continue;
        // Example with Cap 2 and channels 3, 7 and 9 marked: 3 and 7 are appended, then 9 sets
        // Truncated and stops the scan. Truncated is set only when a marked channel is really left
        // out.
        if (Cap > 0 && rows.Channels.size() >= Cap) {
            rows.Truncated = true;
            break;
        }
        rows.Channels.append(c);
    }
    return rows;
}

} // namespace

TChannelRows MaskedChannels(const TChannelFlags& Mask, std::int32_t Cap) { return masked(Mask, Cap); }

TChannelRows MaskedChannels(const TDMXArray& Mask, std::int32_t Cap) { return masked(Mask, Cap); }

QList<bool> TickedByExactName(const QStringList& Items, const QStringList& Names)
{
    QList<bool> ticked;
    ticked.reserve(Items.size());
    for (const QString& item : Items)
        ticked.append(Names.contains(item, Qt::CaseSensitive));
    return ticked;
}

QStringList TickedNames(const QStringList& Items, const QList<bool>& Ticked)
{
    QStringList names;
    // Stops at the shorter list, so a short Ticked leaves the trailing items unticked.
    for (qsizetype i = 0; i < Items.size() && i < Ticked.size(); ++i)
        if (Ticked[i])
            names.append(Items[i]);
    return names;
}
