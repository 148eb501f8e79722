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
    TPrograms programs{&devices, &groups};
    TEngine engine{&devices, &groups, &programs, nullptr};
    TMinMaxTables tables;

    // A table active on the program-wide arrays with the given entries, (0, 255) elsewhere.
    void activateTable(std::initializer_list<std::array<int, 3>> entries)
    {
        TMinMaxTable* t = tables.Add(QStringLiteral("T"));
        for (const auto& e : entries) {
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
        ResetGlobals();
        tables.Clear();
        activateTable({{7, c.mn, c.mx}});
        engine.WProcessOutput.ChannelOutArray[7] = static_cast<std::uint8_t>(c.main);
        engine.WQuickMacroPlayback[2]->ProcessOutput.ChannelOutArray[7] = static_cast<std::uint8_t>(c.quick);
        if (c.overrideValue >= 0)
            WPQuickMacroChannelOutputs[7] = {true, false, static_cast<std::uint8_t>(c.overrideValue), 0};
        if (c.resetValue >= 0) {
            ChannelReset[7] = true;
            ChannelResetValue = static_cast<std::uint8_t>(c.resetValue);
        }
        engine.OnZezeDIRProcessed();
        EXPECT_EQ(ChannelOut[7], c.expected) << c.what;
        EXPECT_EQ(ChannelOut[8], 0) << c.what;
    }
}

TEST_F(Engine, PlaybackMergeTakesTheHighestPlaybackAndNeverTheMainProcessor)
{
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
    const std::vector<int> expected{90, 0, 33, 44, 3, 255};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(ChannelOut[c], expected[static_cast<std::size_t>(c - 1)]) << "channel " << c;
}

TEST_F(Engine, NothingChangesWhileClosingOrWhileTheShowFileIsBusy)
{
    engine.WProcessOutput.ValuesManual[1] = 100;
    for (bool* flag : {&engine.ProgramEnded, &WPShowFileBusy}) {
        ChannelOut[1] = 9;
        *flag = true;
        engine.tmrTimeBaseTimer();
        EXPECT_EQ(ChannelOut[1], 9);
        *flag = false;
    }
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 100);
}

TEST_F(Engine, InactiveProgramsLeaveTheSceneValues)
{
    TTamorinProgram* p = programs.Add(QStringLiteral("P"));
    auto scene = std::make_unique<TTamorinScene>();
    scene->Channel[1] = 50;
    p->AddScene(std::move(scene));
    p->Filter.SetAllChannels(true);
    programs.ProgramSequence = {QStringLiteral("P")};
    engine.WProcessOutput.ValuesScene[1] = 9;
    engine.WProcessOutput.AllFromScene();
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 9);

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
    activateTable({{3, 10, 200}, {5, 0, 254}});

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
    programs.Define(doc.first_child());
    programs.Programs[0]->Filter.SetAllChannels(true);
    programs.ProgramSequence = {QStringLiteral("P")};
    programs.SetCont(false);
    programs.SetActive(true);
    engine.WProcessOutput.AllFromScene();
    engine.WProcessOutput.ValuesManual[5] = 77;
    int changes = 0;
    engine.OnSceneChange = [&] { ++changes; };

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
        engine.LoadPlaybackStages(states, 0, faders, true);
    } else {
        engine.WPlayback[0]->SetState(states.Locate(0, 0));
        engine.WPlayback[0]->SetDimmer(100);
        engine.WPlayback[1]->SetState(states.Locate(0, 1));
        engine.WPlayback[1]->SetDimmer(50);
    }
    engine.WProcessOutput.ValuesManual[1] = 255;
    WPMode = pmPlayback;

    struct Row {
        int from, to, ch1, ch2, ch3;
    };
    const Row rows[] = {{1, 2, 100, 0, 0},  {3, 5, 100, 0, 2},    {6, 7, 100, 0, 4},   {8, 8, 45, 200, 4},
                        {9, 10, 45, 200, 6}, {11, 11, 100, 0, 6}, {12, 14, 100, 0, 8}, {15, 16, 100, 0, 10}};
    int tick = 0;
    for (const Row& r : rows) {
        for (; tick < r.to;) {
            ++tick;
            engine.tmrTimeBaseTimer();
            EXPECT_EQ(ChannelOut[1], r.ch1) << "tick " << tick;
            EXPECT_EQ(ChannelOut[2], r.ch2) << "tick " << tick;
            EXPECT_EQ(ChannelOut[3], r.ch3) << "tick " << tick;
        }
    }
}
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

    WPMode = pmZezeDIR;
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 60);
    EXPECT_EQ(ChannelOut[2], 70); // the fader's playback does not run in edit mode
    WPMode = pmPlayback;
    engine.WProcessOutput.ValuesManual[1] = 250;
    engine.tmrTimeBaseTimer();
    EXPECT_EQ(ChannelOut[1], 60);
    EXPECT_EQ(ChannelOut[2], 90);
}

TEST_F(Engine, LockedFadersKeepTheirStageUntilTheModeChanges)
{
    TStates states;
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

    engine.LoadPlaybackStages(states, 0, faders, true);
    EXPECT_EQ(engine.WPlayback[0]->State(), s00);
    EXPECT_EQ(engine.WPlayback[1]->State(), s01);
    EXPECT_EQ(engine.WPlayback[2]->State(), nullptr); // an empty cell
    EXPECT_EQ(engine.WPlayback[INPUT_PLAYBACK]->Dimmer(), 100);

    engine.WPlaybackLock[1] = 0;
    engine.LoadPlaybackStages(states, 1, faders, false);
    EXPECT_EQ(engine.WPlayback[0]->State(), s10);
    EXPECT_EQ(engine.WPlayback[1]->State(), s01) << "locked to stage 0";

    engine.WPlaybackLock[0] = 0;
    engine.LoadPlaybackStages(states, 1, faders, false);
    EXPECT_EQ(engine.WPlayback[0]->State(), s10) << "a locked fader is not reloaded";
    engine.LoadPlaybackStages(states, 1, faders, true);
    EXPECT_EQ(engine.WPlayback[0]->State(), s00) << "a mode change reloads it from its locked stage";

    faders[1] = 128;
    engine.LoadPlaybackStages(states, 1, faders, true);
    EXPECT_EQ(engine.WPlayback[1]->Dimmer(), 50);
}

} // namespace
