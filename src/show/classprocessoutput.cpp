#include "show/classprocessoutput.h"

#include "show/classdevice.h"

#include <algorithm>

namespace {

constexpr int N = CHANNEL_COUNT;

// A forced channel's counter only needs to exceed the largest delay (255); keeping it
// there stops it from growing without end during a long blackout.
constexpr std::int32_t COUNTER_CAP = 256;

inline std::int32_t countUp(std::int32_t count) { return count < COUNTER_CAP ? count + 1 : COUNTER_CAP; }

// Moves out toward target by at most 4.
inline std::uint8_t stepToward(std::uint8_t out, std::uint8_t target)
{
    const int diff = std::clamp(int(target) - int(out), -4, 4);
    return static_cast<std::uint8_t>(int(out) + diff);
}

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

void TProcessOutput::chooseSources()
{
    std::uint8_t* toProcess = ValuesToProcess.data();
    const std::uint8_t* invert = ChannelInvert.data();
    if (FPreview) {
        const std::uint8_t* preview = ValuesPreview.data();
        for (int i = 0; i < N; ++i)
            toProcess[i] = preview[i] ^ (invert[i] ? 0xFF : 0x00);
        return;
    }
    const std::uint8_t* manual = ValuesManual.data();
    const std::uint8_t* scene = ValuesScene.data();
    const std::uint8_t* sw = ChannelSwitch.data();
    for (int i = 0; i < N; ++i) {
        const std::uint8_t s = sw[i] ? scene[i] : manual[i];
        toProcess[i] = s ^ (invert[i] ? 0xFF : 0x00);
    }
}

void TProcessOutput::dimAndForce()
{
    const std::uint8_t* v = ValuesToProcess.data();
    const std::uint8_t* dimming = ChannelDimming.data();
    std::uint8_t* processed = ValuesProcessed.data();
    for (int i = 0; i < N; ++i)
        processed[i] = attenuate(v[i], keepOf(dimming[i]));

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
    std::uint8_t* out = ChannelOutValue.data();
    const std::uint8_t* target = ValuesProcessed.data();
    const std::uint8_t* delays = ChannelDelay.data();
    std::int32_t* counts = ChannelCicleCount.data();
    const std::int32_t* special = ChannelSpecialBlackout.data();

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
    const bool jump = MasterDelay <= 0;
    const bool special_on = FSpecialBlackout;
    for (int i = 0; i < N; ++i) {
        const bool forced = special_on && special[i] >= 0;
        if (jump && delays[i] == 0 && !forced) {
            out[i] = target[i];
            continue;
        }
        const std::int32_t count = countUp(counts[i]);
        if (count > delays[i] && !forced) {
            counts[i] = 0;
            out[i] = stepToward(out[i], target[i]);
        } else {
            counts[i] = count;
        }
    }
}

void TProcessOutput::dimPlayback()
{
    const std::uint8_t* out = ChannelOutValue.data();
    std::uint8_t* result = ChannelOutArray.data();
    const unsigned keep = keepOf(FPlaybackDimmer);
    if (keep == 100u) {
        std::copy(out, out + N, result);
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
    auto markable = [](std::int64_t c) { return c >= 1 && c <= N; };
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
