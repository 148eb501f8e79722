/*
 * Tests TProcessOutput, which turns manual, scene or preview values into an output frame on each
 * Execute tick. Each tick picks the source, inverts, applies channel dimming, moves the delayed
 * output toward the target by at most 4, applies blackout forcing, and finally applies the
 * playback dimmer. Delay counters and the previous output carry over between ticks, so the fixture
 * builds a fresh processor for each test, and run() records one channel across ticks. Table tests
 * pin single rules with worked numbers. The last test compares every channel of every tick against
 * ReferenceProcessor, a plain per-channel restatement of the rule, with AVX2 passes both allowed
 * and disallowed.
 */
#include "support/testsupport.h"

#include "show/classprocessoutput.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// The base SetUp is called before the processor is made, so the base fixture's own setup still
// runs.
class ProcessOutputTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        p = std::make_unique<TProcessOutput>();
    }
    // ChannelOutArray of channel c over n ticks.
    std::vector<int> run(int c, int n)
    {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            // Nothing resets the processor between calls, so the recorded sequence depends on
            // every earlier tick on this fixture.
            p->Execute();
            seen.push_back(p->ChannelOutArray[c]);
        }
        return seen;
    }
    // Tests that need clean delay state replace this with a new processor instead of reusing it.
    std::unique_ptr<TProcessOutput> p;
};

TEST_F(ProcessOutputTest, FreshProcessorIsSilentAndHasNoSpecialValues)
{
    p->Execute();
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        ASSERT_EQ(p->ChannelOutArray[c], 0) << c;
        // -1 means the channel has no special value, so a special blackout leaves it alone.
        ASSERT_EQ(p->ChannelSpecialBlackout[c], -1) << c;
    }
    EXPECT_FALSE(p->Blackout());
    EXPECT_FALSE(p->SpecialBlackout());
    EXPECT_EQ(p->PlaybackDimmer(), 0);
}

TEST_F(ProcessOutputTest, OneTickPerChannelSettings)
{
    struct Case {
        const char* what;
        int manual, scene, preview, sw, invert, dimming, playback;
        bool previewOn;
        int expected;
    };
    // Each case is one tick on channel 10 with no delay, so the output jumps straight to the
    // result. Dimming scales by (100 - min(dimming, 100)) / 100 with truncation, so dimming 33
    // gives 200 * 67 / 100 = 134. Inverting comes first: 255 - 200 = 55, then 55 * 50 / 100 = 27.
    // The playback dimmer comes last: 200 * 70 / 100 = 140, then 140 * 50 / 100 = 70.
    const Case cases[] = {
        {"manual", 200, 0, 0, 0, 0, 0, 0, false, 200},
        {"inverted", 200, 0, 0, 0, 1, 0, 0, false, 55},
        {"any non-zero inverts", 200, 0, 0, 0, 7, 0, 0, false, 55},
        {"dimming 30", 200, 0, 0, 0, 0, 30, 0, false, 140},
        {"dimming 33 truncates", 200, 0, 0, 0, 0, 33, 0, false, 134},
        {"dimming 100", 200, 0, 0, 0, 0, 100, 0, false, 0},
        {"dimming above 100 counts as 100", 200, 0, 0, 0, 0, 180, 0, false, 0},
        {"scene by switch", 200, 90, 0, 1, 0, 0, 0, false, 90},
        {"any non-zero switch takes the scene", 200, 90, 0, 255, 0, 0, 0, false, 90},
        {"preview ignores the switch", 200, 90, 17, 1, 0, 0, 0, true, 17},
        {"preview is still inverted", 200, 90, 17, 0, 1, 0, 0, true, 238},
        {"invert before dimming", 200, 0, 0, 0, 1, 50, 0, false, 27},
        {"playback dimmer 50", 201, 0, 0, 0, 0, 0, 50, false, 100},
        {"playback dimmer after channel dimming", 200, 0, 0, 0, 0, 30, 50, false, 70},
        {"playback dimmer 100", 255, 0, 0, 0, 0, 0, 100, false, 0},
    };
    for (const Case& k : cases) {
        // A new processor per case keeps an earlier case's output and counters from leaking into
        // the next.
        TProcessOutput q;
        q.ValuesManual[10] = std::uint8_t(k.manual);
        q.ValuesScene[10] = std::uint8_t(k.scene);
        q.ValuesPreview[10] = std::uint8_t(k.preview);
        q.ChannelSwitch[10] = std::uint8_t(k.sw);
        q.ChannelInvert[10] = std::uint8_t(k.invert);
        q.ChannelDimming[10] = std::uint8_t(k.dimming);
        q.SetPlaybackDimmer(std::uint8_t(k.playback));
        q.SetPreview(k.previewOn);
        q.Execute();
        EXPECT_EQ(q.ChannelOutArray[10], k.expected) << k.what;
    }
}

TEST_F(ProcessOutputTest, WorkingArraysHoldEachStage)
{
    p->ValuesManual[5] = 200;
    p->ChannelInvert[5] = 1;
    p->ChannelDimming[5] = 50;
    p->SetPlaybackDimmer(50);
    p->Execute();
    // The stages are: after source selection and inversion (255 - 200 = 55), after dimming (55 *
    // 50 / 100 = 27), after the delay stage (no delay, so 27) and after the playback dimmer (27 *
    // 50 / 100 = 13).
    EXPECT_EQ(p->ValuesToProcess[5], 55);
    EXPECT_EQ(p->ValuesProcessed[5], 27);
    EXPECT_EQ(p->ChannelOutValue[5], 27);
    EXPECT_EQ(p->ChannelOutArray[5], 13);
}

TEST_F(ProcessOutputTest, DelayedChannelsStepByFourOnEveryDelayPlusOneTick)
{
    struct Case {
        const char* what;
        int delay, master, start, target;
        std::vector<int> expected;
    };
    // A channel steps only when its counter exceeds its delay, so delay 1 moves on ticks 2, 4, 6
    // and delay 3 on ticks 4 and 8. The last step is cut to the remaining distance (198 to 200).
    // MasterDelay holds all channels for that many ticks, and channel counters advance only on the
    // ticks it lets through. So master 1 with delay 1 steps on ticks 4 and 8.
    const Case cases[] = {
        {"no delay jumps", 0, 0, 0, 200, {200, 200}},
        {"delay 1", 1, 0, 0, 200, {0, 4, 4, 8, 8, 12}},
        {"delay 3", 3, 0, 0, 200, {0, 0, 0, 4, 4, 4, 4, 8}},
        {"delay 1 downward", 1, 0, 10, 0, {10, 6, 6, 2, 2, 0}},
        {"no overshoot", 1, 0, 198, 200, {198, 200, 200}},
        {"master delay 2 steps channels without delay", 0, 2, 0, 10, {0, 0, 4, 4, 4, 8, 8, 8, 10}},
        {"master delay 1 with delay 1", 1, 1, 0, 10, {0, 0, 0, 4, 4, 4, 4, 8}},
    };
    for (const Case& k : cases) {
        // Renewed per case because the previous run leaves its counters and output behind.
        p = std::make_unique<TProcessOutput>();
        p->ChannelOutValue[7] = std::uint8_t(k.start);
        p->ValuesManual[7] = std::uint8_t(k.target);
        p->ChannelDelay[7] = std::uint8_t(k.delay);
        p->MasterDelay = k.master;
        EXPECT_EQ(run(7, int(k.expected.size())), k.expected) << k.what;
    }
}

TEST_F(ProcessOutputTest, FullSwingTakesSixtyFourSteps)
{
    p->ValuesManual[1] = 255;
    p->ChannelDelay[1] = 1;
    // Steps come on even ticks, so index 126 (tick 127) still shows 63 * 4 = 252. Tick 128 takes
    // the 64th step, cut to +3 to reach 255.
    const std::vector<int> seen = run(1, 128);
    EXPECT_EQ(seen[126], 252);
    EXPECT_EQ(seen[127], 255);
}

TEST_F(ProcessOutputTest, BlackoutForcesAtOnceAndDelayedChannelsClimbBack)
{
    for (int c : {1, 2})
        p->ValuesManual[c] = 200;
    p->ChannelDelay[2] = 1;
    // Channel 2 needs 50 steps on every second tick, 100 ticks, to reach 200.
    run(1, 200);
    ASSERT_EQ(p->ChannelOutArray[2], 200);

    p->SetBlackout(true);
    p->Execute();
    // Forcing ignores the channel delay, so channel 2 drops from 200 to 0 in one tick.
    EXPECT_EQ(p->ChannelOutArray[1], 0);
    EXPECT_EQ(p->ChannelOutArray[2], 0);
    // Blackout forces only the output stage; the processed value is still 200.
    EXPECT_EQ(p->ValuesProcessed[2], 200);
    run(1, 5);

    p->SetBlackout(false);
    // The counter kept rising during the blackout, so the first tick steps at once.
    EXPECT_EQ(run(2, 4), (std::vector<int>{4, 4, 8, 8}));
    // Channel 1 has no delay, so it is back at 200 on the first free tick.
    EXPECT_EQ(p->ChannelOutArray[1], 200);
}

TEST_F(ProcessOutputTest, BlackoutUnderMasterDelayStillForcesEveryTick)
{
    p->ValuesManual[3] = 100;
    p->MasterDelay = 50;
    p->SetBlackout(true);
    p->ChannelOutValue[3] = 80;
    // With MasterDelay 50 this is a held tick, yet forcing happens before the master gate, so the
    // start value 80 still becomes 0.
    p->Execute();
    EXPECT_EQ(p->ChannelOutArray[3], 0);
}

TEST_F(ProcessOutputTest, SpecialBlackoutSetsOnlyChannelsWithASpecialValue)
{
    for (int c : {10, 20, 30})
        p->ValuesManual[c] = 200;
    p->ChannelSpecialBlackout[10] = 10;
    p->ChannelSpecialBlackout[20] = 0;
    // Channel 20's special value 0 forces zero, and channel 30 keeps -1 and passes through.
    // Channel 10's delay of 5 does not slow its forced value.
    p->ChannelDelay[10] = 5;
    p->SetSpecialBlackout(true);
    p->Execute();
    EXPECT_EQ(p->ChannelOutArray[10], 10);
    EXPECT_EQ(p->ChannelOutArray[20], 0);
    EXPECT_EQ(p->ChannelOutArray[30], 200);
    // The playback dimmer also dims forced values.
    p->SetPlaybackDimmer(50);
    p->Execute();
    // 10 * 50 / 100 = 5.
    EXPECT_EQ(p->ChannelOutArray[10], 5);

    // Out-of-range special values are clamped, never wrapped.
    p->SetPlaybackDimmer(0);
    p->ChannelSpecialBlackout[30] = 300;
    p->ChannelSpecialBlackout[20] = -7;
    p->Execute();
    EXPECT_EQ(p->ChannelOutArray[30], 255);
    // A negative special value counts as none, so channel 20 returns to its manual 200 at once,
    // having no delay.
    EXPECT_EQ(p->ChannelOutArray[20], 200);
}

TEST_F(ProcessOutputTest, SwitchingOneBlackoutOnWhileTheOtherIsOnEndsBoth)
{
    p->SetSpecialBlackout(true);
    p->SetBlackout(true);
    EXPECT_FALSE(p->Blackout());
    EXPECT_FALSE(p->SpecialBlackout());

    p->SetBlackout(true);
    p->SetSpecialBlackout(true);
    EXPECT_FALSE(p->Blackout());
    EXPECT_FALSE(p->SpecialBlackout());

    p->SetBlackout(true);
    // Switching special blackout off while it is already off leaves an active blackout on.
    p->SetSpecialBlackout(false);
    EXPECT_TRUE(p->Blackout());
    p->SetBlackout(false);
    EXPECT_FALSE(p->Blackout());
}

TEST_F(ProcessOutputTest, BulkSetters)
{
    p->ChannelDimmer[3] = true;
    p->ChannelPanTilt[4] = true;
    p->SetMasterDimming(10);
    // SetMasterDimming writes every channel, while SetDimmer writes only channels flagged in
    // ChannelDimmer. A later SetMasterDimming overwrites those too: channel 3 goes from 40 to 20.
    p->SetDimmer(40);
    EXPECT_EQ(p->ChannelDimming[3], 40);
    EXPECT_EQ(p->ChannelDimming[4], 10);
    EXPECT_EQ(p->ChannelDimming[4096], 10);
    p->SetMasterDimming(20);
    EXPECT_EQ(p->ChannelDimming[3], 20);

    p->SetPanTiltDelay(9);
    // Only channels flagged in ChannelPanTilt get the delay.
    EXPECT_EQ(p->ChannelDelay[4], 9);
    EXPECT_EQ(p->ChannelDelay[3], 0);

    p->AllFromScene();
    EXPECT_EQ(p->ChannelSwitch[1], 1);
    EXPECT_EQ(p->ChannelSwitch[4096], 1);

    p->ValuesScene[8] = 33;
    p->ValuesManual[9] = 44;
    // Every scene value is copied into the manual values, so channel 9's 44 becomes scene 0, and
    // every switch goes back to manual.
    p->CopyScene();
    EXPECT_EQ(p->ValuesManual[8], 33);
    EXPECT_EQ(p->ValuesManual[9], 0);
    EXPECT_EQ(p->ChannelSwitch[8], 0);
    EXPECT_EQ(p->ChannelSwitch[4096], 0);

    p->ChannelInvert[8] = 1;
    // Manual and scene values are cleared, but invert and dimming settings stay.
    p->ResetAll();
    EXPECT_EQ(p->ValuesManual[8], 0);
    EXPECT_EQ(p->ValuesScene[8], 0);
    EXPECT_EQ(p->ChannelInvert[8], 1);
    EXPECT_EQ(p->ChannelDimming[8], 20);

    p->WriteChannelManual(4096, 5);
    p->WriteChannelManual(0, 5);
    p->WriteChannelManual(4097, 5);
    // Channels 0 and 4097 lie outside 1..4096; only the in-range write to 4096 is checked.
    EXPECT_EQ(p->ValuesManual[4096], 5);
}

} // namespace

#include "show/classdevice.h"

namespace {

TEST_F(ProcessOutputTest, FixtureFlagsForTheMainProcessor)
{
    TDevice head;
    head.FixtureType = ftMovehead;
    // Device channels are 1-based offsets from StartChannel: dimmer 2 is 2041 and blackout 3 is
    // 2042.
    head.StartChannel = 2040;
    head.ChannelCount = 12;
    head.PanAvailable = true;
    head.PanChannel = 1; // 2040
    head.TiltAvailable = true;
    head.TiltChannel = 10; // 2049: marks reach the whole channel space
    head.DimmerAvailable = true;
    head.DimmerChannel = 2;
    head.BlackoutChannel = 3;
    head.BlackoutValue = 10;

    TDevice pack;
    pack.FixtureType = ftDimmer;
    pack.StartChannel = 4090;
    pack.ChannelCount = 12; // runs past 4096

    TDevice led;
    led.FixtureType = ftLEDRGBRect;
    led.StartChannel = 100;
    led.ChannelCount = 3;

    TDevice scanWithoutBlackout;
    scanWithoutBlackout.FixtureType = ftScan;
    scanWithoutBlackout.StartChannel = 104;
    scanWithoutBlackout.ChannelCount = 4;

    TDevice only3d;
    only3d.OnlyFor3D = true;
    only3d.StartChannel = 200;
    only3d.ChannelCount = 4;

    p->ChannelDimmer[1] = true;
    p->ChannelSpecialBlackout[1] = 5;
    // Flags set before clearing must be gone afterwards, with special values back to -1.
    p->ClearDeviceFlags();
    for (const TDevice* d : {&head, &pack, &led, &scanWithoutBlackout, &only3d})
        p->AddDeviceFlags(*d);

    EXPECT_FALSE(p->ChannelDimmer[1]);
    EXPECT_EQ(p->ChannelSpecialBlackout[1], -1);
    EXPECT_TRUE(p->ChannelPanTilt[2040]);
    EXPECT_TRUE(p->ChannelPanTilt[2049]);
    EXPECT_FALSE(p->ChannelPanTilt[2048]);
    EXPECT_TRUE(p->ChannelDimmer[2041]);
    EXPECT_EQ(p->ChannelSpecialBlackout[2042], 10);
    EXPECT_EQ(p->ChannelSpecialBlackout[2043], -1);
    // The dimmer pack marks each channel it covers as a dimmer with special value 0, stopping at
    // 4096 although it declares 12 channels.
    EXPECT_TRUE(p->ChannelDimmer[4090]);
    EXPECT_TRUE(p->ChannelDimmer[4096]);
    EXPECT_EQ(p->ChannelSpecialBlackout[4096], 0);
    EXPECT_EQ(p->ChannelSpecialBlackout[100], 0);
    EXPECT_EQ(p->ChannelSpecialBlackout[102], 0);
    // No blackout channel: the led's last channel before it stays 0, not the scan's value.
    EXPECT_EQ(p->ChannelSpecialBlackout[103], -1);
    EXPECT_EQ(p->ChannelSpecialBlackout[104], -1);
    EXPECT_EQ(p->ChannelSpecialBlackout[200], -1);

    // A special blackout then forces the scan's channel, the LED's channels, and no other.
    p->ValuesManual[2042] = 200;
    p->ValuesManual[100] = 200;
    p->ValuesManual[2040] = 200;
    p->SetSpecialBlackout(true);
    p->Execute();
    EXPECT_EQ(p->ChannelOutArray[2042], 10);
    EXPECT_EQ(p->ChannelOutArray[100], 0);
    // Channel 2040 is pan with no special value, so it keeps its manual 200.
    EXPECT_EQ(p->ChannelOutArray[2040], 200);
}

} // namespace

namespace {

// The processor's rule written out channel by channel, to hold the vector passes to it.
struct ReferenceProcessor {
    // Delayed output per channel, index 0 unused, starting at 0 like a fresh processor.
    std::vector<int> out = std::vector<int>(CHANNEL_COUNT + 1, 0);
    std::vector<int> counts = std::vector<int>(CHANNEL_COUNT + 1, 0);
    // Master delay counter shared by all channels.
    int cicle = 0;

    // Returns the frame after the playback dimmer.
    std::vector<int> execute(const TProcessOutput& p)
    {
        std::vector<int> processed(CHANNEL_COUNT + 1, 0);
        for (int c = 1; c <= CHANNEL_COUNT; ++c) {
            int v = p.Preview() ? p.ValuesPreview[c] : (p.ChannelSwitch[c] ? p.ValuesScene[c] : p.ValuesManual[c]);
            if (p.ChannelInvert[c])
                v = 255 - v;
            processed[c] = v * (100 - std::min<int>(p.ChannelDimming[c], 100)) / 100;
            // Forcing comes before the master gate, so it applies on held ticks too; special
            // values above 255 become 255.
            if (p.Blackout())
                out[c] = 0;
            else if (p.SpecialBlackout() && p.ChannelSpecialBlackout[c] >= 0)
                out[c] = std::min(p.ChannelSpecialBlackout[c], 255);
        }
        bool moves = true;
        // MasterDelay N holds N ticks, moves on tick N+1, then restarts. With 0 or less, every
        // tick moves.
        if (p.MasterDelay > 0 && ++cicle <= p.MasterDelay)
            moves = false;
        else if (p.MasterDelay > 0)
            cicle = 0;
        for (int c = 1; moves && c <= CHANNEL_COUNT; ++c) {
            const bool forced = p.Blackout() || (p.SpecialBlackout() && p.ChannelSpecialBlackout[c] >= 0);
            // Only an unforced channel with no channel or master delay jumps, and its counter is
            // left untouched.
            if (!p.Blackout() && p.MasterDelay <= 0 && p.ChannelDelay[c] == 0 && !forced) {
                out[c] = processed[c];
                continue;
            }
            // The cap of 256 exceeds any byte delay, so a channel held long enough steps on its
            // next free tick.
            const int count = std::min(counts[c] + 1, 256);
            // A forced channel only counts up, which is why the first free tick after a blackout
            // steps at once.
            if (count > p.ChannelDelay[c] && !forced) {
                counts[c] = 0;
                out[c] += std::clamp(processed[c] - out[c], -4, 4);
            } else {
                counts[c] = count;
            }
        }
        std::vector<int> result(CHANNEL_COUNT + 1, 0);
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            result[c] = out[c] * (100 - std::min<int>(p.PlaybackDimmer(), 100)) / 100;
        return result;
    }
};

} // namespace

// Random inputs, switches, delays and blackouts, every channel of every tick compared.
static void runRandomInputs(TProcessOutput* p)
{
    // A fixed seed makes any failure repeat at the same phase, tick and channel.
    std::mt19937 rng(42);
    ReferenceProcessor ref;
    auto randomArray = [&](TDMXArray& a, int modulo) {
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            a[c] = static_cast<std::uint8_t>(rng() % modulo);
    };
    for (int phase = 0; phase < 24; ++phase) {
        // Each phase changes the inputs and the switches, then runs a few ticks.
        randomArray(p->ValuesManual, 256);
        randomArray(p->ValuesScene, 256);
        randomArray(p->ValuesPreview, 256);
        // Some phases use any byte for switches and inverts to exercise "non-zero means on".
        // Delays are full range only on every third phase, and dimming is zero on even phases and
        // 0..129 on odd ones.
        randomArray(p->ChannelSwitch, phase % 4 == 0 ? 256 : 2);
        randomArray(p->ChannelInvert, phase % 5 == 0 ? 256 : 2);
        randomArray(p->ChannelDelay, phase % 3 == 0 ? 256 : 4);
        randomArray(p->ChannelDimming, phase % 2 == 0 ? 1 : 130); // often none, sometimes above 100
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            p->ChannelSpecialBlackout[c] = rng() % 3 == 0 ? static_cast<std::int32_t>(rng() % 400) - 50 : -1;
        p->MasterDelay = phase % 6 == 5 ? static_cast<std::int32_t>(rng() % 3) : 0;
        p->SetPreview(phase % 7 == 3);
        p->SetPlaybackDimmer(static_cast<std::uint8_t>(phase % 3 == 0 ? 0 : rng() % 110));
        // Blackout toggles on phases 2, 10 and 18, and special blackout on 6, 14 and 22. Each
        // special toggle turns it on while blackout is on, so these also run the rule that ends
        // both.
        if (phase % 8 == 2)
            p->SetBlackout(!p->Blackout());
        if (phase % 8 == 6)
            p->SetSpecialBlackout(!p->SpecialBlackout());
        for (int tick = 0; tick < 6; ++tick) {
            p->Execute();
            const std::vector<int> expected = ref.execute(*p);
            for (int c = 1; c <= CHANNEL_COUNT; ++c)
                ASSERT_EQ(p->ChannelOutArray[c], expected[c]) << "phase " << phase << ", tick " << tick << ", channel " << c;
        }
    }
}

TEST_F(ProcessOutputTest, EveryChannelFollowsThePerChannelRule)
{
    // The vector passes of this processor and the portable passes alike.
    for (const bool avx2 : {true, false}) {
        // Each mode gets a new processor so both start from the same state as a fresh reference.
        SetAVX2Allowed(avx2);
        SCOPED_TRACE(avx2 ? "AVX2 allowed" : "portable");
        runRandomInputs(std::make_unique<TProcessOutput>().get());
        // Restored at once so later tests start with AVX2 allowed.
        SetAVX2Allowed(true);
        // ASSERT_EQ in the helper returns only from the helper, so the fatal failure is checked
        // here to skip the second mode.
        if (HasFatalFailure())
            return;
    }
}
