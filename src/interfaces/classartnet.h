#pragma once
// The program's Art-Net peer: a UDP endpoint on port 6454 that sends ArtDmx packets
// and stores the ArtDmx packets it receives, per universe 0..15. Each Art-Net driver
// owns one. Art-Net has no sender check: whoever reaches port 6454 feeds a node.

#include "interfaces/artnetpublic.h"
#include "interfaces/udpsocket.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class TArtNet;

// Called for every ArtDmx packet received, with the peer and the packet's universe.
using TArtNetNotifyEvent = std::function<void(TArtNet& Sender, std::uint16_t& Universe)>;

// One received datagram, read without ever going past its end.
struct TArtNetReceived {
    enum TKind {
        Ignored,    // too short, or not Art-Net
        OtherOp,    // Art-Net with another opcode: dropped
        ArtDmx,
    };
    TKind Kind = Ignored;
    ArtPacketHeader Head;
    PckArtDMX Dmx;      // the header fields; Data holds the channels stored
    int StoredCount = 0; // channels 1..StoredCount of Dmx.Data are to be stored (0 when refused)
};

// Reads one datagram. Fewer than 10 bytes, or an ID other than "Art-Net" and a zero
// byte, is Ignored; an ArtDmx shorter than its 18-byte header is Ignored too. An
// ArtDmx for a universe above 15 or with a length above 512 stores nothing; otherwise
// the channels present in the datagram, at most Length of them, are stored.
TArtNetReceived ParseArtNet(const std::uint8_t* Data, std::size_t Size);

// The 530 bytes of an ArtDmx packet: "Art-Net" 0, OpCode 0x5000 low byte first,
// version 0 14, the sequence, the physical port, the universe low byte first, the
// length high byte first, then all 512 data bytes whatever the length says.
QByteArray BuildArtDmx(const PckArtDMX& Packet);

class TArtNet {
public:
    // The peer sends and receives through Socket, which it owns.
    explicit TArtNet(std::unique_ptr<TUdpSocket> Socket);
    ~TArtNet();
    TArtNet(const TArtNet&) = delete;
    TArtNet& operator=(const TArtNet&) = delete;

    // Opens the peer on port 6454 (shared with other peers). A sending-only peer
    // that cannot have 6454 sends from any free port; a listening peer fails then,
    // and GetLastError tells why. The caller checks Connected.
    void Connect(bool Listen);
    bool Connected() const;
    void Disconnect();
    // Takes the datagrams waiting, in arrival order, at most
    // ARTNET_MAX_DATAGRAMS_PER_PROCESS of them, storing ArtDmx data; then calls the
    // ArtDmx event once for each universe that got data, which then holds its newest
    // frame. Reads the clock once. A closed peer does nothing.
    void Process();
    // Sends one ArtDmx packet to FUnicast, or to the broadcast address when it is
    // empty; always true. A peer with a local connection sends nothing.
    bool Send_ArtDmx(std::uint16_t Universe, std::uint8_t Physical, const TArtNetDMXArray& Data, std::uint16_t Length);
    // The last connection error, CR LF made a blank, cut to 25 characters.
    QString GetLastError() const;

    void SetOnArtDmx(TArtNetNotifyEvent Event) { FOnArtDmx = std::move(Event); }
    void SetLocalConnection(bool Flag) { FLocalConnection = Flag; }
    // Stores nothing: the peer always binds every local address.
    void SetBindIP(const QString& Address) {}
    QString GetBindIP() const { return QStringLiteral("0.0.0.0"); }
    void SetUnicast(const QString& Address) { FUnicast = ShortText(Address); }
    void SetRemoteIP(const QString& Address) { FRemoteIP = ShortText(Address); }
    void SetLastPackReceived(std::chrono::steady_clock::time_point Time) { FLastPackReceived = Time; }
    bool SendArtPollReply(const QString& Text) { return true; }

    // The socket, for tests that look at where the peer is bound.
    const TUdpSocket* Socket() const { return UDPServer.get(); }

    std::unique_ptr<TUdpSocket> UDPServer;
    std::array<std::uint8_t, ARTNET_BUFFER_SIZE + 1> Buffer{};
    // When the last Art-Net datagram was taken (a monotonic clock: no time-zone
    // lookup, and a flood costs one clock read per Process).
    std::chrono::steady_clock::time_point FLastPackReceived;
    bool FLocalConnection = false;
    QString FUnicast;
    QString FRemoteIP;
    QString FLastError;
    TArtNetNotifyEvent FOnArtDmx;
    std::array<TArtNetDMXArray, ARTNET_UNIVERSES + 1> ArtNetChannels{};
    ArtPacketHeader ArtHead;
    PckArtDMX ArtDMX;
    PckArtDMX ArtDMXSend;
    PckArtPoll ArtPoll;
    PckArtPollReply ArtPollReply;

private:
    // Stores one datagram; true when it was an ArtDmx whose universe got data.
    bool HandleDatagram(const QByteArray& Data);
};
