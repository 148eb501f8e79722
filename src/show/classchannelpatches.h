#pragma once
// Channel patches: the program-wide patch lists that the active patch profile fills,
// and the patch step the output drivers apply to every channel they send.

#include "common/dmxpublic.h"

#include <cstdint>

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
