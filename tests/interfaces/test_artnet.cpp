// The Art-Net peer: the ArtDmx bytes it sends, what it takes from received
// datagrams (and what it must never take), draining, and loopback.
#include "support/testsupport.h"

#include "interfaces/classartnet.h"
#include "support/udpmemory.h"

#include <QElapsedTimer>
#include <QThread>

#include <vector>

namespace {

QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(static_cast<char>(v));
    return out;
}

// An ArtDmx datagram as another Art-Net device would send it: 18 header bytes and
// `present` data bytes (value = (i + seed) & 0xFF for channel i + 1).
QByteArray artDmx(int universe, int length, int present, int seed = 1)
{
    QByteArray d = bytes({'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x50, 0, 14, 0, 0, universe & 0xFF,
                          universe >> 8, length >> 8, length & 0xFF});
    for (int i = 0; i < present; ++i)
        d.append(static_cast<char>((i + seed) & 0xFF));
    return d;
}

class ArtNetTest : public KorvaneTest {
protected:
    // A listening peer that records the universes of its ArtDmx events.
    std::unique_ptr<TArtNet> listener()
    {
        auto p = std::make_unique<TArtNet>(sockets());
        p->SetOnArtDmx([this](TArtNet&, std::uint16_t& u) { events.push_back(u); });
        p->Connect(true);
        EXPECT_TRUE(p->Connected());
        return p;
    }
    void feed(const QByteArray& d) { net.Inject("10.0.0.9", 6454, ARTNET_PORT, d, true); }

    TUdpMemoryNetwork net;
    // The peers' network: the in-memory one unless a test takes real sockets.
    TUdpSocketFactory sockets = net.Factory();
    std::vector<int> events;
};

} // namespace

TEST_F(ArtNetTest, SendArtDmxLaysOutAValidArtDmxPacket)
{
    TArtNet peer(sockets());
    peer.Connect(false);
    ASSERT_TRUE(peer.Connected());
    TArtNetDMXArray data;
    for (int c = 1; c <= 512; ++c)
        data[c] = static_cast<std::uint8_t>(c * 7);
    EXPECT_TRUE(peer.Send_ArtDmx(2, 0, data, 512));
    EXPECT_TRUE(peer.Send_ArtDmx(0x1234, 3, data, 24));
    const auto sent = net.SentTo(ARTNET_PORT);
    ASSERT_EQ(sent.size(), 2u);
    for (const TUdpSent& s : sent) {
        EXPECT_EQ(s.ToAddress, BroadcastAddress());
        EXPECT_EQ(s.FromPort, ARTNET_PORT) << "sent from the Art-Net port when it is free";
        ASSERT_EQ(s.Data.size(), 530) << "all 512 data bytes whatever the length says";
        EXPECT_EQ(s.Data.mid(18), QByteArray(reinterpret_cast<const char*>(data.data()), 512));
    }
    // ID, OpCode 0x5000 low byte first, version 0 14, sequence 0, physical, universe
    // (Port-Address) low byte first, length high byte first.
    EXPECT_EQ(sent[0].Data.left(18), bytes({0x41, 0x72, 0x74, 0x2D, 0x4E, 0x65, 0x74, 0x00, 0x00, 0x50, 0x00, 0x0E,
                                            0x00, 0x00, 0x02, 0x00, 0x02, 0x00}));
    EXPECT_EQ(sent[1].Data.left(18), bytes({0x41, 0x72, 0x74, 0x2D, 0x4E, 0x65, 0x74, 0x00, 0x00, 0x50, 0x00, 0x0E,
                                            0x00, 0x03, 0x34, 0x12, 0x00, 0x18}));
    // What we send reads back as the same packet.
    const auto r = ParseArtNet(reinterpret_cast<const std::uint8_t*>(sent[0].Data.constData()), 530);
    EXPECT_EQ(r.Kind, TArtNetReceived::ArtDmx);
    EXPECT_EQ(r.Dmx.Universes, 2);
    EXPECT_EQ(r.Dmx.Length, 512);
    EXPECT_EQ(r.Dmx.Data, data);
}

TEST_F(ArtNetTest, SendGoesToTheUnicastAddressWhenOneIsSet)
{
    TArtNet peer(sockets());
    peer.Connect(false);
    peer.SetUnicast("10.0.0.20");
    peer.Send_ArtDmx(0, 0, TArtNetDMXArray{}, 512);
    ASSERT_EQ(net.Sent().size(), 1u);
    EXPECT_EQ(net.Sent()[0].ToAddress, "10.0.0.20");
}

TEST_F(ArtNetTest, LocalConnectionSendsNothingAndReportsSuccess)
{
    TArtNet peer(sockets());
    peer.Connect(false);
    peer.SetLocalConnection(true);
    EXPECT_TRUE(peer.Send_ArtDmx(1, 0, TArtNetDMXArray{}, 512));
    EXPECT_TRUE(net.Sent().empty());
}

TEST_F(ArtNetTest, ReceiveTable)
{
    const struct {
        const char* what;
        QByteArray datagram;
        int event;             // universe of the event, -1 for none
        int universe, changed; // channels 1..changed of universe take the packet's values
    } cases[] = {
        {"universe 3, length 512", artDmx(3, 512, 512), 3, 3, 512},
        {"length 24 changes 24 channels", artDmx(3, 24, 512), 3, 3, 24},
        {"length 0", artDmx(3, 0, 0), 3, 3, 0},
        {"odd length", artDmx(4, 7, 7), 4, 4, 7},
        {"universe 15, the last stored", artDmx(15, 512, 512), 15, 15, 512},
        {"universe 16 stores nothing", artDmx(16, 512, 512), -1, 0, 0},
        {"universe 0x100 stores nothing", artDmx(0x100, 512, 512), -1, 0, 0},
        {"length 513 stores nothing", artDmx(1, 513, 513), 1, 1, 0},
        {"only the bytes present", artDmx(5, 512, 100), 5, 5, 100},
        {"header only", artDmx(5, 512, 0), 5, 5, 0},
        {"oversized datagram", artDmx(6, 512, 3000), 6, 6, 512},
        {"17 bytes", artDmx(3, 512, 0).left(17), -1, 0, 0},
        {"10 bytes of header", artDmx(3, 512, 0).left(10), -1, 0, 0},
        {"9 bytes", artDmx(3, 512, 0).left(9), -1, 0, 0},
        {"empty", QByteArray(), -1, 0, 0},
        {"ArtPoll", bytes({'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x20, 0, 14, 2, 0}), -1, 0, 0},
        {"opcode high byte first", bytes({'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x50, 0x00}) + artDmx(3, 512, 512).mid(10), -1, 0, 0},
        {"ID without its zero byte", bytes({'A', 'r', 't', '-', 'N', 'e', 't', 'X'}) + artDmx(3, 512, 512).mid(8), -1, 0, 0},
        {"another ID", QByteArray("Art-NeX") + artDmx(3, 512, 512).mid(7), -1, 0, 0},
    };
    for (const auto& c : cases) {
        events.clear();
        auto peer = listener();
        feed(c.datagram);
        peer->Process();
        SCOPED_TRACE(c.what);
        if (c.event < 0)
            EXPECT_TRUE(events.empty());
        else
            EXPECT_EQ(events, std::vector<int>{c.event});
        for (int u = 0; u <= ARTNET_UNIVERSES; ++u)
            for (int ch = 1; ch <= 512; ++ch) {
                const int expected = (u == c.universe && ch <= c.changed) ? ((ch - 1 + 1) & 0xFF) : 0;
                ASSERT_EQ(peer->ArtNetChannels[u][ch], expected) << "universe " << u << " channel " << ch;
            }
    }
}

TEST_F(ArtNetTest, ChannelsBeyondAPacketKeepTheirEarlierValues)
{
    auto peer = listener();
    feed(artDmx(0, 512, 512, 1));
    peer->Process();
    feed(artDmx(0, 100, 100, 50));
    peer->Process();
    EXPECT_EQ(peer->ArtNetChannels[0][1], 50);
    EXPECT_EQ(peer->ArtNetChannels[0][100], 149);
    EXPECT_EQ(peer->ArtNetChannels[0][101], 101);
    EXPECT_EQ(peer->ArtNetChannels[0][512], 512 & 0xFF);
}

TEST_F(ArtNetTest, AShortPacketNeverReplaysAnEarlierDatagram)
{
    auto peer = listener();
    // A foreign datagram that, read past a later short packet's end, would look like
    // an ArtDmx for universe 1 of 512 channels of 0xEE.
    QByteArray stale = artDmx(1, 512, 0);
    stale.append(QByteArray(512, char(0xEE)));
    stale[0] = 'X';
    feed(stale);
    feed(artDmx(1, 512, 0).left(10));
    feed(artDmx(1, 512, 0).left(14));
    peer->Process();
    EXPECT_TRUE(events.empty());
    for (int ch = 1; ch <= 512; ++ch)
        ASSERT_EQ(peer->ArtNetChannels[1][ch], 0);
}

TEST_F(ArtNetTest, ProcessTakesEveryWaitingDatagramInOrder)
{
    auto peer = listener();
    for (int u = 0; u < 5; ++u)
        feed(artDmx(u, 512, 512, u));
    feed(artDmx(2, 1, 1, 200)); // the last of universe 2 wins
    EXPECT_EQ(net.PendingCount(ARTNET_PORT), 6);
    peer->Process();
    // One event per universe, after the whole batch.
    EXPECT_EQ(events, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(peer->ArtNetChannels[2][1], 200);
    EXPECT_EQ(peer->ArtNetChannels[2][2], 3);
    EXPECT_EQ(net.PendingCount(ARTNET_PORT), 0);
    events.clear();
    peer->Process();
    EXPECT_TRUE(events.empty());
}

TEST_F(ArtNetTest, ClosedPeerTakesNothing)
{
    auto peer = listener();
    feed(artDmx(0, 512, 512));
    peer->Disconnect();
    EXPECT_FALSE(peer->Connected());
    feed(artDmx(0, 512, 512));
    peer->Process();
    EXPECT_TRUE(events.empty());
}

TEST_F(ArtNetTest, ConnectionErrors)
{
    // A listener needs the Art-Net port; its error is kept for the driver's status.
    net.RefuseBind(ARTNET_PORT, "Address already in use\r\nmore text");
    TArtNet node(sockets());
    node.Connect(true);
    EXPECT_FALSE(node.Connected());
    EXPECT_EQ(node.GetLastError(), "Address already in use mo");

    // A sender goes on from another port.
    TArtNet server(sockets());
    server.Connect(false);
    ASSERT_TRUE(server.Connected());
    EXPECT_EQ(server.GetLastError(), "");
    EXPECT_NE(server.Socket()->LocalPort(), ARTNET_PORT);
    server.Send_ArtDmx(0, 0, TArtNetDMXArray{}, 512);
    EXPECT_EQ(net.SentTo(ARTNET_PORT).size(), 1u);

    // With no port at all, the sender fails too; a later good Connect clears the error.
    net.RefuseBind(0, "Network down");
    server.Connect(false);
    EXPECT_FALSE(server.Connected());
    EXPECT_EQ(server.GetLastError(), "Network down");
}

TEST_F(ArtNetTest, PeersTalkOverLoopbackSockets)
{
    sockets = CreateQtUdpSocket; // real sockets, loopback only: the test main broadcasts to 127.255.255.255
    ASSERT_TRUE(BroadcastAddress().startsWith("127."));
    TArtNet node(sockets());
    node.SetOnArtDmx([this](TArtNet&, std::uint16_t& u) { events.push_back(u); });
    node.Connect(true);
    ASSERT_TRUE(node.Connected()) << node.GetLastError().toStdString();
    TArtNet server(sockets());
    server.Connect(false);
    ASSERT_TRUE(server.Connected());
    TArtNetDMXArray data;
    data[1] = 11;
    data[512] = 99;
    QElapsedTimer t;
    t.start();
    // Other programs on this machine may share port 6454: wait for our universe.
    while (t.elapsed() < 3000 && std::find(events.begin(), events.end(), 7) == events.end()) {
        server.Send_ArtDmx(7, 0, data, 512);
        QThread::msleep(20);
        node.Process();
    }
    ASSERT_NE(std::find(events.begin(), events.end(), 7), events.end());
    EXPECT_EQ(node.ArtNetChannels[7][1], 11);
    EXPECT_EQ(node.ArtNetChannels[7][512], 99);
}

TEST_F(ArtNetTest, ServerToNodeOverLoopbackUnicast)
{
    sockets = CreateQtUdpSocket;
    const QByteArray saved = qgetenv("KORVANE_BROADCAST_ADDRESS");
    qputenv("KORVANE_BROADCAST_ADDRESS", "127.0.0.1");
    // Linux hands a unicast datagram to the socket bound last at its port, so the
    // listener binds after the sender here; a broadcast address reaches both in any order.
    TArtNet server(sockets());
    server.Connect(false);
    ASSERT_TRUE(server.Connected());
    TArtNet node(sockets());
    node.SetOnArtDmx([this](TArtNet&, std::uint16_t& u) { events.push_back(u); });
    node.Connect(true);
    ASSERT_TRUE(node.Connected());
    TArtNetDMXArray data;
    data[3] = 33;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && std::find(events.begin(), events.end(), 9) == events.end()) {
        server.Send_ArtDmx(9, 0, data, 512);
        QThread::msleep(20);
        node.Process();
    }
    qputenv("KORVANE_BROADCAST_ADDRESS", saved);
    ASSERT_NE(std::find(events.begin(), events.end(), 9), events.end());
    EXPECT_EQ(node.ArtNetChannels[9][3], 33);
}
