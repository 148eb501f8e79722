/*
 * Runs the show's output each time-base tick. It executes either the programs and the process
 * output (pmZezeDIR) or the fader playbacks, plus the quick-macro playbacks. Then it merges their
 * frames into ChannelOut. The highest of the idle frames is cached per mode, keyed on each frame's
 * pointer and stamp, and the running frames are maxed on top into FHighest. finalMerge then
 * applies overrides, resets and min/max scaling. A plain copy or max is used instead while the
 * stamped tables are at their defaults.
 */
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
        // Each channel keeps the larger value: h 10 against source 200 leaves 200. BLOCK divides
        // CHANNEL_COUNT, so no tail remains.
        std::memcpy(h + i, a, BLOCK);
    }
}

} // namespace

TEngine::TEngine(const TDeviceList* Devices, const TGroups* Groups, TPrograms* Programs, TPadService* Pad)
    : WPrograms(Programs)
{
    // Every playback starts at dimmer 0, so none is heard until a fader level is loaded.
    for (auto& p : WPlayback) {
        p = std::make_unique<TPlayback>(Devices, Groups, Programs, Pad);
        p->SetDimmer(0);
    }
    for (auto& q : WQuickMacroPlayback) {
        q = std::make_unique<TPlayback>(Devices, Groups, Programs, Pad);
        q->SetDimmer(0);
    }
    // -1 marks an unlocked playback; any other value is the state page it stays on.
    WPlaybackLock.fill(-1);
    // The input playback plays the engine's own FInputState.
    WPlayback[INPUT_PLAYBACK]->SetState(&FInputState);
    WPlayback[INPUT_PLAYBACK]->SetReloadState(false);
}

void TEngine::tmrTimeBaseTimer()
{
    // A whole tick is skipped while the program has ended or the show file is busy, so no frame is
    // merged then.
    if (ProgramEnded || WPShowFileBusy)
        return;
    if (WPMode == pmZezeDIR) {
        if (WPrograms) {
            bool changeScene = false;
            // ClockCicle writes the scene values that Execute then plays; the scene-change
            // callback is optional.
            WPrograms->ClockCicle(WProcessOutput.ValuesScene, changeScene, true, false);
            if (changeScene && OnSceneChange)
                OnSceneChange();
        }
        WProcessOutput.Execute();
        for (auto& q : WQuickMacroPlayback)
            q->ExecuteWOTriggering();
        OnZezeDIRProcessed();
    } else {
        // Only fader playbacks are executed here. OnPlaybackProcessed still merges all
        // PLAYBACK_COUNT of them.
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
        // A locked playback keeps its state when the page changes. Only a mode change reloads it,
        // and then from its own locked page.
        if (locked && !ChangedMode)
            continue;
        TState* state = States.Locate(locked ? WPlaybackLock[at] : StatePage, i);
        TPlayback& playback = *WPlayback[at];
        // The dimmer drops to 0 before the state is swapped, then takes the level of the current
        // fader position.
        playback.SetDimmer(0);
        playback.SetState(state);
        playback.SetDimmer(FaderLevel(FaderPositions[at]));
    }
    WPlayback[INPUT_PLAYBACK]->SetDimmer(FaderLevel(FaderPositions[INPUT_PLAYBACK]));
}

void TEngine::OnZezeDIRProcessed()
{
    TFrameList idle{};
    TFrameList running{};
    int idleCount = 0;
    int runningCount = 0;
    // A quick macro with a state is running, since its frame changes each tick. Without a state
    // its frame joins the cached idle set.
    for (const auto& q : WQuickMacroPlayback) {
        if (q->State())
            running[static_cast<std::size_t>(runningCount++)] = &q->ProcessOutput.ChannelOutArray;
        else
            idle[static_cast<std::size_t>(idleCount++)] = &q->ProcessOutput.ChannelOutArray;
    }
    // The process output frame enters the merge as the main frame.
    finalMerge(highestOf(FEditIdle, idle, idleCount, running, runningCount),
               WProcessOutput.ChannelOutArray.Values().data());
}

void TEngine::OnPlaybackProcessed()
{
    TFrameList idle{};
    TFrameList running{};
    int idleCount = 0;
    int runningCount = 0;
    auto add = [&](const TPlayback& p, bool Runs) {
        // The input playback always counts as idle, as does any playback without a state.
        if (Runs && p.State())
            running[static_cast<std::size_t>(runningCount++)] = &p.ProcessOutput.ChannelOutArray;
        else
            idle[static_cast<std::size_t>(idleCount++)] = &p.ProcessOutput.ChannelOutArray;
    };
    for (int p = 0; p < PLAYBACK_COUNT; ++p)
        add(*WPlayback[static_cast<std::size_t>(p)], p != INPUT_PLAYBACK);
    for (const auto& q : WQuickMacroPlayback)
        add(*q, true);
    // The playback path has no main frame, so only the highest of the playbacks is merged.
    finalMerge(highestOf(FPlaybackIdle, idle, idleCount, running, runningCount), nullptr);
}

const std::uint8_t* TEngine::highestOf(TIdleFrames& Idle, const TFrameList& IdleFrames, int IdleCount,
                                       const TFrameList& Running, int RunningCount)
{
    // A frame that no tick writes changes only with its stamp: while every idle frame
    // keeps the stamp it had, their highest is the one worked out then.
    bool same = Idle.Count == IdleCount;
    for (int i = 0; same && i < IdleCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        same = Idle.Frames[at] == IdleFrames[at] && Idle.Stamps[at] == IdleFrames[at]->Stamp();
    }
    // Any change in count, order, frame or stamp rebuilds the cache from zero.
    if (!same) {
        Idle.Count = IdleCount;
        Idle.Highest.fill(0);
        for (int i = 0; i < IdleCount; ++i) {
            const auto at = static_cast<std::size_t>(i);
            Idle.Frames[at] = IdleFrames[at];
            Idle.Stamps[at] = IdleFrames[at]->Stamp();
            takeHighest(Idle.Highest.data(), IdleFrames[at]->Values());
        }
        const std::uint8_t* h = Idle.Highest.data();
        // The all-zero flag lets the steps below skip the idle highest entirely.
        Idle.Zero = std::all_of(h, h + CHANNEL_COUNT, [](std::uint8_t v) { return v == 0; });
    }
    if (RunningCount == 0)
        return Idle.Zero ? nullptr : Idle.Highest.data();
    if (RunningCount == 1 && Idle.Zero)
        return Running[0]->Values().data();
    // The first frame is the highest so far: one pass less.
    int from = 0;
    if (Idle.Zero) {
        std::memcpy(FHighest.data(), Running[0]->Values().data(), CHANNEL_COUNT);
        from = 1;
    } else {
        std::memcpy(FHighest.data(), Idle.Highest.data(), CHANNEL_COUNT);
    }
    for (int i = from; i < RunningCount; ++i)
        takeHighest(FHighest.data(), Running[static_cast<std::size_t>(i)]->Values());
    // FHighest is overwritten by the next call, so the result is used before then.
    return FHighest.data();
}

namespace {

// The merge of one frame, every channel without a branch so that it runs as vector code.
// x div 255 for |x| <= 255 * 255, toward zero, is (|x| * 32897) >> 23 with x's sign:
// 32897 * 255 = 2^23 + 127, an excess below 1/255 over that range. Built into each
// clone of merge below, so that the AVX2 one runs it in AVX2. Without h or m
// their values count as 0.
template <bool HasHighest, bool HasMain>
[[gnu::always_inline]] inline void mergeChannels(const std::uint8_t* __restrict h, const std::uint8_t* __restrict m,
                   const TQuickMacroChannelOutput* __restrict overrides, const bool* __restrict reset,
                   const std::uint8_t* __restrict mins, const std::uint8_t* __restrict maxs,
                   std::uint8_t* __restrict out, std::int32_t resetValue)
{
    // With this layout and little-endian order, the word's low byte is ChangeValue and bits 16..23
    // are Value.
    static_assert(sizeof(TQuickMacroChannelOutput) == 4 && offsetof(TQuickMacroChannelOutput, ChangeValue) == 0 &&
                  offsetof(TQuickMacroChannelOutput, Value) == 2 && std::endian::native == std::endian::little);
    const auto* __restrict overrideWords = reinterpret_cast<const std::uint8_t*>(overrides);
    const auto* __restrict resetBytes = reinterpret_cast<const std::uint8_t*>(reset);
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        std::int32_t v = 0;
        if constexpr (HasHighest && HasMain)
            v = std::max(h[i], m[i]);
        else if constexpr (HasHighest)
            v = h[i];
        else if constexpr (HasMain)
            v = m[i];
        std::uint32_t word;
        std::memcpy(&word, overrideWords + 4 * i, 4);
        v = (word & 0xFFu) != 0 ? static_cast<std::int32_t>((word >> 16) & 0xFFu) : v; // replaces, not compared
        // The reset is applied after the override, so a reset channel outputs resetValue even when
        // overridden.
        v = resetBytes[i] != 0 ? resetValue : v;
        const std::int32_t mn = mins[i];
        const std::int32_t mx = maxs[i];
        // The output is mn + (mx - mn) * v / 255. With mn 20, mx 120, v 255: x = 25500, magnitude
        // 100, result 120. An inverted range of mn 200, mx 0 gives 0. |x| * 32897 stays below
        // 2^31.
        const std::int32_t x = (mx - mn) * v;
        const std::int32_t magnitude = ((x < 0 ? -x : x) * 32897) >> 23;
        const std::int32_t scaled = (x < 0 ? -magnitude : magnitude) + mn;
        // A channel at the default range of 0..255 passes v through unscaled; the select stays
        // branchless.
        out[i] = static_cast<std::uint8_t>((mn != 0 || mx != 255) ? scaled : v);
    }
}

KORVANE_AVX2_CLONES void merge(const std::uint8_t* h, const std::uint8_t* m,
                                                             const TQuickMacroChannelOutput* overrides,
                                                             const bool* reset, const std::uint8_t* mins,
                                                             const std::uint8_t* maxs, std::uint8_t* out,
                                                             std::int32_t resetValue)
{
    // The template is picked once by which inputs exist, so the per-channel loop carries no null
    // checks.
    if (h && m)
        mergeChannels<true, true>(h, m, overrides, reset, mins, maxs, out, resetValue);
    else if (h)
        mergeChannels<true, false>(h, m, overrides, reset, mins, maxs, out, resetValue);
    else if (m)
        mergeChannels<false, true>(h, m, overrides, reset, mins, maxs, out, resetValue);
    else
        mergeChannels<false, false>(h, m, overrides, reset, mins, maxs, out, resetValue);
}

// The merge when no override, reset or min/max applies: the highest value alone.
KORVANE_AVX2_CLONES void mergePlain(const std::uint8_t* __restrict h, const std::uint8_t* __restrict m,
                                    std::uint8_t* __restrict out)
{
    // Both missing gives all zeros, the same as merge with two absent inputs.
    if (h && m) {
        for (int i = 0; i < CHANNEL_COUNT; ++i)
            out[i] = std::max(h[i], m[i]);
    } else if (h || m) {
        std::memcpy(out, h ? h : m, CHANNEL_COUNT);
    } else {
        std::memset(out, 0, CHANNEL_COUNT);
    }
}

} // namespace

void TEngine::finalMerge(const std::uint8_t* Highest, const std::uint8_t* Main)
{
    // The tables change seldom: whether any of them applies is worked out again only
    // when one of them was written.
    const std::array<std::uint64_t, 4> stamps{WPQuickMacroChannelOutputs.Stamp(), ChannelReset.Stamp(),
                                              ChannelMinTable.Stamp(), ChannelMaxTable.Stamp()};
    // The applicability scan reruns only when a table's stamp differs from the one seen before.
    if (stamps != FTableStamps) {
        FTableStamps = stamps;
        const auto& overrides = WPQuickMacroChannelOutputs.Values();
        const auto& reset = ChannelReset.Values();
        const auto& mins = ChannelMinTable.Values();
        const auto& maxs = ChannelMaxTable.Values();
        FTablesPlain = true;
        // The plain path holds only while channels 1 to CHANNEL_COUNT all have no override, no
        // reset, min 0 and max 255.
        for (int c = 1; FTablesPlain && c <= CHANNEL_COUNT; ++c)
            FTablesPlain = !overrides[c].ChangeValue && !reset[c] && mins[c] == 0 && maxs[c] == 255;
    }
    if (FTablesPlain)
        mergePlain(Highest, Main, ChannelOut.data());
    else
        merge(Highest, Main, WPQuickMacroChannelOutputs.Values().data(), ChannelReset.Values().data(),
              ChannelMinTable.Values().data(), ChannelMaxTable.Values().data(), ChannelOut.data(), ChannelResetValue);
}
