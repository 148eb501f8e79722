#include "support/testsupport.h"

#include "show/classchannelgroup.h"
#include "show/classplayback.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "show/engine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class Playback : public KorvaneTest {
protected:
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TPadSettings mainPad;

    std::unique_ptr<TPlayback> make() { return std::make_unique<TPlayback>(&devices, &groups, &programs, &mainPad); }

    TTamorinProgram* addProgram(const QString& name, std::initializer_list<int> ch1Values, int time = 1)
    {
        TTamorinProgram* p = programs.Add(name);
        for (int v : ch1Values) {
            auto scene = std::make_unique<TTamorinScene>();
            scene->Channel.Edit()[1] = static_cast<std::uint8_t>(v);
            scene->SetSceneTime(time);
            p->AddScene(std::move(scene));
        }
        return p;
    }

    // A state that plays one program in parallel mode onto channel 1.
    static void playsOnChannel1(TState& s, const QString& program)
    {
        s.ProgramSequence = {program};
        s.ProgramFilter.Add(program, QStringLiteral("0;1;;;0;"));
        s.ProgramPlayEnabled = true;
        s.ChannelSwitch[1] = 1;
    }
};

TEST_F(Playback, NewPlaybackIsSilentAndIgnoresTicks)
{
    auto pb = make();
    pb->ProcessOutput.ValuesManual[1] = 200;
    pb->Execute();
    pb->ExecuteWOTriggering();
    pb->Trigger();
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 0);
    pb->SetDimmer(50);
    EXPECT_EQ(pb->Dimmer(), 0) << "no level without a state";
    pb->SetActive(false);
    EXPECT_FALSE(pb->Active());
}

TEST_F(Playback, LevelAttenuatesTheWholeFrame)
{
    TState s;
    s.ValuesManual[1] = 201;
    auto pb = make();
    pb->SetState(&s);
    struct Case {
        std::uint8_t level;
        int expected;
    };
    for (const Case& c : {Case{50, 100}, Case{100, 201}, Case{0, 0}, Case{FaderLevel(128), 100},
                          Case{200, 201} /* past 100 counts as 100 */}) {
        pb->SetDimmer(c.level);
        pb->Execute();
        EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], c.expected) << "level " << int(c.level);
    }
}

TEST_F(Playback, LoadingAStateClearsThePreviousStatesSceneValues)
{
    addProgram(QStringLiteral("P"), {77}, 50);
    TState a;
    playsOnChannel1(a, QStringLiteral("P"));
    TState b; // takes scene values on channel 1, runs no program
    b.ChannelSwitch[1] = 1;
    b.ValuesScene[1] = 33; // the surface's scene values are not the playback's

    auto pb = make();
    pb->SetState(&a);
    pb->SetDimmer(100);
    pb->Execute();
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 77);

    pb->SetDimmer(0);
    pb->SetState(&b);
    pb->SetDimmer(100);
    pb->Execute();
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 0);
}

TEST_F(Playback, TriggeredStateChangesSceneOnlyWhenTriggered)
{
    addProgram(QStringLiteral("P"), {10, 20});
    TState s;
    playsOnChannel1(s, QStringLiteral("P"));
    s.SetTriggered(true);
    auto pb = make();
    pb->SetState(&s);
    pb->SetDimmer(100);
    auto out = [&] { return int(pb->ProcessOutput.ChannelOutArray[1]); };

    for (int i = 0; i < 5; ++i) {
        pb->Execute();
        EXPECT_EQ(out(), 10) << "tick " << i;
    }
    pb->Trigger();
    EXPECT_EQ(out(), 20);
    pb->Execute();
    EXPECT_EQ(out(), 20);
    pb->Trigger();
    EXPECT_EQ(out(), 10);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        pb->ExecuteWOTriggering();
        seen.push_back(out());
    }
    EXPECT_EQ(seen, (std::vector<int>{20, 10, 20, 10}));

    // An untriggered state ignores the trigger.
    s.SetTriggered(false);
    const int before = out();
    pb->Trigger();
    EXPECT_EQ(out(), before);
}

TEST_F(Playback, PerProgramSettingsFromTheState)
{
    addProgram(QStringLiteral("A"), {1, 2, 3, 4});
    addProgram(QStringLiteral("B"), {1, 2, 3});
    addProgram(QStringLiteral("C"), {1, 2});
    addProgram(QStringLiteral("NotInState"), {1});
    TState s;
    s.ProgramSequence = {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("Gone")};
    s.ProgramPlayCount.Add(QStringLiteral("a"), QStringLiteral("3")); // keys ignore letter case
    s.ProgramStartScene.Add(QStringLiteral("A"), QStringLiteral("2"));
    s.ProgramStopScene.Add(QStringLiteral("A"), QStringLiteral("3"));
    s.ProgramLoopScene.Add(QStringLiteral("A"), QStringLiteral("1"));
    s.ProgramFilter.Add(QStringLiteral("A"), QStringLiteral("0;1;;;1;"));
    // Hand-edited entries that are no numbers take the defaults.
    s.ProgramPlayCount.Add(QStringLiteral("C"), QStringLiteral("many"));
    s.ProgramStartScene.Add(QStringLiteral("C"), QStringLiteral("1x"));
    s.ProgramStopScene.Add(QStringLiteral("C"), QStringLiteral(""));
    s.ProgramLoopScene.Add(QStringLiteral("C"), QStringLiteral("99")); // no such scene
    s.TimerDelay = 20;

    auto pb = make();
    pb->SetTimeFactor(5);
    pb->SetState(&s);
    // Copies of the sequenced programs only (names ignoring case), while the sequence
    // keeps the entries that name a copy exactly.
    ASSERT_EQ(pb->PlaybackPrograms.Count(), 3);
    EXPECT_EQ(pb->PlaybackPrograms.ProgramSequence, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(pb->PlaybackPrograms.TimeFactor(), 25);
    pb->SetTimeFactor(-5);
    EXPECT_EQ(pb->PlaybackPrograms.TimeFactor(), 15);

    struct Expect {
        const char* name;
        int playCount, start, stop, loop;
        bool filtered;
    };
    for (const Expect& e : {Expect{"A", 3, 2, 3, 1, true}, Expect{"B", 0, 0, -1, -1, false},
                            Expect{"C", 0, 0, -1, -1, false}}) {
        const TTamorinProgram* p = pb->PlaybackPrograms.GetProgram(QString::fromLatin1(e.name));
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->PlayCount, e.playCount) << e.name;
        EXPECT_EQ(p->StartSceneIndex(), e.start) << e.name;
        EXPECT_EQ(p->StopSceneIndex(), e.stop) << e.name;
        EXPECT_EQ(p->LoopSceneIndex(), e.loop) << e.name;
        EXPECT_EQ(p->ActiveSceneIndex(), e.start) << e.name;
        EXPECT_EQ(!p->Filter.FAsText.isEmpty(), e.filtered) << e.name;
    }

    // Editing the show's program later does not reach the loaded copy.
    programs.GetProgram(QStringLiteral("A"))->Scenes.clear();
    EXPECT_EQ(pb->PlaybackPrograms.GetProgram(QStringLiteral("A"))->SceneCount(), 4);
}

TEST_F(Playback, PadSettingsAndTimerFollowStateAndLevel)
{
    mainPad.PointsProgramCount = 3;
    TState s;
    s.PadProgram = 2;
    s.PadPlayEnabled = true;
    s.PadPlayInterval = 0;
    s.PadTrajectory = false;
    s.PadPrecision = 40;
    auto pb = make();
    auto& pad = dynamic_cast<TPadSettings&>(*pb->PlaybackPad);
    pb->SetState(&s);
    EXPECT_EQ(pad.PointsProgramCount, 1);
    EXPECT_EQ(pad.ActivePointsProgram, 0);
    EXPECT_EQ(pad.TimerInterval, 1);
    EXPECT_FALSE(pad.Trajectory);
    EXPECT_EQ(pad.Precision, 40);
    EXPECT_TRUE(pad.TimerEnabled);
    pb->SetDimmer(100);
    pb->SetDimmer(0);
    EXPECT_FALSE(pad.TimerEnabled) << "level 0 freezes the pad";
    pb->SetDimmer(30);
    EXPECT_TRUE(pad.TimerEnabled) << "raising the level restarts it";

    s.PadProgram = 3; // the main pad has no such point program
    pb->SetState(&s);
    EXPECT_EQ(pad.PointsProgramCount, 0);
}

TEST_F(Playback, RaisingTheLevelReloadsTheStateUnlessReloadIsOff)
{
    TState s;
    s.ValuesManual[1] = 120;
    auto pb = make();
    pb->SetState(&s);
    s.ValuesManual[1] = 130; // edited after loading: the next raise takes it
    pb->SetDimmer(100);
    pb->Execute();
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 130);

    auto input = make();
    input->SetReloadState(false);
    TState own;
    input->SetState(&own);
    own.ValuesManual[1] = 99;
    input->SetDimmer(100);
    input->Execute();
    EXPECT_EQ(input->ProcessOutput.ValuesManual[1], 0);
    EXPECT_EQ(input->Dimmer(), 100);
}

TEST_F(Playback, PadChaseFollowsTheSelectionByTheBuffer)
{
    const char* names[] = {"A", "Missing", "B", "C"};
    for (int i = 0; i < 4; ++i) {
        if (i == 1)
            continue;
        auto d = std::make_unique<TDevice>();
        d->DeviceName = QString::fromLatin1(names[i]);
        d->StartChannel = 10 * i + 1;
        d->ChannelCount = 2;
        d->PanAvailable = true;
        d->PanChannel = 1;
        d->TiltAvailable = true;
        d->TiltChannel = 2;
        devices.push_back(std::move(d));
    }
    TState s;
    s.SelectedDevices = {QStringLiteral("A"), QStringLiteral("Missing"), QStringLiteral("B"), QStringLiteral("C")};
    s.PadDelay = 10;
    auto pb = make();
    pb->SetState(&s);

    auto pan = [&](int fixture) { return int(pb->ProcessOutput.ValuesManual[10 * fixture + 1]); };
    pb->PlaybackPad->OnChangePosition(1, 200, 0, 0);
    EXPECT_EQ(pan(0), 1);
    EXPECT_EQ(pan(2), 1) << "after loading every fixture starts at the same position";
    EXPECT_EQ(pan(3), 1);
    for (int move = 2; move <= 40; ++move)
        pb->PlaybackPad->OnChangePosition(static_cast<std::uint8_t>(move), 200, 0, 0);
    // A missing fixture still takes its place in the chase.
    EXPECT_EQ(pan(0), 40);
    EXPECT_EQ(pan(2), 20);
    EXPECT_EQ(pan(3), 10);
    EXPECT_EQ(pb->ProcessOutput.ValuesManual[2], 200) << "tilt";

    // Past the history the oldest position is taken; a negative buffer counts as 0.
    for (int buffer : {300, -5}) {
        s.PadDelay = buffer;
        pb->SetState(&s);
        for (int move = 1; move <= 600; ++move)
            pb->PadMove(static_cast<std::uint8_t>(move % 256), 0, 0, 0);
        const int newest = 600 % 256;
        EXPECT_EQ(pan(0), newest);
        EXPECT_EQ(pan(3), buffer > 0 ? (600 - 499) % 256 : newest) << "buffer " << buffer;
    }
}

TEST_F(Playback, FreedStateIsNeverLeftReferenced)
{
    TStates states;
    auto first = std::make_unique<TState>();
    first->ValuesManual[1] = 90;
    TState* held = states.AddState(std::move(first));
    auto pb = make();
    auto other = make();
    pb->SetState(held);
    other->SetState(held);
    pb->SetDimmer(100);
    pb->Execute();
    ASSERT_EQ(pb->ProcessOutput.ChannelOutArray[1], 90);

    // Replacing the cell's state, as clearing a state does, frees the old one.
    states.States[0] = std::make_unique<TState>();
    EXPECT_EQ(pb->State(), nullptr);
    EXPECT_EQ(other->State(), nullptr);
    EXPECT_EQ(pb->Dimmer(), 0);
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 0);
    pb->Execute();
    pb->SetDimmer(100);
    pb->Trigger();
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 0);

    // Moving to another state lets go of the first; a new show frees them all.
    pb->SetState(states.States[0].get());
    auto second = std::make_unique<TState>();
    TState* kept = states.AddState(std::move(second));
    other->SetState(kept);
    other->SetState(states.States[0].get());
    states.Clear();
    EXPECT_EQ(pb->State(), nullptr);
    EXPECT_EQ(other->State(), nullptr);

    // A playback freed before its state leaves nothing behind in the state.
    auto last = std::make_unique<TState>();
    {
        auto shortLived = make();
        shortLived->SetState(last.get());
    }
    last.reset();
}

TEST_F(Playback, ClearEmptiesThePlaybackButKeepsTheFrame)
{
    addProgram(QStringLiteral("P"), {10});
    TState s;
    playsOnChannel1(s, QStringLiteral("P"));
    auto pb = make();
    pb->SetState(&s);
    pb->SetDimmer(100);
    pb->Execute();
    pb->Clear();
    EXPECT_EQ(pb->State(), nullptr);
    EXPECT_EQ(pb->Dimmer(), 0);
    EXPECT_EQ(pb->PlaybackPrograms.Count(), 0);
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 10);
    pb->SetState(nullptr);
    EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 0);
}

// Whatever empties a playback that played at a level, the next state it is given at
// level 0 (as a new show's fader at 0, or a quick macro whose key is off) is dark, and
// plays at the level it is then given.
TEST_F(Playback, AStateLoadedAtLevelZeroAfterAnyEmptyingIsDark)
{
    struct Case {
        const char* how;
        std::function<void(TPlayback&, TStates&)> empty;
    };
    const Case cases[] = {
        {"Clear", [](TPlayback& p, TStates&) { p.Clear(); }},
        {"its state freed", [](TPlayback&, TStates& s) { s.Clear(); }},
        {"no state, then a level asked", [](TPlayback& p, TStates&) {
             p.SetState(nullptr);
             p.SetDimmer(0);
             p.SetDimmer(60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TStates states;
        auto first = std::make_unique<TState>();
        first->ValuesManual[1] = 200;
        auto pb = make();
        pb->SetState(states.AddState(std::move(first)));
        pb->SetDimmer(100);
        pb->Execute();
        ASSERT_EQ(pb->ProcessOutput.ChannelOutArray[1], 200);

        c.empty(*pb, states);
        TState next;
        next.ValuesManual[1] = 180;
        pb->SetDimmer(0);
        pb->SetState(&next);
        pb->SetDimmer(0);
        pb->Execute();
        EXPECT_EQ(pb->Dimmer(), 0);
        EXPECT_EQ(pb->ProcessOutput.PlaybackDimmer(), 100);
        EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 0);

        pb->SetDimmer(50);
        pb->Execute();
        EXPECT_EQ(pb->ProcessOutput.ChannelOutArray[1], 90);
        pb->SetState(nullptr);
    }
}


// A rig of playbacks playing programs with value scenes, fades, start, stop and loop
// scenes, play counts, fixture filters, greater-than-0 and time factors, in parallel
// and in continuous mode. Two rigs built alike play tick for tick the same frames.
struct SharingRig {
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TPadSettings pad;
    std::vector<std::unique_ptr<TState>> states;
    std::vector<std::unique_ptr<TPlayback>> playbacks;

    // P0..P5 have 7 or 8 scenes; P6 is one transition, which fades from and to nothing;
    // P7 has no scene.
    static constexpr int PROGRAMS = 8;
    static constexpr int CHANNELS = 48;

    SharingRig()
    {
        for (int f = 0; f < 4; ++f) {
            auto d = std::make_unique<TDevice>();
            d->DeviceName = QStringLiteral("Fix%1").arg(f);
            d->StartChannel = 1 + f * 12;
            d->ChannelCount = 12;
            devices.push_back(std::move(d));
        }
        for (int p = 0; p < PROGRAMS; ++p) {
            TTamorinProgram* program = programs.Add(QStringLiteral("P%1").arg(p));
            const int sceneCount = p == 6 ? 1 : p == 7 ? 0 : 7 + p % 2;
            for (int k = 0; k < sceneCount; ++k) {
                auto scene = std::make_unique<TTamorinScene>();
                // P4 also has two fades in a row, the first fading to nothing.
                scene->SceneType = (k + p) % 3 == 1 || (p == 4 && k == 2) || p == 6 ? stTransition : stValue;
                scene->SetSceneTime(1 + (k * 5 + p * 3) % 13);
                TDMXArray& values = scene->Channel.Edit();
                for (int c = 1; c <= CHANNELS; ++c)
                    values[c] = static_cast<std::uint8_t>((c * (k + 2) * 37 + p * 91) % 7 == 0 ? 0 : (c * 29 + k * 53 + p * 17) & 0xFF);
                program->AddScene(std::move(scene));
            }
        }
        QStringList all;
        for (int p = 0; p < PROGRAMS; ++p)
            all << QStringLiteral("P%1").arg(p);
        for (int s = 0; s < 4; ++s) {
            auto state = std::make_unique<TState>();
            state->SetTriggered(s == 3); // changes scene only when triggered
            state->ProgramPlayEnabled = true;
            state->SceneDirectMode = s == 1; // continuous
            state->TimerDelay = s * 30 - 20;
            state->ProgramSequence = s == 2 ? all.mid(2) : all;
            for (int p = 0; p < PROGRAMS; ++p) {
                const QString name = all[p];
                const QString filters[] = {QStringLiteral("0;1;;;0;"), QStringLiteral("0;1;;;1;"),
                                           QStringLiteral("0;0;Fix1,fix3;;1;"), QStringLiteral("0;0;Fix0;;0;")};
                state->ProgramFilter.Add(name, filters[(p + s) % 4]);
                state->ProgramPlayCount.Add(name, QString::number((p + s) % 3));
                state->ProgramStartScene.Add(name, QString::number((p + s) % 4));
                // In continuous mode P0 plays once, and P1 then halts on its stop scene.
                if (p % 2 == 0 && p > 0)
                    state->ProgramLoopScene.Add(name, QString::number(2));
                if (p == 1 || p == 3)
                    state->ProgramStopScene.Add(name, QString::number(5));
            }
            for (int c = 1; c <= CHANNELS; ++c)
                state->ChannelSwitch[c] = static_cast<std::uint8_t>((c + s) % 5 != 0);
            states.push_back(std::move(state));
        }
        for (int s = 0; s < 4; ++s) {
            auto pb = std::make_unique<TPlayback>(&devices, &groups, &programs, &pad);
            pb->SetTimeFactor(s * 10);
            pb->SetState(states[static_cast<std::size_t>(s)].get());
            pb->SetDimmer(static_cast<std::uint8_t>(100 - s * 20));
            playbacks.push_back(std::move(pb));
        }
    }

    void tick()
    {
        for (auto& pb : playbacks)
            pb->Execute();
        if (++ticks % 9 == 0)
            for (auto& pb : playbacks)
                pb->Trigger();
    }

    int ticks = 0;
};

// Every scene of every playback's copies takes values of its own: a playback that
// copies, as the reference for one that shares.
void ownEveryScene(SharingRig& rig)
{
    for (auto& pb : rig.playbacks)
        for (auto& program : pb->PlaybackPrograms.Programs)
            for (auto& scene : program->PlayScenes)
                scene.Channel.Edit();
}

// The playback plays full copies of the programs instead, with every scene an object of
// its own, set up as loading the state set up its copies: the reference for the copies
// that keep only what playing reads of each scene.
void copyEveryScene(SharingRig& rig, TPlayback* pb)
{
    {
        TPrograms& playing = pb->PlaybackPrograms;
        TPrograms full(&rig.devices, &rig.groups);
        rig.programs.Duplicate(&full, &pb->State()->ProgramSequence, false);
        ASSERT_EQ(full.Count(), playing.Count());
        for (std::size_t i = 0; i < full.Programs.size(); ++i) {
            const TTamorinProgram& from = *playing.Programs[i];
            TTamorinProgram& to = *full.Programs[i];
            ASSERT_EQ(to.SceneCount(), from.SceneCount());
            ASSERT_EQ(from.PlayCopy(), from.SceneCount() > 0);
            ASSERT_FALSE(to.PlayCopy());
            to.Filter = from.Filter;
            to.PlayCount = from.PlayCount;
            to.SetStartSceneIndex(from.StartSceneIndex());
            to.SetStopSceneIndex(from.StopSceneIndex());
            to.SetLoopSceneIndex(from.LoopSceneIndex());
            ASSERT_EQ(to.StartSceneIndex(), from.StartSceneIndex());
        }
        playing.Programs = std::move(full.Programs);
        playing.SetTimeFactor(playing.TimeFactor());
        playing.Reset();
    }
}

// What the operator does during the show, alike on two rigs: the speed changes, a fader
// goes down and up again (the state reloads), another fader's state loads anew.
void operate(SharingRig& rig, int tick)
{
    if (tick == 90)
        for (auto& pb : rig.playbacks)
            pb->SetTimeFactor(pb->TimeFactor() + 35);
    if (tick == 170) {
        rig.playbacks[1]->SetDimmer(0);
        rig.playbacks[1]->SetDimmer(60);
    }
    if (tick == 260)
        rig.playbacks[2]->SetState(rig.states[0].get());
}

// Where two copies of a program stand in their play: the active scene, its count of
// ticks, and what the scene plays (for a fade, the running values and the waits too),
// so that a program whose output others cover is compared as well.
std::string differenceInPlay(const TTamorinProgram& a, const TTamorinProgram& b)
{
    if (a.ActiveSceneIndex() != b.ActiveSceneIndex() || a.SceneTimeCount != b.SceneTimeCount)
        return "position";
    const TTamorinScene* x = a.ActiveScene();
    const TTamorinScene* y = b.ActiveScene();
    if (!x || !y)
        return x == y ? std::string() : "active scene";
    if (x->SceneType != y->SceneType || x->RealTime != y->RealTime)
        return "type or run length";
    for (int c = 1; c <= SharingRig::CHANNELS; ++c) {
        if (x->Channel[c] != y->Channel[c])
            return "values of channel " + std::to_string(c);
        if (x->SceneType == stTransition &&
            (x->StartDMXValues[c] != y->StartDMXValues[c] || x->ChannelDelay[c] != y->ChannelDelay[c]))
            return "fade of channel " + std::to_string(c);
    }
    return {};
}

// Both rigs tick once; every playback's frame, and where each of its programs stands,
// is the same on both.
::testing::AssertionResult tickAlike(SharingRig& a, SharingRig& b, int tick)
{
    a.tick();
    b.tick();
    for (std::size_t p = 0; p < a.playbacks.size(); ++p) {
        if (!(a.playbacks[p]->ProcessOutput.ChannelOutArray == b.playbacks[p]->ProcessOutput.ChannelOutArray))
            return ::testing::AssertionFailure() << "playback " << p << ", tick " << tick;
        const auto& x = a.playbacks[p]->PlaybackPrograms.Programs;
        const auto& y = b.playbacks[p]->PlaybackPrograms.Programs;
        if (x.size() != y.size())
            return ::testing::AssertionFailure() << "playback " << p << " programs, tick " << tick;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (const std::string d = differenceInPlay(*x[i], *y[i]); !d.empty())
                return ::testing::AssertionFailure()
                       << "playback " << p << ", " << x[i]->ProgramName.toStdString() << ": " << d << ", tick " << tick;
    }
    return ::testing::AssertionSuccess();
}

TEST(PlaybackSharing, PlayCopiesPlayAsFullCopiesOfEverySceneWould)
{
    SharingRig played;
    SharingRig full;
    for (auto& pb : full.playbacks)
        copyEveryScene(full, pb.get());
    for (int t = 0; t < 400; ++t) {
        operate(played, t);
        operate(full, t);
        if (t == 260) // the state that loaded anew comes as play copies: the reference copies it whole
            copyEveryScene(full, full.playbacks[2].get());
        ASSERT_TRUE(tickAlike(played, full, t));
    }
}

TEST(PlaybackSharing, CopiesShareTheStoredValuesAndPlayAsCopiesWould)
{
    SharingRig shared;
    SharingRig copied;
    ownEveryScene(copied);

    const TTamorinScene* stored = shared.programs.GetProgram(QStringLiteral("P1"))->GetScene(2);
    const TTamorinProgram* copy = shared.playbacks[0]->PlaybackPrograms.GetProgram(QStringLiteral("P1"));
    ASSERT_TRUE(copy->Scenes.empty()) << "a playback's copy holds no scene objects";
    ASSERT_EQ(copy->PlayScenes.size(), 8u);
    EXPECT_TRUE(copy->PlayScenes[2].Channel.SharesWith(stored->Channel)) << "a playback's copy takes no values of its own";

    for (int t = 0; t < 400; ++t)
        ASSERT_TRUE(tickAlike(shared, copied, t));
}

// Edits of the show's programs made after the playbacks loaded them (in edit-DMX mode,
// by the wizards, or a new show freeing them all) never reach the playing copies, and
// freeing the values the copies shared leaves nothing dangling (checked under ASan).
TEST(PlaybackSharing, EditingOrFreeingStoredProgramsLeavesPlaybacksAsLoaded)
{
    struct Case {
        const char* what;
        std::function<void(SharingRig&)> edit;
    };
    const std::vector<Case> cases = {
        {"values written", [](SharingRig& r) {
             for (auto& program : r.programs.Programs)
                 for (auto& scene : program->Scenes)
                     for (int c = 1; c <= SharingRig::CHANNELS; ++c)
                         scene->Channel.Edit()[c] = static_cast<std::uint8_t>(255 - scene->Channel[c]);
         }},
        {"values filled", [](SharingRig& r) {
             for (auto& program : r.programs.Programs)
                 for (auto& scene : program->Scenes)
                     scene->Channel.fill(0);
         }},
        {"channel blocks moved", [](SharingRig& r) { r.programs.ChangeSceneChannel(1, 20, 12); }},
        {"scenes deleted", [](SharingRig& r) {
             for (auto& program : r.programs.Programs)
                 while (program->SceneCount() > 1)
                     program->DeleteScene(program->GetScene(0));
         }},
        {"programs deleted", [](SharingRig& r) {
             r.programs.DeleteProgram(QStringLiteral("P1"));
             r.programs.DeleteProgram(QStringLiteral("P4"));
         }},
        {"new show", [](SharingRig& r) { r.programs.Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharingRig edited;
        SharingRig untouched;
        for (int t = 0; t < 400; ++t) {
            if (t == 7 || t == 150)
                c.edit(edited);
            ASSERT_TRUE(tickAlike(edited, untouched, t));
        }
    }
}

} // namespace
