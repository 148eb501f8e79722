// The comma text reader, as found in show files (selections, sequences, filters).
#include "common/classdoublelist.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList list = CommaTextToStrings(text);
    // A list that was read writes and reads back unchanged, unless it holds empty entries,
    // which the written form keeps only between other entries.
    bool hasEmpty = false;
    for (const QString& s : list)
        hasEmpty = hasEmpty || s.isEmpty();
    if (!hasEmpty && CommaTextToStrings(StringsToCommaText(list)) != list)
        __builtin_trap();
    return 0;
}
