#pragma once
// Art-Net constants and packet records. Of the protocol only ArtDmx is used; the
// ArtPoll records are declared for completeness and never sent, answered or parsed.

#include "common/dmxpublic.h"

#include <array>
#include <cstdint>

constexpr std::uint16_t ARTNET_PORT = 6454;
constexpr std::uint8_t ARTNET_VERSION = 14;
constexpr int ARTNET_UNIVERSES = 15; // the highest universe a peer stores
constexpr int ARTNET_BUFFER_SIZE = 2120; // the receive buffer holds indexes 0..2120
constexpr int ARTNET_CHANNEL_COUNT_DEFAULT = 512;
// The most datagrams a peer takes in one Process: far more than a LAN's controllers
// send in a pump's 50 ms, few enough that a flood never holds the pump.
constexpr int ARTNET_MAX_DATAGRAMS_PER_PROCESS = 1024;
constexpr char ARTNET_HEADER[] = "Art-Net";
constexpr std::uint16_t ARTNET_OP_OUT = 0x5000; // ArtDmx
constexpr std::uint16_t ARTNET_OP_POLL = 0x2000;
constexpr std::uint16_t ARTNET_OP_POLLREPLY = 0x2100;
// The highest Port-Address (Net, Sub-Net and Universe in 15 bits).
constexpr std::uint16_t ARTNET_MAX_PORT_ADDRESS = 0x7FFF;

// Sizes on the wire: the header (ID and OpCode) and the ArtDmx fields before its data.
constexpr int ARTNET_HEAD_SIZE = 10;
constexpr int ARTNET_DMX_HEADER_SIZE = 18;
constexpr int ARTNET_DMX_PACKET_SIZE = ARTNET_DMX_HEADER_SIZE + 512; // 530

using TArtNetDMXArray = TChannelArray<std::uint8_t, 512>;

struct ArtPacketHeader {
    std::array<char, 8> ID{};
    std::uint16_t OpCode = 0;
};

// The fields of an ArtDmx packet. On the wire the OpCode and Universes go low byte
// first and Length high byte first.
struct PckArtDMX {
    std::array<char, 8> ID{};
    std::uint16_t OpCode = 0;
    std::uint8_t VersionH = 0;
    std::uint8_t Version = 0;
    std::uint8_t Sequence = 0;
    std::uint8_t Physical = 0;
    std::uint16_t Universes = 0;
    std::uint16_t Length = 0;
    TArtNetDMXArray Data;
};

struct PckArtPoll {
    std::array<char, 8> ID{};
    std::uint16_t OpCode = 0;
    std::uint8_t VersionH = 0;
    std::uint8_t Version = 0;
    std::uint8_t TalkToMe = 0;
};

struct ArtAddr {
    std::array<std::uint8_t, 4> IP{};
    std::uint16_t Port = 0;
};

// The ArtPollReply layout of the Art-Net standard (239 bytes on the wire).
struct PckArtPollReply {
    std::array<char, 8> ID{};
    std::uint16_t OpCode = 0;
    ArtAddr BoxAddr;
    std::uint8_t VersionH = 0;
    std::uint8_t Version = 0;
    std::uint8_t SubSwitchH = 0;
    std::uint8_t SubSwitch = 0;
    std::uint8_t OemH = 0;
    std::uint8_t Oem = 0;
    std::uint8_t UbeaVersion = 0;
    std::uint8_t Status = 0;
    std::uint16_t EstaMan = 0;
    std::array<char, 18> ShortName{};
    std::array<char, 64> LongName{};
    std::array<char, 64> NodeReport{};
    std::uint8_t NumPortsH = 0;
    std::uint8_t NumPorts = 0;
    std::array<std::uint8_t, 4> PortType{};
    std::array<std::uint8_t, 4> GoodInput{};
    std::array<std::uint8_t, 4> GoodOutput{};
    std::array<std::uint8_t, 4> SwIn{};
    std::array<std::uint8_t, 4> SwOut{};
    std::uint8_t SwVideo = 0;
    std::uint8_t SwMacro = 0;
    std::uint8_t SwRemote = 0;
    std::array<std::uint8_t, 3> Spare{};
    std::uint8_t Style = 0;
    std::array<std::uint8_t, 6> MAC{};
    std::array<std::uint8_t, 4> BindIp{};
    std::uint8_t BindIndex = 0;
    std::uint8_t Status2 = 0;
    std::array<std::uint8_t, 26> Filler{};
};

// The 16-bit value Hi * 256 + Lo.
constexpr std::uint16_t ArtNetWord16(std::uint8_t Lo, std::uint8_t Hi)
{
    return static_cast<std::uint16_t>(Hi * 256 + Lo);
}
