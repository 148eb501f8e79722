/*
 * Checks how TEngine merges its processors and playbacks into the global ChannelOut frame, channel
 * by channel against worked examples. Each test writes processor arrays, playback outputs and the
 * global override, reset and mode variables, then calls OnZezeDIRProcessed, OnPlaybackProcessed or
 * the full tmrTimeBaseTimer tick. Edit mode merges the main processor with the quick-macro
 * playbacks by highest value. Playback mode merges the fader, input and quick-macro playbacks and
 * leaves the main processor out. In both modes the quick-macro override and the fixture reset then
 * replace the merged value. A hash of a busy show pins the whole tick across the AVX-512, AVX2 and
 * portable passes.
 */
#include "support/testsupport.h"

#include "show/classchannelgroup.h"
#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <pugixml.hpp>

#include <array>
#include <vector>

namespace {

class Engine : public KorvaneTest {
protected:
    TDeviceList devices;
    TGroups groups;
    // programs and engine take the addresses of devices and groups in their initialisers, so those
    // two must stay declared above them.
    TPrograms programs{&devices, &groups};
    TEngine engine{&devices, &groups, &programs, nullptr};
    TMinMaxTables tables;

    // A table active on the program-wide arrays with the given entries, (0, 255) elsewhere.
    void activateTable(std::initializer_list<std::array<int, 3>> entries)
    {
        // The merge-order loop clears tables before every call, so each call there adds a fresh
        // table named T.
        TMinMaxTable* t = tables.Add(QStringLiteral("T"));
        for (const auto& e : entries) {
            // Each entry is {channel, min, max}, and only the listed channels are written.
            t->MinTable[e[0]] = static_cast<std::uint8_t>(e[1]);
            t->MaxTable[e[0]] = static_cast<std::uint8_t>(e[2]);
        }
        tables.SetActiveMinMaxTable(QStringLiteral("T"));
    }
};

// The final merge, one channel at a time: highest value, then the quick-macro
// override replaces it, then the fixture reset replaces that, then min/max scales.
TEST_F(Engine, MergeOrderInEditMode)
{
    struct Case {
        const char* what;
        int main, quick;
        int overrideValue; // -1 = no override
        int resetValue;    // -1 = no reset
        int mn, mx;
        int expected;
    };
    // Scaled cases follow (mx - mn) * v / 255 + mn. For 100 through (10, 200): 190 * 100 / 255 =
    // 74, plus 10 gives 84. For 100 through (200, 10): -19000 / 255 = -74, plus 200 gives 126. For
    // the override 20 through (10, 200): 14 plus 10 gives 24.
    const Case cases[] = {
        {"a quick-macro playback above the processor wins", 100, 150, -1, -1, 0, 255, 150},
        {"the processor above a quick-macro playback wins", 200, 150, -1, -1, 0, 255, 200},
        {"the override replaces the highest value", 100, 150, 20, -1, 0, 255, 20},
        {"an override of 0 is not compared", 200, 0, 0, -1, 0, 255, 0},
        {"the reset replaces the override", 100, 150, 20, 255, 0, 255, 255},
        {"a reset to 0", 200, 0, -1, 0, 0, 255, 0},
        {"the reset value is scaled too", 0, 0, 20, 255, 0, 254, 254},
        {"min/max 0 gives the minimum", 0, 0, -1, -1, 10, 200, 10},
        {"min/max truncates toward the minimum", 100, 0, -1, -1, 10, 200, 84},
        {"min/max 255 gives the maximum", 255, 0, -1, -1, 10, 200, 200},
        {"a reversed entry, 0", 0, 0, -1, -1, 200, 10, 200},
        {"a reversed entry truncates toward zero", 0, 100, -1, -1, 200, 10, 126},
        {"a reversed entry, 255", 255, 0, -1, -1, 200, 10, 10},
        {"(0, 254) halves down", 128, 0, -1, -1, 0, 254, 127},
        {"(0, 255) passes unchanged", 77, 3, -1, -1, 0, 255, 77},
        {"a single value", 0, 0, -1, -1, 5, 5, 5},
        {"the override is scaled", 0, 0, 20, -1, 10, 200, 24},
    };
    for (const Case& c : cases) {
        // Every case starts from fresh globals, so an override or reset set by one case cannot
        // leak into the next.
        ResetGlobals();
        tables.Clear();
        activateTable({{7, c.mn, c.mx}});
        engine.WProcessOutput.ChannelOutArray[7] = static_cast<std::uint8_t>(c.main);
        engine.WQuickMacroPlayback[2]->ProcessOutput.ChannelOutArray[7] = static_cast<std::uint8_t>(c.quick);
        // The third field of the entry carries the value that replaces the merged one.
        if (c.overrideValue >= 0)
            WPQuickMacroChannelOutputs[7] = {true, false, static_cast<std::uint8_t>(c.overrideValue), 0};
        if (c.resetValue >= 0) {
            // The reset flag is per channel, but ChannelResetValue is one value shared by every
            // reset channel.
            ChannelReset[7] = true;
            ChannelResetValue = static_cast<std::uint8_t>(c.resetValue);
        }
        engine.OnZezeDIRProcessed();
        EXPECT_EQ(ChannelOut[7], c.expected) << c.what;
        // Channel 8 has no input, override or reset, so it must stay 0. Nothing spills over from
        // channel 7.
        EXPECT_EQ(ChannelOut[8], 0) << c.what;
    }
}

TEST_F(Engine, EditMergeTakesTheHighestQuickMacroPlaybackOfEveryTick)
{
    // Returns a writable reference to one channel of a quick-macro playback's output.
    auto quick = [&](int Playback, int Channel) -> std::uint8_t& {
        return engine.WQuickMacroPlayback[static_cast<std::size_t>(Playback)]->ProcessOutput.ChannelOutArray[Channel];
    };
    // Channel 1 gets 70 and 20, giving 70. Channel 2 gets 10 and 60, giving 60. On channel 3 the
    // quick 200 beats the processor's 100. Channel 4 has only the processor's 5.
    quick(0, 1) = 70;
    quick(3, 1) = 20;
    quick(0, 2) = 10;
    quick(1, 2) = 60;
    quick(0, 3) = 200;
    engine.WProcessOutput.ChannelOutArray[3] = 100;
    engine.WProcessOutput.ChannelOutArray[4] = 5;
    engine.OnZezeDIRProcessed();
    EXPECT_EQ(ChannelOut[1], 70);
    EXPECT_EQ(ChannelOut[2], 60);
    EXPECT_EQ(ChannelOut[3], 200);
    EXPECT_EQ(ChannelOut[4], 5);
    // The next tick reads the playbacks afresh: nothing of the last one stays.
    quick(0, 1) = 0;
    quick(0, 3) = 0;
    engine.OnZezeDIRProcessed();
    EXPECT_EQ(ChannelOut[1], 20);
    EXPECT_EQ(ChannelOut[3], 100);
}

TEST_F(Engine, PlaybackMergeTakesTheHighestPlaybackAndNeverTheMainProcessor)
{
    // The processor's 255 on channels 1 and 2 must not reach the output in this merge.
    engine.WProcessOutput.ChannelOutArray[1] = 255;
    engine.WProcessOutput.ChannelOutArray[2] = 255;
    engine.WPlayback[0]->ProcessOutput.ChannelOutArray[1] = 40;
    engine.WPlayback[15]->ProcessOutput.ChannelOutArray[1] = 90;
    engine.WPlayback[INPUT_PLAYBACK]->ProcessOutput.ChannelOutArray[3] = 33; // merged, never run
    engine.WQuickMacroPlayback[3]->ProcessOutput.ChannelOutArray[4] = 44;
    engine.WPlayback[7]->ProcessOutput.ChannelOutArray[5] = 10;
    WPQuickMacroChannelOutputs[5] = {true, false, 3, 0};
    ChannelReset[6] = true;
    ChannelResetValue = 255;
    engine.OnPlaybackProcessed();
    // Channel 1 takes the higher playback, 90. Channel 2 has only the processor and stays 0.
    // Channels 3 and 4 come from the input and quick-macro playbacks. The override's 3 replaces
    // playback 7's 10, and the reset gives 255.
    const std::vector<int> expected{90, 0, 33, 44, 3, 255};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(ChannelOut[c], expected[static_cast<std::size_t>(c - 1)]) << "channel " << c;
}

TEST_F(Engine, NothingChangesWhileClosingOrWhileTheShowFileIsBusy)
{
    engine.WProcessOutput.ValuesManual[1] = 100;
    // Either flag alone must stop the tick from writing ChannelOut; the 9 written first shows
    // whether it did.
    for (bool* flag : {&engine.ProgramEnded, &WPShowFileBusy}) {
        ChannelOut[1] = 9;
        *flag = true;
        engine.tmrTimeBaseTimer();
        EXPECT_EQ(ChannelOut[1], 9);
        *flag = false;
    }
    // With both flags cleared the tick runs, and the manual 100 reaches channel 1.
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 100);
}

TEST_F(Engine, InactiveProgramsLeaveTheSceneValues)
{
    TTamorinProgram* p = programs.Add(QStringLiteral("P"));
    auto scene = std::make_unique<TTamorinScene>();
    scene->Channel.Edit()[1] = 50;
    p->AddScene(std::move(scene));
    p->Filter.SetAllChannels(true);
    programs.ProgramSequence = {QStringLiteral("P")};
    engine.WProcessOutput.ValuesScene[1] = 9;
    // Until a program is active, channel 1 shows the 9 placed in ValuesScene.
    engine.WProcessOutput.AllFromScene();
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 9);

    // Only after SetActive does the program's scene write its 50 over that value.
    programs.SetActive(true);
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 50);
}

// Edit mode: processor, quick-macro override, fixture reset and a min/max table.
TEST_F(Engine, WorkedExampleEditModeTickByTick)
{
    WPMode = pmZezeDIR;
    TProcessOutput& out = engine.WProcessOutput;
    out.ValuesManual[1] = 200;
    out.ChannelDelay[1] = 1;
    out.ValuesManual[2] = 200;
    out.ChannelInvert[2] = 1;
    out.ChannelDimming[2] = 30;
    out.ValuesManual[3] = 100;
    out.ValuesManual[4] = 7;
    WPQuickMacroChannelOutputs[4] = {true, false, 20, 0};
    out.ValuesManual[5] = 0;
    ChannelReset[5] = true;
    ChannelResetValue = 255;
    // Channel 3's 100 scales to 84 through (10, 200). Channel 5's reset of 255 scales to 254
    // through (0, 254).
    activateTable({{3, 10, 200}, {5, 0, 254}});

    // Channel 1, delayed by 1, climbs by 4 every second tick. Channel 2, inverted and dimmed,
    // holds 38, and channel 4 shows the override's 20. Under blackout at tick 7, channels 1 and 2
    // drop to 0 and channel 3 to the table minimum of 10, while the override and reset still show.
    // At tick 8 channel 1 begins its climb again from 4.
    const int expected[9][5] = {
        {0, 38, 84, 20, 254},  {4, 38, 84, 20, 254}, {4, 38, 84, 20, 254},
        {8, 38, 84, 20, 254},  {8, 38, 84, 20, 254}, {12, 38, 84, 20, 254},
        {0, 0, 10, 20, 254},   {4, 38, 84, 20, 254}, {4, 38, 84, 20, 254},
    };
    for (int tick = 1; tick <= 9; ++tick) {
        if (tick == 7)
            out.SetBlackout(true);
        if (tick == 8)
            out.SetBlackout(false);
        engine.tmrTimeBaseTimer();
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(ChannelOut[c], expected[tick - 1][c - 1]) << "tick " << tick << " channel " << c;
    }
}

// Edit mode: one program in parallel mode with a transition between two value scenes.
TEST_F(Engine, WorkedExampleProgramWithTransition)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<programs><program name='P'><scenes>"
                                "<scene value='64' type='0' time='2'/><scene type='1' time='5'/>"
                                "<scene value='0032' type='0' time='3'/></scenes></program></programs>"));
    // The document's first child is the programs element that Define reads.
    programs.Define(doc.first_child());
    programs.Programs[0]->Filter.SetAllChannels(true);
    programs.ProgramSequence = {QStringLiteral("P")};
    programs.SetCont(false);
    programs.SetActive(true);
    engine.WProcessOutput.AllFromScene();
    // A manual value that the expected rows show as 0 on every tick.
    engine.WProcessOutput.ValuesManual[5] = 77;
    int changes = 0;
    // Counts each scene change, so the test can check that the program loops back.
    engine.OnSceneChange = [&] { ++changes; };

    // Channel 1 holds 100 for two ticks, then fades to 0 by tick 6 while channel 2 rises to 50.
    // The values hold through the third scene, and at tick 11 the program starts again from its
    // first scene.
    const int expected[11][3] = {{100, 0, 0}, {100, 0, 0}, {75, 12, 0}, {50, 24, 0}, {25, 37, 0}, {0, 50, 0},
                                 {0, 50, 0},  {0, 50, 0},  {0, 50, 0},  {0, 50, 0},  {100, 0, 0}};
    for (int tick = 1; tick <= 11; ++tick) {
        engine.tmrTimeBaseTimer();
        EXPECT_EQ(ChannelOut[1], expected[tick - 1][0]) << "tick " << tick;
        EXPECT_EQ(ChannelOut[2], expected[tick - 1][1]) << "tick " << tick;
        EXPECT_EQ(ChannelOut[5], expected[tick - 1][2]) << "tick " << tick;
    }
    EXPECT_EQ(changes, 3); // onto T, onto B, back onto A
}

// Playback mode: two playbacks, one running continuous programs with play counts,
// merged by highest value; the main processor takes no part.
class WorkedExamplePlayback : public Engine, public ::testing::WithParamInterface<bool> {};

TEST_P(WorkedExamplePlayback, TickByTick)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<tamorin>
        <programs>
          <program name="P1"><scenes><scene value="64" type="0" time="3"/></scenes></program>
          <program name="P2"><scenes><scene value="28C8" type="0" time="2"/></scenes></program>
        </programs>
        <states>
          <state name="S0" stageIndex="0" stateIndex="0" programSequence="P1,P2" programPlayEnabled="True"
                 sceneDirectMode="True" programPlayCount="P1*2|P2*1|" channelSwitch="0101"/>
          <state name="S1" stageIndex="0" stateIndex="1" valuesManual="5A00C8" channelDelay="000002"/>
        </states></tamorin>)"));
    programs.Define(doc.first_child().child("programs"));
    TStates states;
    states.Define(doc.first_child().child("states"));

    if (GetParam()) {
        // The window's route: every fader loaded from the current stage page.
        std::array<std::uint8_t, PLAYBACK_COUNT> faders{};
        faders[0] = 255;
        faders[1] = 128;
        // Faders at 255 and 128 load stage 0's cells as dimmers 100 and 50, matching what the
        // Direct branch sets by hand.
        engine.LoadPlaybackStages(states, 0, faders, true);
    } else {
        // Locate takes a stage index and a state index.
        engine.WPlayback[0]->SetState(states.Locate(0, 0));
        engine.WPlayback[0]->SetDimmer(100);
        engine.WPlayback[1]->SetState(states.Locate(0, 1));
        engine.WPlayback[1]->SetDimmer(50);
    }
    // In playback mode the main processor's 255 never shows on channel 1, which peaks at 100.
    engine.WProcessOutput.ValuesManual[1] = 255;
    WPMode = pmPlayback;

    struct Row {
        int from, to, ch1, ch2, ch3;
    };
    // Each row gives the three channel values expected on every tick up to and including its last
    // tick.
    const Row rows[] = {{1, 2, 100, 0, 0},  {3, 5, 100, 0, 2},    {6, 7, 100, 0, 4},   {8, 8, 45, 200, 4},
                        {9, 10, 45, 200, 6}, {11, 11, 100, 0, 6}, {12, 14, 100, 0, 8}, {15, 16, 100, 0, 10}};
    int tick = 0;
    for (const Row& r : rows) {
        // The loop runs on to each row's last tick, so the rows must follow one another in tick
        // order.
        for (; tick < r.to;) {
            ++tick;
            engine.tmrTimeBaseTimer();
            EXPECT_EQ(ChannelOut[1], r.ch1) << "tick " << tick;
            EXPECT_EQ(ChannelOut[2], r.ch2) << "tick " << tick;
            EXPECT_EQ(ChannelOut[3], r.ch3) << "tick " << tick;
        }
    }
}
// The instance names tell the route apart: Direct for hand-set states, ThroughTheStagePage for
// LoadPlaybackStages.
INSTANTIATE_TEST_SUITE_P(Engine, WorkedExamplePlayback, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughTheStagePage" : "Direct"; });

TEST_F(Engine, QuickMacroPlaybacksRunInBothModesAndFadersOnlyInPlaybackMode)
{
    TState s;
    s.ValuesManual[1] = 60;
    s.ValuesManual[2] = 70;
    engine.WQuickMacroPlayback[0]->SetState(&s);
    engine.WQuickMacroPlayback[0]->SetDimmer(100);
    TState f;
    f.ValuesManual[2] = 90;
    engine.WPlayback[3]->SetState(&f);
    engine.WPlayback[3]->SetDimmer(100);
    engine.WProcessOutput.ValuesManual[1] = 50;

    // In edit mode the quick macro's 60 beats the manual 50, and fader 3's 90 is not used.
    WPMode = pmZezeDIR;
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 60);
    EXPECT_EQ(ChannelOut[2], 70); // the fader's playback does not run in edit mode
    WPMode = pmPlayback;
    // Raising the processor to 250 shows it takes no part in playback mode, since channel 1 stays
    // at the quick macro's 60.
    engine.WProcessOutput.ValuesManual[1] = 250;
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 60);
    EXPECT_EQ(ChannelOut[2], 90);
}

TEST_F(Engine, LockedFadersKeepTheirStageUntilTheModeChanges)
{
    TStates states;
    // Each state sets only channel index + 1, so the states can be told apart. AddState returns
    // the stored pointer.
    auto add = [&](int stage, int index, int value) {
        auto s = std::make_unique<TState>();
        s->StageIndex = stage;
        s->StateIndex = index;
        s->ValuesManual[index + 1] = static_cast<std::uint8_t>(value);
        return states.AddState(std::move(s));
    };
    TState* s00 = add(0, 0, 10);
    TState* s01 = add(0, 1, 11);
    TState* s10 = add(1, 0, 20);
    std::array<std::uint8_t, PLAYBACK_COUNT> faders{};
    faders.fill(255);

    // Stage 0 fills faders 0 and 1 from its cells. Fader 2 has no state there and gets none.
    engine.LoadPlaybackStages(states, 0, faders, true);
    EXPECT_EQ(engine.WPlayback[0]->State(), s00);
    EXPECT_EQ(engine.WPlayback[1]->State(), s01);
    EXPECT_EQ(engine.WPlayback[2]->State(), nullptr); // an empty cell
    EXPECT_EQ(engine.WPlayback[INPUT_PLAYBACK]->Dimmer(), 100);

    // The lock value names the stage a fader stays on: 0 ties fader 1 to stage 0.
    engine.WPlaybackLock[1] = 0;
    engine.LoadPlaybackStages(states, 1, faders, false);
    EXPECT_EQ(engine.WPlayback[0]->State(), s10);
    EXPECT_EQ(engine.WPlayback[1]->State(), s01) << "locked to stage 0";

    engine.WPlaybackLock[0] = 0;
    engine.LoadPlaybackStages(states, 1, faders, false);
    EXPECT_EQ(engine.WPlayback[0]->State(), s10) << "a locked fader is not reloaded";
    // Passing true, as on a mode change, reloads locked faders from their locked stage.
    engine.LoadPlaybackStages(states, 1, faders, true);
    EXPECT_EQ(engine.WPlayback[0]->State(), s00) << "a mode change reloads it from its locked stage";

    faders[1] = 128;
    engine.LoadPlaybackStages(states, 1, faders, true);
    // A fader at 128 gives dimmer 50.
    EXPECT_EQ(engine.WPlayback[1]->Dimmer(), 50);
}

} // namespace

namespace {

// BEGIN busy show
// A busy show run for 160 ticks: 4 faders and a quick-macro playback, each playing a
// state of 3 programs (value scene, fade, value scene, fade over all 4096 channels),
// with channel delays, inversions, manual channels, an override every 97th channel, a
// min/max table, time factors that cut the fades short and lengthen them, a fader
// pulled down and raised again, and a special blackout on the main processor. The
// hash of ChannelOut over every tick.
std::uint64_t busyShowHash(TProgramMode mode)
{
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TStates states;
    TMinMaxTables tables;
    // Five states of stage 0, one for each of the four faders and one for the quick-macro
    // playback.
    for (int s = 0; s < 5; ++s) {
        auto state = std::make_unique<TState>();
        state->StageIndex = 0;
        state->StateIndex = s;
        state->ProgramPlayEnabled = true;
        for (int p = 0; p < 3; ++p) {
            const QString name = QStringLiteral("S%1P%2").arg(s).arg(p);
            TTamorinProgram* program = programs.Add(name);
            for (int k = 0; k < 4; ++k) {
                auto scene = std::make_unique<TTamorinScene>();
                scene->SceneType = k % 2 ? stTransition : stValue;
                // Value scenes last 3 ticks. The first fade lasts 20, 27 or 34 ticks according to
                // the program, and the second fade lasts 9.
                scene->SetSceneTime(k == 1 ? 20 + p * 7 : (k == 3 ? 9 : 3));
                for (int c = 1; c <= CHANNEL_COUNT; ++c)
                    scene->Channel.Edit()[c] = static_cast<std::uint8_t>((c * (k + 1) * 13 + p * 31 + s) & 0xFF);
                program->AddScene(std::move(scene));
            }
            state->ProgramSequence.append(name);
            state->ProgramFilter.Add(name, p == 2 ? QStringLiteral("0;1;;;1;") : QStringLiteral("0;1;;;0;"));
        }
        for (int c = 1; c <= CHANNEL_COUNT; ++c) {
            // Every third channel is switched off in each state.
            state->ChannelSwitch[c] = static_cast<std::uint8_t>(c % 3 != 0);
            state->ValuesManual[c] = static_cast<std::uint8_t>(c * 7 + s);
            state->ChannelDelay[c] = static_cast<std::uint8_t>(c % 4);
            state->ChannelInvert[c] = static_cast<std::uint8_t>(c % 11 == 0);
        }
        states.AddState(std::move(state));
    }
    TMinMaxTable* table = tables.Add(QStringLiteral("Stage"));
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        table->MinTable[c] = static_cast<std::uint8_t>(c % 20);
        table->MaxTable[c] = static_cast<std::uint8_t>(255 - c % 30);
    }
    tables.SetActiveMinMaxTable(QStringLiteral("Stage"));
    TEngine engine(&devices, &groups, &programs, nullptr);
    // Gives every 97th channel, starting at 1, an override of 128.
    for (int c = 1; c <= CHANNEL_COUNT; c += 97)
        WPQuickMacroChannelOutputs[c] = {true, false, 128, 0};
    for (int f = 0; f < 4; ++f) {
        engine.WPlayback[static_cast<std::size_t>(f)]->SetState(states.States[static_cast<std::size_t>(f)].get());
        // The four faders get dimmers 40, 60, 80 and 100.
        engine.WPlayback[static_cast<std::size_t>(f)]->SetDimmer(static_cast<std::uint8_t>(40 + f * 20));
    }
    engine.WQuickMacroPlayback[0]->SetState(states.States[4].get());
    engine.WQuickMacroPlayback[0]->SetDimmer(100);
    // The main processor plays the first state's programs, and every channel passes their filters.
    programs.ProgramSequence = states.States[0]->ProgramSequence;
    for (const QString& name : programs.ProgramSequence)
        programs.GetProgram(name)->Filter.SetAllChannels(true);
    programs.SetActive(true);
    TProcessOutput& main = engine.WProcessOutput;
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        main.ChannelSwitch[c] = static_cast<std::uint8_t>(c % 2);
        main.ValuesManual[c] = static_cast<std::uint8_t>(c);
        main.ChannelDelay[c] = static_cast<std::uint8_t>(c % 3);
        // Every fifth channel gets a special-blackout value of c % 300, and the others get -1.
        main.ChannelSpecialBlackout[c] = c % 5 == 0 ? c % 300 : -1;
    }
    WPMode = mode;
    // Each tick folds every channel byte in order, xor then multiply, so a changed byte on any
    // tick almost surely changes the hash.
    std::uint64_t hash = 1469598103934665603ull;
    for (int tick = 0; tick < 160; ++tick) {
        if (tick == 60 || tick == 100) {
            const std::int32_t factor = tick == 60 ? -60 : 35;
            programs.SetTimeFactor(factor);
            for (auto& playback : engine.WPlayback)
                playback->PlaybackPrograms.SetTimeFactor(factor);
        }
        if (tick == 120)
            engine.WPlayback[1]->SetDimmer(0);
        if (tick == 130)
            engine.WPlayback[1]->SetDimmer(90);
        // Special blackout goes on at tick 40 and off again at tick 55.
        if (tick == 40 || tick == 55)
            main.SetSpecialBlackout(tick == 40);
        engine.tmrTimeBaseTimer();
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            hash = (hash ^ ChannelOut[c]) * 1099511628211ull;
    }
    // Leaves edit mode set after the run, whichever mode the run used.
    WPMode = pmZezeDIR;
    return hash;
}
// END busy show

constexpr std::uint64_t GOLDEN_PLAYBACK = 0x5317308b74e7bf0dull;
constexpr std::uint64_t GOLDEN_EDIT = 0x164cf15f0a84a525ull;

} // namespace

// The whole tick, bit for bit as the engine has always computed it: the hashes were
// taken from the straightforward channel-by-channel engine. Every pass this processor
// can run gives them.
TEST_F(Engine, BusyShowOutputIsUnchanged)
{
    struct Mode {
        const char* name;
        bool avx2, avx512;
    } modes[] = {{"widest", true, true}, {"AVX2", true, false}, {"portable", false, false}};
    // Each pass must reproduce both golden hashes, one for playback mode and one for edit mode.
    for (const Mode& m : modes) {
        SetAVX2Allowed(m.avx2);
        SetAVX512Allowed(m.avx512);
        EXPECT_EQ(busyShowHash(pmPlayback), GOLDEN_PLAYBACK) << m.name;
        EXPECT_EQ(busyShowHash(pmZezeDIR), GOLDEN_EDIT) << m.name;
    }
    // Turns both wide passes back on, so later tests run the widest pass again.
    SetAVX2Allowed(true);
    SetAVX512Allowed(true);
}

// The min/max scaling of every channel, reversed entries included, against the formula
// in plain integers (the division truncates toward zero).
TEST_F(Engine, MinMaxScalesEveryChannelAsTheFormula)
{
    TMinMaxTable* t = tables.Add(QStringLiteral("T"));
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        t->MinTable[c] = static_cast<std::uint8_t>(c % 256);
        // Other channels get spread minima and maxima, with the maximum often below the minimum.
        t->MaxTable[c] = static_cast<std::uint8_t>((c * 7 + c / 256) % 256);
    }
    // The widest ranges, both ways round.
    t->MinTable[1] = 255;
    t->MaxTable[1] = 0;
    t->MinTable[2] = 1;
    t->MaxTable[2] = 255;
    t->MinTable[3] = 254;
    t->MaxTable[3] = 0;
    tables.SetActiveMinMaxTable(QStringLiteral("T"));
    // AVX-512 stays as the fixture left it, so only AVX2 is switched here.
    for (const bool avx2 : {true, false}) {
        SetAVX2Allowed(avx2);
        for (int seed = 0; seed < 16; ++seed) {
            for (int c = 1; c <= CHANNEL_COUNT; ++c)
                engine.WProcessOutput.ValuesManual[c] =
                    static_cast<std::uint8_t>(c <= 3 ? 255 - seed : c * 13 + seed * 17);
            engine.tmrTimeBaseTimer();
            for (int c = 1; c <= CHANNEL_COUNT; ++c) {
                const int v = engine.WProcessOutput.ValuesManual[c];
                const int mn = t->MinTable[c];
                const int mx = t->MaxTable[c];
                // An entry of (0, 255) passes v unchanged. Otherwise the signed product divides
                // toward zero: (255, 0) at v = 250 gives -250 + 255 = 5.
                const int expected = (mn == 0 && mx == 255) ? v : (mx - mn) * v / 255 + mn;
                ASSERT_EQ(ChannelOut[c], static_cast<std::uint8_t>(expected)) << c << " " << v << " " << mn << " " << mx;
            }
        }
    }
    // Restores AVX2 for the tests that follow.
    SetAVX2Allowed(true);
}
