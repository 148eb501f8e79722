// The channel-array hex text reader, as found in show files.
#include "common/dmxpublic.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TDMXArray a;
    StringToDMXArray(a, text);
    // Whatever was read writes back to a text that reads as the same array.
    TDMXArray b;
    StringToDMXArray(b, DMXArrayToString(a));
    if (!(a == b))
        __builtin_trap();
    return 0;
}
