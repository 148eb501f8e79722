// The Regia fixture text reader, fed any file a user might pick.
#include "show/classdevice.h"
#include "show/classdeviceimport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = DecodeFixtureText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TDevice d;
    d.LoadFromRegia(text);

    // A count without a number empties the descriptions and keeps the count; otherwise
    // both change together, within the channel space.
    if (d.ChannelCount < 0 || d.ChannelCount > 4096)
        __builtin_trap();
    if (!d.ChannelDesc.isEmpty() && d.ChannelDesc.size() != d.ChannelCount)
        __builtin_trap();
    if (d.Image.size() != 1024 || d.Manufacturer.size() > 255 || d.Model.size() > 255 || d.FixtureType != 0)
        __builtin_trap();
    return 0;
}
