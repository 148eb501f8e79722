// Storing the surface into a state and back, and the state row's rules, over a
// surface made of plain fields.

#include "common/dmxpublic.h"
#include "mainwindow/statecapture.h"
#include "show/classplayback.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "support/testsupport.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace {

// Implements TStateSurface with plain members, so a test can set up the surface, run PSaveState or
// PLoadState and read the outcome straight from the fields. Each override that a load calls to
// notify the surface appends a word to events, which lets a test check the order of those calls,
// and fader moves pass through the clamping in SetFaderPosition.
class TFakeSurface : public TStateSurface {
public:
    TPrograms programs{nullptr, nullptr};
    TProcessOutput output;
    TPadSettings pad;
    QStringList fixtures{QStringLiteral("Spot1"), QStringLiteral("Par")};
    QStringList selection;
    // Lower and upper bound of each fader for SetFaderPosition. Only Delay and TimeFactor are
    // listed, so reading or setting any other fader makes ranges.at or faders.at throw
    // std::out_of_range.
    std::map<TSurfaceFader, std::pair<int, int>> ranges{{TSurfaceFader::Delay, {0, 50}},
                                                         {TSurfaceFader::TimeFactor, {0, 1000}}};
    // TimeFactor starts at 100, which is why a load that sets it to 100 records "pad play 100".
    std::map<TSurfaceFader, int> faders{{TSurfaceFader::Delay, 0}, {TSurfaceFader::TimeFactor, 100}};
    // The pad's faders, as the pad panel keeps them.
    int padInterval = 10, padPrecision = 100, padBuffer = 0;
    // What happened, in order: "begin", "select X", "pad", "pad play", "end", "refresh".
    QStringList events;

    TPrograms& Programs() override { return programs; }
    TProcessOutput& Output() override { return output; }
    QStringList SelectedDevices() const override { return selection; }
    // Clearing here makes a load replace the selection instead of adding to what was selected
    // before.
    void BeginSelection() override
    {
        events << QStringLiteral("begin");
        selection.clear();
    }
    // Names that are not among fixtures are dropped with no event, so a stored "Gone" leaves no
    // "select Gone" line and no selection entry.
    void SelectDevice(const QString& Name) override
    {
        if (fixtures.contains(Name)) {
            selection << Name;
            events << QStringLiteral("select ") + Name;
        }
    }
    void EndSelection() override { events << QStringLiteral("end"); }
    std::int32_t FaderPosition(TSurfaceFader f) const override { return faders.at(f); }
    // Clamps into the fader's range and returns the stored value, so for example 1200 on
    // TimeFactor is stored and returned as 1000.
    std::int32_t SetFaderPosition(TSurfaceFader f, std::int32_t p) override
    {
        const auto [lo, hi] = ranges.at(f);
        faders[f] = std::clamp(p, lo, hi);
        return faders[f];
    }
    // Copies the pad into the state, the timer flag included; on the way back that flag is set by
    // LoadPadPlay, not by LoadPad.
    void SavePad(TState& S) const override
    {
        S.PadProgram = pad.ActivePointsProgram;
        S.PadPlayEnabled = pad.TimerEnabled;
        S.PadTrajectory = pad.Trajectory;
        S.PadPlayInterval = padInterval;
        S.PadPrecision = padPrecision;
        S.PadDelay = padBuffer;
    }
    // Sets every pad field except TimerEnabled, which LoadPadPlay sets in a later call.
    void LoadPad(const TState& S) override
    {
        events << QStringLiteral("pad");
        pad.ActivePointsProgram = S.PadProgram;
        pad.Trajectory = S.PadTrajectory;
        padInterval = S.PadPlayInterval;
        padPrecision = S.PadPrecision;
        padBuffer = S.PadDelay;
    }
    // The recorded number is the time factor at the moment of this call, so an expected event list
    // can tell whether the fader had been set by then.
    void LoadPadPlay(const TState& S) override
    {
        // The pad starts after the time factor is in place.
        events << QStringLiteral("pad play %1").arg(faders.at(TSurfaceFader::TimeFactor));
        pad.TimerEnabled = S.PadPlayEnabled;
    }
    // In the expected order "refresh" comes before "end", that is before the selection is closed.
    void AfterRestore() override { events << QStringLiteral("refresh"); }

    // Adds a program named name with scenes empty scenes and returns the pointer programs.Add
    // gave, so a test can set its roles afterwards.
    TTamorinProgram* addProgram(const QString& name, int scenes)
    {
        TTamorinProgram* p = programs.Add(name);
        for (int i = 0; i < scenes; ++i)
            p->AddScene(std::make_unique<TTamorinScene>());
        return p;
    }
};

// All four roles are first set to neutral values (count 0, indices -1) and only then to the wanted
// ones, so the result does not depend on which roles the program had before.
void setRoles(TTamorinProgram& p, int count, int start, int loop, int stop)
{
    p.PlayCount = 0;
    p.SetStartSceneIndex(-1);
    p.SetLoopSceneIndex(-1);
    p.SetStopSceneIndex(-1);
    p.PlayCount = count;
    p.SetStartSceneIndex(start);
    p.SetLoopSceneIndex(loop);
    p.SetStopSceneIndex(stop);
}

// Defaulted equality lets EXPECT_EQ compare all four roles at once; rolesOf fills them in the same
// order as setRoles takes them.
struct TRoles {
    int count, start, loop, stop;
    bool operator==(const TRoles&) const = default;
};
TRoles rolesOf(const TTamorinProgram& p) { return {p.PlayCount, p.StartSceneIndex(), p.LoopSceneIndex(), p.StopSceneIndex()}; }

} // namespace

// Only sequenced programs whose roles differ from the defaults (count 0, start 0, no loop, no
// stop) get entries, each written as name*value|; a program without an entry is expected to come
// back at those defaults.
TEST(StateCapture, PerProgramSettingsAreStoredOnlyWhenNotDefaultAndComeBack)
{
    TFakeSurface s;
    TTamorinProgram* p = s.addProgram(QStringLiteral("P"), 4);
    TTamorinProgram* q = s.addProgram(QStringLiteral("Q"), 4);
    s.addProgram(QStringLiteral("Outside"), 4);
    s.programs.ProgramSequence = {QStringLiteral("P"), QStringLiteral("Q")};
    setRoles(*p, 5, 2, 3, 0);
    // Q is set to exactly the defaults, so it is expected to have no entry in any of the four
    // lists.
    setRoles(*q, 0, 0, -1, -1);

    TState state;
    PSaveState(state, s);
    EXPECT_EQ(state.ProgramStartScene.GetAsText(), QStringLiteral("P*2|"));
    EXPECT_EQ(state.ProgramLoopScene.GetAsText(), QStringLiteral("P*3|"));
    EXPECT_EQ(state.ProgramStopScene.GetAsText(), QStringLiteral("P*0|"));
    EXPECT_EQ(state.ProgramPlayCount.GetAsText(), QStringLiteral("P*5|"));
    EXPECT_FALSE(state.Empty());

    // Every role is changed before the load, so the checks below pass only if PLoadState writes
    // each of them.
    setRoles(*p, 1, 1, 1, 1);
    setRoles(*q, 7, 3, 2, 1);
    PLoadState(state, s);
    EXPECT_EQ(rolesOf(*p), (TRoles{5, 2, 3, 0}));
    // No entry: play count 0, the first scene, no loop and no stop.
    EXPECT_EQ(rolesOf(*q), (TRoles{0, 0, -1, -1}));
    EXPECT_EQ(rolesOf(*s.programs.GetProgram(QStringLiteral("Outside"))), (TRoles{0, 0, -1, -1}));
}

// A default-constructed TState is empty; loading it is expected to deselect all fixtures, empty
// the sequence, stop playback and the pad timer, and zero all five DMX arrays, the entry at 4096
// included.
TEST(StateCapture, AnEmptyStateClearsTheSurface)
{
    TFakeSurface s;
    s.addProgram(QStringLiteral("P"), 2);
    s.programs.ProgramSequence = {QStringLiteral("P")};
    s.programs.SetCont(true);
    s.programs.SetActive(true);
    s.selection = {QStringLiteral("Spot1")};
    s.output.ValuesManual[1] = 200;
    s.output.ValuesScene[4096] = 9;
    s.output.ChannelSwitch[2] = 1;
    s.output.ChannelInvert[3] = 1;
    s.output.ChannelDelay[5] = 4;
    s.pad.TimerEnabled = true;

    const TState empty;
    PLoadState(empty, s);
    EXPECT_TRUE(s.selection.isEmpty());
    EXPECT_TRUE(s.programs.ProgramSequence.isEmpty());
    EXPECT_FALSE(s.programs.Active());
    EXPECT_FALSE(s.programs.Cont());
    EXPECT_FALSE(s.pad.TimerEnabled);
    for (const TDMXArray* a : {&s.output.ValuesManual, &s.output.ValuesScene, &s.output.ChannelSwitch,
                               &s.output.ChannelInvert, &s.output.ChannelDelay})
        EXPECT_EQ(*a, TDMXArray{});
}

// Every surface value gets a non-default value, is saved, then loaded into a second surface that
// starts out different, and each must arrive there unchanged.
TEST(StateCapture, TheWholeSurfaceComesBackAsStored)
{
    TFakeSurface s;
    s.addProgram(QStringLiteral("P"), 3);
    s.programs.ProgramSequence = {QStringLiteral("P")};
    s.programs.ProgramFilter.Add(QStringLiteral("P"), QStringLiteral("0;1;;;1;"));
    s.programs.SetCont(true);
    s.programs.SetActive(true);
    s.selection = {QStringLiteral("Par"), QStringLiteral("Spot1")};
    s.output.ValuesManual[1] = 200;
    s.output.ValuesScene[2] = 100;
    s.output.ChannelSwitch[2] = 1;
    s.output.ChannelInvert[3] = 1;
    s.output.ChannelDelay[4096] = 4;
    s.faders[TSurfaceFader::Delay] = 7;
    s.faders[TSurfaceFader::TimeFactor] = 250;
    s.padInterval = 33;
    s.padPrecision = 44;
    s.padBuffer = 55;
    s.pad.PointsProgramCount = 3;
    s.pad.ActivePointsProgram = 2;
    s.pad.TimerEnabled = true;
    s.pad.Trajectory = false;

    TState state;
    state.StateName = QStringLiteral("Look");
    state.StageIndex = 4;
    state.StateIndex = 9;
    state.SetTriggered(true);
    state.ChannelOverrideMode = scomManual;
    state.LedFramesConfig.Add(QStringLiteral("Panel"), 10, 20, true);
    PSaveState(state, s);
    // TimerDelay holds the time factor less 100: the fader at 250 is stored as 150.
    EXPECT_EQ(state.TimerDelay, 150);
    EXPECT_EQ(state.DelayUniverse0, 7);
    EXPECT_EQ(state.SelectedDevices, (QStringList{QStringLiteral("Par"), QStringLiteral("Spot1")}));
    EXPECT_TRUE(state.ProgramPlayEnabled);
    EXPECT_TRUE(state.SceneDirectMode);
    EXPECT_TRUE(state.ProgramPlayContinuousEnabled);
    EXPECT_EQ(state.PadProgram, 2);
    EXPECT_EQ(state.PadPlayInterval, 33);
    EXPECT_EQ(state.PadPrecision, 44);
    EXPECT_EQ(state.PadDelay, 55);
    EXPECT_TRUE(state.PadPlayEnabled);
    EXPECT_FALSE(state.PadTrajectory);
    // What a save leaves alone.
    EXPECT_EQ(state.StateName, QStringLiteral("Look"));
    EXPECT_EQ(state.StageIndex, 4);
    EXPECT_EQ(state.StateIndex, 9);
    EXPECT_TRUE(state.Triggered());
    EXPECT_EQ(state.ChannelOverrideMode, scomManual);
    ASSERT_EQ(state.LedFramesConfig.Count(), 1);

    // other starts with a sequence naming Q, a program it does not have, and a time factor of 0,
    // so the load has to overwrite both.
    TFakeSurface other;
    other.addProgram(QStringLiteral("P"), 3);
    other.pad.PointsProgramCount = 3;
    other.programs.ProgramSequence = {QStringLiteral("Q")};
    other.programs.SetTimeFactor(0);
    PLoadState(state, other);
    EXPECT_EQ(other.selection, state.SelectedDevices);
    EXPECT_EQ(other.programs.ProgramSequence, QStringList{QStringLiteral("P")});
    EXPECT_EQ(other.programs.GetProgram(QStringLiteral("P"))->Filter.AsText(), QStringLiteral("0;1;;;1;"));
    EXPECT_EQ(other.output.ValuesManual, s.output.ValuesManual);
    EXPECT_EQ(other.output.ValuesScene, s.output.ValuesScene);
    EXPECT_EQ(other.output.ChannelSwitch, s.output.ChannelSwitch);
    EXPECT_EQ(other.output.ChannelInvert, s.output.ChannelInvert);
    EXPECT_EQ(other.output.ChannelDelay, s.output.ChannelDelay);
    EXPECT_EQ(other.faders, s.faders);
    EXPECT_EQ(other.padInterval, 33);
    EXPECT_EQ(other.padPrecision, 44);
    EXPECT_EQ(other.padBuffer, 55);
    EXPECT_EQ(other.pad.ActivePointsProgram, 2);
    EXPECT_TRUE(other.pad.TimerEnabled);
    EXPECT_FALSE(other.pad.Trajectory);
    // Playing, continuous, from the first scene.
    EXPECT_TRUE(other.programs.Active());
    EXPECT_TRUE(other.programs.Cont());
    EXPECT_EQ(other.programs.GetProgram(QStringLiteral("P"))->ActiveSceneIndex(), 0);
}

// Fixtures and programs the surface lacks are skipped. The expected events show SelectDevice only
// for Par, then the pad, the pad play and the refresh, with EndSelection last, so the selection is
// closed once after everything else.
TEST(StateCapture, MissingFixturesAndProgramsAreSkippedAndTheSelectionIsNotifiedOnceAtTheEnd)
{
    TFakeSurface s;
    s.addProgram(QStringLiteral("P"), 2);
    TState state;
    state.SelectedDevices = {QStringLiteral("Gone"), QStringLiteral("Par")};
    state.ProgramSequence = {QStringLiteral("Missing"), QStringLiteral("P")};
    // The entries for Missing must be ignored without stopping the load, so P's entry in the same
    // list still applies.
    state.ProgramFilter.SetAsText(QStringLiteral("Missing*x|"));
    state.ProgramStartScene.SetAsText(QStringLiteral("Missing*1|P*1|"));
    state.SetEmpty(false);
    PLoadState(state, s);
    EXPECT_EQ(s.selection, QStringList{QStringLiteral("Par")});
    EXPECT_EQ(s.programs.GetProgram(QStringLiteral("P"))->StartSceneIndex(), 1);
    // A sequenced program without a filter entry gets the empty filter.
    EXPECT_TRUE(s.programs.GetProgram(QStringLiteral("P"))->Filter.AsText().isEmpty());
    EXPECT_EQ(s.events, (QStringList{QStringLiteral("begin"), QStringLiteral("select Par"), QStringLiteral("pad"),
                                     QStringLiteral("pad play 100"), QStringLiteral("refresh"), QStringLiteral("end")}));
}

// The time factor is loaded as TimerDelay plus 100, held to 0..1000: 0 gives 100, 900 gives 1000,
// -100 gives 0, and the two int32 extremes give 1000 and 0. A start entry that is not a whole
// number, is negative or is empty is expected to leave the start at 0, while 1 is kept because P
// has three scenes.
TEST(StateCapture, HandEditedNumbersAreHeldToWhatTheSurfaceHas)
{
    struct TCase {
        const char* name;
        std::int32_t timerDelay, wantTimeFactor;
        const char* startEntry;
        std::int32_t wantStart;
    } cases[] = {
        {"in range", 0, 100, "P*1|", 1},
        {"time factor at the top", 900, 1000, "P*x|", 0},
        {"time factor at the bottom", -100, 0, "P*-1|", 0},
        {"time factor far above", 2147483647, 1000, "P*|", 0},
        {"time factor far below", -2147483647, 0, "P*1.5|", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeSurface s;
        s.addProgram(QStringLiteral("P"), 3);
        TState state;
        state.TimerDelay = c.timerDelay;
        state.ProgramStartScene.SetAsText(QString::fromLatin1(c.startEntry));
        PLoadState(state, s);
        EXPECT_EQ(s.faders[TSurfaceFader::TimeFactor], c.wantTimeFactor);
        EXPECT_EQ(s.programs.GetProgram(QStringLiteral("P"))->StartSceneIndex(), c.wantStart);
    }
}

// --- the state row ---------------------------------------------------------------

namespace {

// Builds a state at the given stage and index with the given name, hands it to states.AddState and
// returns the pointer AddState gives back.
TState* addState(TStates& states, int stage, int index, const char* name)
{
    auto s = std::make_unique<TState>();
    s->StageIndex = stage;
    s->StateIndex = index;
    s->StateName = QString::fromLatin1(name);
    return states.AddState(std::move(s));
}

} // namespace

// In edit mode the sixteen columns show the states of StatePage, with NewName taken from
// StatePageNew at the same index. Column 0 is down because it holds SelectedState, and column 3
// gets " [M]" after its letter because FindMIDI reports a binding for stage 0, state 3.
TEST(StateRowColumns, EditModeShowsTheCurrentStageAndTheOfferedOneInRed)
{
    TStates states;
    TState* a = addState(states, 0, 0, "Intro");
    addState(states, 0, 3, "Chase");
    addState(states, 5, 3, "Other");
    // locks maps a column to the stage locked into it, -1 for none; StateRowColumns may write -1
    // back into it.
    std::array<std::int16_t, 16> locks;
    locks.fill(-1);
    locks[3] = 5; // a lock counts only in playback mode
    locks[4] = 9; // but one to an empty cell is let go in either
    TStateRowInput in;
    in.States = &states;
    in.StatePage = 0;
    in.StatePageNew = 5;
    in.SelectedState = a;
    in.FindMIDI = [](std::int32_t stage, std::int32_t state) { return stage == 0 && state == 3; };
    const auto c = StateRowColumns(in, locks);
    EXPECT_EQ(c[0].Name, QStringLiteral("Intro"));
    EXPECT_TRUE(c[0].Down);
    EXPECT_EQ(c[0].Letter, QStringLiteral("A"));
    EXPECT_EQ(c[3].Name, QStringLiteral("Chase"));
    EXPECT_FALSE(c[3].Down);
    EXPECT_EQ(c[3].Letter, QStringLiteral("F [M]"));
    EXPECT_EQ(c[3].NewName, QStringLiteral("Other"));
    EXPECT_TRUE(c[1].Name.isEmpty());
    EXPECT_EQ(c[15].Letter, QStringLiteral("M"));
    EXPECT_EQ(locks[3], 5);
    // Column 4 is released because stage 9 has no state at index 4.
    EXPECT_EQ(locks[4], -1);

    // With the offered page equal to the current one, no column shows a NewName.
    in.StatePageNew = 0;
    EXPECT_TRUE(StateRowColumns(in, locks)[3].NewName.isEmpty());
}

// In playback mode a locked column shows the state at that index of the locked stage, with "[L]"
// appended, instead of the one on StatePage. Column 7 is locked to stage 3, which has no state 7:
// the lock is reset to -1 and the column stays blank for this call, and only the next call shows
// Seven from page 5.
TEST(StateRowColumns, PlaybackModeShowsLocksAndLetsGoOfALockWithoutAState)
{
    TStates states;
    addState(states, 3, 2, "Held");
    addState(states, 5, 2, "Current");
    addState(states, 5, 4, "Four")->SetTriggered(true);
    addState(states, 5, 7, "Seven")->SetTriggered(true);
    std::array<std::int16_t, 16> locks;
    locks.fill(-1);
    locks[2] = 3;
    locks[7] = 3; // stage 3 has no state 7
    TStateRowInput in;
    in.States = &states;
    in.Playback = true;
    in.StatePage = 5;
    in.StatePageNew = 5;
    const auto c = StateRowColumns(in, locks);
    EXPECT_EQ(c[2].Name, QStringLiteral("Held[L]"));
    EXPECT_TRUE(c[2].Locked);
    EXPECT_TRUE(c[4].Triggered);
    EXPECT_EQ(c[4].Name, QStringLiteral("Four"));
    EXPECT_EQ(locks[2], 3);
    EXPECT_EQ(locks[7], -1);
    // The fader let go of plays nothing yet: its column shows no state, lock and
    // trigger up, until the stage is loaded into it again.
    EXPECT_FALSE(c[7].Locked);
    EXPECT_FALSE(c[7].HasState);
    EXPECT_FALSE(c[7].Triggered);
    EXPECT_TRUE(c[7].Name.isEmpty());
    const auto next = StateRowColumns(in, locks);
    EXPECT_EQ(next[7].Name, QStringLiteral("Seven"));
    EXPECT_TRUE(next[7].Triggered);
}

// StageOfButton adds 20 for c and 10 for s to the button: 3 with both gives 33, with only c 23,
// with only s 13. PlaybackTimeFactorText shows the value less 100 as a percent, so 100 reads 0%
// and 1000 reads 900%.
TEST(StateRowRules, StageButtonsAndTimeFactorTexts)
{
    struct {
        int button;
        bool c, s;
        int stage;
    } stages[] = {{3, true, true, 33}, {3, true, false, 23}, {3, false, true, 13}, {3, false, false, 3},
                  {9, true, true, 39}, {0, false, false, 0}};
    for (const auto& t : stages)
        EXPECT_EQ(StageOfButton(t.button, t.c, t.s), t.stage) << t.button << t.c << t.s;
    EXPECT_EQ(PlaybackTimeFactorText(0), QStringLiteral("-100%"));
    EXPECT_EQ(PlaybackTimeFactorText(100), QStringLiteral("0%"));
    EXPECT_EQ(PlaybackTimeFactorText(1000), QStringLiteral("900%"));
}

// With proportional set, the fill is face moved toward white by percent, e.g. 50 takes F0,80,00 to
// F7,BF,7F, and the frame is white even when down. Otherwise down gives a white fill and
// additional 2 a grey one, both with a black frame, and a plain button is not filled and keeps a
// white frame.
TEST(StateRowRules, StateButtonLooks)
{
    const QColor face(0xF0, 0x80, 0x00);
    struct {
        const char* name;
        bool proportional, down;
        int additional, percent;
        bool filled;
        QColor fill, frame;
    } cases[] = {
        {"proportional at 0", true, true, 1, 0, true, face, Qt::white},
        {"proportional at 50", true, false, 0, 50, true, QColor(0xF7, 0xBF, 0x7F), Qt::white},
        {"proportional at 100", true, false, 0, 100, true, Qt::white, Qt::white},
        {"down", false, true, 1, 50, true, Qt::white, Qt::black},
        {"additional", false, false, 2, 50, true, QColor(0x80, 0x80, 0x80), Qt::black},
        {"plain", false, false, 0, 50, false, QColor(), Qt::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TStateButtonLook look = StateButtonLook(c.proportional, c.down, c.additional, c.percent, face);
        EXPECT_EQ(look.Filled, c.filled);
        if (c.filled)
            EXPECT_EQ(look.Fill, c.fill);
        EXPECT_EQ(look.Frame, c.frame);
    }
}
