#pragma once
// The output frame as the engine's merge has always made it, worked out channel by
// channel from the frames the engine merges in the current mode: the highest frame,
// then the quick-macro override replaces it, the fixture reset replaces that, and
// min/max scales the result (truncating toward zero). Tests hold ChannelOut to it.

#include "common/dmxpublic.h"
#include "show/classminmax.h"
#include "show/engine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline TDMXArray ReferenceMerge(const TEngine& Engine)
{
    std::vector<const std::uint8_t*> frames;
    if (WPMode == pmZezeDIR)
        frames.push_back(Engine.WProcessOutput.ChannelOutArray.Values().data());
    else
        for (const auto& p : Engine.WPlayback)
            frames.push_back(p->ProcessOutput.ChannelOutArray.Values().data());
    for (const auto& q : Engine.WQuickMacroPlayback)
        frames.push_back(q->ProcessOutput.ChannelOutArray.Values().data());
    // Read without writing: a write would give the engine nothing to keep.
    const TQuickMacroChannelOutput* overrides = WPQuickMacroChannelOutputs.Values().data();
    const bool* reset = ChannelReset.Values().data();
    const std::uint8_t* mins = ChannelMinTable.Values().data();
    const std::uint8_t* maxs = ChannelMaxTable.Values().data();
    TDMXArray out;
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        int v = 0;
        for (const std::uint8_t* f : frames)
            v = std::max<int>(v, f[i]);
        if (overrides[i].ChangeValue)
            v = overrides[i].Value;
        if (reset[i])
            v = ChannelResetValue;
        if (mins[i] != 0 || maxs[i] != 255)
            v = (maxs[i] - mins[i]) * v / 255 + mins[i];
        out.data()[i] = static_cast<std::uint8_t>(v);
    }
    return out;
}

// The first channel where two frames differ, 0 when none does.
inline int FirstDifference(const TDMXArray& A, const TDMXArray& B)
{
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (A[c] != B[c])
            return c;
    return 0;
}
