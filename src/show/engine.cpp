#include "show/engine.h"

#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/showfile.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Sixteen channels at a time through local blocks, so the compiler sees that the
// two arrays cannot overlap and turns the block into a few vector instructions.
void takeHighest(std::uint8_t* h, const TDMXArray& source)
{
    constexpr int BLOCK = 16;
    static_assert(CHANNEL_COUNT % BLOCK == 0);
    const std::uint8_t* s = source.data();
    for (int i = 0; i < CHANNEL_COUNT; i += BLOCK) {
        std::uint8_t a[BLOCK];
        std::uint8_t b[BLOCK];
        std::memcpy(a, h + i, BLOCK);
        std::memcpy(b, s + i, BLOCK);
        for (int j = 0; j < BLOCK; ++j)
            a[j] = std::max(a[j], b[j]);
        std::memcpy(h + i, a, BLOCK);
    }
}

} // namespace

TEngine::TEngine(const TDeviceList* Devices, const TGroups* Groups, TPrograms* Programs, TPadService* Pad)
    : WPrograms(Programs)
{
    for (auto& p : WPlayback) {
        p = std::make_unique<TPlayback>(Devices, Groups, Programs, Pad);
        p->SetDimmer(0);
    }
    for (auto& q : WQuickMacroPlayback) {
        q = std::make_unique<TPlayback>(Devices, Groups, Programs, Pad);
        q->SetDimmer(0);
    }
    WPlaybackLock.fill(-1);
    WPlayback[INPUT_PLAYBACK]->SetState(&FInputState);
    WPlayback[INPUT_PLAYBACK]->SetReloadState(false);
}

void TEngine::tmrTimeBaseTimer()
{
    if (ProgramEnded || WPShowFileBusy)
        return;
    if (WPMode == pmZezeDIR) {
        if (WPrograms) {
            bool changeScene = false;
            WPrograms->ClockCicle(WProcessOutput.ValuesScene, changeScene, true, false);
            if (changeScene && OnSceneChange)
                OnSceneChange();
        }
        WProcessOutput.Execute();
        for (auto& q : WQuickMacroPlayback)
            q->ExecuteWOTriggering();
        OnZezeDIRProcessed();
    } else {
        for (int p = 0; p < PLAYBACK_FADER_COUNT; ++p)
            WPlayback[static_cast<std::size_t>(p)]->Execute();
        for (auto& q : WQuickMacroPlayback)
            q->ExecuteWOTriggering();
        OnPlaybackProcessed();
    }
}

void TEngine::LoadPlaybackStages(const TStates& States, std::int32_t StatePage,
                                 const std::array<std::uint8_t, PLAYBACK_COUNT>& FaderPositions, bool ChangedMode)
{
    for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool locked = WPlaybackLock[at] != -1;
        if (locked && !ChangedMode)
            continue;
        TState* state = States.Locate(locked ? WPlaybackLock[at] : StatePage, i);
        TPlayback& playback = *WPlayback[at];
        playback.SetDimmer(0);
        playback.SetState(state);
        playback.SetDimmer(FaderLevel(FaderPositions[at]));
    }
    WPlayback[INPUT_PLAYBACK]->SetDimmer(FaderLevel(FaderPositions[INPUT_PLAYBACK]));
}

void TEngine::OnZezeDIRProcessed()
{
    // The first quick macro playback's frame is the highest so far: one pass less.
    static_assert(MAX_QUICK_MACRO_PLAYBACK > 0);
    const TDMXArray& first = WQuickMacroPlayback[0]->ProcessOutput.ChannelOutArray;
    std::memcpy(FHighest.data(), first.data(), CHANNEL_COUNT);
    for (std::size_t q = 1; q < WQuickMacroPlayback.size(); ++q)
        takeHighest(FHighest.data(), WQuickMacroPlayback[q]->ProcessOutput.ChannelOutArray);
    finalMerge(&WProcessOutput.ChannelOutArray);
}

void TEngine::OnPlaybackProcessed()
{
    FHighest.fill(0);
    for (int p = PLAYBACK_COUNT - 1; p >= 0; --p)
        takeHighest(FHighest.data(), WPlayback[static_cast<std::size_t>(p)]->ProcessOutput.ChannelOutArray);
    for (const auto& q : WQuickMacroPlayback)
        takeHighest(FHighest.data(), q->ProcessOutput.ChannelOutArray);
    finalMerge(nullptr);
}

namespace {

// The merge of one frame, every channel without a branch so that it runs as vector code.
// x div 255 for |x| <= 255 * 255, toward zero, is (|x| * 32897) >> 23 with x's sign:
// 32897 * 255 = 2^23 + 127, an excess below 1/255 over that range. Built into each
// clone of merge below, so that the AVX2 one runs it in AVX2.
template <bool HasMain>
[[gnu::always_inline]] inline void mergeChannels(const std::uint8_t* __restrict h, const std::uint8_t* __restrict m,
                   const TQuickMacroChannelOutput* __restrict overrides, const bool* __restrict reset,
                   const std::uint8_t* __restrict mins, const std::uint8_t* __restrict maxs,
                   std::uint8_t* __restrict out, std::int32_t resetValue)
{
    static_assert(sizeof(TQuickMacroChannelOutput) == 4 && offsetof(TQuickMacroChannelOutput, ChangeValue) == 0 &&
                  offsetof(TQuickMacroChannelOutput, Value) == 2 && std::endian::native == std::endian::little);
    const auto* __restrict overrideWords = reinterpret_cast<const std::uint8_t*>(overrides);
    const auto* __restrict resetBytes = reinterpret_cast<const std::uint8_t*>(reset);
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        std::int32_t v = HasMain ? std::max(h[i], m[i]) : h[i];
        std::uint32_t word;
        std::memcpy(&word, overrideWords + 4 * i, 4);
        v = (word & 0xFFu) != 0 ? static_cast<std::int32_t>((word >> 16) & 0xFFu) : v; // replaces, not compared
        v = resetBytes[i] != 0 ? resetValue : v;
        const std::int32_t mn = mins[i];
        const std::int32_t mx = maxs[i];
        const std::int32_t x = (mx - mn) * v;
        const std::int32_t magnitude = ((x < 0 ? -x : x) * 32897) >> 23;
        const std::int32_t scaled = (x < 0 ? -magnitude : magnitude) + mn;
        out[i] = static_cast<std::uint8_t>((mn != 0 || mx != 255) ? scaled : v);
    }
}

KORVANE_AVX2_CLONES void merge(const std::uint8_t* h, const std::uint8_t* m,
                                                             const TQuickMacroChannelOutput* overrides,
                                                             const bool* reset, const std::uint8_t* mins,
                                                             const std::uint8_t* maxs, std::uint8_t* out,
                                                             std::int32_t resetValue)
{
    if (m)
        mergeChannels<true>(h, m, overrides, reset, mins, maxs, out, resetValue);
    else
        mergeChannels<false>(h, m, overrides, reset, mins, maxs, out, resetValue);
}

} // namespace

void TEngine::finalMerge(const TDMXArray* Main)
{
    merge(FHighest.data(), Main ? Main->data() : nullptr, WPQuickMacroChannelOutputs.data(), ChannelReset.data(),
          ChannelMinTable.data(), ChannelMaxTable.data(), ChannelOut.data(), ChannelResetValue);
}
