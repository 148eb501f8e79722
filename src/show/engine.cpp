#include "show/engine.h"

#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/showfile.h"

#include <algorithm>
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
    FHighest.fill(0);
    for (const auto& q : WQuickMacroPlayback)
        takeHighest(FHighest.data(), q->ProcessOutput.ChannelOutArray);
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

void TEngine::finalMerge(const TDMXArray* Main)
{
    const std::uint8_t* h = FHighest.data();
    const std::uint8_t* m = Main ? Main->data() : nullptr;
    const TQuickMacroChannelOutput* overrides = WPQuickMacroChannelOutputs.data();
    const bool* reset = ChannelReset.data();
    const std::uint8_t* mins = ChannelMinTable.data();
    const std::uint8_t* maxs = ChannelMaxTable.data();
    std::uint8_t* out = ChannelOut.data();
    const int resetValue = ChannelResetValue;
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        int v;
        if (overrides[i].ChangeValue)
            v = overrides[i].Value; // replaces, not compared
        else
            v = m ? std::max(h[i], m[i]) : h[i];
        if (reset[i])
            v = resetValue;
        const int mn = mins[i];
        const int mx = maxs[i];
        if (mn != 0 || mx != 255)
            v = (mx - mn) * v / 255 + mn; // truncates toward zero, also for a reversed entry
        out[i] = static_cast<std::uint8_t>(v);
    }
}
