#pragma once
// Channel patches: the program-wide patch lists that the active patch profile fills,
// and the patch step the output drivers apply to every channel they send.

#include "common/dmxpublic.h"

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

struct regChannelPatchListOrigin {
    std::uint8_t DestinationUniverse = 0;
    std::uint16_t DestinationChannel = 0;
    bool Patched = false;
};

struct regChannelPatchListDestination {
    bool Patched = false;
    // The value its origin carried the last time a driver sent the origin.
    std::uint8_t Value = 0;
};

// Marked only through AddChannelPatch and cleared through ResetChannelPatchList.
extern TChannelArray<regChannelPatchListOrigin, CHANNEL_COUNT> ChannelPatchListOrigin;
extern TChannelArray<regChannelPatchListDestination, CHANNEL_COUNT> ChannelPatchListDestination;

// Every entry unpatched with all numbers 0: no patch at all.
void ResetChannelPatchList();

// Marks one patch item in the lists, as making a profile active does for each of its
// items in order: origin and destination both set mark the origin; a destination set
// marks the destination, whatever the origin; channels outside 1..4096 mark nothing.
void AddChannelPatch(int OriginChannel, int DestinationChannel);

// The value a driver sends for an absolute channel, reading ChannelOut: a patched
// origin hands its value to its destination's entry and sends 0; a patched
// destination sends the value its origin last handed over. Channels outside
// 1..4096 (a window past the channel space) send 0.
std::uint8_t PatchedChannelValue(int Channel);

// The patched values of Count channels from StartChannel on, in ascending channel
// order, into Out[0..Count-1].
void PatchChannelWindow(int StartChannel, std::uint8_t* Out, int Count);

// Patch profiles: the show's named lists of origin-to-destination patches, stored
// as its "patchprofiles" section. At most one is active; making one active copies
// it into the program-wide lists above, so later edits reach the output only when
// it is made active again.

class TchannelPatchProfileItem {
public:
    std::uint16_t OriginChannel = 0;      // absolute, 1..4096 (0 only from a file that lacks it)
    std::uint16_t DestinationChannel = 0; // absolute, 1..4096 (0 likewise)

    // Sets "oC" and "dC" on the element the caller created.
    void GetXML(pugi::xml_node Node) const;
    // Reads "oC" and "dC" (missing: 0); 4097..65535 is taken as 4096. A negative
    // number or one above 65535 stops the reading with std::out_of_range.
    void Define(pugi::xml_node Node);
};

class TchannelPatchProfile {
public:
    QString Name; // at most 255 characters
    // In the order added or read; the profile owns its items. The editor keeps
    // origins and destinations unique; a profile read from a file is taken as it is.
    std::vector<TchannelPatchProfileItem> Items;

    // Sets "name" on the element the caller created and appends one "item" per item.
    void GetXML(pugi::xml_node Node) const;
    // Name from "name"; the items are replaced by one per element child, whatever its name.
    void Define(pugi::xml_node Node);
    // Fills the program-wide lists from this profile alone.
    void LoadProfile() const;
};

class TchannelPatchProfiles {
public:
    TchannelPatchProfiles() = default;
    TchannelPatchProfiles(const TchannelPatchProfiles&) = delete;
    TchannelPatchProfiles& operator=(const TchannelPatchProfiles&) = delete;

    // In the order added or read; the list owns its profiles.
    std::vector<std::unique_ptr<TchannelPatchProfile>> ProfilesList;
    // None, or a profile of ProfilesList. Set it through the Set... calls so that
    // the program-wide lists follow.
    TchannelPatchProfile* ActiveChannelPatchProfile = nullptr;

    std::int32_t Count() const { return static_cast<std::int32_t>(ProfilesList.size()); }
    // Appends a new empty profile with that name (cut to 255 characters).
    TchannelPatchProfile* Add(const QString& Name);
    // Removes and frees Profile when it is in the list; the active profile is made
    // inactive (lists reset) before it goes.
    void Remove(const TchannelPatchProfile* Profile);
    // Frees every profile and makes none active, with the lists reset: a new show.
    void Clear();

    // The first profile whose name equals Name with only a-z folded to upper case.
    // The empty name finds the first unnamed profile.
    TchannelPatchProfile* GetChannelPatchProfileByName(const QString& Name) const;
    // Found: that profile becomes active and fills the lists. Not found: none is
    // active and the lists are reset.
    void SetActiveChannelPatchProfile(const QString& Name);
    // The selector's "none": no profile active, whatever the profiles are named.
    void SetNoActiveChannelPatchProfile();

    // Fills the "patchprofiles" element that the caller created: one "profile" per
    // profile, then "activeChannelPatch" when a profile is active.
    void GetXML(pugi::xml_node Node) const;
    // Replaces every profile with one per element child, then activates the profile
    // that "activeChannelPatch" names (the empty name when it is missing). A range
    // error stops the reading with std::out_of_range; no profile is active then.
    void Define(pugi::xml_node Node);
};
