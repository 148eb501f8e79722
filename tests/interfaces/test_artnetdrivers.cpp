// The Art-Net server and node drivers: what the server sends and when, what the
// node takes into the DMX input, and how both fail.
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "interfaces/classinterfaceartnetnode.h"
#include "interfaces/classinterfaceartnetserver.h"
#include "support/udpmemory.h"
#include "show/classchannelpatches.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// The ID "Art-Net" is taken with its terminating zero as 8 bytes. The opcode and universe follow
// low byte first, and the length high byte first. Data byte i is (i + seed) & 0xFF for channel i +
// 1, so seed 7 puts 7 on channel 1.
QByteArray artDmx(int universe, int length, int seed)
{
    QByteArray d("Art-Net", 8);
    for (int b : {0x00, 0x50, 0, 14, 0, 0, universe & 0xFF, universe >> 8, length >> 8, length & 0xFF})
        d.append(static_cast<char>(b));
    for (int i = 0; i < length; ++i)
        d.append(static_cast<char>((i + seed) & 0xFF));
    return d;
}

class ArtNetDriverTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // Each output channel gets (c * 3) % 256, so the value expected for any sent channel can
        // be worked out. For example, channel 520 gives 1560 % 256 = 24.
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            ChannelOut[c] = static_cast<std::uint8_t>((c * 3) % 256);
    }
    // Start channel and universe are set before Connect, so the driver opens with them.
    std::unique_ptr<TInterfaceArtNetServer> server(const QString& port, int universe, int start)
    {
        auto d = TInterfaceBase::CreateWithPort<TInterfaceArtNetServer>(port, sockets());
        d->StartChannel = start;
        d->ArtNetUniverse = static_cast<std::uint16_t>(universe);
        d->Connect();
        return d;
    }
    // The port text carries the universe. The node takes its universe from ArtNetUniverse, set
    // before Connect.
    std::unique_ptr<TInterfaceArtNetNode> node(int universe, bool isInput)
    {
        auto d = TInterfaceBase::CreateWithPort<TInterfaceArtNetNode>(
            QString("ANNode (0.0.0.0 %1)").arg(universe), isInput, sockets());
        d->ArtNetUniverse = static_cast<std::uint16_t>(universe);
        d->StartChannel = 1;
        d->ChannelCount = 0;
        d->Connect();
        return d;
    }
    void feed(const QByteArray& d) { net.Inject("10.0.0.9", ARTNET_PORT, ARTNET_PORT, d, true); }

    TUdpMemoryNetwork net;
    // The drivers' network: the in-memory one unless a test takes real sockets.
    TUdpSocketFactory sockets = net.Factory();
};

} // namespace

// The window starts at channel 513, so channel ch sits at data offset ch - 513. With the patch,
// channel 520 is sent as 0 and channel 530 carries channel 520's output value. Sends come on odd
// ticks: (tick + 1) / 2 gives 1, 1, 2, 2.
TEST_F(ArtNetDriverTest, ServerSendsItsPatchedWindowOnEverySecondProcess)
{
    AddChannelPatch(520, 530);
    auto d = server("ANServer (0.0.0.0 5)", 5, 513);
    d->ChannelCount = 0; // the server sends 512 channels whatever the count says
    ASSERT_FALSE(d->Error);
    EXPECT_EQ(d->State, isWriting);
    for (int tick = 1; tick <= 4; ++tick) {
        d->Process();
        EXPECT_EQ(net.SentTo(ARTNET_PORT).size(), static_cast<std::size_t>((tick + 1) / 2)) << "tick " << tick;
    }
    for (const TUdpSent& s : net.SentTo(ARTNET_PORT)) {
        EXPECT_EQ(s.ToAddress, BroadcastAddress());
        EXPECT_EQ(s.FromPort, ARTNET_PORT);
        ASSERT_EQ(s.Data.size(), 530);
        // Universe 5 is low byte first, and the length 0x0200 is 512.
        EXPECT_EQ(s.Data.left(18), QByteArray("Art-Net\0\x00\x50\x00\x0e\x00\x00\x05\x00\x02\x00", 18));
        for (int ch = 513; ch <= 1024; ++ch) {
            int expected = (ch * 3) % 256;
            if (ch == 520)
                expected = 0;
            if (ch == 530)
                expected = (520 * 3) % 256;
            ASSERT_EQ(static_cast<std::uint8_t>(s.Data[18 + ch - 513]), expected) << "channel " << ch;
        }
    }
}

// A window from 4000 covers only 97 existing channels, 4000..4096, so offset 96 holds channel 4096
// and offsets 97..511 are zero.
TEST_F(ArtNetDriverTest, ServerWindowPastTheChannelSpaceSendsZero)
{
    auto d = server("ANServer (0.0.0.0 0)", 0, 4000);
    d->Process();
    const QByteArray s = net.SentTo(ARTNET_PORT).at(0).Data;
    EXPECT_EQ(static_cast<std::uint8_t>(s[18 + 96]), (4096 * 3) % 256);
    for (int i = 97; i < 512; ++i)
        ASSERT_EQ(s[18 + i], 0) << i;
}

TEST_F(ArtNetDriverTest, ConnectionFailuresShowThePeersError)
{
    // Refusing port 0 makes every bind fail, so both the server and the node fail in Connect.
    // Status and log carry the same shortened error text.
    net.RefuseBind(0, "Address already in use\r\nand more");
    auto s = server("ANServer (0.0.0.0 1)", 1, 1);
    auto n = node(1, true);
    for (TInterfaceBase* d : std::initializer_list<TInterfaceBase*>{s.get(), n.get()}) {
        SCOPED_TRACE(d->Port.toStdString());
        EXPECT_TRUE(d->Error);
        EXPECT_EQ(d->State, isClosed);
        EXPECT_EQ(d->Status, "Address already in use an");
        EXPECT_TRUE(readFile(d->LogFilePath()).contains(" ERROR: Address already in use an\n"));
        // Process on a closed driver sends nothing, as the empty Sent list below confirms.
        d->Process();
        d->Process();
        // Disconnect of a closed driver leaves its failure showing.
        d->Disconnect();
        EXPECT_TRUE(d->Error);
    }
    EXPECT_TRUE(net.Sent().empty());
    // The next Connect on a working network clears the failure.
    net.RefuseBind(0, "");
    s->Connect();
    n->Connect();
    EXPECT_FALSE(s->Error);
    EXPECT_FALSE(n->Error);
    EXPECT_EQ(s->Status, "");
}

TEST_F(ArtNetDriverTest, ServerSendsOnlyValidPortAddresses)
{
    // 32767 is the highest 15-bit Port-Address, and it goes out low byte first as ff 7f.
    auto top = server("ANServer (0.0.0.0 32767)", 32767, 1);
    EXPECT_FALSE(top->Error);
    top->Process();
    ASSERT_EQ(net.SentTo(ARTNET_PORT).size(), 1u);
    EXPECT_EQ(net.SentTo(ARTNET_PORT)[0].Data.mid(14, 2), QByteArray("\xff\x7f", 2));

    // 32768 is refused in Connect with a status and a log line, and its Process adds no datagram,
    // so the count stays 1.
    auto beyond = server("ANServer (0.0.0.0 32768)", 32768, 1);
    EXPECT_TRUE(beyond->Error);
    EXPECT_EQ(beyond->State, isClosed);
    EXPECT_EQ(beyond->Status, "Invalid Art-Net universe");
    EXPECT_TRUE(readFile(beyond->LogFilePath()).contains(" ERROR: Invalid Art-Net universe: 32768\n"));
    beyond->Process();
    EXPECT_EQ(net.SentTo(ARTNET_PORT).size(), 1u);
}

TEST_F(ArtNetDriverTest, ServerFallsBackToAnyPortWhenTheArtNetPortIsTaken)
{
    // With the Art-Net port taken, the server binds another local port and still sends to the
    // Art-Net port.
    net.RefuseBind(ARTNET_PORT, "Address already in use");
    auto d = server("ANServer (0.0.0.0 2)", 2, 1);
    EXPECT_FALSE(d->Error);
    d->Process();
    ASSERT_EQ(net.SentTo(ARTNET_PORT).size(), 1u);
    EXPECT_NE(net.SentTo(ARTNET_PORT)[0].FromPort, ARTNET_PORT);
}

TEST_F(ArtNetDriverTest, InputNodeTakesItsUniverseIntoTheInput)
{
    auto n = node(0, true);
    ASSERT_FALSE(n->Error);
    EXPECT_EQ(n->State, isReading);
    // The second packet changes only channels 1..100. Channel 101 keeps (100 + 7) & 0xFF = 107
    // from the first. WPProcessInput is cleared in between to show that each packet sets it.
    feed(artDmx(0, 512, 7)); // what the peer holds for universe 0 before
    n->Process();
    EXPECT_TRUE(WPProcessInput);
    WPProcessInput = false;
    feed(artDmx(0, 100, 50));
    n->Process();
    EXPECT_TRUE(WPProcessInput);
    for (int c = 1; c <= 512; ++c) {
        const int expected = c <= 100 ? (c - 1 + 50) & 0xFF : (c - 1 + 7) & 0xFF;
        ASSERT_EQ(WPInputDMX[c], expected) << "channel " << c;
    }
    EXPECT_TRUE(net.Sent().empty()) << "a node never sends";
}

TEST_F(ArtNetDriverTest, NodeIgnoresOtherUniversesAndNodesThatAreNotTheInput)
{
    const struct {
        const char* what;
        int nodeUniverse;
        bool isInput;
        int packetUniverse;
    } cases[] = {
        {"another universe", 0, true, 1},
        {"not the input port", 3, false, 3},
        {"universe above 15", 16, true, 16},
        {"universe 256 does not wrap to 0", 0, true, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WPProcessInput = false;
        WPInputDMX.fill(0);
        auto n = node(c.nodeUniverse, c.isInput);
        // Universe 256 has low byte 0 but is still not taken as universe 0. Universes up to 15 are
        // kept in the peer's table even when the node ignores them, and seed 1 puts 2 on channel
        // 2.
        feed(artDmx(c.packetUniverse, 512, 1));
        n->Process();
        EXPECT_FALSE(WPProcessInput);
        EXPECT_EQ(WPInputDMX, TInputArray{});
        if (c.packetUniverse <= 15) {
            EXPECT_EQ(n->ArtNet->ArtNetChannels[c.packetUniverse][2], 2) << "the peer still stores it";
        }
    }
}

TEST_F(ArtNetDriverTest, DisconnectedNodeTakesNothing)
{
    auto n = node(0, true);
    n->Status = "x";
    // Disconnect clears the status and gives up the Art-Net port, so BoundCount is 0.
    n->Disconnect();
    EXPECT_EQ(n->State, isClosed);
    EXPECT_EQ(n->Status, "");
    feed(artDmx(0, 512, 1));
    n->Process();
    EXPECT_FALSE(WPProcessInput);
    EXPECT_EQ(net.BoundCount(ARTNET_PORT), 0);
}

TEST_F(ArtNetDriverTest, LogNames)
{
    auto s = server("ANServer (0.0.0.0 7)", 7, 1);
    auto n = node(3, true);
    // Log files are named "LOG_" plus the port text plus ".log" under baseDir().
    EXPECT_TRUE(readFile(baseDir() + "LOG_ANServer (0.0.0.0 7).log").contains(" INFO: CONNECT PORT: ANServer (0.0.0.0 7)\n"));
    EXPECT_TRUE(readFile(baseDir() + "LOG_ANNode (0.0.0.0 3).log").contains(" INFO: CONNECT PORT: ANNode (0.0.0.0 3)\n"));
}

TEST_F(ArtNetDriverTest, ServerReachesNodeOverLoopback)
{
    sockets = CreateQtUdpSocket; // real sockets; the test main broadcasts to 127.255.255.255
    ASSERT_TRUE(BroadcastAddress().startsWith("127."));
    // The node connects before the server. The loop then polls for up to three seconds until input
    // arrives, and all 512 channels must match the server's (c * 3) % 256 outputs.
    auto n = node(4, true);
    ASSERT_FALSE(n->Error) << n->Status.toStdString();
    auto s = server("ANServer (0.0.0.0 4)", 4, 1);
    ASSERT_FALSE(s->Error) << s->Status.toStdString();
    QElapsedTimer t;
    t.start();
    while (!WPProcessInput && t.elapsed() < 3000) {
        s->Process();
        QThread::msleep(10);
        n->Process();
    }
    ASSERT_TRUE(WPProcessInput);
    for (int c = 1; c <= 512; ++c)
        ASSERT_EQ(WPInputDMX[c], (c * 3) % 256) << c;
}
