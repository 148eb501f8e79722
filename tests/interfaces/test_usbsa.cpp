/*
 * Tests the stand-alone USB driver against a simulated stand-alone interface: frame output, status
 * from replies, and the program-mode exchange that uploads pages. fresh() rebuilds simulator,
 * device and driver, and routes the driver's waits through the simulator's sleeper, so time moves
 * only on the simulated clock read by NowMs. connect() leaves the driver in isProgramming so no
 * frames mix with protocol bytes, and wire() returns only bytes written since its last call.
 * Protocol tests call SAIsInProgramMode, then SASendPage, then SAExitProgramMode.
 */
#include "ftditestsupport.h"

#include "interfaces/classinterfaceusbsa.h"

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class UsbSATest : public FtdiTest {
protected:
    void SetUp() override
    {
        FtdiTest::SetUp();
        fresh();
    }
    // A new simulator with one stand-alone interface, and a new driver for it.
    void fresh()
    {
        // The old driver goes before the simulator it was made with is replaced.
        d.reset();
        sim = std::make_shared<TFtdiSimulator>();
        dev = sim->AddStandAloneInterface();
        d = TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(QStringLiteral("USB (0)"), sim);
        // With the simulator's sleeper, pauses such as the 20 and 500 waits below show up exactly
        // in NowMs differences.
        d->SetSleeper(sim->Sleeper());
        seen_ = 0;
    }
    void connect()
    {
        d->Connect();
        ASSERT_EQ(d->State, isWriting);
        // In isProgramming the pump writes no frames, so only protocol bytes reach wire(); the
        // call list starts empty from here.
        d->State = isProgramming;
        sim->ClearCalls();
    }
    // What the program wrote since the last look.
    TBytes wire()
    {
        const TBytes all = dev->Written();
        // seen_ counts the device's written bytes already handed out; fresh() resets it to 0 with
        // the new device.
        TBytes fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    std::shared_ptr<TSimStandAloneInterface> dev;
    std::unique_ptr<TInterfaceUSBSA> d;

private:
    std::size_t seen_ = 0;
};

// Page bytes count up from seed and wrap past 255, e.g. seed 7 gives 7, 8, ... 134.
TBytes page(int seed)
{
    TBytes p(128);
    for (int i = 0; i < 128; ++i)
        p[i] = static_cast<std::uint8_t>(seed + i);
    return p;
}

} // namespace

TEST_F(UsbSATest, ConnectsOnlyToAStandAloneInterface)
{
    d->Connect();
    EXPECT_EQ(d->State, isWriting);
    EXPECT_EQ(sim->Calls(), Calls({"description(0)", "open(0)", "reset[0]", "data[0](8,2,0)", "baud[0](115200)"}));

    // Index 1 holds an output interface, so this driver stops after the description lookup.
    auto other = TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(QStringLiteral("USB (1)"), sim);
    sim->AddOutputInterface();
    sim->ClearCalls();
    other->Connect();
    EXPECT_TRUE(other->Error);
    EXPECT_EQ(other->State, isClosed);
    EXPECT_EQ(sim->Calls(), Calls({"description(1)"}));
    EXPECT_EQ(LogMessages(baseDir() + "LOG_USB (1).log"), QStringList({"INFO: CONNECT PORT: USB (1)"}));

    auto bad = TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(QStringLiteral("USB (-3)"), sim);
    bad->Connect();
    EXPECT_TRUE(bad->Error);
}

TEST_F(UsbSATest, WritingFollowsTheStandAloneReplies)
{
    d->Connect();
    const struct {
        TBytes reply;
        const char* status;
    } ticks[] = {
        {Bytes({0xC8}), "Stand Alone mode"},
        {{}, "Stand Alone mode"},
        {Bytes({0xC8, 0x00}), ""},
        {Bytes({0x00, 0xE0}), "Communication error"},
        {Bytes({0xC8}), "Stand Alone mode"},
    };
    for (const auto& t : ticks) {
        // Here a reply sets the status in the same pump: trailing 0xC8 gives "Stand Alone mode",
        // trailing 0xE0 "Communication error", other trailing bytes clear it, and an empty reply
        // keeps the last status.
        dev->ReplyAfterNextFrame(t.reply);
        d->Process();
        EXPECT_EQ(d->Status, QString::fromLatin1(t.status));
    }
    dev->SetStandAloneMode(true);
    d->Process();
    d->Process();
    EXPECT_EQ(d->Status, "Stand Alone mode");
    // Five ticks plus the two pumps after the mode switch make seven frames.
    EXPECT_EQ(dev->Frames().size(), 7u);
}

TEST_F(UsbSATest, ProgrammingStateSendsNothingAndCanStillClose)
{
    connect();
    d->Process();
    EXPECT_TRUE(sim->Calls().empty());
    d->Disconnect();
    EXPECT_EQ(d->State, isClosed);
    EXPECT_FALSE(dev->IsOpen());
}

TEST_F(UsbSATest, PollAsksForProgramModeOnlyAfterTheOffer)
{
    connect();
    // Nothing pending, or something other than the offer: no question asked.
    EXPECT_FALSE(d->SAIsInProgramMode());
    // The question 0x82 is sent only when the last pending byte is 0xC7, so {C7, 00} asks nothing
    // and {01, C7} asks.
    dev->Send(Bytes({0xC7, 0x00}));
    EXPECT_FALSE(d->SAIsInProgramMode());
    EXPECT_TRUE(wire().empty());

    // The offer, answered within the 20 ms pause.
    dev->Send(Bytes({0x01, 0xC7}));
    dev->PressBlackoutAndF1();
    dev->SetProgramModeDelay(15);
    const auto t0 = sim->NowMs();
    // The device answers after 15, inside the driver's 20 wait, and the poll still takes exactly
    // 20.
    EXPECT_TRUE(d->SAIsInProgramMode());
    EXPECT_EQ(wire(), Bytes({0x82}));
    EXPECT_EQ(sim->NowMs() - t0, 20);
    EXPECT_TRUE(dev->InProgramMode());
}

TEST_F(UsbSATest, LateOrWrongAnswerToTheQuestionIsNotProgramMode)
{
    connect();
    dev->PressBlackoutAndF1();
    // An answer after 30 misses the 20 wait, so the poll fails though the question went out.
    dev->SetProgramModeDelay(30);
    EXPECT_FALSE(d->SAIsInProgramMode());
    EXPECT_EQ(wire(), Bytes({0x82}));
    // The next poll finds the late 42, not an offer, and asks nothing.
    sim->Advance(100);
    EXPECT_FALSE(d->SAIsInProgramMode());
    EXPECT_TRUE(wire().empty());

    dev->Send(Bytes({0xC7}));
    dev->SetProgramModeDelay(-1);
    EXPECT_FALSE(d->SAIsInProgramMode());
    EXPECT_EQ(wire(), Bytes({0x82}));
}

TEST_F(UsbSATest, HeldButtonsLeadIntoProgramModeWithinAFewPolls)
{
    connect();
    dev->PressBlackoutAndF1();
    bool ready = false;
    // Polls come 100 apart; the device offers only after the buttons are held over a few polls,
    // and enters program mode once.
    for (int tick = 0; tick < 5 && !ready; ++tick) {
        ready = d->SAIsInProgramMode();
        sim->Advance(100);
    }
    EXPECT_TRUE(ready);
    EXPECT_EQ(dev->ProgramModeEntries(), 1);
}

TEST_F(UsbSATest, PageGoesOutInThreeAcknowledgedParts)
{
    connect();
    dev->PressBlackoutAndF1();
    ASSERT_TRUE(d->SAIsInProgramMode());
    wire();
    sim->ClearCalls();
    const TBytes data = page(7);
    EXPECT_TRUE(d->SASendPage(0x0102, data.data()));
    // A page is 0x3C, the page number high byte first (0x0102 gives 01 02), 0x50, the 128 data
    // bytes and a closing 0x50, written as parts of 1, 3 and 129 bytes.
    TBytes expected = Bytes({0x3C, 0x01, 0x02, 0x50});
    expected.insert(expected.end(), data.begin(), data.end());
    expected.push_back(0x50);
    EXPECT_EQ(wire(), expected);
    // A look for old bytes, then one write and one reply per part.
    EXPECT_EQ(sim->Calls(), Calls({"status[0]", "write[0](1)", "read[0](1)", "write[0](3)", "read[0](1)",
                                   "write[0](129)", "read[0](1)"}));
    EXPECT_TRUE(d->SASendPage(0x0F03, page(9).data()));
    EXPECT_EQ(dev->PageNumbers(), std::vector<int>({0x0102, 0x0F03}));
    EXPECT_EQ(dev->Pages().at(0x0102), data);
    // Leaving program mode writes 0x3D and returns the driver to isWriting.
    EXPECT_TRUE(d->SAExitProgramMode());
    EXPECT_EQ(wire().back(), 0x3D);
    EXPECT_EQ(d->State, isWriting);
    EXPECT_EQ(dev->ProgramModeExits(), 1);
}

// A part the interface does not acknowledge stops the page there.
TEST_F(UsbSATest, UnacknowledgedPartEndsThePage)
{
    // Bytes written before the refused part stops the page: part 1 after 1 byte, part 2 after 1 +
    // 3 = 4, part 3 after 1 + 3 + 129 = 133.
    const struct {
        int part;
        bool silent;
        std::size_t bytesWritten;
    } cases[] = {
        {1, false, 1}, {1, true, 1}, {2, false, 4}, {2, true, 4}, {3, false, 133}, {3, true, 133},
    };
    for (const auto& c : cases) {
        fresh();
        connect();
        dev->PressBlackoutAndF1();
        ASSERT_TRUE(d->SAIsInProgramMode());
        wire();
        if (c.silent)
            dev->SilentAt(0, c.part);
        else
            dev->NakAt(0, c.part);
        // A silent part is allowed one 500 wait plus 3; a refused part only 3.
        const auto t0 = sim->NowMs();
        EXPECT_FALSE(d->SASendPage(1, page(1).data())) << c.part;
        EXPECT_EQ(wire().size(), c.bytesWritten) << c.part;
        // Silence costs one bounded wait, no more.
        EXPECT_LE(sim->NowMs() - t0, c.silent ? 500 + 3 : 3) << c.part;
    }
}

TEST_F(UsbSATest, OldBytesDoNotPassForAReply)
{
    connect();
    dev->PressBlackoutAndF1();
    ASSERT_TRUE(d->SAIsInProgramMode());
    // Three stale 0x3C bytes wait before the page; the status look that opens SASendPage must drop
    // them, or they would pass for part 1's reply.
    dev->Send(Bytes({0x3C, 0x3C, 0x3C}));
    dev->SilentAt(0, 1);
    EXPECT_FALSE(d->SASendPage(1, page(1).data()));
}

TEST_F(UsbSATest, LeavingProgramModeAlwaysResumesFrames)
{
    connect();
    dev->PressBlackoutAndF1();
    ASSERT_TRUE(d->SAIsInProgramMode());
    dev->SilentOnExit(true);
    const auto t0 = sim->NowMs();
    // A silent device costs the full 500 wait and a false result, yet the driver is back in
    // isWriting and the next pump sends a frame.
    EXPECT_FALSE(d->SAExitProgramMode());
    EXPECT_EQ(sim->NowMs() - t0, 500);
    EXPECT_EQ(d->State, isWriting);
    d->Process();
    EXPECT_EQ(dev->Frames().size(), 1u);
}

TEST_F(UsbSATest, ProtocolOnAClosedDriverAnswersFalse)
{
    // Without Connect the driver is closed; all three protocol calls answer false and leave it
    // closed.
    EXPECT_FALSE(d->SAIsInProgramMode());
    EXPECT_FALSE(d->SASendPage(0, page(0).data()));
    EXPECT_FALSE(d->SAExitProgramMode());
    EXPECT_EQ(d->State, isClosed);
}
