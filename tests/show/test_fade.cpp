// The fade against the plain per-channel rule, tick by tick, over many random fades.
#include "support/fadereference.h"
#include "support/testsupport.h"

#include "show/classprogramscene.h"

#include <limits>
#include <random>
#include <vector>

namespace {

class Fade : public KorvaneTest {
protected:
    void TearDown() override
    {
        SetAVX2Allowed(true);
        SetAVX512Allowed(true);
        KorvaneTest::TearDown();
    }
};

TFilter allChannels()
{
    TFilter f;
    f.SetAsText(QStringLiteral("0;1;;;0;"));
    return f;
}

// Many random fades, every tick compared with the rule.
void runRandomFades()
{
    std::mt19937 rng(18);
    const TFilter filter = allChannels();
    const std::vector<int> lengths = {1, 2, 3, 4, 7, 10, 40, 255, 256, 257, 400};
    for (int fade = 0; fade < 64; ++fade) {
        TDMXArray from;
        TDMXArray target;
        fillFade(fade, rng, from, target);
        const int time = fade < static_cast<int>(lengths.size()) ? lengths[static_cast<std::size_t>(fade)]
                                                                 : 1 + static_cast<int>(rng() % 400);
        const int factor = fade % 3 == 0 ? 0 : static_cast<int>(rng() % 200) - 90;
        TTamorinScene scene;
        scene.SceneType = stTransition;
        scene.SetSceneTime(time);
        scene.SetTimeFactor(factor);
        scene.StartDMXValues = from;
        scene.ChannelDelay.fill(0);
        scene.Channel = target;
        ReferenceFade ref;
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            ref.running[c] = from[c];

        // The clock's count: it rises to the run length and stays there; a pause
        // repeats a count, a changed time factor lengthens the fade or cuts it short.
        std::int32_t count = 0;
        const int ticks = scene.RealTime + 3;
        for (int tick = 0; tick < ticks; ++tick) {
            if (rng() % 50 == 0)
                scene.SetTimeFactor(static_cast<int>(rng() % 200) - 100);
            if (rng() % 10 != 0 && count < scene.RealTime)
                ++count; // otherwise a pause: the same count again
            TDMXArray out;
            scene.ProcessTransitionDMX(out, count, filter);
            ref.tick(target, scene.RealTime, count);
            ASSERT_TRUE(same(ref, scene, out)) << "fade " << fade << " (" << time << " ticks, factor " << factor
                                               << "), tick " << tick << ", count " << count;
        }
    }
}

TEST_F(Fade, MatchesThePerChannelRuleOnEveryTick)
{
    // Every pass this processor can run: AVX-512, AVX2 and the portable one.
    struct Mode {
        const char* name;
        bool avx2, avx512;
    } modes[] = {{"widest", true, true}, {"AVX2", true, false}, {"portable", false, false}};
    for (const Mode& mode : modes) {
        SetAVX2Allowed(mode.avx2);
        SetAVX512Allowed(mode.avx512);
        SCOPED_TRACE(mode.name);
        runRandomFades();
        if (HasFatalFailure())
            return;
    }
}

TEST_F(Fade, LongFadesWaitAsThePerChannelRule)
{
    // Ticks left far beyond any table of distances, where each step's wait decides.
    std::mt19937 rng(7);
    const TFilter filter = allChannels();
    for (const std::int32_t time : {1000, 65536, 65537, 720720, 1 << 24, std::numeric_limits<std::int32_t>::max()}) {
        TDMXArray from;
        TDMXArray target;
        fillFade(static_cast<int>(rng() % 16), rng, from, target);
        TTamorinScene scene;
        scene.SceneType = stTransition;
        scene.SetSceneTime(time);
        scene.StartDMXValues = from;
        scene.Channel = target;
        ReferenceFade ref;
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            ref.running[c] = from[c];
        for (std::int32_t count = 1; count <= 4; ++count) {
            TDMXArray out;
            scene.ProcessTransitionDMX(out, count, filter);
            ref.tick(target, scene.RealTime, count);
            ASSERT_TRUE(same(ref, scene, out)) << time << " ticks, count " << count;
        }
        // The same fade lengthened past 16-bit waits and shortened again on the way.
        if (time == 65536) {
            for (const std::int32_t factor : {100, -50, 0}) {
                scene.SetTimeFactor(factor);
                for (std::int32_t count = 5; count <= 8; ++count) {
                    TDMXArray out;
                    scene.ProcessTransitionDMX(out, count + factor, filter);
                    ref.tick(target, scene.RealTime, count + factor);
                    ASSERT_TRUE(same(ref, scene, out)) << "factor " << factor << ", count " << count;
                }
            }
        }
        // Every remaining count from 1 to 255 times each distance that divides it.
        for (std::int32_t left = 1; left <= 2000; ++left)
            for (std::int32_t d = 1; d < 256 && d < left; ++d)
                if (left % d == 0)
                    ASSERT_EQ(FadeWait(d, left), FadeWait(1, left / d)) << d << "/" << left;
    }
}

TEST_F(Fade, ProgramsHoldOneFadeStateAndPlayAsTheRule)
{
    // A program of value, fade, value, fade: the fade state passes from one fade to the
    // next, and the stored scenes that do not play hold none.
    TTamorinProgram program;
    program.Filter.SetAsText(QStringLiteral("0;1;;;0;"));
    std::mt19937 rng(3);
    for (int k = 0; k < 4; ++k) {
        auto scene = std::make_unique<TTamorinScene>();
        scene->SceneType = k % 2 ? stTransition : stValue;
        scene->SetSceneTime(k % 2 ? 37 + k : 2);
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            scene->Channel[c] = static_cast<std::uint8_t>(rng());
        program.AddScene(std::move(scene));
    }
    for (const auto& scene : program.Scenes)
        EXPECT_FALSE(scene->StartDMXValues.Allocated() || scene->ChannelDelay.Allocated());
    ReferenceFade ref;
    std::int32_t fadeCount = 0;
    for (int tick = 0; tick < 200; ++tick) {
        TDMXArray out;
        bool changed = false;
        bool ended = false;
        program.ClockCicle(out, changed, true, ended, true, false);
        TTamorinScene* active = program.ActiveScene();
        int holding = 0;
        for (const auto& scene : program.Scenes)
            holding += scene->StartDMXValues.Allocated() ? 1 : 0;
        ASSERT_LE(holding, 1) << "tick " << tick;
        if (active->SceneType != stTransition) {
            fadeCount = 0;
            for (int c = 1; c <= CHANNEL_COUNT; ++c) {
                ref.running[c] = active->Channel[c];
                ref.wait[c] = 0;
            }
            continue;
        }
        ++fadeCount;
        ref.tick(active->Channel, active->RealTime, fadeCount);
        ASSERT_TRUE(same(ref, *active, out)) << "tick " << tick;
    }
}

TEST_F(Fade, ACopiedSceneCopiesItsFadeState)
{
    TTamorinScene scene;
    scene.StartDMXValues[9] = 4;
    scene.ChannelDelay.fill(6);
    const TTamorinScene copy = scene;
    scene.StartDMXValues[9] = 5;
    scene.ChannelDelay.fill(70000); // past 16 bits
    EXPECT_EQ(copy.StartDMXValues[9], 4);
    EXPECT_EQ(copy.ChannelDelay[9], 6);
    EXPECT_EQ(scene.ChannelDelay[9], 70000);
    scene.ChannelDelay.fill(0);
    EXPECT_EQ(scene.ChannelDelay[9], 0);
    const TTamorinScene stored;
    EXPECT_EQ(stored.StartDMXValues[9], 0); // reading takes no memory
    EXPECT_FALSE(stored.StartDMXValues.Allocated());
}

} // namespace
