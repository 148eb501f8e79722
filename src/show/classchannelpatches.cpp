#include "show/classchannelpatches.h"

TChannelArray<regChannelPatchListOrigin, CHANNEL_COUNT> ChannelPatchListOrigin;
TChannelArray<regChannelPatchListDestination, CHANNEL_COUNT> ChannelPatchListDestination;

namespace {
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
}

void AddChannelPatch(int OriginChannel, int DestinationChannel)
{
    if (!TDMXArray::IsChannel(DestinationChannel))
        return;
    if (TDMXArray::IsChannel(OriginChannel)) {
        regChannelPatchListOrigin& origin = ChannelPatchListOrigin[OriginChannel];
        origin.Patched = true;
        origin.DestinationChannel = static_cast<std::uint16_t>(DestinationChannel);
    }
    ChannelPatchListDestination[DestinationChannel].Patched = true;
}

std::uint8_t PatchedChannelValue(int Channel)
{
    if (!TDMXArray::IsChannel(Channel))
        return 0;
    std::uint8_t v = ChannelOut[Channel];
    const regChannelPatchListOrigin& origin = ChannelPatchListOrigin[Channel];
    if (origin.Patched) {
        if (TDMXArray::IsChannel(origin.DestinationChannel))
            ChannelPatchListDestination[origin.DestinationChannel].Value = v;
        v = 0;
    }
    const regChannelPatchListDestination& destination = ChannelPatchListDestination[Channel];
    if (destination.Patched)
        v = destination.Value;
    return v;
}

void PatchChannelWindow(int StartChannel, std::uint8_t* Out, int Count)
{
    for (int k = 0; k < Count; ++k) {
        // Wide enough that no start channel read from a file can overflow.
        const long long channel = static_cast<long long>(StartChannel) + k;
        Out[k] = channel >= 1 && channel <= CHANNEL_COUNT ? PatchedChannelValue(static_cast<int>(channel)) : 0;
    }
}
