#include "support/testsupport.h"

#include "show/classchannelpatches.h"

#include <vector>

using ChannelPatchTest = KorvaneTest;

TEST_F(ChannelPatchTest, ResetLeavesNoPatch)
{
    AddChannelPatch(10, 20);
    ChannelPatchListDestination[20].Value = 7;
    ResetChannelPatchList();
    for (int ch = 1; ch <= CHANNEL_COUNT; ++ch) {
        ASSERT_FALSE(ChannelPatchListOrigin[ch].Patched);
        ASSERT_EQ(ChannelPatchListOrigin[ch].DestinationChannel, 0);
        ASSERT_FALSE(ChannelPatchListDestination[ch].Patched);
        ASSERT_EQ(ChannelPatchListDestination[ch].Value, 0);
    }
}

TEST_F(ChannelPatchTest, ItemsMarkOriginAndDestination)
{
    AddChannelPatch(10, 20);
    AddChannelPatch(0, 7);    // no origin: the destination alone
    AddChannelPatch(30, 0);   // no destination: nothing
    AddChannelPatch(40, 5000); // outside the channel space: nothing
    AddChannelPatch(10, 21);  // the later item's destination is kept
    EXPECT_TRUE(ChannelPatchListOrigin[10].Patched);
    EXPECT_EQ(ChannelPatchListOrigin[10].DestinationChannel, 21);
    EXPECT_TRUE(ChannelPatchListDestination[20].Patched);
    EXPECT_TRUE(ChannelPatchListDestination[21].Patched);
    EXPECT_TRUE(ChannelPatchListDestination[7].Patched);
    EXPECT_FALSE(ChannelPatchListOrigin[30].Patched);
    EXPECT_FALSE(ChannelPatchListOrigin[40].Patched);
}

TEST_F(ChannelPatchTest, OriginSendsZeroAndItsDestinationItsValue)
{
    for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
        ChannelOut[ch] = static_cast<std::uint8_t>(ch % 251);
    AddChannelPatch(10, 20);
    AddChannelPatch(40, 30);
    std::vector<std::uint8_t> w(64);
    PatchChannelWindow(1, w.data(), 64);
    EXPECT_EQ(w[9], 0);
    EXPECT_EQ(w[19], 10);   // same tick: the origin came first
    EXPECT_EQ(w[39], 0);
    EXPECT_EQ(w[29], 0);    // the origin comes later: nothing carried yet
    ChannelOut[40] = 99;
    PatchChannelWindow(1, w.data(), 64);
    EXPECT_EQ(w[29], 40);   // the origin's value of the previous tick
    EXPECT_EQ(w[30], 31);
    // The engine's own frame is never patched.
    EXPECT_EQ(ChannelOut[10], 10);
}

TEST_F(ChannelPatchTest, ChannelsOutsideTheChannelSpaceSendZero)
{
    ChannelOut.fill(200);
    std::vector<std::uint8_t> w(512, 1);
    PatchChannelWindow(3800, w.data(), 512);
    EXPECT_EQ(w[296], 200); // channel 4096
    EXPECT_EQ(w[297], 0);   // channel 4097
    EXPECT_EQ(w[511], 0);
    PatchChannelWindow(-5, w.data(), 512);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[5], 0);     // channel 0
    EXPECT_EQ(w[6], 200);   // channel 1
    PatchChannelWindow(2147483600, w.data(), 512);
    EXPECT_EQ(w[511], 0);
    EXPECT_EQ(PatchedChannelValue(0), 0);
    EXPECT_EQ(PatchedChannelValue(4097), 0);
}

// A window is the channels' patched values one by one, with a patch or without one
// (the window then copies the output in one go), across both ends of the channel space.
TEST_F(ChannelPatchTest, AWindowHoldsEachChannelsPatchedValue)
{
    struct Window {
        int start;
        int count;
    };
    const Window windows[] = {{1, 512}, {3585, 512}, {3900, 512}, {-10, 20}, {-600, 512}, {4096, 1},
                              {4097, 3}, {0, 1}, {100, 0}, {2147483000, 512}, {-2147483647, 512}};
    for (const bool patched : {false, true}) {
        ResetChannelPatchList();
        if (patched) {
            AddChannelPatch(5, 4000);
            AddChannelPatch(0, 3600);
        }
        for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
            ChannelOut[ch] = static_cast<std::uint8_t>(1 + ch % 250);
        for (const Window& w : windows) {
            std::vector<std::uint8_t> got(static_cast<std::size_t>(w.count) + 1, 0xEE);
            PatchChannelWindow(w.start, got.data(), w.count);
            for (int k = 0; k < w.count; ++k) {
                const long long channel = static_cast<long long>(w.start) + k;
                const std::uint8_t want = channel >= 1 && channel <= CHANNEL_COUNT
                                              ? PatchedChannelValue(static_cast<int>(channel))
                                              : std::uint8_t(0);
                ASSERT_EQ(got[static_cast<std::size_t>(k)], want)
                    << "patched " << patched << " start " << w.start << " channel " << channel;
            }
            EXPECT_EQ(got.back(), 0xEE) << "written past the window at start " << w.start;
        }
    }
}
