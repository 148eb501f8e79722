#pragma once
// Channel groups: named sets of channels that program filters and state overrides
// select by name. The show holds one TGroups, stored as its "channelgroups" section.

#include "common/dmxpublic.h"

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class TGroup {
public:
    QString GroupName;
    // 1 = the channel belongs to the group, 0 = it does not; nothing else is stored.
    TChannelArray<std::uint8_t, CHANNEL_COUNT> ChannelState;

    // Reads one group element; a membership text of any length but 4096 gives no members.
    void Define(pugi::xml_node pXMLNode);
    // Appends one "group" element to pXMLNode.
    void GetXML(pugi::xml_node pXMLNode) const;
};

class TGroups {
public:
    // In insertion order; names need not be unique, lookups take the first match.
    std::vector<std::unique_ptr<TGroup>> ChannelGroups;

    void Add(std::unique_ptr<TGroup> pChannelGroup);
    TGroup* Add(const QString& pGroupName);
    // Removes the first group named exactly pChannelName (letter case counts).
    void Remove(const QString& pChannelName);
    // The first group whose name matches with ASCII letters compared in upper case.
    TGroup* GetGroup(const QString& pGroupName) const;
    std::int32_t GetGroupID(const QString& pGroupName) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(ChannelGroups.size()); }
    void Clear() { ChannelGroups.clear(); }

    // Appends one group per element child; the collection is not emptied first.
    void Define(pugi::xml_node pXMLNode);
    void GetXML(pugi::xml_node pXMLNode) const;

    // Move (copy) the membership of a block of channels in every group; channels of
    // either block outside 1..4096 are skipped. Both return the number of groups.
    std::int32_t ChangeGroupChannel(std::int32_t OChannel, std::int32_t DestChannel, std::int32_t ChannelCount);
    std::int32_t DuplicateGroupChannel(std::int32_t OChannel, std::int32_t DestChannel, std::int32_t ChannelCount);
};

