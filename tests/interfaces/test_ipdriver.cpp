// The IP interface driver: the datagram it sends and when, the replies it hears
// (only from its interface), and its failures.
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "interfaces/classinterfaceip.h"
#include "support/udpmemory.h"
#include "show/classchannelpatches.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

namespace {

class IPDriverTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        // Channel c holds c % 256 in every test (channel 300 holds 44), so each byte of a sent
        // window can be checked against its channel number.
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            ChannelOut[c] = static_cast<std::uint8_t>(c % 256);
    }
    // Builds the driver on whatever network `sockets` names at the moment of the call, then sets
    // its window and connects it; a test that swaps `sockets` first gets its driver on the new
    // network.
    std::unique_ptr<TInterfaceIP> connected(const QString& port = "IP (10.0.0.5)", int start = 1, int count = 1024)
    {
        auto d = TInterfaceBase::CreateWithPort<TInterfaceIP>(port, sockets());
        d->StartChannel = start;
        d->ChannelCount = count;
        d->Connect();
        return d;
    }
    // A reply of the interface to the driver's socket.
    void reply(const TInterfaceIP& d, const QByteArray& bytes, const QString& from = "10.0.0.5")
    {
        // The datagram comes from the interface's fixed port to the driver's own local port, so
        // between replies only the sender address varies.
        net.Inject(from, IP_INTERFACE_PORT, d.UDPInterfaceServer->LocalPort(), bytes);
    }
    std::vector<TUdpSent> datagrams() const { return net.SentTo(IP_INTERFACE_PORT, "10.0.0.5"); }

    // Members are built in declaration order, so `net` must stay above `sockets`, whose
    // initialiser reads it.
    TUdpMemoryNetwork net;
    // The drivers' network: the in-memory one unless a test takes another.
    TUdpSocketFactory sockets = net.Factory();
};

} // namespace

TEST_F(IPDriverTest, SendsTheWindowOnEverySecondProcess)
{
    // Each datagram is one leading byte plus the window, so size is count + 1; the last case runs
    // from 3585 to 4608, past the end of the channel space.
    const struct {
        int start, count;
        int size;
    } cases[] = {{1, 1024, 1025}, {1, 512, 513}, {513, 512, 513}, {3585, 1024, 1025}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count);
        net.ClearSent();
        auto d = connected("IP (10.0.0.5)", c.start, c.count);
        EXPECT_EQ(d->State, isWriting);
        for (int tick = 1; tick <= 4; ++tick) {
            d->Process();
            // (tick + 1) / 2 gives 1, 1, 2, 2 for ticks 1 to 4: a datagram goes out on the first
            // Process and then on every second one.
            EXPECT_EQ(datagrams().size(), static_cast<std::size_t>((tick + 1) / 2)) << "tick " << tick;
        }
        for (const TUdpSent& s : datagrams()) {
            ASSERT_EQ(s.Data.size(), c.size);
            EXPECT_EQ(static_cast<std::uint8_t>(s.Data[0]), 0x63);
            for (int k = 0; k < c.count; ++k) {
                const int ch = c.start + k;
                // For start 3585, k = 600 gives channel 4185, which must go out as 0.
                const int expected = ch <= CHANNEL_COUNT ? ch % 256 : 0; // past channel 4096: 0
                ASSERT_EQ(static_cast<std::uint8_t>(s.Data[1 + k]), expected) << "channel " << ch;
            }
        }
        // Equal counts mean no datagram went to any other address or port.
        EXPECT_EQ(net.Sent().size(), datagrams().size()) << "nothing else is sent";
    }
}

TEST_F(IPDriverTest, AppliesTheActivePatch)
{
    // Byte n of the datagram is channel n, because byte 0 is the leading byte; channel 20 must
    // carry channel 10's value 10, and channel 10 itself goes out as 0.
    AddChannelPatch(10, 20);
    auto d = connected("IP (10.0.0.5)", 1, 512);
    d->Process();
    ASSERT_EQ(datagrams().size(), 1u);
    const QByteArray s = datagrams()[0].Data;
    EXPECT_EQ(static_cast<std::uint8_t>(s[10]), 0);
    EXPECT_EQ(static_cast<std::uint8_t>(s[20]), 10);
}

TEST_F(IPDriverTest, RepliesSetTheStatus)
{
    // The table fixes which replies set a mode, which give "Communication error" and which leave
    // the status as it was, including an empty and a 600-byte reply.
    const struct {
        QByteArray reply;
        const char* status; // after the reply, from the status "before"
    } cases[] = {
        {"O1\r\n", "1024 channels mode"},   {"O5\r\n", "512 channels mode"},
        {"ABCD", "Communication error"},    {"O1\n\r", "Communication error"},
        {"E\r\n", "Communication error"},   {"XY\r", "before"},
        {"O1\r\nx", "before"},              {"O1", "before"},
        {"", "before"},                     {QByteArray(600, 'O'), "before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        auto d = connected("IP (10.0.0.5)", 1, 512);
        EXPECT_EQ(d->Status, "") << "no status before the first reply";
        // Setting the status by hand tells a reply that changes nothing apart from one that clears
        // it.
        d->Status = "before";
        reply(*d, c.reply);
        // Process runs after the reply so that a reply still pending is read before the status is
        // checked.
        d->Process();
        EXPECT_EQ(d->Status, c.status);
        EXPECT_FALSE(d->Error) << "a reply never fails the port";
    }
}

TEST_F(IPDriverTest, AModeReplyChangesOnlyTheStatus)
{
    auto d = connected("IP (10.0.0.5)", 1, 512);
    // No Process is needed here: the status shows the mode as soon as the reply is injected.
    reply(*d, "O1\r\n");
    EXPECT_EQ(d->Status, "1024 channels mode");
    for (int tick = 0; tick < 4; ++tick)
        d->Process();
    EXPECT_EQ(d->State, isWriting);
    ASSERT_EQ(datagrams().size(), 2u);
    // 513 bytes is the configured 512 channels plus the leading byte, so the 1024-channel mode
    // reply does not widen the window.
    EXPECT_EQ(datagrams()[1].Data.size(), 513) << "still the configured 512 channels";
}

TEST_F(IPDriverTest, HearsOnlyItsOwnInterface)
{
    auto d = connected();
    reply(*d, "O5\r\n", "10.0.0.6");
    reply(*d, "O5\r\n", "127.0.0.1");
    d->Process();
    EXPECT_EQ(d->Status, "");
    reply(*d, "O5\r\n", "10.0.0.5");
    EXPECT_EQ(d->Status, "512 channels mode");
    reply(*d, "E\r\n", "10.0.0.50");
    EXPECT_EQ(d->Status, "512 channels mode");
}

TEST_F(IPDriverTest, ManyWaitingRepliesAreTakenInOrder)
{
    auto d = connected();
    // With no ready-read callback, the injected replies stay pending until Process reads them.
    d->UDPInterfaceServer->SetReadyRead({}); // leave them waiting for the pump
    reply(*d, "O1\r\n");
    reply(*d, "O5\r\n");
    reply(*d, "XY\r");
    // All three are read in order: O1 sets 1024 mode, O5 then sets 512 mode, and the XY reply
    // leaves it standing.
    d->Process();
    EXPECT_EQ(d->Status, "512 channels mode");
    EXPECT_FALSE(d->UDPInterfaceServer->HasPendingDatagrams());
}

// A flood at the driver's socket is taken a bounded batch per run, never all at once.
TEST_F(IPDriverTest, AFloodIsTakenABatchPerRun)
{
    auto d = connected();
    d->UDPInterfaceServer->SetReadyRead({});
    // 3N junk datagrams from a foreign address come first and the real reply last, so the first
    // Process reads only N, leaving 2N + 1 with the status untouched; three more runs read N, N
    // and the last one.
    for (int i = 0; i < 3 * IP_MAX_DATAGRAMS_PER_READ; ++i)
        reply(*d, "junk", "10.0.0.66");
    reply(*d, "O5\r\n");
    d->Process();
    EXPECT_EQ(net.PendingCount(d->UDPInterfaceServer->LocalPort()), 2 * IP_MAX_DATAGRAMS_PER_READ + 1);
    EXPECT_EQ(d->Status, "");
    for (int run = 0; run < 3; ++run)
        d->Process();
    EXPECT_EQ(net.PendingCount(d->UDPInterfaceServer->LocalPort()), 0);
    EXPECT_EQ(d->Status, "512 channels mode");
}

TEST_F(IPDriverTest, DisconnectClosesAndIgnoresLaterReplies)
{
    auto d = connected();
    reply(*d, "O5\r\n");
    const auto port = d->UDPInterfaceServer->LocalPort();
    // Error is raised by hand to show that Disconnect clears it.
    d->Error = true;
    d->Disconnect();
    EXPECT_EQ(d->State, isClosed);
    EXPECT_FALSE(d->Error);
    EXPECT_EQ(d->Status, "");
    EXPECT_FALSE(d->UDPInterfaceServer->IsOpen());
    net.Inject("10.0.0.5", IP_INTERFACE_PORT, port, "O1\r\n");
    // The receive handler is called directly, as a late signal would call it, on the closed
    // socket.
    d->UDPOnReceive();
    d->Process();
    // Two runs, because a datagram goes out only on every second Process.
    d->Process();
    EXPECT_EQ(d->Status, "");
    EXPECT_EQ(datagrams().size(), 0u);
}

TEST_F(IPDriverTest, FailuresCloseThePortUntilTheNextConnect)
{
    const struct {
        const char* what;
        QString port;
        bool refuseBind, failSend;
    } cases[] = {
        {"socket cannot open", "IP (10.0.0.5)", true, false},
        {"send fails", "IP (10.0.0.5)", false, true},
        {"no address in the port text", "IP (10.0.0)", false, false},
        {"port text of another kind", "USB (0)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh network per case keeps the sent lists apart; `d` is declared after `local`, so
        // it is destroyed before the network its socket lives on.
        TUdpMemoryNetwork local;
        sockets = local.Factory();
        if (c.refuseBind)
            local.RefuseBind(0, "No socket");
        local.FailSends(c.failSend);
        auto d = connected(c.port);
        d->Status = "old";
        // Whether the failure came at Connect or at the first send, after this Process the port is
        // in error, closed and without status.
        d->Process();
        EXPECT_TRUE(d->Error);
        EXPECT_EQ(d->State, isClosed);
        EXPECT_EQ(d->Status, "");
        d->Process();
        EXPECT_TRUE(local.Sent().empty());
        EXPECT_TRUE(readFile(d->LogFilePath()).contains(" ERROR: "));
        // A later Connect starts again.
        local.RefuseBind(0, QString());
        local.FailSends(false);
        if (c.port.startsWith("IP (10.0.0.5")) {
            d->Connect();
            EXPECT_FALSE(d->Error);
            d->Process();
            EXPECT_FALSE(d->Error);
            // One datagram, since the first Process after Connect sends.
            EXPECT_EQ(local.Sent().size(), 1u);
        }
    }
}

TEST_F(IPDriverTest, LogsUnderTheIPName)
{
    auto d = connected("IP (10.0.0.5)");
    // The log file name is "LOG_IP_" followed by the port text.
    EXPECT_EQ(d->GetFileName(), "LOG_IP_IP (10.0.0.5)");
    const QByteArray log = readFile(baseDir() + "LOG_IP_IP (10.0.0.5).log");
    EXPECT_TRUE(log.contains(" INFO: CONNECT PORT: IP (10.0.0.5)\n")) << log.toStdString();
}

TEST_F(IPDriverTest, TalksToAnInterfaceOverLoopback)
{
    // The interface holds its fixed port on a loopback address no other test or
    // program uses, so the port is always free for it.
    sockets = CreateQtUdpSocket;
    const QString address = ownLoopbackAddress();
    QUdpSocket iface;
    ASSERT_TRUE(iface.bind(QHostAddress(address), IP_INTERFACE_PORT)) << iface.errorString().toStdString();
    auto d = connected("IP (" + address + ")", 1, 512);
    d->Process();
    std::optional<QNetworkDatagram> got;
    QElapsedTimer t;
    t.start();
    // Polls for up to 2000 ms, sleeping 5 ms between checks.
    while (!got && t.elapsed() < 2000) {
        if (iface.hasPendingDatagrams())
            got = iface.receiveDatagram();
        else
            QThread::msleep(5);
    }
    ASSERT_TRUE(got);
    ASSERT_EQ(got->data().size(), 513);
    EXPECT_EQ(got->data()[0], 'c');
    // Byte 300 is channel 300, which holds 300 % 256 = 44.
    EXPECT_EQ(static_cast<std::uint8_t>(got->data()[300]), 300 % 256);
    // The reply goes back to the address and port the datagram came from, which is the driver's
    // socket.
    ASSERT_EQ(iface.writeDatagram("O5\r\n", got->senderAddress(), static_cast<quint16>(got->senderPort())), 4);
    t.restart();
    // Each Process gives the driver another chance to read the reply, until its status changes or
    // 2 seconds pass.
    while (d->Status.isEmpty() && t.elapsed() < 2000) {
        QThread::msleep(5);
        d->Process();
    }
    EXPECT_EQ(d->Status, "512 channels mode");
}
