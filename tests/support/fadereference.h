#pragma once
// The differential test's reference for fades: the per-channel rule written out
// plainly, the comparison with a scene, and the fades it is run on. Built optimised
// in every build, since it runs over every channel on every tick of many fades.

#include "show/classprogramscene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

// The rule written out channel by channel: a channel that waits counts down; one that
// has a distance of at least the ticks left moves by distance div ticks (toward zero);
// a shorter one moves by 1 and then waits FadeWait ticks; with no tick left it lands.
struct ReferenceFade {
    std::vector<int> running = std::vector<int>(CHANNEL_COUNT + 1, 0);
    std::vector<std::int64_t> wait = std::vector<std::int64_t>(CHANNEL_COUNT + 1, 0);

    void tick(const TDMXArray& target, std::int64_t realTime, std::int64_t count);
};

// Compares every channel's output, running value and wait.
::testing::AssertionResult same(const ReferenceFade& ref, const TTamorinScene& scene, const TDMXArray& out);

// Every from/to pair of values lies on some channel of fades 0..15; later fades are random.
void fillFade(int fade, std::mt19937& rng, TDMXArray& from, TDMXArray& to);
