/*
 * Tests the program list: TPrograms reads programs from XML, clocks the programs named in
 * ProgramSequence into a DMX array in parallel or continuous mode, and keeps the sequence and
 * filter texts in step when programs are deleted, renamed or completed. The tests also cover
 * making new names, duplicating programs for a playback and linking scenes to a scene library.
 * Most tests build programs with the fixture's single helper, switch the list on with SetActive,
 * then call ClockCicle once per tick and read channel 1 back. Each test gets its own device list,
 * groups, program list and DMX array from the fixture.
 */
#include "support/testsupport.h"

#include "common/language.h"
#include "show/classchannelgroup.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"

#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <vector>

namespace {

// Prints the node without indentation or line breaks, so written XML can be compared as one exact
// string.
std::string xmlOf(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Builds a value scene of the given scene time. Each pair sets one channel, cast to a byte,
// through the channel array's Edit access; with no pairs, no channel is set.
std::unique_ptr<TTamorinScene> valueScene(int time, std::initializer_list<std::pair<int, int>> values = {})
{
    auto s = std::make_unique<TTamorinScene>();
    s->SetSceneTime(time);
    for (auto [channel, value] : values)
        s->Channel.Edit()[channel] = static_cast<std::uint8_t>(value);
    return s;
}

// Fixture holding a program list over its own devices and groups, plus the DMX array that the
// clocking helpers write into between ticks.
class ProgramList : public KorvaneTest {
protected:
    // A program of one value scene of the given time with channel 1 = value.
    TTamorinProgram* single(const char* name, int value, int time, int playCount = 0,
                            const char* filter = "0;1;;;1;")
    {
        TTamorinProgram* p = programs.Add(QString::fromLatin1(name));
        p->AddScene(valueScene(time, {{1, value}}));
        p->PlayCount = playCount;
        // The default text is the one SetAllChannels produces in the first test, and its last
        // field turns greater-than-0 on, as the transition tests show. Passing an empty text makes
        // a program that does not play in parallel mode.
        p->Filter.SetAsText(QString::fromLatin1(filter));
        return p;
    }

    // Clocks the list once per tick with useFilter on and changed reset to true, and collects the
    // given channel after each tick. dmx is never cleared here, so a tick that writes nothing
    // shows the previous value again.
    std::vector<int> channel1(int ticks, int channel = 1)
    {
        std::vector<int> result;
        for (int i = 0; i < ticks; ++i) {
            bool changed = true;
            programs.ClockCicle(dmx, changed, true, false);
            result.push_back(dmx[channel]);
        }
        return result;
    }

    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TDMXArray dmx;
};

// One program A -> transition -> B in parallel mode, through the main output processor.
TEST_F(ProgramList, TransitionProgramThroughTheOutputProcessor)
{
    // The rows below show what the scenes do: A gives channel 1 the value 100, the type 1 scene is
    // a transition, and B gives channel 2 the value 50 with channel 1 at 0.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<programs><program name=\"P\"><scenes><scene value=\"64\" type=\"0\" time=\"2\"/>"
                                "<scene type=\"1\" time=\"5\"/><scene value=\"0032\" type=\"0\" time=\"3\"/>"
                                "</scenes></program></programs>"));
    programs.Define(doc.first_child());
    ASSERT_EQ(programs.Count(), 1);
    TTamorinProgram* p = programs.GetProgram(QStringLiteral("P"));
    ASSERT_NE(p, nullptr);
    // SetAllChannels must give the same text that the single helper uses by default.
    p->Filter.SetAllChannels(true);
    ASSERT_EQ(p->Filter.FAsText, QStringLiteral("0;1;;;1;"));
    programs.ProgramSequence = {QStringLiteral("P")};
    // SetCont(false) selects parallel mode, in which each named program runs on its own clock.
    programs.SetCont(false);
    programs.SetActive(true);

    TProcessOutput out;
    // The output takes every channel from the scene values. The manual value on channel 5 is set
    // only so that the check on channel 5 can show it is not used.
    out.AllFromScene();
    out.ValuesManual[5] = 77;

    // Expected state after each tick: active scene index, its time count, the changed flag, and
    // output channels 1 and 2.
    struct Row {
        int active, count, ch1, ch2;
        bool changed;
    } rows[] = {
        {0, 1, 100, 0, false}, {0, 2, 100, 0, false}, {1, 1, 75, 12, true}, {1, 2, 50, 24, false},
        {1, 3, 25, 37, false}, {1, 4, 0, 50, false},   {1, 5, 0, 50, false}, {2, 1, 0, 50, true},
        {2, 2, 0, 50, false},  {2, 3, 0, 50, false},   {0, 1, 100, 0, true},
    };
    // A holds for its 2 ticks. The 5-tick transition then fades channel 1 from 100 to 0 in four
    // steps of 25 and channel 2 through 12, 24, 37 and 50, holding the target on its fifth count.
    // B holds for 3 ticks, and tick 11 wraps back to A. changed is true only on a tick where a new
    // scene becomes active.
    int tick = 0;
    for (const Row& r : rows) {
        ++tick;
        bool changed = false;
        // The clock writes into the output's scene values, which Execute then turns into
        // ChannelOutArray.
        programs.ClockCicle(out.ValuesScene, changed, true, false);
        out.Execute();
        EXPECT_EQ(p->ActiveSceneIndex(), r.active) << "tick " << tick;
        EXPECT_EQ(p->SceneTimeCount, r.count) << "tick " << tick;
        EXPECT_EQ(changed, r.changed) << "tick " << tick;
        EXPECT_EQ(out.ChannelOutArray[1], r.ch1) << "tick " << tick;
        EXPECT_EQ(out.ChannelOutArray[2], r.ch2) << "tick " << tick;
        EXPECT_EQ(out.ChannelOutArray[5], 0) << "tick " << tick; // the scene, not the manual value
    }
}

TEST_F(ProgramList, TransitionProgramWithTimeFactorAndInContinuousMode)
{
    // Builds the same A, transition, B program as the first test and names it alone in the
    // sequence. The lambda runs a second time after Clear, which keeps the sequence.
    auto build = [this] {
        TTamorinProgram* p = programs.Add(QStringLiteral("P"));
        p->AddScene(valueScene(2, {{1, 100}}));
        auto t = valueScene(5);
        t->SceneType = stTransition;
        p->AddScene(std::move(t));
        p->AddScene(valueScene(3, {{2, 50}}));
        p->Filter.SetAllChannels(true);
        programs.ProgramSequence = {QStringLiteral("P")};
    };
    {
        build();
        // Factor 100 doubles every scene time in the expected output: A shows 4 ticks, the
        // transition 10 (ticks 5 to 14) and B 6, and A returns on tick 21.
        programs.SetTimeFactor(100);
        programs.SetActive(true);
        std::vector<int> ch1;
        std::vector<int> ch2;
        for (int i = 0; i < 21; ++i) {
            bool changed = false;
            programs.ClockCicle(dmx, changed, true, false);
            ch1.push_back(dmx[1]);
            ch2.push_back(dmx[2]);
        }
        EXPECT_EQ(ch1, (std::vector<int>{100, 100, 100, 100, 89, 78, 67, 56, 45, 34, 23, 12, 0, 0, 0, 0, 0, 0, 0, 0,
                                         100}));
        EXPECT_EQ(ch2, (std::vector<int>{0, 0, 0, 0, 5, 10, 15, 20, 26, 32, 38, 44, 50, 50, 50, 50, 50, 50, 50, 50,
                                         0}));
    }
    {
        // Clear keeps the sequence. Switching off restarts every program, and factor 0 brings back
        // the plain scene times before the program is rebuilt.
        programs.Clear();
        programs.SetActive(false);
        programs.SetTimeFactor(0);
        build();
        // In continuous mode the sequence plays one program after another; this program, with play
        // count 0, plays one pass before it starts again.
        programs.SetCont(true);
        programs.SetActive(true);
        // A transition cannot write a 0 through greater-than-0; the value scene B writes
        // every channel; the tick that ends the program resets it, so A shows three ticks.
        EXPECT_EQ(channel1(14), (std::vector<int>{100, 100, 75, 50, 25, 25, 25, 0, 0, 0, 100, 100, 100, 75}));
    }
}

TEST_F(ProgramList, InactiveOrEmptySequenceLeavesTheValues)
{
    single("A", 10, 2);
    dmx.fill(9);
    // changed starts as true so the test can show that the clock resets it when nothing plays:
    // first with the list inactive, then active with an empty sequence and changeNow set.
    bool changed = true;
    programs.ClockCicle(dmx, changed, true, false);
    EXPECT_FALSE(changed);
    EXPECT_EQ(dmx[1], 9);
    programs.SetActive(true);
    changed = true;
    programs.ClockCicle(dmx, changed, true, true);
    EXPECT_FALSE(changed);
    EXPECT_EQ(dmx[1], 9);
}

TEST_F(ProgramList, ParallelMode)
{
    single("P1", 100, 2);
    single("P2", 50, 2);
    single("Zero", 0, 2);
    // Off has an empty filter text and a second scene on channel 3. Nothing it holds may reach the
    // array, and it is checked below for not being clocked.
    TTamorinProgram* off = single("Off", 200, 2, 0, "");
    off->AddScene(valueScene(2, {{3, 200}}));
    programs.SetActive(true);
    // Sequence for one tick and the value expected on channel 1 afterwards.
    struct Case {
        QStringList sequence;
        int ch1;
    } cases[] = {
        {{"P1", "P2"}, 50},       // the last writer wins
        {{"P2", "P1"}, 100},
        {{"P1", "Zero"}, 100},    // greater-than-0 never writes a zero
        {{"P1", "Off"}, 100},     // a program without a filter text does not play
        {{"Off"}, 0},
        {{"Missing", "P2"}, 50},  // an entry that names no program is passed over
        {{"p1"}, 0},              // names are looked up exactly
    };
    for (const Case& c : cases) {
        programs.ProgramSequence = c.sequence;
        // The array is filled with 7 before each tick. The expected 0 on channels 2 and 3, and on
        // channel 1 where nothing writes it, shows that a parallel tick starts from a cleared
        // array when the sequence is not empty.
        dmx.fill(7);
        bool changed = false;
        programs.ClockCicle(dmx, changed, true, false);
        EXPECT_EQ(dmx[1], c.ch1) << c.sequence.join(',').toStdString();
        EXPECT_EQ(dmx[2], 0) << c.sequence.join(',').toStdString();
        EXPECT_EQ(dmx[3], 0) << c.sequence.join(',').toStdString();
    }
    // Off's first scene is still active and its count is still 0, so a program that does not play
    // is not clocked either.
    EXPECT_EQ(off->ActiveScene(), off->GetScene(0)); // never clocked
    EXPECT_EQ(off->SceneTimeCount, 0);
}

// The programs the sequence names are found again after every change between two
// ticks: of the sequence in place, of a name, of the list's members and order.
TEST_F(ProgramList, TheSequenceFollowsChangesBetweenTicks)
{
    single("A", 10, 2);
    single("B", 20, 2);
    programs.ProgramSequence = {"A"};
    programs.SetActive(true);
    struct Step {
        const char* label;
        std::function<void()> change;
        int ch1;
    } steps[] = {
        {"as set", [] {}, 10},
        {"entry changed in place", [&] { programs.ProgramSequence[0] = QStringLiteral("B"); }, 20},
        {"entry appended", [&] { programs.ProgramSequence.append(QStringLiteral("A")); }, 10},
        {"program renamed", [&] { programs.GetProgram(QStringLiteral("A"))->ProgramName = QStringLiteral("C"); }, 20},
        {"renamed back", [&] { programs.GetProgram(QStringLiteral("C"))->ProgramName = QStringLiteral("A"); }, 10},
        {"a second A added after the first", [&] { single("A", 30, 2); }, 10},
        {"the first A deleted", [&] { programs.Programs.erase(programs.Programs.begin()); }, 30},
        {"an A put first", [&] {
             auto p = programs.CreateProgram();
             p->ProgramName = QStringLiteral("A");
             p->AddScene(valueScene(2, {{1, 40}}));
             p->Filter.SetAsText(QStringLiteral("0;1;;;1;"));
             programs.Programs.insert(programs.Programs.begin(), std::move(p));
         }, 40},
        {"the list emptied", [&] { programs.Clear(); }, 0},
    };
    // Each step changes the list or the sequence, and then one tick shows which program supplied
    // channel 1. Where two programs share a name, the one earlier in Programs is played. For
    // example, with a second A added, 10 still wins until the first A is erased.
    for (const Step& step : steps) {
        step.change();
        dmx.fill(0);
        bool changed = false;
        programs.ClockCicle(dmx, changed, true, false);
        EXPECT_EQ(dmx[1], step.ch1) << step.label;
    }
}

TEST_F(ProgramList, ParallelProgramsLoopOnTheirOwnAndTwiceNamedRunsTwice)
{
    TTamorinProgram* a = single("A", 10, 2);
    a->AddScene(valueScene(2, {{1, 20}}));
    TTamorinProgram* b = single("B", 0, 3);
    b->Filter.SetAsText(QStringLiteral("0;1;;;0;"));
    b->GetScene(0)->Channel.Edit()[2] = 5;
    // Naming A twice clocks the same program object twice per tick. B is last in the sequence, so
    // its write lands after A's.
    programs.ProgramSequence = {"A", "A", "B"};
    programs.SetActive(true);
    std::vector<int> ch1;
    for (int i = 0; i < 4; ++i) {
        bool changed = false;
        programs.ClockCicle(dmx, changed, true, false);
        ch1.push_back(dmx[1]);
        EXPECT_EQ(dmx[2], 5);
    }
    // B writes its 0 over A's value (greater-than-0 off); A's count runs at double speed.
    EXPECT_EQ(ch1, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(a->ActiveSceneIndex(), 1); // 8 clocks over 2 scenes of 2 ticks
    EXPECT_EQ(a->SceneTimeCount, 2);
}

TEST_F(ProgramList, ContinuousModeWithPlayCounts)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, int>> programs; // name, play count (value 10, 20, 30 ...)
        QStringList sequence;
        std::vector<int> ch1;
    } cases[] = {
        {"all play counts 0: one pass each", {{"A", 0}, {"B", 0}}, {"A", "B"}, {10, 10, 10, 20, 20, 20, 10, 10, 10, 20}},
        {"2, 0, 1",
         {{"A", 2}, {"B", 0}, {"C", 1}},
         {"A", "B", "C"},
         {10, 10, 10, 10, 10, 30, 30, 30, 10, 10, 10, 10, 10, 30, 30, 30}},
        // A skipped entry at the end costs one tick that writes nothing.
        {"1, 0 at the end", {{"A", 1}, {"B", 0}}, {"A", "B"}, {10, 10, 10, 10, 10, 10, 10, 10}},
        // Entries that name no program are stepped over rather than halting the sequence.
        {"missing entry, play counts 0", {{"A", 0}, {"B", 0}}, {"A", "X", "B"},
         {10, 10, 10, 10, 20, 20, 20, 10, 10, 10}},
        {"missing entry in the skip", {{"A", 1}, {"B", 0}, {"C", 1}}, {"A", "B", "X", "C"},
         {10, 10, 10, 10, 30, 30, 30, 10}},
        {"missing first entry", {{"A", 0}}, {"X", "A"}, {0, 10, 10, 10, 10, 10}},
    };
    // Values go 10, 20, 30 in list order, and every scene lasts 2 ticks, so one pass shows a value
    // for three ticks. In the cases where some play count is nonzero, B with play count 0 never
    // shows, and A with play count 2 holds 10 for five ticks before C.
    for (const Case& c : cases) {
        // Clear keeps the sequence, so each case sets its own. Switching off before switching on
        // restarts the clock for the new programs.
        programs.Clear();
        programs.SetActive(false);
        int value = 0;
        for (auto [name, count] : c.programs)
            single(name, value += 10, 2, count);
        programs.ProgramSequence = c.sequence;
        programs.SetCont(true);
        programs.SetActive(true);
        // The array is zeroed once per case, so the 0 from a missing first entry is this fill,
        // left unwritten.
        dmx.fill(0);
        EXPECT_EQ(channel1(static_cast<int>(c.ch1.size())), c.ch1) << c.label;
    }
}

TEST_F(ProgramList, ContinuousModeStaysOnAProgramThatHalts)
{
    // A has two one-tick scenes, and the second is its stop scene. After its first tick A halts on
    // 11, and continuous mode must keep playing A rather than moving on to B.
    TTamorinProgram* a = single("A", 10, 1);
    a->AddScene(valueScene(1, {{1, 11}}));
    a->SetStopSceneIndex(1);
    single("B", 20, 1);
    programs.ProgramSequence = {"A", "B"};
    programs.SetCont(true);
    programs.SetActive(true);
    const auto ch1 = channel1(20);
    EXPECT_EQ(ch1.front(), 10);
    for (std::size_t i = 1; i < ch1.size(); ++i)
        EXPECT_EQ(ch1[i], 11) << i;
    EXPECT_EQ(programs.CurrentProgIndex(), 0);
}

TEST_F(ProgramList, SwitchingOnAndOffRestartsEveryProgram)
{
    TTamorinProgram* a = single("A", 10, 2);
    a->AddScene(valueScene(2, {{1, 20}}));
    // With start scene 1, three ticks run scene 1 twice and then wrap to scene 0 with count 1.
    a->SetStartSceneIndex(1);
    programs.ProgramSequence = {"A"};
    programs.SetActive(true);
    channel1(3);
    ASSERT_EQ(a->ActiveSceneIndex(), 0);
    // Setting the state the list already has must not restart any program.
    programs.SetActive(true); // no change, nothing restarts
    EXPECT_EQ(a->ActiveSceneIndex(), 0);
    EXPECT_EQ(a->SceneTimeCount, 1);
    programs.SetCont(true); // changes nothing of the clock either
    EXPECT_EQ(a->SceneTimeCount, 1);
    // Switching off resets each program to its start scene with count 0, and resets the sequence
    // position to 0.
    programs.SetActive(false);
    EXPECT_FALSE(programs.Active());
    EXPECT_EQ(a->ActiveSceneIndex(), 1);
    EXPECT_EQ(a->SceneTimeCount, 0);
    EXPECT_EQ(programs.CurrentProgIndex(), 0);
}

TEST_F(ProgramList, TimeFactorReachesEveryScene)
{
    // The expected run lengths fit time × (100 + factor) / 100 rounded down. At factor 16, 25
    // gives 29 and 100 gives 116; at factor -71, 100 gives 29 and 25 gives 7.
    programs.SetTimeFactor(16);
    TTamorinProgram* a = single("A", 10, 25);
    EXPECT_EQ(a->GetScene(0)->RealTime, 29);
    auto b = programs.CreateProgram();
    b->AddScene(valueScene(100));
    // A program added after the factor was set takes the factor on Add.
    TTamorinProgram* added = programs.Add(std::move(b));
    EXPECT_EQ(added->GetScene(0)->RealTime, 116);
    programs.SetTimeFactor(-71);
    EXPECT_EQ(added->GetScene(0)->RealTime, 29);
    EXPECT_EQ(a->GetScene(0)->RealTime, 7);
}

TEST_F(ProgramList, NamesDeleteRenameAndComplete)
{
    single("A", 1, 1);
    single("a", 2, 1);
    single("B", 3, 1);
    programs.ProgramSequence = {"a", "A", "B", "A"};
    // Filter text stored in the list's ProgramFilter under the name A.
    programs.ProgramFilter.Add(QStringLiteral("A"), QStringLiteral("0;1;;;1;"));

    // Exact matching: the entry of the other program "a" stays.
    programs.DeleteProgram(QStringLiteral("A"));
    // Only one of the two A entries goes, the first one.
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"a", "B", "A"}));
    EXPECT_EQ(programs.GetProgram(QStringLiteral("A")), nullptr);
    EXPECT_NE(programs.GetProgram(QStringLiteral("a")), nullptr);
    // Deleting a program keeps its filter text. Deleting a name that matches no program leaves the
    // count at 2.
    EXPECT_EQ(programs.ProgramFilter.GetItem(QStringLiteral("A")), QStringLiteral("0;1;;;1;"));
    programs.DeleteProgram(QStringLiteral("nothing"));
    EXPECT_EQ(programs.Count(), 2);

    // Renaming updates the remaining sequence entry and moves the filter text to the new key.
    programs.RenameProgram(QStringLiteral("A"), QStringLiteral("Z"));
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"a", "B", "Z"}));
    EXPECT_EQ(programs.ProgramFilter.GetItem(QStringLiteral("Z")), QStringLiteral("0;1;;;1;"));

    programs.ProgramSequence = {"a", " ", "", "X", "B", "b"};
    // Completing drops blank, empty and unknown entries. b goes as well because lookup is exact,
    // although ProgramNameInUse below treats b as taken.
    programs.CompleteProgramsList();
    EXPECT_EQ(programs.ProgramSequence, (QStringList{"a", "B"}));
    // GetMaxSceneCount looks only at the programs the sequence names, and gives 0 when it names
    // none.
    EXPECT_EQ(programs.GetMaxSceneCount(), 1);
    programs.GetProgram(QStringLiteral("B"))->AddScene(valueScene(1));
    EXPECT_EQ(programs.GetMaxSceneCount(), 2);
    programs.ProgramSequence.clear();
    EXPECT_EQ(programs.GetMaxSceneCount(), 0);

    EXPECT_TRUE(programs.ProgramNameInUse(QStringLiteral("b")));
    EXPECT_FALSE(programs.ProgramNameInUse(QStringLiteral("c")));

    // Clear keeps the sequence and the filter texts.
    programs.ProgramSequence = {"a"};
    programs.Clear();
    EXPECT_EQ(programs.Count(), 0);
    EXPECT_EQ(programs.ProgramSequence, QStringList{"a"});
    EXPECT_EQ(programs.ProgramFilter.Count(), 1);

    // Only the ASCII letters fold, as for every name: a name from a file that differs
    // in the case of another letter is another program.
    programs.Add(QString::fromUtf8("Ära"));
    EXPECT_TRUE(programs.ProgramNameInUse(QString::fromUtf8("ÄRA")));
    EXPECT_FALSE(programs.ProgramNameInUse(QString::fromUtf8("ära")));
}

TEST_F(ProgramList, NewName)
{
    // A 300-character base name for the length cases.
    const QString y300(300, QLatin1Char('y'));
    struct Case {
        QStringList existing;
        QString name;
        QString result;
    } cases[] = {
        {{}, "Program", "Program1"},
        {{"Program1", "Program2"}, "Program7", "Program3"},
        {{}, "Show12", "Show1"},
        {{}, "7", "71"},
        {{}, "", "1"},
        {{"program1"}, "Program", "Program2"}, // names differing in case count as taken
        // A long base is cut before its number, so a taken cut name cannot repeat for ever.
        {{QString(255, QLatin1Char('y'))}, y300, QString(254, QLatin1Char('y')) + "1"},
        {{QString(254, QLatin1Char('y')) + "1"}, y300 + "5", QString(254, QLatin1Char('y')) + "2"},
    };
    // A trailing number is stripped, and the lowest free number from 1 is appended, so Program7
    // gives Program3 when 1 and 2 are taken. A name made only of digits keeps them as its base,
    // and the empty name gives 1. In the long cases the results are 254 y's plus the number.
    for (const Case& c : cases) {
        // A list with no devices or groups is enough to hold names.
        TPrograms list(nullptr, nullptr);
        for (const QString& n : c.existing)
            list.Add(n);
        EXPECT_EQ(list.NewName(c.name), c.result) << c.name.left(20).toStdString();
    }
}

TEST_F(ProgramList, DuplicateForAPlayback)
{
    // Alpha has play count 3, a filter text of its own, two scenes and a stop scene, so the test
    // can check which of these a copy keeps.
    TTamorinProgram* a = single("Alpha", 10, 2, 3, "1;0;Par;;1;");
    a->AddScene(valueScene(2, {{1, 20}}));
    a->SetStopSceneIndex(1);
    single("Beta", 20, 2);
    single("Gamma", 30, 2);

    TDeviceList otherDevices;
    // dest already holds a program, a sequence and continuous mode before the copy.
    TPrograms dest(&otherDevices, nullptr);
    dest.Add(QStringLiteral("old"));
    dest.ProgramSequence = {"seq"};
    dest.SetCont(true);
    // The names are matched to programs ignoring case, and the copies keep the source's spelling.
    const QStringList names{"alpha", "GAMMA"};
    // The copy replaces dest's programs. The checks below show the play count and scenes kept, the
    // stop scene dropped, the active scene reset, and the filter text resolved against the source
    // list's devices.
    programs.Duplicate(&dest, &names);
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest.Programs[0]->ProgramName, QStringLiteral("Alpha"));
    EXPECT_EQ(dest.Programs[1]->ProgramName, QStringLiteral("Gamma"));
    EXPECT_EQ(dest.Programs[0]->PlayCount, 3);
    EXPECT_EQ(dest.Programs[0]->SceneCount(), 2);
    EXPECT_EQ(dest.Programs[0]->StopSceneIndex(), -1);
    EXPECT_EQ(dest.Programs[0]->ActiveSceneIndex(), 0); // reset
    EXPECT_EQ(dest.Programs[0]->Filter.FAsText, QStringLiteral("1;0;Par;;1;"));
    EXPECT_EQ(dest.Programs[0]->Filter.WDeviceList, &devices); // over the source list's fixtures
    EXPECT_EQ(dest.ProgramSequence, QStringList{"seq"});
    EXPECT_TRUE(dest.Cont());

    // With no name list, every program is copied and added to those already in dest.
    programs.Duplicate(&dest);
    EXPECT_EQ(dest.Count(), 3);
}

// A playback's copy keeps no scene objects, yet takes its roles and its active scene by
// index exactly as a full copy does, toggles and scenes out of range included.
TEST_F(ProgramList, PlayCopiesTakeRolesAsFullCopiesDo)
{
    TTamorinProgram* a = single("Alpha", 10, 2, 3, "1;0;Par;;1;");
    for (int k = 0; k < 3; ++k)
        a->AddScene(valueScene(3 + k, {{1, 20 + k}}));
    a->SetStopSceneIndex(2);
    a->SetLoopSceneIndex(1);
    TPrograms full(&devices, &groups);
    TPrograms play(&devices, &groups);
    programs.Duplicate(&full);
    // Passing true last makes play copies. Scenes stays empty, and SceneCount comes from
    // PlayScenes, whose channel data shares storage with the source scenes.
    programs.Duplicate(&play, nullptr, false, true);
    TTamorinProgram& f = *full.Programs[0];
    TTamorinProgram& p = *play.Programs[0];
    ASSERT_TRUE(p.PlayCopy());
    EXPECT_TRUE(p.Scenes.empty());
    EXPECT_EQ(p.SceneCount(), 4);
    EXPECT_EQ(p.PlayCount, 3);
    EXPECT_TRUE(p.Filter.FAsText.isEmpty()) << "the playback gives the filter";
    EXPECT_EQ(p.PlayScenes[3].SceneTime, 5);
    EXPECT_TRUE(p.PlayScenes[3].Channel.SharesWith(a->Scenes[3]->Channel));

    struct Step {
        const char* what;
        std::function<void(TTamorinProgram&)> call;
    };
    // Each step is applied to both copies, which must then agree on all four roles. The steps
    // include toggles that clear a role, indices beyond the four scenes, and a loop scene that
    // belongs to no program.
    const std::vector<Step> steps = {
        {"as copied", [](TTamorinProgram&) {}},
        {"start 2", [](TTamorinProgram& x) { x.SetStartSceneIndex(2); }},
        {"start 2 again clears it", [](TTamorinProgram& x) { x.SetStartSceneIndex(2); }},
        {"start out of range", [](TTamorinProgram& x) { x.SetStartSceneIndex(9); }},
        {"stop 3", [](TTamorinProgram& x) { x.SetStopSceneIndex(3); }},
        {"stop 3 again", [](TTamorinProgram& x) { x.SetStopSceneIndex(3); }},
        {"stop none", [](TTamorinProgram& x) { x.SetStopSceneIndex(-1); }},
        {"loop 1", [](TTamorinProgram& x) { x.SetLoopSceneIndex(1); }},
        {"loop of another program", [](TTamorinProgram& x) { x.SetLoopScene(nullptr); }},
        {"active 3", [](TTamorinProgram& x) { x.SetActiveSceneIndex(3); }},
        {"active out of range", [](TTamorinProgram& x) { x.SetActiveSceneIndex(4); }},
        {"start 1, reset", [](TTamorinProgram& x) {
             x.SetStartSceneIndex(1);
             x.Reset();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.call(f);
        step.call(p);
        EXPECT_EQ(p.StartSceneIndex(), f.StartSceneIndex());
        EXPECT_EQ(p.StopSceneIndex(), f.StopSceneIndex());
        EXPECT_EQ(p.LoopSceneIndex(), f.LoopSceneIndex());
        EXPECT_EQ(p.ActiveSceneIndex(), f.ActiveSceneIndex());
    }

    // Emptied, the copy is an empty program.
    p.Clear();
    EXPECT_FALSE(p.PlayCopy());
    EXPECT_EQ(p.SceneCount(), 0);
    bool changed = false;
    bool ended = false;
    // Clocking the emptied copy must not report a change.
    p.ClockCicle(dmx, changed, true, ended, true, false);
    EXPECT_FALSE(changed);
}

TEST_F(ProgramList, SectionRoundTripSkipsNonElements)
{
    single("One", 10, 2);
    TTamorinProgram* two = single("Two", 20, 3);
    // Only Two gets a library name, so the written form shows libname on that scene alone.
    two->GetScene(0)->LibName = QStringLiteral("L");
    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("programs");
    programs.GetXML(section);
    const std::string written = xmlOf(section);
    EXPECT_EQ(written, "<programs><program name=\"One\"><scenes><scene value=\"0A\" type=\"0\" time=\"2\"/></scenes>"
                       "</program><program name=\"Two\"><scenes><scene value=\"14\" type=\"0\" time=\"3\" "
                       "libname=\"L\"/></scenes></program></programs>");

    pugi::xml_document withComments;
    // The same section with comments, a processing instruction and whitespace text between
    // elements, parsed with those nodes kept. The reader must pass over them and rebuild exactly
    // two programs.
    ASSERT_TRUE(withComments.load_string(
        "<programs>\n <!-- first -->\n <program name=\"One\"><scenes><scene value=\"0A\" type=\"0\" time=\"2\"/>"
        "<!-- x --></scenes></program>\n <?pi?>\n <program name=\"Two\"><scenes><scene value=\"14\" type=\"0\" "
        "time=\"3\" libname=\"L\"/></scenes></program>\n</programs>",
        pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata));
    TPrograms back(&devices, &groups);
    back.Define(withComments.first_child());
    ASSERT_EQ(back.Count(), 2);
    pugi::xml_document again;
    back.GetXML(again.append_child("programs"));
    // Writing the read list back must give the same string that was first written.
    EXPECT_EQ(xmlOf(again.first_child()), written);
}

TEST_F(ProgramList, ChannelBlocksCountEveryScene)
{
    single("A", 10, 2)->AddScene(valueScene(1, {{2, 5}}));
    single("B", 20, 2);
    // Moving channels 1-2 to 11-12 runs over all three scenes of both programs and returns that
    // count. Channel 2 of A's second scene arrives on 12.
    EXPECT_EQ(programs.ChangeSceneChannel(1, 11, 2), 3);
    EXPECT_EQ(programs.GetProgram(QStringLiteral("A"))->GetScene(1)->Channel[12], 5);
    // Copying 11-12 back to 1-2 brings B's channel 1 back to 20.
    EXPECT_EQ(programs.DuplicateSceneChannel(11, 1, 2), 3);
    EXPECT_EQ(programs.GetProgram(QStringLiteral("B"))->GetScene(0)->Channel[1], 20);
}

// Progress sink that records the caption and maximum passed to Start, each MoveNext text, and
// whether Finish ran, so the library update can be checked.
class RecordingProgress : public TProgressSink {
public:
    void Start(const QString& caption, std::int32_t max) override
    {
        Caption = caption;
        Max = max;
    }
    void MoveNext(const QString& text) override { Steps << text; }
    void Finish() override { Finished = true; }
    QString Caption;
    // -1 shows that Start was never called.
    std::int32_t Max = -1;
    QStringList Steps;
    bool Finished = false;
};

TEST_F(ProgramList, SceneLibraryLinks)
{
    // Switches to the English texts so the progress caption can be compared.
    PSetEnglish();
    TTamorinProgram library;
    library.AddScene(valueScene(1, {{1, 111}}))->LibName = QStringLiteral("L");
    library.AddScene(valueScene(1, {{1, 222}}))->LibName = QStringLiteral("M");

    TTamorinProgram* intro = programs.Add(QStringLiteral("Intro"));
    for (int i = 0; i < 4; ++i)
        intro->AddScene(valueScene(1, {{1, i}}));
    intro->GetScene(0)->LibName = QStringLiteral("L");
    intro->GetScene(3)->LibName = QStringLiteral("L");
    intro->GetScene(2)->LibName = QStringLiteral("l"); // names compare exactly
    single("Outro", 5, 1);
    single("Third", 6, 1)->GetScene(0)->LibName = QStringLiteral("M");

    // Each result names the program and then the indices of its scenes linked to the name, joined
    // by slashes. The lowercase link on scene 2 does not count.
    EXPECT_EQ(programs.ProgramsUsingLib(QStringLiteral("L")), QStringList{"Intro/0/3"});
    EXPECT_TRUE(programs.ProgramsUsingLib(QStringLiteral("none")).isEmpty());

    RecordingProgress progress;
    programs.UpdateScenesWithLibrary(library, &progress);
    EXPECT_EQ(progress.Caption, QStringLiteral("Updating programs with the library scenes"));
    // The maximum counts every scene of every program (4 + 1 + 1), and one step is reported per
    // scene.
    EXPECT_EQ(progress.Max, 6);
    EXPECT_EQ(progress.Steps, (QStringList{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
    EXPECT_TRUE(progress.Finished);
    EXPECT_EQ(intro->GetScene(0)->Channel[1], 111);
    EXPECT_EQ(intro->GetScene(3)->Channel[1], 111);
    // Scene 2 keeps its own value because its link l does not match L.
    EXPECT_EQ(intro->GetScene(2)->Channel[1], 2);
    EXPECT_EQ(programs.GetProgram(QStringLiteral("Third"))->GetScene(0)->Channel[1], 222);

    RecordingProgress none;
    // An empty library never starts the progress window.
    programs.UpdateScenesWithLibrary(TTamorinProgram(), &none);
    EXPECT_EQ(none.Max, -1);
    programs.UpdateScenesWithLibrary(library); // without a progress window

    // The library value is changed first so the test can show that removing a link takes the
    // library's current values: scene 3 ends on 99. A name the library lacks changes nothing.
    library.GetScene(0)->Channel.Edit()[1] = 99;
    programs.RemoveLibName(QStringLiteral("X"), library); // not in the library: nothing
    EXPECT_EQ(intro->GetScene(0)->LibName, QStringLiteral("L"));
    programs.RemoveLibName(QStringLiteral("L"), library);
    EXPECT_TRUE(intro->GetScene(0)->LibName.isEmpty());
    EXPECT_TRUE(intro->GetScene(3)->LibName.isEmpty());
    EXPECT_EQ(intro->GetScene(3)->Channel[1], 99);
    EXPECT_EQ(intro->GetScene(2)->LibName, QStringLiteral("l"));

    programs.RenameLibName(QStringLiteral("M"), QStringLiteral("N"));
    EXPECT_EQ(programs.GetProgram(QStringLiteral("Third"))->GetScene(0)->LibName, QStringLiteral("N"));
}

} // namespace
