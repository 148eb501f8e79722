// The interface pump: drivers once per run, input taken over in the same run,
// actions per changed channel, recording, and the guards.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/classlog.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/interfacepump.h"
#include "interfaces/artnetpublic.h"
#include "support/udpmemory.h"
#include "test_interfaceinfostub.h"

#include <stdexcept>

namespace {

class TRecordingHost : public TInterfacePumpHost {
public:
    // HasProgram decides whether the pump has a program to record into.
    bool HasRecordDMXProgram() override { return HasProgram; }
    int AppendRecordedScene(const TDMXArray& Values, std::int32_t SceneTime) override
    {
        Scenes.push_back(Values);
        Times.push_back(SceneTime);
        // Returns the program's scene count after the append: SceneCountBefore plus the scenes
        // recorded here, e.g. 999 + 1 = 1000 on the first append in
        // RecordingStopsPastAThousandScenes.
        return SceneCountBefore + static_cast<int>(Scenes.size());
    }
    void DoInputAction(int Channel, std::uint8_t Value) override
    {
        // The action is recorded before it throws, so a failing action still shows in Actions.
        Actions.push_back({Channel, Value});
        if (ThrowOnAction)
            throw std::runtime_error("action failed");
    }

    bool HasProgram = true;
    bool ThrowOnAction = false;
    int SceneCountBefore = 0;
    std::vector<TDMXArray> Scenes;
    std::vector<std::int32_t> Times;
    std::vector<std::pair<int, int>> Actions;
};

class PumpTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // The stub factory makes one driver per entry: two IP outputs around one USB input.
        list.AddIP("10.0.0.1");
        list.AddUSB(NAME_INTERFACE_USB_INPUT, 1);
        list.AddIP("10.0.0.3");
        list.ConnectAllInterfaces();
        // The second driver created is taken as the USB input, the one bringIn drives.
        input = stubs.Created[1];
    }
    // The input driver brings Values in at its next Process.
    void bringIn(std::vector<std::pair<int, int>> values)
    {
        // The values are copied into the callback, which runs inside the input driver's Process
        // and stays set, so every later run brings the same frame again until bringIn is called
        // anew.
        input->OnProcess = [values] {
            for (auto [c, v] : values)
                WPInputDMX[c] = static_cast<std::uint8_t>(v);
            WPProcessInput = true;
        };
    }

    TStubFactory stubs;
    TInterfacesInfo list;
    TStubDriver* input = nullptr;
    TRecordingHost host;
    // Declared after `list` and `host`, so both exist when the pump is built on them.
    TInterfacePump pump{list, &host};
};

} // namespace

TEST_F(PumpTest, EveryDriverRunsOncePerRunInListOrder)
{
    stubs.Journal.clear();
    pump.Run();
    pump.Run();
    // Two runs, and each drives every stub once in list order.
    EXPECT_EQ(stubs.Journal, QStringList({"IP (10.0.0.1): process", "USB (1): process", "IP (10.0.0.3): process",
                                          "IP (10.0.0.1): process", "USB (1): process", "IP (10.0.0.3): process"}));
    EXPECT_FALSE(pump.ProcessingInterfaces);
}

TEST_F(PumpTest, InputIsTakenOverInTheSameRunOncePerChange)
{
    // The values are given out of order; the actions below come in channel order.
    bringIn({{5, 50}, {1, 10}, {512, 255}});
    pump.Run();
    // The pump clears the new-data flag once it has taken the input.
    EXPECT_FALSE(WPProcessInput);
    EXPECT_EQ(host.Actions, (std::vector<std::pair<int, int>>{{1, 10}, {5, 50}, {512, 255}}));
    EXPECT_EQ(ChannelIn[5], 50);
    // The same frame again: nothing changed, nothing runs.
    pump.Run();
    EXPECT_EQ(host.Actions.size(), 3u);
    bringIn({{5, 0}});
    pump.Run();
    EXPECT_EQ(host.Actions.back(), (std::pair<int, int>{5, 0}));
    EXPECT_EQ(host.Actions.size(), 4u);
}

TEST_F(PumpTest, InputWithoutTheNewDataFlagWaits)
{
    // Input without WPProcessInput is neither copied into ChannelIn nor acted on.
    WPInputDMX[3] = 30;
    pump.Run();
    EXPECT_TRUE(host.Actions.empty());
    EXPECT_EQ(ChannelIn[3], 0);
    WPProcessInput = true;
    pump.Run();
    EXPECT_EQ(host.Actions, (std::vector<std::pair<int, int>>{{3, 30}}));
}

TEST_F(PumpTest, WithoutAHostInputIsOnlyCopied)
{
    // A pump built without a host has nowhere to send actions but still copies the input.
    TInterfacePump bare(list);
    bringIn({{2, 20}});
    bare.Run();
    EXPECT_EQ(ChannelIn[2], 20);
}

TEST_F(PumpTest, GuardsCountTimeButRunNothing)
{
    stubs.Journal.clear();
    WPRecordDMXTime = 0;
    // The flag stands for a run already under way, so this Run must return at once.
    pump.ProcessingInterfaces = true;
    pump.Run();
    EXPECT_TRUE(pump.ProcessingInterfaces) << "a run that finds another under way leaves its flag alone";
    pump.ProcessingInterfaces = false;
    // ProgramEnded blocks the run even with flagged input waiting.
    pump.ProgramEnded = true;
    WPProcessInput = true;
    WPInputDMX[1] = 1;
    pump.Run();
    EXPECT_FALSE(pump.ProcessingInterfaces);
    EXPECT_TRUE(stubs.Journal.isEmpty());
    EXPECT_TRUE(host.Actions.empty());
    // Each of the two blocked runs still added one to WPRecordDMXTime.
    EXPECT_EQ(WPRecordDMXTime, 2);
}

TEST_F(PumpTest, ErrorsAreReportedAndTheFlagCleared)
{
    LogStart(); // PErr writes its error line into the program log
    host.ThrowOnAction = true;
    bringIn({{1, 1}});
    pump.Run();
    LogEnd();
    // The action's exception reached the program log, and the flag was still cleared.
    EXPECT_TRUE(readFile(baseDir() + "korvane.log").contains(" ERROR: action failed"));
    EXPECT_FALSE(pump.ProcessingInterfaces);
    // A failing driver stays in its own log; the pump and the other drivers go on.
    input->OnProcess = [] { throw std::runtime_error("driver failed"); };
    stubs.Journal.clear();
    pump.Run();
    EXPECT_EQ(stubs.Journal.size(), 3);
    EXPECT_FALSE(pump.ProcessingInterfaces);
}

TEST_F(PumpTest, AFailingActionLeavesNoLaterChangeBehind)
{
    LogStart();
    host.ThrowOnAction = true;
    bringIn({{1, 1}, {7, 70}, {512, 5}});
    pump.Run();
    LogEnd();
    // Every changed channel was taken over and its action ran; one error was reported.
    EXPECT_EQ(host.Actions, (std::vector<std::pair<int, int>>{{1, 1}, {7, 70}, {512, 5}}));
    EXPECT_EQ(ChannelIn[7], 70);
    EXPECT_EQ(ChannelIn[512], 5);
    // Three failing actions, but only one error line.
    EXPECT_EQ(readFile(baseDir() + "korvane.log").count(" ERROR: action failed"), 1);
}

TEST_F(PumpTest, RecordingAppendsTimedScenes)
{
    WPRecordingDMX = true;
    WPRecordingDMXFirstScene = true;
    // The recording window starts at 101 and asks for 600 channels, more than the 512 the input
    // has.
    WPRecordDMXStartChannel = 101;
    WPRecordDMXCount = 600;
    WPRecordDMXTime = 0;
    WPInputDMX[1] = 7;
    // No change yet: the first scene is recorded all the same.
    pump.Run();
    ASSERT_EQ(host.Scenes.size(), 1u);
    EXPECT_EQ(host.Times[0], 2) << "one run of 50 ms is 2 ticks of 20 ms";
    // Input channel 1 lands at channel 101, the record start; channel 100 stays 0.
    EXPECT_EQ(host.Scenes[0][101], 7);
    EXPECT_EQ(host.Scenes[0][100], 0);
    EXPECT_EQ(WPRecordDMXCount, 512) << "cut to the input's channels";
    EXPECT_FALSE(WPRecordingDMXFirstScene);
    // The run counter starts again from 0 after each appended scene.
    EXPECT_EQ(WPRecordDMXTime, 0);
    EXPECT_TRUE(host.Actions.empty()) << "no actions while recording";
    // Nothing new for three runs, then a change.
    pump.Run();
    pump.Run();
    pump.Run();
    bringIn({{2, 9}});
    pump.Run();
    ASSERT_EQ(host.Scenes.size(), 2u);
    // Three idle runs plus the one that saw the change: 4 runs of 50 ms is 200 ms, or 10 ticks of
    // 20 ms.
    EXPECT_EQ(host.Times[1], 10) << "four runs since the last scene";
    // A scene holds the whole input, so channel 101 keeps the earlier 7 next to the new 9 at 102.
    EXPECT_EQ(host.Scenes[1][101], 7);
    EXPECT_EQ(host.Scenes[1][102], 9);
    bringIn({{2, 10}});
    pump.Run();
    // One run since the last scene gives 2 again.
    EXPECT_EQ(host.Times[2], 2);
    EXPECT_FALSE(WPRecordingDMXStop);
}

// Input channel k lands at start + k - 1, and only destinations 1 to 4096 are written: start 0
// sends k = 1 to 0 and drops it, start -10 with 20 channels ends at 20 - 11 = 9, start 4000 with
// 512 would reach 4511 and stops at 4096, and count 0 writes nothing.
TEST_F(PumpTest, RecordedChannelsStayInsideTheChannelSpace)
{
    const struct {
        int start, count;
        int firstDest, lastDest; // destinations written; input k goes to start + k - 1
    } cases[] = {
        {4000, 512, 4000, 4096},
        {1, 512, 1, 512},
        {0, 512, 1, 511},
        {-10, 20, 1, 9},
        {4096, 5, 4096, 4096},
        {1, 0, 0, -1},
    };
    for (int c = 1; c <= 512; ++c)
        WPInputDMX[c] = static_cast<std::uint8_t>(c % 255 + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count);
        host.Scenes.clear();
        // Each case starts from an empty ChannelIn, so nothing from the previous case shows
        // through.
        ChannelIn.fill(0);
        WPRecordingDMX = true;
        // The first-scene flag forces a scene, although the input does not change between cases.
        WPRecordingDMXFirstScene = true;
        WPRecordDMXStartChannel = c.start;
        WPRecordDMXCount = c.count;
        pump.Run();
        ASSERT_EQ(host.Scenes.size(), 1u);
        for (int d = 1; d <= CHANNEL_COUNT; ++d) {
            const bool written = d >= c.firstDest && d <= c.lastDest;
            // k is the input channel that should land on destination d.
            const int k = d - c.start + 1;
            ASSERT_EQ(host.Scenes[0][d], written ? k % 255 + 1 : 0) << "channel " << d;
        }
    }
}

TEST_F(PumpTest, RecordingWithoutAProgramOnlyCopies)
{
    // Without a program nothing is recorded and no action runs, yet the input is copied and the
    // run counter goes from 5 to 6.
    host.HasProgram = false;
    WPRecordingDMX = true;
    WPRecordingDMXFirstScene = true;
    WPRecordDMXTime = 5;
    bringIn({{4, 44}});
    pump.Run();
    EXPECT_TRUE(host.Scenes.empty());
    EXPECT_TRUE(host.Actions.empty());
    EXPECT_EQ(ChannelIn[4], 44);
    EXPECT_EQ(WPRecordDMXTime, 6);
}

TEST_F(PumpTest, RecordingStopsPastAThousandScenes)
{
    WPRecordingDMX = true;
    WPRecordDMXCount = 512;
    WPRecordDMXStartChannel = 1;
    // The host reports 999 scenes before, so the first append returns 1000 and the second 1001;
    // only the second sets the stop flag.
    host.SceneCountBefore = 999;
    bringIn({{1, 1}});
    pump.Run();
    EXPECT_FALSE(WPRecordingDMXStop) << "1000 scenes";
    bringIn({{1, 2}});
    pump.Run();
    EXPECT_TRUE(WPRecordingDMXStop) << "1001 scenes";
}

TEST_F(PumpTest, RunHeldKeepsThePumpIdleWithDriversDisconnected)
{
    stubs.Journal.clear();
    bool ranInside = false;
    // Inside the held work the pump reads as busy and every driver as not external, so the inner
    // Run does nothing.
    pump.RunHeld([&] {
        EXPECT_TRUE(pump.ProcessingInterfaces);
        for (const auto& p : list.Interfaces)
            EXPECT_FALSE(p->ExternalInterface);
        pump.Run();
        list.AddIP("10.0.0.4"); // the setup edits the list
        ranInside = true;
    });
    EXPECT_TRUE(ranInside);
    EXPECT_FALSE(pump.ProcessingInterfaces);
    // Not one driver was processed during the held work.
    EXPECT_TRUE(stubs.Journal.filter("process").isEmpty());
    for (const auto& p : list.Interfaces)
        EXPECT_FALSE(p->GetError()) << p->Port.toStdString();
    // Three from SetUp plus the one added inside.
    EXPECT_EQ(list.Count(), 4);
}

// The whole road of Art-Net input: the node in the list, the pump, the actions.
class PumpArtNetTest : public KorvaneTest {};

TEST_F(PumpArtNetTest, ManyDatagramsWaitingInOneRun)
{
    TUdpMemoryNetwork net;
    // The list's sockets come from the in-memory network.
    TInterfacesInfo list(TInterfaceIO{net.Factory(), nullptr});
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"~(<interfaces>
        <interface port="ANServer (0.0.0.0 1)" interfacetype="7" startchannel="1" channelcount="512"/>
        <interface port="ANNode (0.0.0.0 2)" interfacetype="6" isinput="True" startchannel="1" channelcount="0"/>
      </interfaces>)~"));
    // One Art-Net output and one Art-Net input are defined from the XML and connected.
    list.Define(doc.first_child());
    list.ConnectAllInterfaces();
    ASSERT_FALSE(list[0].GetError());
    ASSERT_FALSE(list[1].GetError());
    TRecordingHost host;
    TInterfacePump pump(list, &host);
    auto artDmx = [](int universe, int channel, int value) {
        // Builds an ArtDmx datagram: the fixed header, the universe byte and further fields, then
        // 512 data bytes in which only `channel` is set.
        QByteArray d("Art-Net\0\x00\x50\x00\x0e\x00\x00", 14);
        d.append(char(universe)).append(char(0)).append(char(2)).append(char(0));
        QByteArray data(512, 0);
        data[channel - 1] = char(value);
        return d + data;
    };
    // Four datagrams wait at the Art-Net port at once before the run.
    net.Inject("10.0.0.9", 6454, 6454, artDmx(2, 1, 10), true);
    net.Inject("10.0.0.9", 6454, 6454, artDmx(3, 2, 99), true);
    net.Inject("10.0.0.9", 6454, 6454, artDmx(2, 1, 20), true);
    net.Inject("10.0.0.9", 6454, 6454, artDmx(2, 3, 30), true);
    pump.Run();
    // The last frame of universe 2 is the input of this run.
    EXPECT_EQ(host.Actions, (std::vector<std::pair<int, int>>{{3, 30}}));
    // Earlier frames put 10 and 20 in channel 1, but the last universe 2 frame has 0 there, so
    // channel 1 reads 0 and gets no action; universe 3's 99 never shows.
    EXPECT_EQ(WPInputDMX[1], 0);
    EXPECT_EQ(net.SentTo(6454).size(), 1u) << "the server sent on this run";
    pump.Run();
    EXPECT_EQ(net.SentTo(6454).size(), 1u) << "and pauses on the next";
}

// Whatever the held work throws, the pump is released and every port connected again.
TEST_F(PumpTest, RunHeldReconnectsAfterAnyException)
{
    // The reporter collects what RunHeld reports.
    TTestReporter& reporter = InstallTestReporter();
    // An int, not a std::exception, is still reported once, and the ports are connected again.
    pump.RunHeld([] { throw 42; });
    EXPECT_FALSE(pump.ProcessingInterfaces);
    for (const auto& p : list.Interfaces)
        EXPECT_TRUE(p->ExternalInterface) << p->Port.toStdString();
    EXPECT_EQ(reporter.Errors().size(), 1);
}

namespace {
// A network under an Art-Net flood: every read finds another ArtDmx waiting, for
// universe 2 with channel 1 counting up, as a flooding controller would send them.
struct TFlood {
    // Reads counts every frame handed out by all sockets that share this flood.
    std::int64_t Reads = 0;
    std::int64_t Limit = 2'000'000; // so that a reader that never stops still ends
};

class TFloodSocket : public TUdpSocket {
public:
    explicit TFloodSocket(TFlood& flood) : flood_(flood) {}
    bool Bind(std::uint16_t Port, bool) override
    {
        port_ = Port;
        open_ = true;
        return true;
    }
    bool IsOpen() const override { return open_; }
    std::uint16_t LocalPort() const override { return port_; }
    bool SendTo(const QString&, std::uint16_t, const QByteArray&) override { return true; }
    // Frames stop only when the socket closes or Reads reaches Limit.
    bool HasPendingDatagrams() override { return open_ && flood_.Reads < flood_.Limit; }
    std::optional<TUdpDatagram> ReadDatagram() override
    {
        if (!HasPendingDatagrams())
            return std::nullopt;
        // Frame n carries n's low byte in channel 1 and its next byte in channel 2: frame 300
        // gives 44 and 1.
        const std::int64_t n = ++flood_.Reads;
        QByteArray d("Art-Net\0\x00\x50\x00\x0e\x00\x00\x02\x00\x00\x02", 18);
        d.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF));
        return TUdpDatagram{d, QStringLiteral("10.0.0.9"), 6454};
    }
    void Close() override { open_ = false; }
    QString ErrorString() const override { return {}; }
    void SetReadyRead(std::function<void()>) override {}

private:
    TFlood& flood_;
    std::uint16_t port_ = 0;
    bool open_ = false;
};
} // namespace

// Under a flood each run takes a bounded batch and returns, and the input holds the
// newest frame of that batch.
TEST_F(PumpArtNetTest, AFloodNeverHoldsThePump)
{
    TFlood flood;
    {
        // Every socket the list opens shares the one flood, which outlives this scope.
        TInterfacesInfo list(TInterfaceIO{[&flood] { return std::make_unique<TFloodSocket>(flood); }, nullptr});
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(R"~(<interfaces>
            <interface port="ANNode (0.0.0.0 2)" interfacetype="6" isinput="True" startchannel="1" channelcount="0"/>
          </interfaces>)~"));
        list.Define(doc.first_child());
        list.ConnectAllInterfaces();
        ASSERT_FALSE(list[0].GetError());
        TRecordingHost host;
        TInterfacePump pump(list, &host);
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            // Reads before and after the run give the number of frames this run took.
            const std::int64_t before = flood.Reads;
            pump.Run();
            const std::int64_t taken = flood.Reads - before;
            EXPECT_GT(taken, 0);
            EXPECT_LE(taken, ARTNET_MAX_DATAGRAMS_PER_PROCESS);
            // The input holds the newest frame of the batch, whose number is the current Reads.
            EXPECT_EQ(WPInputDMX[1], flood.Reads & 0xFF);
            EXPECT_EQ(WPInputDMX[2], (flood.Reads >> 8) & 0xFF);
        }
        // The list disconnects inside the scope, before it and its sockets go.
        list.DisconnectAllInterfaces();
    }
}
