// The Art-Net input node reading many datagrams in one run: any number of datagrams
// of any bytes, waiting at port 6454 when the pump runs the node.
#include "common/dmxpublic.h"
#include "interfaces/classinterfaceartnetnode.h"
#include "support/udpmemory.h"

#include <QDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TUdpMemoryNetwork& net = *new TUdpMemoryNetwork;
    static TInterfaceArtNetNode* node = [] {
        WPBaseDir = QDir::tempPath() + QStringLiteral("/korvane-fuzz-artnetnode/");
        QDir().mkpath(WPBaseDir);
        auto n = TInterfaceBase::CreateWithPort<TInterfaceArtNetNode>(QStringLiteral("ANNode (0.0.0.0 2)"), true, net.Factory()());
        n->ArtNetUniverse = 2;
        n->Connect();
        return n.release();
    }();
    if (size < 1)
        return 0;
    // The first byte repeats the batch, so bounds are reached; then records of a
    // length byte (x 4) and the datagram.
    const int repeat = 1 + data[0] % 8;
    int datagrams = 0;
    for (int r = 0; r < repeat; ++r)
        for (std::size_t at = 1; at < size;) {
            const std::size_t n = std::min<std::size_t>(std::size_t(data[at]) * 4, size - at - 1);
            net.Inject(QStringLiteral("10.0.0.9"), ARTNET_PORT, ARTNET_PORT,
                       QByteArray(reinterpret_cast<const char*>(data + at + 1), static_cast<qsizetype>(n)), true);
            ++datagrams;
            at += 1 + n;
        }
    const int waiting = net.PendingCount(ARTNET_PORT);
    WPProcessInput = false;
    node->Process();
    // One run takes a bounded batch and leaves the rest for the next.
    const int left = net.PendingCount(ARTNET_PORT);
    if (left != std::max(0, waiting - ARTNET_MAX_DATAGRAMS_PER_PROCESS))
        __builtin_trap();
    // What the input holds is the node's universe as stored.
    if (WPProcessInput)
        for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c)
            if (WPInputDMX[c] != node->ArtNet->ArtNetChannels[2][c])
                __builtin_trap();
    while (net.PendingCount(ARTNET_PORT) > 0)
        node->Process();
    (void)datagrams;
    return 0;
}
