#pragma once
// A fixture of the show.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TDevice {
public:
    QString DeviceName;
    std::int32_t StartChannel = 0;
    std::int32_t ChannelCount = 0;
};

// The show's fixture list; it owns its fixtures.
using TDeviceList = std::vector<std::unique_ptr<TDevice>>;
