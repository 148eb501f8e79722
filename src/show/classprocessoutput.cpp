#include "show/classprocessoutput.h"

#include "show/classdevice.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int N = CHANNEL_COUNT;

// A forced channel's counter only needs to exceed the largest delay (255); keeping it
// there stops it from growing without end during a long blackout.
constexpr std::uint16_t COUNTER_CAP = 256;

inline std::uint16_t countUp(std::uint16_t count) { return count < COUNTER_CAP ? count + 1 : COUNTER_CAP; }

// v * (100 - percent) div 100; percentages above 100 count as 100.
inline std::uint8_t attenuate(std::uint8_t v, unsigned keep) { return static_cast<std::uint8_t>(v * keep / 100u); }

inline unsigned keepOf(unsigned percent) { return 100u - std::min(percent, 100u); }

} // namespace

TProcessOutput::TProcessOutput() { ChannelSpecialBlackout.fill(-1); }

void TProcessOutput::Execute()
{
    chooseSources();
    dimAndForce();
    delay();
    dimPlayback();
}

namespace {

// The chosen value of each channel, inverted where asked, and that value dimmed: one
// pass, each channel a select, a mask and a multiply (the compiler makes the division
// by 100 a multiply), so the loop runs as vector code.
__attribute__((target_clones("avx2", "default"))) void chooseAndDim(const std::uint8_t* __restrict manual, const std::uint8_t* __restrict scene,
                  const std::uint8_t* __restrict sw, const std::uint8_t* __restrict invert,
                  const std::uint8_t* __restrict dimming, std::uint8_t* __restrict toProcess,
                  std::uint8_t* __restrict processed)
{
    for (int i = 0; i < N; ++i) {
        const std::uint8_t chosen = sw[i] != 0 ? scene[i] : manual[i];
        const std::uint8_t v = chosen ^ (invert[i] != 0 ? 0xFF : 0x00);
        toProcess[i] = v;
        const std::uint32_t keep = 100u - std::min<std::uint32_t>(dimming[i], 100u);
        processed[i] = static_cast<std::uint8_t>(v * keep / 100u);
    }
}

void previewAndDim(const std::uint8_t* __restrict preview, const std::uint8_t* __restrict invert,
                   const std::uint8_t* __restrict dimming, std::uint8_t* __restrict toProcess,
                   std::uint8_t* __restrict processed)
{
    for (int i = 0; i < N; ++i) {
        const std::uint8_t v = preview[i] ^ (invert[i] != 0 ? 0xFF : 0x00);
        toProcess[i] = v;
        const std::uint32_t keep = 100u - std::min<std::uint32_t>(dimming[i], 100u);
        processed[i] = static_cast<std::uint8_t>(v * keep / 100u);
    }
}

// The output's travel toward its target, every channel without a branch: a forced
// channel (special blackout) only counts; without a master delay a channel without
// delay jumps; any other steps by at most 4 once its count passes its delay. All in
// 16-bit lanes with all-ones masks rather than conditions, so every store is plain.
template <bool Special>
void travelChannels(std::uint8_t* __restrict out, const std::uint8_t* __restrict target,
                    const std::uint8_t* __restrict delays, std::uint16_t* __restrict counts,
                    const std::int32_t* __restrict special, bool jump)
{
    const std::int16_t jumpAll = jump ? -1 : 0;
    for (int i = 0; i < N; ++i) {
        const std::int16_t free = Special ? static_cast<std::int16_t>(-static_cast<std::int16_t>(special[i] < 0)) : -1;
        const std::int16_t delayOf = delays[i];
        const std::int16_t jumps = jumpAll & static_cast<std::int16_t>(-static_cast<std::int16_t>(delayOf == 0)) & free;
        const std::int16_t count = static_cast<std::int16_t>(counts[i]);
        const std::int16_t counted = std::min<std::int16_t>(count + 1, COUNTER_CAP);
        const std::int16_t steps = ~jumps & static_cast<std::int16_t>(-static_cast<std::int16_t>(counted > delayOf)) & free;
        const std::int16_t o = out[i];
        const std::int16_t t = target[i];
        const std::int16_t stepped = o + std::clamp<std::int16_t>(t - o, -4, 4);
        const std::int16_t keeps = ~(jumps | steps);
        out[i] = static_cast<std::uint8_t>((t & jumps) | (stepped & steps) | (o & keeps));
        counts[i] = static_cast<std::uint16_t>((count & jumps) | (counted & keeps));
    }
}

__attribute__((target_clones("avx2", "default"))) void travel(std::uint8_t* out, const std::uint8_t* target,
                                                              const std::uint8_t* delays, std::uint16_t* counts,
                                                              const std::int32_t* special, bool jump, bool specialOn)
{
    if (specialOn)
        travelChannels<true>(out, target, delays, counts, special, jump);
    else
        travelChannels<false>(out, target, delays, counts, special, jump);
}

} // namespace

void TProcessOutput::chooseSources()
{
    // The dimming of dimAndForce runs in the same pass.
    if (FPreview)
        previewAndDim(ValuesPreview.data(), ChannelInvert.data(), ChannelDimming.data(), ValuesToProcess.data(),
                      ValuesProcessed.data());
    else
        chooseAndDim(ValuesManual.data(), ValuesScene.data(), ChannelSwitch.data(), ChannelInvert.data(),
                     ChannelDimming.data(), ValuesToProcess.data(), ValuesProcessed.data());
}

void TProcessOutput::dimAndForce()
{
    std::uint8_t* out = ChannelOutValue.data();
    if (FBlackout) {
        std::fill(out, out + N, std::uint8_t(0));
    } else if (FSpecialBlackout) {
        const std::int32_t* special = ChannelSpecialBlackout.data();
        for (int i = 0; i < N; ++i)
            if (special[i] >= 0)
                out[i] = static_cast<std::uint8_t>(std::min(special[i], 255));
    }
}

void TProcessOutput::delay()
{
    std::uint16_t* counts = ChannelCicleCount.data();

    if (MasterDelay > 0) {
        ++CicleCount;
        if (CicleCount <= MasterDelay)
            return;
        CicleCount = 0;
    }

    if (FBlackout) {
        // Every channel is forced: counters run, nothing moves.
        for (int i = 0; i < N; ++i)
            counts[i] = countUp(counts[i]);
        return;
    }

    // Without a master delay a channel without delay jumps to its target; with one,
    // every channel steps.
    travel(ChannelOutValue.data(), ValuesProcessed.data(), ChannelDelay.data(), counts, ChannelSpecialBlackout.data(),
           MasterDelay <= 0, FSpecialBlackout);
}

void TProcessOutput::dimPlayback()
{
    const std::uint8_t* __restrict out = ChannelOutValue.data();
    std::uint8_t* __restrict result = ChannelOutArray.data();
    const unsigned keep = keepOf(FPlaybackDimmer);
    if (keep == 100u) {
        std::memcpy(result, out, N);
    } else {
        for (int i = 0; i < N; ++i)
            result[i] = attenuate(out[i], keep);
    }
}

void TProcessOutput::SetBlackout(bool Value)
{
    if (Value && FSpecialBlackout) {
        FSpecialBlackout = false;
        FBlackout = false;
    } else {
        FBlackout = Value;
    }
}

void TProcessOutput::SetSpecialBlackout(bool Value)
{
    if (Value && FBlackout) {
        FSpecialBlackout = false;
        FBlackout = false;
    } else {
        FSpecialBlackout = Value;
    }
}

void TProcessOutput::SetPreview(bool Value) { FPreview = Value; }

void TProcessOutput::SetPlaybackDimmer(std::uint8_t Value) { FPlaybackDimmer = Value; }

void TProcessOutput::SetActive(bool Value) { FActive = Value; }

void TProcessOutput::SetDimmer(std::uint8_t Percent)
{
    for (int c = 1; c <= N; ++c)
        if (ChannelDimmer[c])
            ChannelDimming[c] = Percent;
}

void TProcessOutput::SetMasterDimming(std::uint8_t Percent) { ChannelDimming.fill(Percent); }

void TProcessOutput::SetPanTiltDelay(std::uint8_t Delay)
{
    for (int c = 1; c <= N; ++c)
        if (ChannelPanTilt[c])
            ChannelDelay[c] = Delay;
}

void TProcessOutput::AllFromScene() { ChannelSwitch.fill(1); }

void TProcessOutput::AllManual() { ChannelSwitch.fill(0); }

void TProcessOutput::CopyScene()
{
    ValuesManual = ValuesScene;
    AllManual();
}

void TProcessOutput::ResetAll()
{
    ValuesManual.fill(0);
    ValuesScene.fill(0);
}

void TProcessOutput::WriteChannelManual(std::int32_t Channel, std::uint8_t Value)
{
    if (TDMXArray::IsChannel(Channel))
        ValuesManual[Channel] = Value;
}

void TProcessOutput::ClearDeviceFlags()
{
    ChannelDimmer.fill(false);
    ChannelPanTilt.fill(false);
    ChannelSpecialBlackout.fill(-1);
}

void TProcessOutput::AddDeviceFlags(const TDevice& Device)
{
    if (Device.OnlyFor3D)
        return;
    // Pan, tilt and dimmer channels are marked only where the monitor names channels.
    constexpr std::int64_t MARKED_CHANNELS = 2048;
    auto markable = [](std::int64_t c) { return c >= 1 && c <= MARKED_CHANNELS; };
    if (Device.PanAvailable && markable(Device.AbsoluteChannel(Device.PanChannel)))
        ChannelPanTilt[int(Device.AbsoluteChannel(Device.PanChannel))] = true;
    if (Device.TiltAvailable && markable(Device.AbsoluteChannel(Device.TiltChannel)))
        ChannelPanTilt[int(Device.AbsoluteChannel(Device.TiltChannel))] = true;
    if (Device.DimmerAvailable && markable(Device.AbsoluteChannel(Device.DimmerChannel)))
        ChannelDimmer[int(Device.AbsoluteChannel(Device.DimmerChannel))] = true;

    const std::int64_t first = std::max<std::int64_t>(Device.StartChannel, 1);
    const std::int64_t last = std::min<std::int64_t>(Device.AbsoluteChannel(Device.ChannelCount), N);
    if (Device.FixtureType == ftDimmer)
        for (std::int64_t c = first; c <= last; ++c)
            ChannelDimmer[int(c)] = true;

    if (Device.FixtureType == ftScan || Device.FixtureType == ftMovehead) {
        // A fixture without a blackout channel (0) has nothing to set; the channel
        // before its start belongs to another fixture.
        const std::int64_t c = Device.AbsoluteChannel(Device.BlackoutChannel);
        if (Device.BlackoutChannel >= 1 && c >= 1 && c <= N)
            ChannelSpecialBlackout[int(c)] = Device.BlackoutValue;
    } else {
        for (std::int64_t c = first; c <= last; ++c)
            ChannelSpecialBlackout[int(c)] = 0;
    }
}
