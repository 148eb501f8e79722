/*
 * Turns channel values into an output frame on each Execute. chooseSources picks manual, scene or
 * preview values, inverts and dims them into ValuesProcessed, and keeps the undimmed result in
 * ValuesToProcess. dimAndForce overwrites the current output ChannelOutValue under blackout or
 * special blackout. delay moves ChannelOutValue toward ValuesProcessed at a limited pace per
 * channel. dimPlayback scales the result into ChannelOutArray. On x86-64, each vector stage has an
 * AVX2 version that is taken when UseAVX2() reports it, with the same selects and the same
 * reciprocal division. The device flags decide which channels SetDimmer, SetPanTiltDelay and
 * special blackout touch.
 */
#include "show/classprocessoutput.h"

#include "show/classdevice.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int N = CHANNEL_COUNT;

// A forced channel's counter only needs to exceed the largest delay (255); keeping it
// there stops it from growing without end during a long blackout.
constexpr std::uint16_t COUNTER_CAP = 256;

// Counting stops at 256. For example, 255 gives 256 and 256 stays 256.
inline std::uint16_t countUp(std::uint16_t count) { return count < COUNTER_CAP ? count + 1 : COUNTER_CAP; }

// v * (100 - percent) div 100; percentages above 100 count as 100.
inline std::uint8_t attenuate(std::uint8_t v, unsigned keep) { return static_cast<std::uint8_t>(v * keep / 100u); }

// An attenuation of 30 keeps 70, and 150 keeps 0.
inline unsigned keepOf(unsigned percent) { return 100u - std::min(percent, 100u); }

} // namespace

// A value of -1 marks a channel that special blackout does not force. A value of 0 or more is the
// level it is forced to.
TProcessOutput::TProcessOutput() { ChannelSpecialBlackout.fill(-1); }

// The stages must run in this order, because each stage reads what the one before it wrote.
void TProcessOutput::Execute()
{
    chooseSources();
    dimAndForce();
    delay();
    dimPlayback();
}

namespace {

// v * (100 - percent) div 100 in 16-bit lanes: the product is at most 25500, and for
// those x div 100 = (x * 41944) >> 22 exactly (the error stays below 0.006).
inline std::uint8_t dimmed(std::uint8_t v, std::uint8_t percent)
{
    // For v 200 at 25% dimming: keep 75, x 15000, 15000 * 41944 >> 22 = 150, which matches 15000 /
    // 100.
    const auto keep = static_cast<std::uint16_t>(100 - std::min<std::uint8_t>(percent, 100));
    const auto x = static_cast<std::uint16_t>(v * keep);
    const auto high = static_cast<std::uint16_t>((static_cast<std::uint32_t>(x) * 41944u) >> 16);
    return static_cast<std::uint8_t>(high >> 6);
}

// The chosen value of each channel, inverted where asked, and that value dimmed: one
// pass, each channel a select, a mask and a multiply, so the loop runs as vector code.
void chooseAndDimChannels(const std::uint8_t* __restrict manual, const std::uint8_t* __restrict scene,
                          const std::uint8_t* __restrict sw, const std::uint8_t* __restrict invert,
                          const std::uint8_t* __restrict dimming, std::uint8_t* __restrict toProcess,
                          std::uint8_t* __restrict processed)
{
    for (int i = 0; i < N; ++i) {
        const std::uint8_t chosen = sw[i] != 0 ? scene[i] : manual[i];
        // An inverted channel turns 0x30 into 0xCF.
        const std::uint8_t v = chosen ^ (invert[i] != 0 ? 0xFF : 0x00);
        toProcess[i] = v;
        processed[i] = dimmed(v, dimming[i]);
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m256i load(const std::uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The same pass 32 channels at a time: selects and masks on bytes, the dimming in
// 16-bit lanes.
__attribute__((target("avx2"))) void chooseAndDimAVX2(const std::uint8_t* __restrict manual,
                                                      const std::uint8_t* __restrict scene,
                                                      const std::uint8_t* __restrict sw,
                                                      const std::uint8_t* __restrict invert,
                                                      const std::uint8_t* __restrict dimming,
                                                      std::uint8_t* __restrict toProcess,
                                                      std::uint8_t* __restrict processed)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i hundred = _mm256_set1_epi8(100);
    const __m256i reciprocal = _mm256_set1_epi16(static_cast<std::int16_t>(41944));
    // The loop runs in blocks of 32 up to N, so every array must hold whole blocks up to N.
    for (int i = 0; i < N; i += 32) {
        const __m256i useScene = _mm256_cmpeq_epi8(load(sw + i), zero); // set where manual
        // Where the mask is set (switch 0) the manual value is taken, and elsewhere the scene
        // value.
        const __m256i chosen = _mm256_blendv_epi8(load(scene + i), load(manual + i), useScene);
        // The result is all-ones where invert is nonzero, so the XOR flips those bytes.
        const __m256i inverted = _mm256_xor_si256(_mm256_cmpeq_epi8(load(invert + i), zero), _mm256_set1_epi8(-1));
        const __m256i v = _mm256_xor_si256(chosen, inverted);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(toProcess + i), v);
        // Dimming above 100 counts as 100, so keep never goes below 0.
        const __m256i keep = _mm256_sub_epi8(hundred, _mm256_min_epu8(load(dimming + i), hundred));
        // Unpacking and packing both work within 128-bit halves, so packus puts the channels back
        // in their original order without a permute.
        const __m256i vLow = _mm256_unpacklo_epi8(v, zero);
        const __m256i vHigh = _mm256_unpackhi_epi8(v, zero);
        const __m256i kLow = _mm256_unpacklo_epi8(keep, zero);
        const __m256i kHigh = _mm256_unpackhi_epi8(keep, zero);
        // The low half of v * keep is at most 25500. mulhi by 41944 shifts it right by 16, and a
        // further 6 makes 22, which is division by 100.
        const __m256i low = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(vLow, kLow), reciprocal), 6);
        const __m256i high = _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(vHigh, kHigh), reciprocal), 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(processed + i), _mm256_packus_epi16(low, high));
    }
}
#endif

void chooseAndDim(const std::uint8_t* manual, const std::uint8_t* scene, const std::uint8_t* sw,
                  const std::uint8_t* invert, const std::uint8_t* dimming, std::uint8_t* toProcess,
                  std::uint8_t* processed)
{
#if defined(__x86_64__)
    if (UseAVX2()) {
        chooseAndDimAVX2(manual, scene, sw, invert, dimming, toProcess, processed);
        return;
    }
#endif
    chooseAndDimChannels(manual, scene, sw, invert, dimming, toProcess, processed);
}

// Preview replaces both the manual and the scene values, so the switch is ignored here.
void previewAndDim(const std::uint8_t* __restrict preview, const std::uint8_t* __restrict invert,
                   const std::uint8_t* __restrict dimming, std::uint8_t* __restrict toProcess,
                   std::uint8_t* __restrict processed)
{
    for (int i = 0; i < N; ++i) {
        const std::uint8_t v = preview[i] ^ (invert[i] != 0 ? 0xFF : 0x00);
        toProcess[i] = v;
        processed[i] = dimmed(v, dimming[i]);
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
        // With special blackout, a forced channel gets mask 0, so it neither jumps nor steps and
        // only counts.
        const std::int16_t free = Special ? static_cast<std::int16_t>(-static_cast<std::int16_t>(special[i] < 0)) : -1;
        const std::int16_t delayOf = delays[i];
        // A channel jumps only when jumping is allowed, its delay is 0 and it is not forced.
        const std::int16_t jumps = jumpAll & static_cast<std::int16_t>(-static_cast<std::int16_t>(delayOf == 0)) & free;
        const std::int16_t count = static_cast<std::int16_t>(counts[i]);
        const std::int16_t counted = std::min<std::int16_t>(count + 1, COUNTER_CAP);
        // A channel steps once its incremented count passes its delay. With delay 2 and count 0,
        // it waits two passes and steps on the third.
        const std::int16_t steps = ~jumps & static_cast<std::int16_t>(-static_cast<std::int16_t>(counted > delayOf)) & free;
        const std::int16_t o = out[i];
        const std::int16_t t = target[i];
        // An output of 10 toward a target of 100 steps to 14, and an output of 12 toward 10 lands
        // on 10.
        const std::int16_t stepped = o + std::clamp<std::int16_t>(t - o, -4, 4);
        const std::int16_t keeps = ~(jumps | steps);
        out[i] = static_cast<std::uint8_t>((t & jumps) | (stepped & steps) | (o & keeps));
        // A jump keeps its count, a step resets it to 0 (neither mask keeps it), and a held
        // channel keeps the incremented count.
        counts[i] = static_cast<std::uint16_t>((count & jumps) | (counted & keeps));
    }
}

#if defined(__x86_64__)
// travelChannels<false> 32 channels at a time: the step is the target clamped to
// 4 around the output (saturating, in bytes); the counts and their compare in 16 bits.
__attribute__((target("avx2"))) void travelAVX2(std::uint8_t* __restrict out, const std::uint8_t* __restrict target,
                                                const std::uint8_t* __restrict delays,
                                                std::uint16_t* __restrict counts, bool jump)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i four = _mm256_set1_epi8(4);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i cap = _mm256_set1_epi16(static_cast<std::int16_t>(COUNTER_CAP));
    // Every lane is set when jumping is allowed.
    const __m256i jumpAll = jump ? _mm256_set1_epi8(-1) : zero;
    for (int i = 0; i < N; i += 32) {
        const __m256i o = load(out + i);
        const __m256i t = load(target + i);
        const __m256i d = load(delays + i);
        auto* c = reinterpret_cast<__m256i*>(counts + i);
        const __m256i countLow = _mm256_loadu_si256(c);
        const __m256i countHigh = _mm256_loadu_si256(c + 1);
        // The delays are widened to 16 bits in channel order: the low 16 channels match counts c,
        // and the high 16 match c + 1.
        const __m256i delayLow = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(d));
        const __m256i delayHigh = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(d, 1));
        const __m256i countedLow = _mm256_min_epi16(_mm256_add_epi16(countLow, one), cap);
        const __m256i countedHigh = _mm256_min_epi16(_mm256_add_epi16(countHigh, one), cap);
        // Byte masks in channel order.
        const __m256i jumps = _mm256_and_si256(jumpAll, _mm256_cmpeq_epi8(d, zero));
        const __m256i passedLow = _mm256_cmpgt_epi16(countedLow, delayLow);
        const __m256i passedHigh = _mm256_cmpgt_epi16(countedHigh, delayHigh);
        // packs interleaves the two halves per 128-bit lane, and the 0xD8 permute restores channel
        // order 0-31.
        const __m256i passed = _mm256_permute4x64_epi64(_mm256_packs_epi16(passedLow, passedHigh), 0xD8);
        const __m256i steps = _mm256_andnot_si256(jumps, passed);
        // Saturation keeps the window inside 0..255. An output of 250 toward 255 becomes 254, and
        // an output of 2 toward 0 becomes 0.
        const __m256i stepped = _mm256_max_epu8(_mm256_min_epu8(t, _mm256_adds_epu8(o, four)), _mm256_subs_epu8(o, four));
        // The jump blend comes last, so a jump overrides a step.
        const __m256i moved = _mm256_blendv_epi8(_mm256_blendv_epi8(o, stepped, steps), t, jumps);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), moved);
        // A jump keeps the count, a step restarts it, anything else counts on.
        const __m256i jumpsLow = _mm256_cvtepi8_epi16(_mm256_castsi256_si128(jumps));
        const __m256i jumpsHigh = _mm256_cvtepi8_epi16(_mm256_extracti128_si256(jumps, 1));
        const __m256i stepsLow = _mm256_cvtepi8_epi16(_mm256_castsi256_si128(steps));
        const __m256i stepsHigh = _mm256_cvtepi8_epi16(_mm256_extracti128_si256(steps, 1));
        // Channels that step get 0, jumps keep the old count, and the rest take the incremented
        // count.
        _mm256_storeu_si256(c, _mm256_blendv_epi8(_mm256_andnot_si256(stepsLow, countedLow), countLow, jumpsLow));
        _mm256_storeu_si256(c + 1, _mm256_blendv_epi8(_mm256_andnot_si256(stepsHigh, countedHigh), countHigh, jumpsHigh));
    }
}
#endif

// While a special blackout is on: the forced channels and their travel.
KORVANE_AVX2_CLONES void forceSpecial(std::uint8_t* __restrict out,
                                                                    const std::int32_t* __restrict special)
{
    // Forced levels above 255 are written as 255, and unforced channels keep their output.
    for (int i = 0; i < N; ++i)
        out[i] = special[i] >= 0 ? static_cast<std::uint8_t>(std::min(special[i], 255)) : out[i];
}

KORVANE_AVX2_CLONES void travelSpecial(std::uint8_t* out, const std::uint8_t* target,
                                                                     const std::uint8_t* delays,
                                                                     std::uint16_t* counts,
                                                                     const std::int32_t* special, bool jump)
{
    travelChannels<true>(out, target, delays, counts, special, jump);
}

void travel(std::uint8_t* out, const std::uint8_t* target, const std::uint8_t* delays, std::uint16_t* counts,
            const std::int32_t* special, bool jump, bool specialOn)
{
    // During special blackout the scalar template always runs, because only it honours forced
    // channels.
    if (specialOn) {
        travelSpecial(out, target, delays, counts, special, jump);
        return;
    }
#if defined(__x86_64__)
    if (UseAVX2()) {
        travelAVX2(out, target, delays, counts, jump);
        return;
    }
#endif
    travelChannels<false>(out, target, delays, counts, special, jump);
}

void attenuateChannels(const std::uint8_t* __restrict out, std::uint8_t* __restrict result, unsigned keep)
{
    for (int i = 0; i < N; ++i)
        result[i] = attenuate(out[i], keep);
}

#if defined(__x86_64__)
// The frame times keep / 100, 32 channels at a time in 16-bit lanes (see dimmed).
__attribute__((target("avx2"))) void attenuateAVX2(const std::uint8_t* __restrict out, std::uint8_t* __restrict result,
                                                   unsigned keep)
{
    const __m256i zero = _mm256_setzero_si256();
    // keep is at most 100, so v * keep stays within 16 bits.
    const __m256i factor = _mm256_set1_epi16(static_cast<std::int16_t>(keep));
    const __m256i reciprocal = _mm256_set1_epi16(static_cast<std::int16_t>(41944));
    for (int i = 0; i < N; i += 32) {
        const __m256i v = load(out + i);
        const __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), factor);
        const __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), factor);
        const __m256i lowDiv = _mm256_srli_epi16(_mm256_mulhi_epu16(low, reciprocal), 6);
        const __m256i highDiv = _mm256_srli_epi16(_mm256_mulhi_epu16(high, reciprocal), 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(result + i), _mm256_packus_epi16(lowDiv, highDiv));
    }
}
#endif

void attenuateAll(const std::uint8_t* out, std::uint8_t* result, unsigned keep)
{
#if defined(__x86_64__)
    if (UseAVX2()) {
        attenuateAVX2(out, result, keep);
        return;
    }
#endif
    attenuateChannels(out, result, keep);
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
    // Under blackout every output is 0 before the delay stage. Because delay then moves nothing,
    // the frame stays dark.
    if (FBlackout) {
        std::fill(out, out + N, std::uint8_t(0));
    } else if (FSpecialBlackout) {
        // Forced values are written before the travel, and the travel leaves them in place.
        forceSpecial(out, ChannelSpecialBlackout.data());
    }
}

void TProcessOutput::delay()
{
    std::uint16_t* counts = ChannelCicleCount.data();

    // With MasterDelay 2, passes 1 and 2 return early and pass 3 moves the channels. The output
    // therefore advances once every MasterDelay + 1 executions.
    if (MasterDelay > 0) {
        ++CicleCount;
        if (CicleCount <= MasterDelay)
            return;
        CicleCount = 0;
    }

    // During a blackout the counters still advance, so channels step at once when it ends if their
    // delay has passed.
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
    // Attenuation 70 keeps 30, so a value of 200 becomes 60. At attenuation 0 the frame is copied
    // as it is.
    const unsigned keep = keepOf(FPlaybackDimmer);
    if (keep == 100u)
        std::memcpy(result, out, N);
    else
        attenuateAll(out, result, keep);
}

void TProcessOutput::SetBlackout(bool Value)
{
    // Asking for blackout while special blackout is on switches both off, and SetSpecialBlackout
    // does the same the other way round.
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

// Only channels that AddDeviceFlags marked as dimmer channels take the percentage.
void TProcessOutput::SetDimmer(std::uint8_t Percent)
{
    for (int c = 1; c <= N; ++c)
        if (ChannelDimmer[c])
            ChannelDimming[c] = Percent;
}

void TProcessOutput::SetMasterDimming(std::uint8_t Percent) { ChannelDimming.fill(Percent); }

// Only channels that AddDeviceFlags marked as pan or tilt take the delay.
void TProcessOutput::SetPanTiltDelay(std::uint8_t Delay)
{
    for (int c = 1; c <= N; ++c)
        if (ChannelPanTilt[c])
            ChannelDelay[c] = Delay;
}

void TProcessOutput::AllFromScene() { ChannelSwitch.fill(1); }

void TProcessOutput::AllManual() { ChannelSwitch.fill(0); }

// The scene is copied first and then every channel switches to manual, so the frame keeps showing
// the same values.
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
    // Channel numbers that are out of range are ignored.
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
    // Devices that exist only for the 3D view mark no channels.
    if (Device.OnlyFor3D)
        return;
    auto markable = [](std::int64_t c) { return c >= 1 && c <= N; };
    if (Device.PanAvailable && markable(Device.AbsoluteChannel(Device.PanChannel)))
        ChannelPanTilt[int(Device.AbsoluteChannel(Device.PanChannel))] = true;
    if (Device.TiltAvailable && markable(Device.AbsoluteChannel(Device.TiltChannel)))
        ChannelPanTilt[int(Device.AbsoluteChannel(Device.TiltChannel))] = true;
    if (Device.DimmerAvailable && markable(Device.AbsoluteChannel(Device.DimmerChannel)))
        ChannelDimmer[int(Device.AbsoluteChannel(Device.DimmerChannel))] = true;

    // The range covers the device's channels, cut to 1..N.
    const std::int64_t first = std::max<std::int64_t>(Device.StartChannel, 1);
    const std::int64_t last = std::min<std::int64_t>(Device.AbsoluteChannel(Device.ChannelCount), N);
    // Every channel of a dimmer fixture takes the dimmer percentage.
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
        // Under special blackout, every channel of a device that is neither a scan nor a movehead
        // is forced to 0.
        for (std::int64_t c = first; c <= last; ++c)
            ChannelSpecialBlackout[int(c)] = 0;
    }
}
