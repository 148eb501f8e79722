/*
 * Keeps the program-wide patch lists and the step that drivers call to send patched values, and
 * reads, writes and activates the show's patch profiles. Making a profile active resets the lists
 * and marks each item through AddChannelPatch. While any patch is marked, PatchChannelWindow reads
 * each channel through PatchedChannelValue in ascending order. A patched origin deposits its
 * output value into its destination's entry as it is read, so the lists carry values from one send
 * to the next.
 */
#include "show/classchannelpatches.h"

#include "common/names.h"
#include "common/xmlutil.h"

#include <algorithm>
#include <stdexcept>

TChannelArray<regChannelPatchListOrigin, CHANNEL_COUNT> ChannelPatchListOrigin;
TChannelArray<regChannelPatchListDestination, CHANNEL_COUNT> ChannelPatchListDestination;

namespace {
// Whether any entry is marked: without a patch a window is a plain copy of the output,
// which every driver asks for at every send.
bool anyPatch = false;

// Hands ResetChannelPatchList to RegisterGlobalsReset once, during static initialization.
const bool registered = [] {
    RegisterGlobalsReset([] { ResetChannelPatchList(); });
    return true;
}();
} // namespace

void ResetChannelPatchList()
{
    (void)registered;
    ChannelPatchListOrigin.fill(regChannelPatchListOrigin{});
    ChannelPatchListDestination.fill(regChannelPatchListDestination{});
    anyPatch = false;
}

void AddChannelPatch(int OriginChannel, int DestinationChannel)
{
    // An invalid origin with a valid destination marks only the destination: AddChannelPatch(0,
    // 10) makes channel 10 send its stored Value, 0 after a reset, since no origin hands it one.
    if (!TDMXArray::IsChannel(DestinationChannel))
        return;
    if (TDMXArray::IsChannel(OriginChannel)) {
        regChannelPatchListOrigin& origin = ChannelPatchListOrigin[OriginChannel];
        origin.Patched = true;
        origin.DestinationChannel = static_cast<std::uint16_t>(DestinationChannel);
    }
    ChannelPatchListDestination[DestinationChannel].Patched = true;
    anyPatch = true;
}

std::uint8_t PatchedChannelValue(int Channel)
{
    if (!TDMXArray::IsChannel(Channel))
        return 0;
    std::uint8_t v = ChannelOut[Channel];
    const regChannelPatchListOrigin& origin = ChannelPatchListOrigin[Channel];
    // Order matters within a window: with 5 patched to 3, channel 3 is read before 5 and sends the
    // value 5 had at the previous send, while a patch from 3 to 5 passes the current value.
    if (origin.Patched) {
        if (TDMXArray::IsChannel(origin.DestinationChannel))
            ChannelPatchListDestination[origin.DestinationChannel].Value = v;
        v = 0;
    }
    // Checked after the hand-over, so a channel that is both origin and destination sends what its
    // own origin handed it rather than 0.
    const regChannelPatchListDestination& destination = ChannelPatchListDestination[Channel];
    if (destination.Patched)
        v = destination.Value;
    return v;
}

void PatchChannelWindow(int StartChannel, std::uint8_t* Out, int Count)
{
    // The unpatched path is a zero-padded copy of ChannelOut: StartChannel 4090 with Count 10
    // copies channels 4090..4096 into Out[0..6] and zeros Out[7..9]; StartChannel -2 with Count 5
    // zeros Out[0..2] and copies channels 1 and 2 into Out[3..4].
    if (!anyPatch && Count > 0) {
        // Wide enough that no start channel read from a file can overflow.
        const long long first = StartChannel;
        const long long last = first + Count - 1;
        const long long from = std::max(first, 1LL);
        const long long to = std::min(last, static_cast<long long>(CHANNEL_COUNT));
        if (from > to) {
            std::fill(Out, Out + Count, std::uint8_t(0));
            return;
        }
        std::fill(Out, Out + (from - first), std::uint8_t(0));
        std::copy(ChannelOut.data() + (from - 1), ChannelOut.data() + to, Out + (from - first));
        std::fill(Out + (to - first + 1), Out + Count, std::uint8_t(0));
        return;
    }
    // Each read may update a destination entry, so channels go one by one in ascending order; a
    // Count of 0 or less writes nothing.
    for (int k = 0; k < Count; ++k) {
        // Wide enough that no start channel read from a file can overflow.
        const long long channel = static_cast<long long>(StartChannel) + k;
        Out[k] = channel >= 1 && channel <= CHANNEL_COUNT ? PatchedChannelValue(static_cast<int>(channel)) : 0;
    }
}

void TchannelPatchProfileItem::GetXML(pugi::xml_node Node) const
{
    SetAttributeInteger(Node, QStringLiteral("oC"), OriginChannel);
    SetAttributeInteger(Node, QStringLiteral("dC"), DestinationChannel);
}

namespace {
// The channel fields are 16-bit: a number that does not fit is a range error,
// one past the channel space is the last channel.
std::uint16_t readPatchChannel(pugi::xml_node Node, const QString& Name)
{
    const std::int32_t v = GetAttributeInteger(Node, Name);
    if (v < 0 || v > 65535)
        throw std::out_of_range("patch channel out of range: " + Name.toStdString() + "=" + std::to_string(v));
    // For example, 5000 becomes 4096, while -1 or 70000 throws.
    return static_cast<std::uint16_t>(std::min(v, CHANNEL_COUNT));
}
} // namespace

void TchannelPatchProfileItem::Define(pugi::xml_node Node)
{
    // "oU" and "dU" (universes) are never written here; files hold absolute channels.
    OriginChannel = readPatchChannel(Node, QStringLiteral("oC"));
    DestinationChannel = readPatchChannel(Node, QStringLiteral("dC"));
}

void TchannelPatchProfile::GetXML(pugi::xml_node Node) const
{
    SetAttributeString(Node, QStringLiteral("name"), Name);
    for (const TchannelPatchProfileItem& item : Items)
        item.GetXML(AddChild(Node, QStringLiteral("item")));
}

void TchannelPatchProfile::Define(pugi::xml_node Node)
{
    Name = ShortText(GetAttributeString(Node, QStringLiteral("name")));
    // Cleared first; when an item throws, the items read before it stay.
    Items.clear();
    for (pugi::xml_node child : ElementChildren(Node)) {
        TchannelPatchProfileItem item;
        item.Define(child);
        Items.push_back(item);
    }
}

void TchannelPatchProfile::LoadProfile() const
{
    // Reset first, so the lists hold this profile alone; an origin listed twice keeps its later
    // destination, while both destinations stay marked.
    ResetChannelPatchList();
    for (const TchannelPatchProfileItem& item : Items)
        AddChannelPatch(item.OriginChannel, item.DestinationChannel);
}

TchannelPatchProfile* TchannelPatchProfiles::Add(const QString& Name)
{
    auto profile = std::make_unique<TchannelPatchProfile>();
    profile->Name = ShortText(Name);
    ProfilesList.push_back(std::move(profile));
    return ProfilesList.back().get();
}

void TchannelPatchProfiles::Remove(const TchannelPatchProfile* Profile)
{
    auto it = std::find_if(ProfilesList.begin(), ProfilesList.end(),
                           [&](const auto& p) { return p.get() == Profile; });
    if (it == ProfilesList.end())
        return;
    if (ActiveChannelPatchProfile == Profile)
        SetNoActiveChannelPatchProfile();
    ProfilesList.erase(it);
}

void TchannelPatchProfiles::Clear()
{
    // Made inactive before the profiles are freed, so the active pointer never outlives its
    // profile.
    SetNoActiveChannelPatchProfile();
    ProfilesList.clear();
}

TchannelPatchProfile* TchannelPatchProfiles::GetChannelPatchProfileByName(const QString& Name) const
{
    for (const auto& profile : ProfilesList)
        if (SameName(profile->Name, Name))
            return profile.get();
    return nullptr;
}

void TchannelPatchProfiles::SetActiveChannelPatchProfile(const QString& Name)
{
    // The name is shortened the same way as stored names, so a longer name can still find its
    // profile.
    ActiveChannelPatchProfile = GetChannelPatchProfileByName(ShortText(Name));
    if (ActiveChannelPatchProfile)
        ActiveChannelPatchProfile->LoadProfile();
    else
        ResetChannelPatchList();
}

void TchannelPatchProfiles::SetNoActiveChannelPatchProfile()
{
    ActiveChannelPatchProfile = nullptr;
    ResetChannelPatchList();
}

void TchannelPatchProfiles::GetXML(pugi::xml_node Node) const
{
    for (const auto& profile : ProfilesList)
        profile->GetXML(AddChild(Node, QStringLiteral("profile")));
    if (ActiveChannelPatchProfile)
        SetAttributeString(Node, QStringLiteral("activeChannelPatch"), ActiveChannelPatchProfile->Name);
}

void TchannelPatchProfiles::Define(pugi::xml_node Node)
{
    // No reference to a freed profile may outlive the old list, nor its patches the output.
    SetNoActiveChannelPatchProfile();
    ProfilesList.clear();
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto profile = std::make_unique<TchannelPatchProfile>();
        profile->Define(child);
        ProfilesList.push_back(std::move(profile));
    }
    // When a child throws, this line is not reached: no profile is active and the profiles read so
    // far stay in the list.
    SetActiveChannelPatchProfile(GetAttributeString(Node, QStringLiteral("activeChannelPatch")));
}
