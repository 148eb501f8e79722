// The description string an FTDI device reports: any bytes, of any length, from any
// device plugged in. It is cut to the D2XX buffer, matched against the maker's type
// names by the detection, and compared by the drivers before they open a device.
#include "common/dmxpublic.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/classinterfaceusbclassic.h"
#include "interfaces/d2xx.h"
#include "support/ftdisimulator.h"
#include "interfaces/hardwaredetect.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        WPBaseDir = QDir::tempPath() + QStringLiteral("/korvane-fuzz-ftdidescription/");
        QDir().mkpath(WPBaseDir);
        return true;
    }();
    (void)ready;
    const std::string description(reinterpret_cast<const char*>(data), size);
    auto sim = std::make_shared<TFtdiSimulator>();
    sim->AddOutputInterface(description);

    if (GetFTDeviceCount(sim) != FT_OK || FT_Device_Count != 1)
        __builtin_trap();
    if (GetFTDeviceDescription(sim, 0) != FT_OK)
        __builtin_trap();
    if (FT_Device_String.size() > FT_DESCRIPTION_LENGTH)
        __builtin_trap();
    const QString shown = FT_Device_String;

    TInterfacesInfo list(TInterfaceIO{nullptr, sim});
    DetectUSBInterfaces(list);
    // Only one of the maker's type names becomes a port.
    if (list.Count() > 1 || (list.Count() == 1 && list[0].GetDescription() != shown))
        __builtin_trap();
    {
        // A driver opens the device only when its description is the driver's own.
        auto driver = TInterfaceBase::CreateWithPort<TInterfaceUSBClassic>(QStringLiteral("USB (0)"), sim);
        driver->Connect();
        if ((driver->State == isWriting) != (shown == QLatin1String("Korvane USB interface")))
            __builtin_trap();
        driver->Disconnect();
    }
    return 0;
}
