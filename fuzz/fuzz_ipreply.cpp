// The IP interface's replies: any datagram that reaches the driver's socket, from the
// interface or from anyone else.
#include "common/dmxpublic.h"
#include "interfaces/classinterfaceip.h"
#include "support/udpmemory.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto status = IPReplyStatus(reply);
    // Only a 3- or 4-byte reply ever changes the status.
    if (status && size != 3 && size != 4)
        __builtin_trap();

    static TUdpMemoryNetwork& net = *new TUdpMemoryNetwork;
    static TInterfaceIP* driver = [] {
        WPBaseDir = QDir::tempPath() + QStringLiteral("/korvane-fuzz-ipreply/");
        QDir().mkpath(WPBaseDir);
        auto d = TInterfaceBase::CreateWithPort<TInterfaceIP>(QStringLiteral("IP (10.0.0.5)"), net.CreateSocket());
        d->ChannelCount = 512;
        d->Connect();
        return d.release();
    }();
    const QString before = driver->Status;
    // From a stranger nothing changes; from the interface, what the reply table says.
    net.Inject(QStringLiteral("10.0.0.6"), IP_INTERFACE_PORT, driver->UDPInterfaceServer->LocalPort(), reply);
    driver->Process();
    if (driver->Status != before || driver->Error)
        __builtin_trap();
    net.Inject(QStringLiteral("10.0.0.5"), IP_INTERFACE_PORT, driver->UDPInterfaceServer->LocalPort(), reply);
    driver->Process();
    if (driver->Status != status.value_or(before) || driver->Error)
        __builtin_trap();
    net.ClearSent();
    return 0;
}
