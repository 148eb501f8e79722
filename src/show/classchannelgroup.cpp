/*
 * Reads, writes and edits the show's channel groups. Each TGroup keeps one membership flag per
 * channel and stores it as a text of CHANNEL_COUNT characters, where character c-1 stands for
 * channel c and '1' marks a member. TGroups owns the groups in list order and finds them by
 * position or by name. It passes moves and copies of a block of channels to every group's flags.
 */
#include "show/classchannelgroup.h"

#include "common/names.h"
#include "common/xmlutil.h"

#include <algorithm>

void TGroup::Define(pugi::xml_node pXMLNode)
{
    GroupName = ShortText(GetAttributeString(pXMLNode, QStringLiteral("name")));
    const QString states = GetAttributeString(pXMLNode, QStringLiteral("channelStates"));
    // Cleared before the length check, so a text of the wrong length leaves no members rather than
    // the previous ones.
    ChannelState.fill(0);
    if (states.size() != CHANNEL_COUNT)
        return;
    // Any character other than '1' reads as not a member; for "1001..." only channels 1 and 4 are
    // members.
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        ChannelState[c] = states[c - 1] == QLatin1Char('1') ? 1 : 0;
}

void TGroup::GetXML(pugi::xml_node pXMLNode) const
{
    QString states(CHANNEL_COUNT, QLatin1Char('0'));
    // Only a stored 1 is written as '1'; any other value is written as '0'.
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (ChannelState[c] == 1)
            states[c - 1] = QLatin1Char('1');
    pugi::xml_node node = AddChild(pXMLNode, QStringLiteral("group"));
    SetAttributeString(node, QStringLiteral("name"), GroupName);
    SetAttributeString(node, QStringLiteral("channelStates"), states);
}

void TGroups::Add(std::unique_ptr<TGroup> pChannelGroup)
{
    // A null group is ignored.
    if (pChannelGroup)
        ChannelGroups.push_back(std::move(pChannelGroup));
}

TGroup* TGroups::Add(const QString& pGroupName)
{
    auto group = std::make_unique<TGroup>();
    group->GroupName = ShortText(pGroupName);
    TGroup* result = group.get();
    ChannelGroups.push_back(std::move(group));
    return result;
}

void TGroups::Remove(const QString& pChannelName)
{
    auto it = std::find_if(ChannelGroups.begin(), ChannelGroups.end(),
                           [&](const auto& g) { return g->GroupName == pChannelName; });
    if (it != ChannelGroups.end())
        ChannelGroups.erase(it);
}

std::int32_t TGroups::GetGroupID(const QString& pGroupName) const
{
    // The index is the position in ChannelGroups; -1 means no group matches, which GetGroup turns
    // into null.
    for (std::size_t i = 0; i < ChannelGroups.size(); ++i)
        if (SameName(ChannelGroups[i]->GroupName, pGroupName))
            return static_cast<std::int32_t>(i);
    return -1;
}

TGroup* TGroups::GetGroup(const QString& pGroupName) const
{
    const std::int32_t id = GetGroupID(pGroupName);
    return id < 0 ? nullptr : ChannelGroups[static_cast<std::size_t>(id)].get();
}

void TGroups::Define(pugi::xml_node pXMLNode)
{
    for (pugi::xml_node child : ElementChildren(pXMLNode)) {
        auto group = std::make_unique<TGroup>();
        group->Define(child);
        ChannelGroups.push_back(std::move(group));
    }
}

void TGroups::GetXML(pugi::xml_node pXMLNode) const
{
    for (const auto& group : ChannelGroups)
        group->GetXML(pXMLNode);
}

std::int32_t TGroups::ChangeGroupChannel(std::int32_t OChannel, std::int32_t DestChannel, std::int32_t ChannelCount)
{
    for (const auto& group : ChannelGroups)
        MoveChannelBlock(group->ChannelState, OChannel, DestChannel, ChannelCount);
    // The group count is returned whether or not any group had members in the block.
    return Count();
}

std::int32_t TGroups::DuplicateGroupChannel(std::int32_t OChannel, std::int32_t DestChannel, std::int32_t ChannelCount)
{
    for (const auto& group : ChannelGroups)
        DuplicateChannelBlock(group->ChannelState, OChannel, DestChannel, ChannelCount);
    return Count();
}
