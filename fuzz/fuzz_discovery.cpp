// Answers to the discovery of the IP interfaces: any datagrams, from any sender,
// reaching port 33455 while the hardware setup listens.
#include "common/dmxutils.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/hardwaredetect.h"
#include "support/udpmemory.h"

#include <QSet>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TUdpMemoryNetwork& net = *new TUdpMemoryNetwork;
    static const char* const senders[] = {"10.0.0.5",  "10.0.0.6",   "010.000.000.005", "127.0.0.1",
                                          "::1",       "10.0.0.256", ""};

    TInterfacesInfo list(TInterfaceIO{net.Factory(), nullptr});
    list.AddIP(QStringLiteral("10.0.0.6"));
    THardwareDiscovery discovery(list);
    if (!discovery.Open())
        __builtin_trap();
    int reported = 0;
    discovery.OnAdded = [&](int index) {
        if (index != list.Count() - 1)
            __builtin_trap();
        ++reported;
    };
    // Records: a sender byte, a length byte, then that many bytes of the datagram.
    for (std::size_t at = 0; at + 2 <= size;) {
        const char* sender = senders[data[at] % (sizeof senders / sizeof *senders)];
        const std::size_t n = std::min<std::size_t>(data[at + 1], size - at - 2);
        net.Inject(QString::fromLatin1(sender), DISCOVERY_PORT, DISCOVERY_PORT,
                   QByteArray(reinterpret_cast<const char*>(data + at + 2), static_cast<qsizetype>(n)));
        at += 2 + n;
    }
    // The network hands datagrams over at once, as a ready-read signal would; what is
    // left waits for this call.
    discovery.TakeAnswers();
    if (list.Count() != 1 + reported)
        __builtin_trap();
    // Each address once, however often and however written it answered.
    QSet<QString> addresses;
    for (int i = 0; i < list.Count(); ++i)
        addresses.insert(NormalizeIPv4(GetIPPort(list[i].Port)).value_or(QStringLiteral("?")));
    if (addresses.size() != list.Count())
        __builtin_trap();
    discovery.Close();
    return 0;
}
