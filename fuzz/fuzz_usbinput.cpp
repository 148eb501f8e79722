// The USB input stream parser, fed the bytes of an input interface.
#include "interfaces/classinterfaceusbinput.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct TSeen {
    std::vector<std::int32_t> counts;
    std::vector<std::uint8_t> values;
};

TSeen run(const std::uint8_t* data, std::size_t size, std::size_t chunk)
{
    TUSBInputParser p;
    TSeen seen;
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        p.Feed(data + at, n, [&](std::int32_t count) {
            if (count < 1 || count > 512)
                __builtin_trap();
            seen.counts.push_back(count);
            seen.values.insert(seen.values.end(), p.TempInput.begin(), p.TempInput.begin() + count);
        });
        if (p.RecState < 0 || p.RecState > 517)
            __builtin_trap();
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the stream is cut into reads; the cut never matters.
    const std::size_t chunk = data[0] % 17 + 1;
    const TSeen whole = run(data + 1, size - 1, size);
    const TSeen cut = run(data + 1, size - 1, chunk);
    if (whole.counts != cut.counts || whole.values != cut.values)
        __builtin_trap();
    return 0;
}
