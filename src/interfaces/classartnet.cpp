#include "interfaces/classartnet.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

void FillID(std::array<char, 8>& id)
{
    id.fill(0);
    std::memcpy(id.data(), ARTNET_HEADER, sizeof(ARTNET_HEADER) - 1);
}

} // namespace

TArtNetReceived ParseArtNet(const std::uint8_t* Data, std::size_t Size)
{
    TArtNetReceived r;
    if (Data == nullptr || Size < ARTNET_HEAD_SIZE)
        return r;
    std::memcpy(r.Head.ID.data(), Data, 8);
    r.Head.OpCode = ArtNetWord16(Data[8], Data[9]);
    // The ID read up to its first zero byte must be "Art-Net", so the eighth byte is zero.
    if (std::memcmp(Data, ARTNET_HEADER, 7) != 0 || Data[7] != 0)
        return r;
    if (r.Head.OpCode != ARTNET_OP_OUT) {
        r.Kind = TArtNetReceived::OtherOp;
        return r;
    }
    // Without its whole header an ArtDmx would be read from bytes it does not hold.
    if (Size < ARTNET_DMX_HEADER_SIZE)
        return r;
    r.Kind = TArtNetReceived::ArtDmx;
    PckArtDMX& d = r.Dmx;
    d.ID = r.Head.ID;
    d.OpCode = r.Head.OpCode;
    d.VersionH = Data[10];
    d.Version = Data[11];
    d.Sequence = Data[12];
    d.Physical = Data[13];
    d.Universes = ArtNetWord16(Data[14], Data[15]);
    d.Length = ArtNetWord16(Data[17], Data[16]);
    if (d.Universes <= ARTNET_UNIVERSES && d.Length <= 512) {
        const std::size_t held = std::min<std::size_t>(Size, ARTNET_BUFFER_SIZE + 1) - ARTNET_DMX_HEADER_SIZE;
        r.StoredCount = static_cast<int>(std::min<std::size_t>(d.Length, held));
        std::memcpy(d.Data.data(), Data + ARTNET_DMX_HEADER_SIZE, static_cast<std::size_t>(r.StoredCount));
    }
    return r;
}

QByteArray BuildArtDmx(const PckArtDMX& Packet)
{
    QByteArray out(ARTNET_DMX_PACKET_SIZE, '\0');
    auto* b = reinterpret_cast<std::uint8_t*>(out.data());
    std::memcpy(b, Packet.ID.data(), 8);
    b[8] = static_cast<std::uint8_t>(Packet.OpCode & 0xFF);
    b[9] = static_cast<std::uint8_t>(Packet.OpCode >> 8);
    b[10] = Packet.VersionH;
    b[11] = Packet.Version;
    b[12] = Packet.Sequence;
    b[13] = Packet.Physical;
    b[14] = static_cast<std::uint8_t>(Packet.Universes & 0xFF);
    b[15] = static_cast<std::uint8_t>(Packet.Universes >> 8);
    b[16] = static_cast<std::uint8_t>(Packet.Length >> 8);
    b[17] = static_cast<std::uint8_t>(Packet.Length & 0xFF);
    std::memcpy(b + ARTNET_DMX_HEADER_SIZE, Packet.Data.data(), 512);
    return out;
}

TArtNet::TArtNet(std::unique_ptr<TUdpSocket> Socket)
    : UDPServer(std::move(Socket)), FLastPackReceived(std::chrono::steady_clock::now() - std::chrono::hours(24))
{
    if (!UDPServer)
        throw std::invalid_argument("TArtNet needs a socket");
}

TArtNet::~TArtNet()
{
    if (UDPServer)
        UDPServer->Close();
}

void TArtNet::Connect(bool Listen)
{
    FLastError.clear();
    UDPServer->Close();
    if (UDPServer->Bind(ARTNET_PORT, true))
        return;
    FLastError = UDPServer->ErrorString();
    // A sender is still useful from another port; a node must hear port 6454.
    if (!Listen && UDPServer->Bind(0, false))
        FLastError.clear();
    else if (!Listen)
        FLastError = UDPServer->ErrorString();
}

bool TArtNet::Connected() const { return UDPServer->IsOpen(); }

void TArtNet::Disconnect() { UDPServer->Close(); }

void TArtNet::Process()
{
    // A node hears every ArtDmx on the network, far more than one per pump, so it
    // takes many per run; but never an unbounded number, or a flood would keep the
    // pump (and with it the output and the window) in this loop for ever. DMX is a
    // state, not a stream: the newest frame of each universe is what counts, so the
    // event runs once per universe after the batch.
    std::array<bool, ARTNET_UNIVERSES + 1> changed{};
    bool taken = false;
    for (int i = 0; i < ARTNET_MAX_DATAGRAMS_PER_PROCESS && UDPServer->IsOpen(); ++i) {
        const auto d = UDPServer->ReadDatagram();
        if (!d)
            break;
        taken = true;
        if (HandleDatagram(d->Data))
            changed[ArtDMX.Universes] = true;
    }
    if (!taken)
        return;
    FLastPackReceived = std::chrono::steady_clock::now();
    if (!FOnArtDmx)
        return;
    for (std::uint16_t u = 0; u <= ARTNET_UNIVERSES; ++u) {
        if (!changed[u])
            continue;
        std::uint16_t universe = u;
        FOnArtDmx(*this, universe);
    }
}

bool TArtNet::HandleDatagram(const QByteArray& Data)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(Data.constData());
    const std::size_t size = static_cast<std::size_t>(Data.size());
    const TArtNetReceived r = ParseArtNet(bytes, size);
    if (r.Kind == TArtNetReceived::Ignored)
        return false;
    // Only this datagram's bytes stay in the buffer, so nothing of an earlier one is read again.
    Buffer.fill(0);
    std::memcpy(Buffer.data(), bytes, std::min(size, Buffer.size()));
    ArtHead = r.Head;
    if (r.Kind != TArtNetReceived::ArtDmx)
        return false;
    ArtDMX = r.Dmx;
    if (r.StoredCount > 0)
        std::memcpy(ArtNetChannels[r.Dmx.Universes].data(), r.Dmx.Data.data(), static_cast<std::size_t>(r.StoredCount));
    return r.Dmx.Universes <= ARTNET_UNIVERSES;
}

bool TArtNet::Send_ArtDmx(std::uint16_t Universe, std::uint8_t Physical, const TArtNetDMXArray& Data,
                          std::uint16_t Length)
{
    if (FLocalConnection)
        return true;
    FillID(ArtDMXSend.ID);
    ArtDMXSend.OpCode = ARTNET_OP_OUT;
    ArtDMXSend.VersionH = 0;
    ArtDMXSend.Version = ARTNET_VERSION;
    ArtDMXSend.Sequence = 0;
    ArtDMXSend.Physical = Physical;
    ArtDMXSend.Universes = Universe;
    ArtDMXSend.Length = Length;
    ArtDMXSend.Data = Data;
    const QString to = FUnicast.isEmpty() ? BroadcastAddress() : FUnicast;
    UDPServer->SendTo(to, ARTNET_PORT, BuildArtDmx(ArtDMXSend));
    return true;
}

QString TArtNet::GetLastError() const
{
    QString s = FLastError;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return s.left(25);
}
