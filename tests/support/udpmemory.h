#pragma once
// An in-memory network behind the UDP layer, for tests of every folder: sockets of
// "this host" bind ports, datagrams are routed by address and port, a test injects
// datagrams from any address (an interface at 10.0.0.5, a foreign host) and reads
// every datagram sent, wherever it went. Nothing touches a real network.
//
// Routing of a send: to this host's address, to any 127.x.x.x address or to a
// broadcast address (255.255.255.255, the configured broadcast address, or any
// address ending in ".255") it reaches this host's sockets bound at the port; a
// broadcast reaches every one of them, a unicast only the first bound. Any other
// address is another machine: the send is only recorded.

#include "interfaces/udpsocket.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TUdpSent {
    QString FromAddress;
    std::uint16_t FromPort = 0;
    QString ToAddress;
    std::uint16_t ToPort = 0;
    QByteArray Data;
};

class TUdpMemoryNetwork {
public:
    // LocalAddress is the address of this host, the sender address of its sockets.
    explicit TUdpMemoryNetwork(const QString& LocalAddress = QStringLiteral("127.0.0.1"));
    ~TUdpMemoryNetwork();
    TUdpMemoryNetwork(const TUdpMemoryNetwork&) = delete;
    TUdpMemoryNetwork& operator=(const TUdpMemoryNetwork&) = delete;

    // A new unbound socket of this host on this network.
    std::unique_ptr<TUdpSocket> CreateSocket();
    // A factory of such sockets, to hand to an interface list or a driver. The
    // factory and its sockets share the network's state, so they may outlive it.
    TUdpSocketFactory Factory() const;

    // Every datagram sent by a socket of this host, in order.
    const std::vector<TUdpSent>& Sent() const;
    // Those sent to ToPort (and, when given, to ToAddress).
    std::vector<TUdpSent> SentTo(std::uint16_t ToPort, const QString& ToAddress = QString()) const;
    void ClearSent();

    // Delivers Data, as sent by FromAddress:FromPort, to this host's sockets bound at
    // ToPort: all of them when Broadcast, else the first bound. Returns how many got it.
    int Inject(const QString& FromAddress, std::uint16_t FromPort, std::uint16_t ToPort, const QByteArray& Data,
               bool Broadcast = false);

    // Faults: binds of Port (0: every bind) fail with Message (an empty Message lifts
    // the refusal); sends fail with Message.
    void RefuseBind(std::uint16_t Port, const QString& Message);
    void FailSends(bool Fail, const QString& Message = QStringLiteral("Network is unreachable"));

    // How many open sockets are bound at Port; the datagrams waiting in all of them.
    int BoundCount(std::uint16_t Port) const;
    int PendingCount(std::uint16_t Port) const;

    // A socket holds at most this many waiting datagrams; later ones are dropped, as
    // a full kernel buffer would.
    static constexpr int MAX_QUEUE = 4096;

    struct TState;

private:
    std::shared_ptr<TState> state_;
};
