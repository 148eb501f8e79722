/*
 * Turns a channel filter's selection into a per-channel mask and a one-line text, and applies the
 * mask when a scene is written into an output array. The selection is all channels, or named
 * fixtures and channel groups joined by OR or AND, with an optional greater-than-0 rule. Every
 * change of the selection, whether by text or by setter, ends in RefreshDescription, which
 * rebuilds Description and FAsText, and in RefreshMask, which rebuilds Mask and the all-selected
 * flag that ProcessDMXData's copy path reads. WDeviceList and WGroups must be set before the mask
 * is refreshed; without them only an all-channel selection selects anything.
 */
#include "show/classfilter.h"

#include "common/classdoublelist.h"
#include "common/language.h"
#include "show/classchannelgroup.h"

#include <algorithm>
#include <cstring>

namespace {

// Takes the text before the first ";" from rest; with no ";" left the field is
// empty and rest stays as it is.
QString takeField(QString& rest)
{
    const qsizetype at = rest.indexOf(QLatin1Char(';'));
    if (at < 0)
        return {};
    QString field = rest.left(at);
    rest.remove(0, at + 1);
    return field;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Replaces every entry equal to oldName, with letter case counting, and reports whether any
// changed so the caller can skip a rebuild.
bool renameEntries(QStringList& list, const QString& oldName, const QString& newName)
{
    bool changed = false;
    for (QString& entry : list)
        if (entry == oldName) {
            entry = newName;
            changed = true;
        }
    return changed;
}

} // namespace

void TFilter::SetAsText(const QString& Value)
{
    FAsText = Value;
    if (Value.isEmpty()) {
        FIsOr = true;
        FAllChannels = false;
        WDeviceNames.clear();
        WGroupNames.clear();
        FGreaterThan0 = false;
    } else {
        QString rest = Value;
        // The fields are, in order: AND flag, all-channels flag, fixture names, group names,
        // greater-than-0 flag. Only "1" counts as set, so a missing or other first field means OR.
        // For example, "1;0;A,B;G;1;" gives AND over fixtures A and B with group G, skipping
        // zeros.
        FIsOr = takeField(rest) != QLatin1String("1");
        FAllChannels = takeField(rest) == QLatin1String("1");
        WDeviceNames = CommaTextToStrings(takeField(rest));
        WGroupNames = CommaTextToStrings(takeField(rest));
        FGreaterThan0 = takeField(rest) == QLatin1String("1");
    }
    // FAsText was set to Value above, but RefreshDescription rebuilds it from the parsed fields,
    // so it ends in canonical form, or empty when nothing is selected.
    RefreshDescription();
    RefreshMask();
}

void TFilter::SetAllChannels(bool AValue)
{
    if (FAllChannels == AValue)
        return;
    FAllChannels = AValue;
    RefreshDescription();
    RefreshMask();
}

void TFilter::SetGreaterThan0(bool AValue)
{
    if (FGreaterThan0 == AValue)
        return;
    FGreaterThan0 = AValue;
    RefreshDescription();
    RefreshMask();
}

void TFilter::SetIsOr(bool AValue)
{
    if (FIsOr == AValue)
        return;
    FIsOr = AValue;
    RefreshDescription();
    RefreshMask();
}

void TFilter::ClearFilter()
{
    SetAsText(QString());
}

void TFilter::Duplicate(TFilter* Target) const
{
    // Copies through the text form, so Target keeps its own fixture and group lists and builds its
    // mask against them; a null Target is ignored.
    if (Target)
        Target->SetAsText(FAsText);
}

void TFilter::RefreshMask()
{
    refreshMask();
    const bool* mask = Mask.data();
    FSelectsAll = std::all_of(mask, mask + CHANNEL_COUNT, [](bool on) { return on; });
}

void TFilter::refreshMask()
{
    if (FAllChannels) {
        // Built once, on first use; assigning it makes every all-channel filter share one block,
        // and the name lists are not consulted.
        static const TSharedChannelFlags everyChannel = [] {
            TSharedChannelFlags all;
            all.fill(true);
            return all;
        }();
        Mask = everyChannel;
        return;
    }
    TChannelFlags mask;
    std::int64_t fixtureChannels = 0;
    if (WDeviceList && !WDeviceNames.isEmpty()) {
        const TKeyIndex names(WDeviceNames);
        for (const auto& device : *WDeviceList) {
            if (!device || !names.Contains(device->DeviceName))
                continue;
            // A fixture read from a damaged file may reach outside the channel space.
            const std::int64_t first = std::max<std::int64_t>(1, device->StartChannel);
            // Computed in 64 bits so a large start plus count cannot overflow. For example, start
            // CHANNEL_COUNT-1 with 4 channels is cut at CHANNEL_COUNT; a count of 0 or less gives
            // last < first and no channel.
            const std::int64_t last = std::min<std::int64_t>(
                CHANNEL_COUNT, static_cast<std::int64_t>(device->StartChannel) + device->ChannelCount - 1);
            for (std::int64_t c = first; c <= last; ++c) {
                mask[static_cast<int>(c)] = true;
                ++fixtureChannels;
            }
        }
    }
    // Without groups, the group stage would change nothing.
    if (!WGroupNames.isEmpty()) {
        TChannelFlags groupMask;
        if (WGroups) {
            for (const QString& name : WGroupNames) {
                const TGroup* group = WGroups->GetGroup(name);
                if (!group)
                    continue;
                for (int c = 1; c <= CHANNEL_COUNT; ++c)
                    if (group->ChannelState[c] != 0)
                        groupMask[c] = true;
            }
        }
        // AND applies only when the fixture stage selected something; otherwise the groups are
        // OR-ed into the empty mask, so an AND filter with no matching fixture still selects its
        // groups' channels.
        if (!FIsOr && fixtureChannels > 0) {
            for (int c = 1; c <= CHANNEL_COUNT; ++c)
                mask[c] = mask[c] && groupMask[c];
        } else {
            for (int c = 1; c <= CHANNEL_COUNT; ++c)
                mask[c] = mask[c] || groupMask[c];
        }
    }
    // A filter that selects nothing holds no block.
    const bool* selected = mask.data();
    if (std::any_of(selected, selected + CHANNEL_COUNT, [](bool on) { return on; }))
        Mask = mask;
    else
        Mask.fill(false);
}

void TFilter::RefreshDescription()
{
    const qsizetype f = WDeviceNames.size();
    const qsizetype g = WGroupNames.size();
    QString text;
    if (FAllChannels) {
        text = LAllChannels;
    } else if (f > 0 && g == 0) {
        text = QStringLiteral("(%1) ").arg(f) + LFixtures;
    } else if (f == 0 && g > 0) {
        text = QStringLiteral("(%1) ").arg(g) + LGroups;
    } else if (f > 0 && g > 0) {
        text = QStringLiteral("(%1) ").arg(f) + LFixtures + QLatin1Char(' ') + (FIsOr ? LOr : LAnd) +
               QLatin1Char(' ') + QStringLiteral(" (%1) ").arg(g) + LGroups;
    }
    if (FGreaterThan0 && !text.isEmpty())
        text += QStringLiteral(" (>0)");
    Description = ShortText(text);
    // Decided by the selection, not by the description, whose texts may be empty
    // before a language is chosen.
    if (!FAllChannels && f == 0 && g == 0) {
        // Greater-than-0 on its own keeps no text, so a later SetAsText of this text gives the
        // empty text's defaults.
        FAsText.clear();
        return;
    }
    // The fields are written in the order SetAsText reads them, each ending in ';'. The name lists
    // are written even while all channels is set, so they survive a text round trip.
    FAsText = flag(!FIsOr) + QLatin1Char(';') + flag(FAllChannels) + QLatin1Char(';') +
              StringsToCommaText(WDeviceNames) + QLatin1Char(';') + StringsToCommaText(WGroupNames) +
              QLatin1Char(';') + flag(FGreaterThan0) + QLatin1Char(';');
}

void TFilter::ProcessDMXData(TDMXArray& DMX, const TDMXArray& DMX_Scene) const
{
    // The __restrict pointers below promise that the two arrays do not overlap; the same array
    // passed twice is handled here instead.
    if (&DMX == &DMX_Scene)
        return; // every selected channel already holds its own value
    const std::uint8_t* __restrict scene = DMX_Scene.data();
    std::uint8_t* __restrict out = DMX.data();
    if (FSelectsAll && !FGreaterThan0) {
        std::memcpy(out, scene, CHANNEL_COUNT);
        return;
    }
    // The mask's bools are bytes of 0 or 1; one select per channel, no branch.
    const auto* __restrict mask = reinterpret_cast<const std::uint8_t*>(Mask.data());
    // A scene value of 0 leaves the output as it was; for example, a selected channel with scene 0
    // and output 80 stays 80.
    if (FGreaterThan0) {
        for (int i = 0; i < CHANNEL_COUNT; ++i)
            out[i] = (mask[i] != 0 && scene[i] != 0) ? scene[i] : out[i];
    } else {
        for (int i = 0; i < CHANNEL_COUNT; ++i)
            out[i] = mask[i] != 0 ? scene[i] : out[i];
    }
}

void TFilter::RenameDevice(const QString& pOldName, const QString& pNewName)
{
    // Only the description is rebuilt; the mask holds channel numbers, which a rename does not
    // change.
    if (renameEntries(WDeviceNames, pOldName, pNewName))
        RefreshDescription();
}

void TFilter::RenameGroup(const QString& pOldName, const QString& pNewName)
{
    if (renameEntries(WGroupNames, pOldName, pNewName))
        RefreshDescription();
}
