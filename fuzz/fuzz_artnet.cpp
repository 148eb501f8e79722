// The Art-Net receive path: any datagram that reaches port 6454, from anyone.
#include "interfaces/classartnet.h"
#include "support/udpmemory.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TArtNetReceived r = ParseArtNet(data, size);
    // Nothing is ever taken from past the datagram's end or beyond one universe.
    if (r.StoredCount < 0 || r.StoredCount > 512)
        __builtin_trap();
    if (r.StoredCount > 0 && (r.Kind != TArtNetReceived::ArtDmx || static_cast<std::size_t>(r.StoredCount) > size - 18 ||
                              r.Dmx.Universes > ARTNET_UNIVERSES))
        __builtin_trap();

    // The same bytes through a listening peer, as one datagram and split in two.
    static TUdpMemoryNetwork& net = *new TUdpMemoryNetwork;
    static TArtNet* peer = [] {
        auto* p = new TArtNet(net.CreateSocket());
        p->Connect(true);
        return p;
    }();
    int events = 0;
    peer->SetOnArtDmx([&](TArtNet&, std::uint16_t& u) {
        if (u > ARTNET_UNIVERSES)
            __builtin_trap();
        ++events;
    });
    const QByteArray whole(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    net.Inject("10.0.0.9", ARTNET_PORT, ARTNET_PORT, whole, true);
    net.Inject("10.0.0.9", ARTNET_PORT, ARTNET_PORT, whole.left(whole.size() / 2), true);
    peer->Process();
    if (events > 2)
        __builtin_trap();
    return 0;
}
