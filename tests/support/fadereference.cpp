/*
 * Reference fade for the differential test. tick moves each channel's running value and wait one
 * step toward a target. same compares a scene's output, StartDMXValues and ChannelDelay against
 * that state. fillFade picks each fade's from and to values.
 */
#include "support/fadereference.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

void ReferenceFade::tick(const TDMXArray& target, std::int64_t realTime, std::int64_t count)
{
    // r is the number of ticks left, capped at the int32 maximum so it fits FadeWait's argument;
    // for example, realTime 10 and count 4 give r 6.
    const std::int64_t r = std::min<std::int64_t>(realTime - count, std::numeric_limits<std::int32_t>::max());
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        if (r <= 0) {
            running[c] = target[c];
            wait[c] = 0;
            continue;
        }
        if (wait[c] > 0) {
            --wait[c];
            continue;
        }
        const int d = target[c] - running[c];
        if (d == 0)
            continue;
        // Two worked cases: d 10 with r 4 moves the channel by 2, since integer division drops the
        // remainder. d -3 with r 6 moves it by -1 and then sets the wait to FadeWait(3, 6).
        if (std::abs(d) >= r) {
            running[c] += static_cast<int>(d / r);
        } else {
            running[c] += d > 0 ? 1 : -1;
            wait[c] = FadeWait(std::abs(d), static_cast<std::int32_t>(r));
        }
    }
}

::testing::AssertionResult same(const ReferenceFade& ref, const TTamorinScene& scene, const TDMXArray& out)
{
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (out[c] != ref.running[c] || scene.StartDMXValues[c] != ref.running[c] || scene.ChannelDelay[c] != ref.wait[c])
            return ::testing::AssertionFailure() << "channel " << c << ": output " << int(out[c]) << " running "
                                                 << int(scene.StartDMXValues[c]) << " wait " << scene.ChannelDelay[c]
                                                 << ", expected " << ref.running[c] << " wait " << ref.wait[c];
    return ::testing::AssertionSuccess();
}

void fillFade(int fade, std::mt19937& rng, TDMXArray& from, TDMXArray& to)
{
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        if (fade < 16) {
            // The value pair counts up across channels and fades; its high byte becomes from and
            // its low byte becomes to, so fade 0 starts at pairs 0, 1, 2 and so on.
            const int pair = fade * CHANNEL_COUNT + c - 1;
            from[c] = static_cast<std::uint8_t>(pair >> 8);
            to[c] = static_cast<std::uint8_t>(pair & 0xFF);
        } else {
            from[c] = static_cast<std::uint8_t>(rng());
            // One channel in four gets a target within 4 of from, wrapping modulo 256 through the
            // cast; the other channels get fully random targets.
            to[c] = static_cast<std::uint8_t>(rng() % 4 == 0 ? from[c] + rng() % 9 - 4 : rng());
        }
    }
}
