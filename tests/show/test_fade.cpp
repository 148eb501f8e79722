// The fade against the plain per-channel rule, tick by tick, over many random fades.
#include "support/fadereference.h"
#include "support/testsupport.h"

#include "show/classprogramscene.h"

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

class Fade : public KorvaneTest {
protected:
    void TearDown() override
    {
        SetAVX2Allowed(true);
        SetAVX512Allowed(true);
        SetFadeBytePassAllowed(true);
        KorvaneTest::TearDown();
    }
};

// The passes of the fade this processor can run, each chosen by switching the wider off.
struct FadePass {
    const char* name;
    bool avx2, avx512, bytes;
    void allow() const
    {
        SetAVX2Allowed(avx2);
        SetAVX512Allowed(avx512);
        SetFadeBytePassAllowed(bytes);
    }
};
const FadePass fadePasses[] = {{"widest", true, true, true},
                               {"AVX-512 16-bit lanes", true, true, false},
                               {"AVX2", true, false, false},
                               {"portable", false, false, false}};

TFilter allChannels()
{
    TFilter f;
    f.SetAsText(QStringLiteral("0;1;;;0;"));
    return f;
}

// A transition scene about to fade from one frame to another over time ticks, and the
// rule's fade from the same frame.
void startFade(TTamorinScene& scene, ReferenceFade& ref, int time, const TDMXArray& from, const TDMXArray& target)
{
    scene.SceneType = stTransition;
    scene.SetSceneTime(time);
    scene.StartDMXValues = from;
    scene.ChannelDelay.fill(0);
    scene.Channel = target;
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        ref.running[c] = from[c];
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
        ReferenceFade ref;
        startFade(scene, ref, time, from, target);
        scene.SetTimeFactor(factor);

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
    // Every pass this processor can run: AVX-512 in byte lanes and in 16-bit lanes,
    // AVX2 and the portable one.
    for (const FadePass& mode : fadePasses) {
        mode.allow();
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
            scene->Channel.Edit()[c] = static_cast<std::uint8_t>(rng());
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

// Fades where whole blocks of channels start on their targets or land early, through
// filters that copy the fade whole (written straight into the frame) and filters that
// do not, with targets edited during the fade: every tick as the rule, in every pass.
TEST_F(Fade, SettledBlocksAndEditedTargetsFollowTheRule)
{
    const QString filters[] = {QStringLiteral("0;1;;;0;"), QStringLiteral("0;1;;;1;")};
    for (const FadePass& mode : fadePasses) {
        mode.allow();
        for (const QString& text : filters) {
            SCOPED_TRACE(std::string(mode.name) + " " + text.toStdString());
            TFilter filter;
            filter.SetAsText(text);
            const bool greaterThan0 = text.endsWith(QStringLiteral("1;"));
            std::mt19937 rng(29);
            for (const int time : {12, 300}) {
                TDMXArray from;
                TDMXArray target;
                for (int c = 1; c <= CHANNEL_COUNT; ++c) {
                    const int block = (c - 1) / 64;
                    from[c] = static_cast<std::uint8_t>(rng());
                    // Blocks 0 mod 3 start settled, 1 mod 3 land after one step of one.
                    target[c] = block % 3 == 0   ? from[c]
                                : block % 3 == 1 ? static_cast<std::uint8_t>(from[c] ^ 1)
                                                 : static_cast<std::uint8_t>(rng());
                }
                TTamorinScene scene;
                ReferenceFade ref;
                startFade(scene, ref, time, from, target);
                for (std::int32_t count = 1; count <= time; ++count) {
                    if (count == 5 || count == time - 3) {
                        // An edit of the target during the fade, in settled blocks too.
                        TDMXArray& edited = scene.Channel.Edit();
                        for (int c = 1 + count % 7; c <= CHANNEL_COUNT; c += 97)
                            edited[c] = static_cast<std::uint8_t>(rng());
                    }
                    TDMXArray out;
                    for (int c = 1; c <= CHANNEL_COUNT; ++c)
                        out[c] = static_cast<std::uint8_t>(c * 7);
                    scene.ProcessTransitionDMX(out, count, filter);
                    ref.tick(scene.Channel, scene.RealTime, count);
                    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
                        const int expected = greaterThan0 && ref.running[c] == 0 ? (c * 7) & 0xFF : ref.running[c];
                        ASSERT_EQ(out[c], expected) << time << " ticks, count " << count << ", channel " << c;
                        ASSERT_EQ(scene.StartDMXValues[c], ref.running[c]) << count << ", channel " << c;
                        ASSERT_EQ(scene.ChannelDelay[c], ref.wait[c]) << count << ", channel " << c;
                    }
                }
            }
        }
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

// One scene faded again and again, as a looping program runs its transition scene:
// each new fade starts from waits and settled blocks the last one left behind, in
// 8, 16 and 32 bits and every change between them, and still follows the rule. A
// program restarting its fade gives the scene the very same target again (the next
// scene's values, shared), so only the restart itself can forget what the last fade
// left: runs cut short while blocks have settled and waits are pending are followed
// by restarts toward the same target, from the same values and from others.
TEST_F(Fade, AFadeRunAgainOnTheSameSceneFollowsTheRule)
{
    enum class Target { New, Same };
    enum class From { Random, Same };
    struct Run {
        int time;
        int ticks; // run for this many ticks; fewer than time cuts the fade short
        Target target;
        From from;
        bool settledBlocks; // a new target some blocks start on, settling at once
    };
    const Run runs[] = {
        {40, 40, Target::New, From::Random, false},
        {300, 300, Target::New, From::Random, false},
        {12, 12, Target::New, From::Random, false},
        {70000, 600, Target::New, From::Random, false},
        {70000, 600, Target::Same, From::Random, false}, // 32-bit waits left behind
        {200, 200, Target::New, From::Random, false},
        {1000, 600, Target::New, From::Random, false},
        {3, 3, Target::New, From::Random, false},
        // 16-bit waits and settled blocks left behind, then the fade restarted.
        {300, 150, Target::New, From::Random, true},
        {300, 150, Target::Same, From::Same, false},
        {300, 300, Target::Same, From::Random, false},
        // The same in 8 bits, restarted as a shorter fade.
        {40, 20, Target::New, From::Random, true},
        {12, 12, Target::Same, From::Random, false},
        // From 32-bit waits to 8 bits.
        {70000, 600, Target::New, From::Random, true},
        {12, 12, Target::Same, From::Same, false},
    };
    const TFilter filter = allChannels();
    // Every pass plays all the runs, even after one has failed, so that a fault
    // shows in each pass it is in.
    const auto playRuns = [&runs, &filter] {
        std::mt19937 rng(41);
        TTamorinScene scene;
        TDMXArray from;
        TSharedDMXArray target;
        for (std::size_t i = 0; i < std::size(runs); ++i) {
            const Run& run = runs[i];
            if (run.target == Target::New) {
                TDMXArray values;
                fillFade(16 + run.time % 5, rng, from, values);
                if (run.settledBlocks)
                    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
                        // Blocks 0 mod 3 start on their target; 1 mod 3 are one off, so
                        // they step at once and then wait nearly to the end of the fade.
                        const int block = (c - 1) / TFadeWaits::BLOCK;
                        if (block % 3 != 2)
                            values[c] = static_cast<std::uint8_t>(block % 3 == 0 ? from[c] : from[c] ^ 1);
                    }
                target = values;
            } else if (run.from == From::Random) {
                TDMXArray unused;
                fillFade(16 + run.time % 5, rng, from, unused);
            }
            // As a program starts its transition: the values it fades from, no waits, the target.
            scene.SceneType = stTransition;
            scene.SetSceneTime(run.time);
            scene.StartDMXValues = from;
            scene.ChannelDelay.fill(0);
            scene.Channel = target;
            ReferenceFade ref;
            for (int c = 1; c <= CHANNEL_COUNT; ++c)
                ref.running[c] = from[c];
            for (std::int32_t count = 1; count <= run.ticks; ++count) {
                TDMXArray out;
                scene.ProcessTransitionDMX(out, count, filter);
                ref.tick(target, scene.RealTime, count);
                ASSERT_TRUE(same(ref, scene, out)) << "run " << i << " (" << run.time << " ticks), count " << count;
            }
        }
    };
    for (const FadePass& mode : fadePasses) {
        mode.allow();
        SCOPED_TRACE(mode.name);
        playRuns();
    }
}

} // namespace
