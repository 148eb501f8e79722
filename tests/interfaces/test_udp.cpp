// The UDP layer: the in-memory network's routing and faults, and the QUdpSocket
// layer over loopback.
#include "support/testsupport.h"

#include "support/udpmemory.h"
#include "interfaces/udpsocket.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// Adds nothing to KorvaneTest; it only gives the UDP tests a shared fixture name.
class UdpTest : public KorvaneTest {};

// Waits at most two seconds for a datagram on a real socket.
std::optional<TUdpDatagram> waitDatagram(TUdpSocket& s)
{
    // Real sockets may not have the datagram yet right after SendTo, so this polls every 5 ms; a
    // lost datagram then fails the test after about two seconds instead of hanging it.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) {
        if (auto d = s.ReadDatagram())
            return d;
        QThread::msleep(5);
    }
    return std::nullopt;
}

} // namespace

// a and b both share port 7000 (second Bind argument true), yet a unicast datagram must land only
// on a, the one bound first. The sender binds port 0, so whichever port it gets must come back as
// SenderPort.
TEST_F(UdpTest, MemoryUnicastReachesTheFirstBoundSocketOnly)
{
    TUdpMemoryNetwork net;
    auto a = net.CreateSocket();
    auto b = net.CreateSocket();
    auto sender = net.CreateSocket();
    ASSERT_TRUE(a->Bind(7000, true));
    ASSERT_TRUE(b->Bind(7000, true));
    ASSERT_TRUE(sender->Bind(0, false));
    ASSERT_TRUE(sender->SendTo("127.0.0.1", 7000, "hello"));
    auto d = a->ReadDatagram();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Data, QByteArray("hello"));
    EXPECT_EQ(d->SenderAddress, "127.0.0.1");
    EXPECT_EQ(d->SenderPort, sender->LocalPort());
    EXPECT_FALSE(b->HasPendingDatagrams());
}

// Three destination forms: the limited broadcast constant, BroadcastAddress() and a subnet-style
// .255 address. Each must reach both sockets on 6454, the sender included, and never the one on
// 6455; reading a and b inside the loop empties them so every address is checked on its own.
TEST_F(UdpTest, MemoryBroadcastReachesEverySocketOnThePort)
{
    TUdpMemoryNetwork net;
    auto a = net.CreateSocket();
    auto b = net.CreateSocket();
    auto other = net.CreateSocket();
    ASSERT_TRUE(a->Bind(6454, true));
    ASSERT_TRUE(b->Bind(6454, true));
    ASSERT_TRUE(other->Bind(6455, true));
    for (const QString& to : {QString(LIMITED_BROADCAST_ADDRESS), BroadcastAddress(), QString("10.0.0.255")}) {
        ASSERT_TRUE(a->SendTo(to, 6454, "x")) << to.toStdString();
        EXPECT_TRUE(a->ReadDatagram()) << to.toStdString(); // the sender hears its own broadcast
        EXPECT_TRUE(b->ReadDatagram()) << to.toStdString();
        EXPECT_FALSE(other->HasPendingDatagrams());
    }
}

TEST_F(UdpTest, MemorySendToAnotherMachineIsOnlyRecorded)
{
    TUdpMemoryNetwork net;
    auto a = net.CreateSocket();
    ASSERT_TRUE(a->Bind(33455, false));
    ASSERT_TRUE(a->SendTo("10.0.0.5", 33455, "c"));
    EXPECT_FALSE(a->HasPendingDatagrams());
    ASSERT_EQ(net.Sent().size(), 1u);
    const TUdpSent& s = net.Sent()[0];
    EXPECT_EQ(s.FromAddress, "127.0.0.1");
    EXPECT_EQ(s.FromPort, 33455);
    EXPECT_EQ(s.ToAddress, "10.0.0.5");
    EXPECT_EQ(s.ToPort, 33455);
    EXPECT_EQ(s.Data, QByteArray("c"));
    EXPECT_EQ(net.SentTo(33455, "10.0.0.5").size(), 1u);
    EXPECT_TRUE(net.SentTo(33455, "10.0.0.6").empty());
    net.ClearSent();
    EXPECT_TRUE(net.Sent().empty());
}

TEST_F(UdpTest, MemoryBindRules)
{
    TUdpMemoryNetwork net;
    auto a = net.CreateSocket();
    auto b = net.CreateSocket();
    ASSERT_TRUE(a->Bind(33455, false));
    // An exclusive holder refuses even a shared bind, and the failed socket is left closed with an
    // error string.
    EXPECT_FALSE(b->Bind(33455, true)) << "a port held exclusively is not shared";
    EXPECT_FALSE(b->ErrorString().isEmpty());
    EXPECT_FALSE(b->IsOpen());
    // Close releases the port, so BoundCount falls to 0 and b can take it exclusively.
    a->Close();
    EXPECT_EQ(net.BoundCount(33455), 0);
    EXPECT_TRUE(b->Bind(33455, false));

    auto e1 = net.CreateSocket();
    auto e2 = net.CreateSocket();
    // Port 0 lets the network pick the port; two such binds must get different nonzero ports.
    ASSERT_TRUE(e1->Bind(0, false));
    ASSERT_TRUE(e2->Bind(0, false));
    EXPECT_NE(e1->LocalPort(), 0);
    EXPECT_NE(e1->LocalPort(), e2->LocalPort());

    // RefuseBind fails binds to that port with the given message while other ports still bind.
    // Port 0 applies the refusal to every port, and an empty message lifts it; c rebinds 6455
    // while already open.
    net.RefuseBind(6454, "Address already in use");
    auto c = net.CreateSocket();
    EXPECT_FALSE(c->Bind(6454, true));
    EXPECT_EQ(c->ErrorString(), "Address already in use");
    EXPECT_TRUE(c->Bind(6455, true));
    net.RefuseBind(0, "No network");
    EXPECT_FALSE(c->Bind(6455, true)) << "port 0 refuses every bind";
    net.RefuseBind(0, "");
    EXPECT_TRUE(c->Bind(6455, true)) << "an empty message lifts the refusal";
}

TEST_F(UdpTest, MemoryInjectFailedSendsClosedSocketsAndFullQueues)
{
    TUdpMemoryNetwork net;
    auto a = net.CreateSocket();
    int told = 0;
    a->SetReadyRead([&] { ++told; });
    // Inject returns how many sockets received the datagram, so 0 before any bind and 1 after, and
    // the ready-read callback runs once for the delivery.
    EXPECT_EQ(net.Inject("10.0.0.7", 33455, 33455, "E3\r\n"), 0) << "nobody bound yet";
    ASSERT_TRUE(a->Bind(33455, false));
    EXPECT_EQ(net.Inject("10.0.0.7", 33455, 33455, "E3\r\n"), 1);
    EXPECT_EQ(told, 1);
    auto d = a->ReadDatagram();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->SenderAddress, "10.0.0.7");
    EXPECT_FALSE(a->ReadDatagram());

    // FailSends makes every SendTo fail, even to loopback, with the given message. Once it is
    // lifted, malformed addresses still fail, and none of these failures reach the Sent log.
    net.FailSends(true, "Network is unreachable");
    EXPECT_FALSE(a->SendTo("127.0.0.1", 1, "x"));
    EXPECT_EQ(a->ErrorString(), "Network is unreachable");
    net.FailSends(false);
    EXPECT_FALSE(a->SendTo("10.0.0", 1, "x"));
    EXPECT_FALSE(a->SendTo("not an address", 1, "x"));
    EXPECT_TRUE(net.Sent().empty());

    // Ten more datagrams than MAX_QUEUE are injected into an empty queue, yet exactly MAX_QUEUE
    // stay pending.
    for (int i = 0; i < TUdpMemoryNetwork::MAX_QUEUE + 10; ++i)
        net.Inject("10.0.0.7", 1, 33455, "z");
    EXPECT_EQ(net.PendingCount(33455), TUdpMemoryNetwork::MAX_QUEUE);
    // A closed socket reads nothing, cannot send, and no longer counts as a receiver for Inject.
    a->Close();
    EXPECT_FALSE(a->ReadDatagram());
    EXPECT_FALSE(a->SendTo("127.0.0.1", 1, "x"));
    EXPECT_EQ(net.Inject("10.0.0.7", 1, 33455, "z"), 0);
}

TEST_F(UdpTest, AFactoryMakesSocketsOfItsOwnNetworkOnly)
{
    TUdpMemoryNetwork net;
    TUdpMemoryNetwork other;
    // The factory makes sockets of net alone: a bind through it shows in net's BoundCount but not
    // in other's.
    const TUdpSocketFactory sockets = net.Factory();
    auto s = sockets();
    ASSERT_TRUE(s->Bind(9999, false));
    EXPECT_EQ(net.BoundCount(9999), 1);
    EXPECT_EQ(other.BoundCount(9999), 0);
    // The Qt layer is another network altogether.
    auto real = CreateQtUdpSocket();
    ASSERT_TRUE(real->Bind(0, false));
    EXPECT_EQ(net.BoundCount(real->LocalPort()), 0);
}

TEST_F(UdpTest, NormalizeIPv4AcceptsOnlyFourNumbersUpTo255)
{
    const struct {
        const char* in;
        const char* out; // nullptr: refused
    } cases[] = {
        {"10.0.0.5", "10.0.0.5"},       {"010.000.000.005", "10.0.0.5"}, {"255.255.255.255", "255.255.255.255"},
        {"256.0.0.1", nullptr},         {"10.0.0", nullptr},             {"10.0.0.1.", nullptr},
        {"10.0..1", nullptr},           {"a.b.c.d", nullptr},            {"", nullptr},
        {" 10.0.0.1", nullptr},         {"-1.0.0.1", nullptr},           {"1000.0.0.1", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = NormalizeIPv4(c.in);
        if (c.out) {
            EXPECT_EQ(r.value_or("refused"), c.out) << c.in;
        } else {
            EXPECT_FALSE(r) << c.in;
        }
    }
}

TEST_F(UdpTest, BroadcastAddressFollowsTheEnvironment)
{
    // The saved value is restored at the end, so tests that run later see the environment they
    // started with; with the variable unset the default is 255.255.255.255.
    const QByteArray saved = qgetenv("KORVANE_BROADCAST_ADDRESS");
    qputenv("KORVANE_BROADCAST_ADDRESS", "127.0.0.1");
    EXPECT_EQ(BroadcastAddress(), "127.0.0.1");
    qunsetenv("KORVANE_BROADCAST_ADDRESS");
    EXPECT_EQ(BroadcastAddress(), "255.255.255.255");
    qputenv("KORVANE_BROADCAST_ADDRESS", saved);
    EXPECT_EQ(BroadcastAddress(), QString::fromLatin1(saved));
}

TEST_F(UdpTest, QtSocketsTalkOverLoopback)
{
    auto receiver = CreateQtUdpSocket();
    auto sender = CreateQtUdpSocket();
    ASSERT_TRUE(receiver->Bind(0, false)) << receiver->ErrorString().toStdString();
    ASSERT_TRUE(sender->Bind(0, false));
    // A read on an empty real socket returns nothing at once rather than blocking.
    EXPECT_FALSE(receiver->ReadDatagram());
    ASSERT_TRUE(sender->SendTo("127.0.0.1", receiver->LocalPort(), QByteArray("O5\r\n")));
    const auto d = waitDatagram(*receiver);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Data, QByteArray("O5\r\n"));
    EXPECT_EQ(d->SenderAddress, "127.0.0.1");
    EXPECT_EQ(d->SenderPort, sender->LocalPort());

    // A malformed address fails the send and leaves a message in ErrorString.
    EXPECT_FALSE(sender->SendTo("10.0.0", receiver->LocalPort(), "x"));
    EXPECT_FALSE(sender->ErrorString().isEmpty());
    // The address is read again for each new one: a bad one after a good one fails,
    // and the good one after it sends again.
    ASSERT_TRUE(sender->SendTo("127.0.0.1", receiver->LocalPort(), QByteArray("again")));
    EXPECT_FALSE(sender->SendTo("127.0.0.256", receiver->LocalPort(), "x"));
    // The zero-padded form normalises to loopback and is delivered; only "again" and "third"
    // arrive, in that order.
    ASSERT_TRUE(sender->SendTo("127.000.000.001", receiver->LocalPort(), QByteArray("third")));
    for (const char* expected : {"again", "third"}) {
        const auto next = waitDatagram(*receiver);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->Data, QByteArray(expected));
    }
    // After Close the socket reports closed and refuses to send.
    sender->Close();
    EXPECT_FALSE(sender->IsOpen());
    EXPECT_FALSE(sender->SendTo("127.0.0.1", receiver->LocalPort(), "x"));
}

TEST_F(UdpTest, QtSocketRefusesAPortHeldExclusively)
{
    auto a = CreateQtUdpSocket();
    auto b = CreateQtUdpSocket();
    ASSERT_TRUE(a->Bind(0, false));
    // Without sharing, a second bind to a port already held fails, sets an error and leaves the
    // socket closed.
    EXPECT_FALSE(b->Bind(a->LocalPort(), false));
    EXPECT_FALSE(b->ErrorString().isEmpty());
    EXPECT_FALSE(b->IsOpen());
}
