// The key/value text reader, as found in show files (per-program settings of states).
#include "common/classdoublelist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TDoubleStringList list;
    list.SetAsText(text);
    // Its own text form reads back as the same list.
    TDoubleStringList again;
    again.SetAsText(list.GetAsText());
    if (!(again == list))
        __builtin_trap();
    return 0;
}
