#pragma once
// The narrow UDP layer under the network drivers (IP interface, Art-Net, discovery):
// bind a port, send one datagram to an IPv4 address, take the waiting datagrams with
// their sender, close. Whoever creates a driver hands it its socket: the program
// makes them over QUdpSocket, tests on an in-memory network, so no test needs a
// real network.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct TUdpDatagram {
    QByteArray Data;
    QString SenderAddress; // dotted IPv4 text, never an IPv6-mapped form
    std::uint16_t SenderPort = 0;
};

class TUdpSocket {
public:
    virtual ~TUdpSocket() = default;

    // Binds to every local IPv4 address at Port; port 0 takes any free port. Shared
    // lets other sockets bind the same port (several Art-Net peers on 6454). Binding
    // an open socket closes it first. False on failure; ErrorString tells why.
    virtual bool Bind(std::uint16_t Port, bool Shared) = 0;
    virtual bool IsOpen() const = 0;
    virtual std::uint16_t LocalPort() const = 0;
    // Sends one datagram (broadcast addresses included); false when it could not go out.
    virtual bool SendTo(const QString& Address, std::uint16_t Port, const QByteArray& Data) = 0;
    virtual bool HasPendingDatagrams() = 0;
    // The next waiting datagram; nullopt when none waits or the socket is closed.
    virtual std::optional<TUdpDatagram> ReadDatagram() = 0;
    virtual void Close() = 0;
    virtual QString ErrorString() const = 0;
    // Called on the user-interface thread when datagrams wait (QUdpSocket's readyRead,
    // so only while the event loop runs; the in-memory network calls it at once).
    // Readers that must not depend on the event loop poll ReadDatagram instead.
    virtual void SetReadyRead(std::function<void()> Handler) = 0;
};

// Makes new, unbound sockets of one network. The interface list hands its factory
// to the drivers it creates and to the discovery.
using TUdpSocketFactory = std::function<std::unique_ptr<TUdpSocket>()>;

// A new, unbound socket over QUdpSocket: the program's factory.
std::unique_ptr<TUdpSocket> CreateQtUdpSocket();

constexpr char LIMITED_BROADCAST_ADDRESS[] = "255.255.255.255";

// Where broadcasts go: KORVANE_BROADCAST_ADDRESS when set, else "255.255.255.255".
// Tests point it at a loopback address so nothing leaves the machine.
QString BroadcastAddress();

// The dotted IPv4 text of Address when it is four numbers 0..255 (leading zeros
// tolerated), nullopt otherwise. Used to compare and validate peer addresses.
std::optional<QString> NormalizeIPv4(const QString& Address);
