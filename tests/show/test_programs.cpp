/*
 * Tests a single TTamorinProgram: its role indices (start, stop, loop, active) and the per-scene
 * flags that mirror them, inserting, deleting and moving scenes, and stepping through scenes with
 * ClockCicle. It also covers transitions fading between neighbouring value scenes, XML reading and
 * writing, duplication, and block moves of channels across scenes. The run helper clocks a program
 * with the filter off and records the active index, time count, changed and ended after each tick,
 * and expectTicks compares such records tick by tick. The clock tests call Reset after building so
 * that the first tick starts on the start scene.
 */
#include "support/testsupport.h"

#include "show/classprogramscene.h"

#include <pugixml.hpp>

#include <sstream>
#include <vector>

namespace {

class Programs : public KorvaneTest {};

// Prints a node raw, without indentation, for exact string comparison.
std::string xmlOf(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

std::unique_ptr<TTamorinScene> valueScene(int time, std::initializer_list<std::pair<int, int>> values = {})
{
    auto s = std::make_unique<TTamorinScene>();
    s->SetSceneTime(time);
    for (auto [channel, value] : values)
        s->Channel.Edit()[channel] = static_cast<std::uint8_t>(value);
    return s;
}

// A value scene with its type switched to transition; it sets no channel of its own.
std::unique_ptr<TTamorinScene> transitionScene(int time)
{
    auto s = valueScene(time);
    s->SceneType = stTransition;
    return s;
}

// A program of n value scenes of the given run length, channel 1 = 10 * (position + 1).
void fill(TTamorinProgram& p, int n, int time)
{
    for (int i = 0; i < n; ++i)
        p.AddScene(valueScene(time, {{1, 10 * (i + 1)}}));
}

// State recorded after one clock: active scene index, time count within that scene, and the
// changed and ended flags of that tick.
struct Tick {
    int active;
    int count;
    bool changed;
    bool ended;
};

// Clocks p the given number of times into a fresh DMX array with useFilter off. changed and ended
// are new for each tick, and canChange and changeNow are passed through as given.
std::vector<Tick> run(TTamorinProgram& p, int ticks, bool canChange = true, bool changeNow = false)
{
    std::vector<Tick> result;
    TDMXArray dmx;
    for (int i = 0; i < ticks; ++i) {
        bool changed = false;
        bool ended = false;
        p.ClockCicle(dmx, changed, false, ended, canChange, changeNow);
        result.push_back({p.ActiveSceneIndex(), p.SceneTimeCount, changed, ended});
    }
    return result;
}

// Compares the sizes first, then every field of every tick, and labels failures with 1-based tick
// numbers.
void expectTicks(const std::vector<Tick>& got, const std::vector<Tick>& want, const char* label)
{
    ASSERT_EQ(got.size(), want.size()) << label;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].active, want[i].active) << label << ", tick " << i + 1;
        EXPECT_EQ(got[i].count, want[i].count) << label << ", tick " << i + 1;
        EXPECT_EQ(got[i].changed, want[i].changed) << label << ", tick " << i + 1;
        EXPECT_EQ(got[i].ended, want[i].ended) << label << ", tick " << i + 1;
    }
}

// Checks that each scene's four role flags are true exactly at the index the program reports for
// that role.
void expectRoleFlags(const TTamorinProgram& p)
{
    for (int i = 0; i < p.SceneCount(); ++i) {
        const TTamorinScene* s = p.GetScene(i);
        EXPECT_EQ(s->StartScene, i == p.StartSceneIndex()) << i;
        EXPECT_EQ(s->StopScene, i == p.StopSceneIndex()) << i;
        EXPECT_EQ(s->LoopScene, i == p.LoopSceneIndex()) << i;
        EXPECT_EQ(s->ActiveScene, i == p.ActiveSceneIndex()) << i;
    }
}

TEST_F(Programs, NewProgramAndFirstScene)
{
    TTamorinProgram p;
    EXPECT_EQ(p.SceneCount(), 0);
    EXPECT_EQ(p.StartSceneIndex(), -1);
    EXPECT_EQ(p.StopSceneIndex(), -1);
    EXPECT_EQ(p.LoopSceneIndex(), -1);
    EXPECT_EQ(p.ActiveSceneIndex(), -1);
    EXPECT_EQ(p.PlayCount, 0);
    EXPECT_EQ(p.NextScene(), nullptr);
    EXPECT_EQ(p.PriorScene(), nullptr);
    TDMXArray dmx;
    dmx.fill(4);
    bool changed = false, ended = false;
    // An empty program clocked with changeNow leaves the array and both flags untouched.
    p.ClockCicle(dmx, changed, false, ended, true, true);
    EXPECT_EQ(dmx[1], 4);
    EXPECT_FALSE(changed || ended);

    // Factor 10 turns a time of 50 into a run length of 55. The first scene added becomes the
    // start scene but not the active one.
    p.SetTimeFactor(10);
    TTamorinScene* first = p.AddScene(valueScene(50));
    EXPECT_EQ(first->RealTime, 55);
    EXPECT_EQ(p.StartScene(), first);
    EXPECT_EQ(p.StartSceneIndex(), 0);
    EXPECT_EQ(p.StopSceneIndex(), -1);
    EXPECT_EQ(p.ActiveSceneIndex(), -1);
    expectRoleFlags(p);
}

TEST_F(Programs, RoleSettersToggle)
{
    TTamorinProgram p;
    fill(p, 3, 2);
    TTamorinProgram other;
    fill(other, 1, 2);

    p.SetStartSceneIndex(2);
    EXPECT_EQ(p.StartSceneIndex(), 2);
    p.SetStartSceneIndex(2); // naming the start again moves it to the first scene
    EXPECT_EQ(p.StartSceneIndex(), 0);
    p.SetStartSceneIndex(0); // the first scene as start stays the start
    EXPECT_EQ(p.StartSceneIndex(), 0);
    // A scene from another program as start leaves the start on scene 0.
    p.SetStartScene(other.GetScene(0));
    EXPECT_EQ(p.StartSceneIndex(), 0);

    p.SetStopSceneIndex(2);
    EXPECT_EQ(p.StopSceneIndex(), 2);
    p.SetStopSceneIndex(2);
    EXPECT_EQ(p.StopSceneIndex(), -1);
    p.SetStopSceneIndex(1);
    p.SetStopScene(other.GetScene(0)); // a foreign scene counts as none: clears
    EXPECT_EQ(p.StopSceneIndex(), -1);

    p.SetLoopSceneIndex(1);
    EXPECT_EQ(p.LoopSceneIndex(), 1);
    // An index out of range clears the loop role rather than keeping 1.
    p.SetLoopSceneIndex(7);
    EXPECT_EQ(p.LoopSceneIndex(), -1);
    p.SetLoopSceneIndex(-1);
    EXPECT_EQ(p.LoopSceneIndex(), -1);
    p.SetLoopScene(p.GetScene(2));
    EXPECT_EQ(p.LoopScene(), p.GetScene(2));

    p.SetActiveSceneIndex(1);
    EXPECT_EQ(p.ActiveSceneIndex(), 1);
    // An index out of range leaves no active scene.
    p.SetActiveSceneIndex(9);
    EXPECT_EQ(p.ActiveScene(), nullptr);
    EXPECT_EQ(p.ActiveSceneIndex(), -1);
    p.SetActiveSceneIndex(2);
    expectRoleFlags(p);
}

TEST_F(Programs, DeletingScenes)
{
    {
        TTamorinProgram p;
        fill(p, 3, 2);
        p.SetStartSceneIndex(1);
        p.SetStopSceneIndex(1);
        p.SetLoopSceneIndex(1);
        // Deleting the scene that holds all three roles sends the start to the first scene and
        // clears stop and loop.
        p.DeleteScene(p.GetScene(1));
        EXPECT_EQ(p.SceneCount(), 2);
        EXPECT_EQ(p.StartSceneIndex(), 0);
        EXPECT_EQ(p.StopSceneIndex(), -1);
        EXPECT_EQ(p.LoopSceneIndex(), -1);
        p.DeleteScene(p.GetScene(0)); // the start, also the first scene
        EXPECT_EQ(p.StartSceneIndex(), 0);
        EXPECT_EQ(p.GetScene(0)->Channel[1], 30);
        p.DeleteScene(p.GetScene(0));
        EXPECT_EQ(p.StartScene(), nullptr);
        EXPECT_EQ(p.StartSceneIndex(), -1);
        // null and a scene from another program change nothing, and the other program keeps its
        // scene.
        p.DeleteScene(nullptr);
        TTamorinProgram other;
        fill(other, 1, 2);
        p.DeleteScene(other.GetScene(0));
        EXPECT_EQ(other.SceneCount(), 1);
    }
    {
        // Deleting the active scene: the next tick activates the first scene with the count as it was.
        TTamorinProgram p;
        fill(p, 3, 3);
        p.Reset();
        run(p, 4); // scene 1, count 1
        ASSERT_EQ(p.ActiveSceneIndex(), 1);
        p.DeleteScene(p.ActiveScene());
        EXPECT_EQ(p.ActiveScene(), nullptr);
        EXPECT_EQ(p.ActiveSceneIndex(), -1);
        // The first tick after the deletion reports no change, even though scene 0 becomes active.
        expectTicks(run(p, 2), {{0, 2, false, false}, {0, 3, false, false}}, "after deleting the active scene");
    }
    {
        // The active position follows its scene when a scene before it goes.
        TTamorinProgram p;
        fill(p, 3, 2);
        p.SetActiveSceneIndex(2);
        p.DeleteScene(p.GetScene(0));
        EXPECT_EQ(p.ActiveSceneIndex(), 1);
        EXPECT_EQ(p.NextScene(), p.GetScene(0));
        expectRoleFlags(p);
    }
}

TEST_F(Programs, InsertingAndMovingScenes)
{
    TTamorinProgram p;
    fill(p, 2, 2);
    p.SetActiveSceneIndex(1);
    // Inserting at 0 shifts the active scene from 1 to 2.
    TTamorinScene* a = p.AddSceneAtPosition(valueScene(1, {{1, 99}}), 0);
    EXPECT_EQ(p.GetSceneIndex(a), 0);
    EXPECT_EQ(p.ActiveSceneIndex(), 2);
    EXPECT_EQ(p.StartSceneIndex(), 1); // the start stays on its scene
    // Positions are clamped: -4 inserts at the front and 100 at the end.
    TTamorinScene* b = p.AddSceneAtPosition(valueScene(1), -4);
    EXPECT_EQ(p.GetSceneIndex(b), 0);
    TTamorinScene* c = p.AddSceneAtPosition(valueScene(1), 100);
    EXPECT_EQ(p.GetSceneIndex(c), p.SceneCount() - 1);

    TTamorinScene* d = p.AddSceneAfter(valueScene(1), a);
    EXPECT_EQ(p.GetSceneIndex(d), 2);
    TTamorinProgram other;
    fill(other, 1, 2);
    auto orphan = valueScene(1);
    // A reference scene from another program refuses the insert and leaves the pointer with the
    // caller.
    EXPECT_EQ(p.AddSceneAfter(std::move(orphan), other.GetScene(0)), nullptr);
    EXPECT_NE(orphan, nullptr); // not taken over
    const int before = p.SceneCount();

    // A move fails at either end of the list and for a scene from another program.
    EXPECT_FALSE(p.MoveSceneLeft(p.GetScene(0)));
    EXPECT_FALSE(p.MoveSceneRight(p.GetScene(before - 1)));
    EXPECT_FALSE(p.MoveSceneLeft(other.GetScene(0)));
    TTamorinScene* active = p.ActiveScene();
    const int at = p.ActiveSceneIndex();
    // Moving the active scene carries the active index with it.
    EXPECT_TRUE(p.MoveSceneLeft(active));
    EXPECT_EQ(p.ActiveSceneIndex(), at - 1);
    EXPECT_TRUE(p.MoveSceneRight(active));
    EXPECT_EQ(p.ActiveSceneIndex(), at);
    EXPECT_EQ(p.SceneCount(), before);
    expectRoleFlags(p);
    // Every scene here is a value scene, so this count equals SceneCount.
    EXPECT_EQ(p.GetValueScenesCount(), before);

    // Appending keeps every role on its scene and gives the new scene none.
    p.SetStopSceneIndex(1);
    p.SetLoopSceneIndex(2);
    const int start = p.StartSceneIndex();
    TTamorinScene* e = p.AddScene(valueScene(1));
    EXPECT_EQ(p.GetSceneIndex(e), before);
    EXPECT_EQ(p.StartSceneIndex(), start);
    EXPECT_EQ(p.StopSceneIndex(), 1);
    EXPECT_EQ(p.LoopSceneIndex(), 2);
    EXPECT_EQ(p.ActiveSceneIndex(), at);
    expectRoleFlags(p);
}

TEST_F(Programs, NextAndPriorScene)
{
    TTamorinProgram p;
    fill(p, 3, 2);
    EXPECT_EQ(p.NextScene(), p.GetScene(0)); // no active scene
    p.SetActiveSceneIndex(2);
    // From the last scene, with no loop scene set, next wraps to the first.
    EXPECT_EQ(p.NextScene(), p.GetScene(0));
    p.SetLoopSceneIndex(1);
    // With a loop scene set, the scene after the last is the loop scene; the prior scene of 2 is
    // 1.
    EXPECT_EQ(p.NextScene(), p.GetScene(1));
    EXPECT_EQ(p.PriorScene(), p.GetScene(1));
    p.SetActiveSceneIndex(0);
    EXPECT_EQ(p.PriorScene(), p.GetScene(2)); // the loop scene plays no part here
}

TEST_F(Programs, ClockStepsScenesAndRoles)
{
    // Three scenes of 2 ticks each. changed is true on each tick where a new scene starts, and
    // ended is true only on the tick that wraps to scene 0.
    const std::vector<Tick> plain = {{0, 1, false, false}, {0, 2, false, false}, {1, 1, true, false},
                                     {1, 2, false, false}, {2, 1, true, false},  {2, 2, false, false},
                                     {0, 1, true, true},   {0, 2, false, false}};
    {
        TTamorinProgram p;
        fill(p, 3, 2);
        p.Reset();
        expectTicks(run(p, 8), plain, "no roles");
    }
    {
        TTamorinProgram p;
        fill(p, 3, 2);
        // With loop at 1, ticks 7 and 8 return to scene 1 rather than 0, and no tick ends the
        // program.
        p.SetLoopSceneIndex(1);
        p.Reset();
        auto got = run(p, 12);
        expectTicks({got.begin() + 6, got.begin() + 8}, {{1, 1, true, false}, {1, 2, false, false}}, "loop");
        for (const Tick& t : got)
            EXPECT_FALSE(t.ended);
    }
    {
        TTamorinProgram p;
        fill(p, 3, 2);
        p.SetLoopSceneIndex(0); // looping to the first scene is an end
        p.Reset();
        expectTicks(run(p, 8), plain, "loop on the first scene");
    }
    {
        TTamorinProgram p;
        fill(p, 3, 2);
        // With stop at 1, from the fourth tick on the program stays on scene 1 with count 2 and no
        // change.
        p.SetStopSceneIndex(1);
        p.Reset();
        auto got = run(p, 10);
        for (std::size_t i = 3; i < got.size(); ++i) {
            EXPECT_EQ(got[i].active, 1);
            EXPECT_EQ(got[i].count, 2);
            EXPECT_FALSE(got[i].changed);
        }
    }
    {
        TTamorinProgram p;
        fill(p, 3, 2);
        // The program starts on scene 2, and leaving it wraps to scene 0 as an end.
        p.SetStartSceneIndex(2);
        p.Reset();
        expectTicks(run(p, 3), {{2, 1, false, false}, {2, 2, false, false}, {0, 1, true, true}}, "start scene");
    }
    {
        TTamorinProgram p;
        fill(p, 1, 2);
        p.Reset();
        expectTicks(run(p, 4), {{0, 1, false, false}, {0, 2, false, false}, {0, 1, true, true}, {0, 2, false, false}},
                    "single scene ends on every change");
    }
    {
        TTamorinProgram p;
        fill(p, 3, 2);
        p.Reset();
        // With canChange false the program stays on scene 0, and the count stops at the run length
        // 2.
        auto got = run(p, 5, false);
        for (const Tick& t : got)
            EXPECT_EQ(t.active, 0);
        EXPECT_EQ(got.back().count, 2);
        // changeNow moves on at every tick and restarts the count at 1.
        expectTicks(run(p, 2, true, true), {{1, 1, true, false}, {2, 1, true, false}}, "change now");
        p.SetStopSceneIndex(2);
        // A stop scene holds even against changeNow; only its count advances, to 2.
        expectTicks(run(p, 1, true, true), {{2, 2, false, false}}, "change now on the stop scene");
    }
}

TEST_F(Programs, TransitionFadesBetweenItsNeighbours)
{
    // A (ch1 = 100, 2 ticks), T (5 ticks), B (ch1 = 0, 3 ticks); the caller never clears DMX.
    struct Case {
        const char* label;
        const char* filter;
        bool useFilter;
        std::vector<int> ch1;
    } cases[] = {
        {"greater-than-0 off", "0;1;;;0;", true, {100, 100, 75, 50, 25, 0, 0, 0, 0, 0, 100}},
        {"greater-than-0 on, continuous", "0;1;;;1;", false, {100, 100, 75, 50, 25, 25, 25, 0, 0, 0, 100}},
        {"greater-than-0 on, parallel", "0;1;;;1;", true, {100, 100, 75, 50, 25, 25, 25, 25, 25, 25, 100}},
    };
    // Channel 1 fades from 100 to 0 in steps of 25 over the transition's first four counts. With
    // greater-than-0 off the 0 is written; with it on, the fade stops at 25. B's 0 then lands with
    // useFilter false but not with useFilter true.
    for (const Case& c : cases) {
        TTamorinProgram p;
        p.AddScene(valueScene(2, {{1, 100}}));
        p.AddScene(transitionScene(5));
        p.AddScene(valueScene(3));
        p.Filter.SetAsText(QString::fromLatin1(c.filter));
        p.Reset();
        TDMXArray dmx;
        for (std::size_t i = 0; i < c.ch1.size(); ++i) {
            bool changed = false, ended = false;
            p.ClockCicle(dmx, changed, c.useFilter, ended, true, false);
            EXPECT_EQ(dmx[1], c.ch1[i]) << c.label << ", tick " << i + 1;
        }
    }
}

TEST_F(Programs, ShortAndShortenedTransitionsLandOnTheirTarget)
{
    auto clock = [](TTamorinProgram& p, TDMXArray& dmx) {
        bool changed = false, ended = false;
        p.ClockCicle(dmx, changed, true, ended, true, false);
        return static_cast<int>(dmx[1]);
    };
    {
        // A transition of one tick has no tick left to divide by: it takes the next scene's values.
        TTamorinProgram p;
        p.AddScene(valueScene(1, {{1, 100}}));
        p.AddScene(transitionScene(1));
        p.AddScene(valueScene(1, {{1, 40}}));
        p.Filter.SetAsText(QStringLiteral("0;1;;;0;"));
        p.Reset();
        TDMXArray dmx;
        std::vector<int> ch1;
        for (int i = 0; i < 4; ++i)
            ch1.push_back(clock(p, dmx));
        // 100 from the first scene, 40 on the transition's single tick, 40 from the last scene,
        // then the wrap back to 100.
        EXPECT_EQ(ch1, (std::vector<int>{100, 40, 40, 100}));
    }
    {
        // The time factor drops while a stop-scene transition fades: its count passes the
        // new run length, no tick remains, and the fade lands without a wrap.
        for (int factor : {-80, -95}) {
            TTamorinProgram p;
            p.AddScene(valueScene(2, {{1, 100}}));
            p.AddScene(transitionScene(10));
            p.AddScene(valueScene(2, {{1, 0}}));
            // The transition is the stop scene, so after landing the program stays on it.
            p.SetStopSceneIndex(1);
            p.Filter.SetAsText(QStringLiteral("0;1;;;0;"));
            p.Reset();
            TDMXArray dmx;
            // Four ticks: A's two, then counts 1 and 2 of the 10-tick fade from 100 to 0, which
            // give 89 and 78. After the drop, the next tick already shows 0.
            std::vector<int> ch1;
            for (int i = 0; i < 4; ++i)
                ch1.push_back(clock(p, dmx));
            p.SetTimeFactor(factor); // run length 2 (count 2) or 1 (count above it)
            for (int i = 0; i < 3; ++i)
                ch1.push_back(clock(p, dmx));
            EXPECT_EQ(ch1, (std::vector<int>{100, 100, 89, 78, 0, 0, 0})) << factor;
            EXPECT_EQ(p.ActiveSceneIndex(), 1);
        }
    }
}

TEST_F(Programs, TransitionOnlyAndTransitionAtTheLoop)
{
    {
        // A lone transition has no value scene on either side.
        TTamorinProgram p;
        p.AddScene(transitionScene(3));
        p.Filter.SetAsText(QStringLiteral("0;1;;;0;"));
        p.Reset();
        TDMXArray dmx;
        dmx.fill(60);
        bool changed = false, ended = false;
        p.ClockCicle(dmx, changed, true, ended, true, false);
        EXPECT_EQ(dmx, TDMXArray()); // fades from 0 to 0
    }
    {
        TTamorinProgram p;
        p.AddScene(transitionScene(3));
        p.Filter.SetAsText(QString()); // covers no channel
        p.Reset();
        TDMXArray dmx;
        dmx.fill(60);
        bool changed = false, ended = false;
        p.ClockCicle(dmx, changed, true, ended, true, false);
        EXPECT_EQ(dmx[1], 60);
    }
    {
        // V0 (10), T (loop scene), V2 (30): going round, T starts from V0, the scene before it.
        TTamorinProgram p;
        p.AddScene(valueScene(1, {{1, 10}}));
        p.AddScene(transitionScene(3));
        p.AddScene(valueScene(1, {{1, 30}}));
        p.SetLoopSceneIndex(1);
        p.Filter.SetAsText(QStringLiteral("0;1;;;0;"));
        p.Reset();
        TDMXArray dmx;
        std::vector<int> ch1;
        for (int i = 0; i < 6; ++i) {
            bool changed = false, ended = false;
            p.ClockCicle(dmx, changed, true, ended, true, false);
            ch1.push_back(dmx[1]);
        }
        // V0 gives 10; T's three counts give 20, 30 and 30; V2 gives 30. Back on T, its first
        // count is 20 again, halfway from V0 to V2.
        EXPECT_EQ(ch1, (std::vector<int>{10, 20, 30, 30, 30, 20}));
        EXPECT_EQ(p.ActiveSceneIndex(), 1);
    }
}

TEST_F(Programs, ElementRoundTrip)
{
    TTamorinProgram p;
    p.ProgramName = QStringLiteral("Chase 1");
    p.AddScene(valueScene(2, {{1, 100}}))->SceneName = QStringLiteral("up");
    p.AddScene(transitionScene(5))->LibName = QStringLiteral("lib");
    p.AddScene(valueScene(3, {{2, 50}}));
    p.SetStopSceneIndex(2);
    p.PlayCount = 4;
    pugi::xml_document doc;
    // The written form has one scene element per scene. The transition writes an empty value, and
    // scenename and libname appear only where they are set.
    p.GetXML(doc);
    EXPECT_EQ(xmlOf(doc.first_child()),
              "<program name=\"Chase 1\"><scenes><scene value=\"64\" type=\"0\" time=\"2\" scenename=\"up\"/>"
              "<scene value=\"\" type=\"1\" time=\"5\" libname=\"lib\"/>"
              "<scene value=\"0032\" type=\"0\" time=\"3\"/></scenes></program>");

    TTamorinProgram back;
    back.SetTimeFactor(100);
    // Reading makes the first scene the start but does not bring back the stop scene. The reading
    // program's factor of 100 turns a time of 3 into 6.
    back.Define(doc.first_child());
    EXPECT_EQ(back.ProgramName, QStringLiteral("Chase 1"));
    ASSERT_EQ(back.SceneCount(), 3);
    EXPECT_EQ(back.StartSceneIndex(), 0);
    EXPECT_EQ(back.StopSceneIndex(), -1);
    EXPECT_EQ(back.GetScene(2)->RealTime, 6); // the program's factor reaches every scene read
    pugi::xml_document again;
    back.GetXML(again);
    // Writing the read program again must give the same XML.
    EXPECT_EQ(xmlOf(again.first_child()), xmlOf(doc.first_child()));
}

TEST_F(Programs, ReadingMalformedElements)
{
    struct Case {
        const char* xml;
        const char* name;
        int scenes;
    } cases[] = {
        {"<program name='A'><scenes><!-- one --><scene/>\n  <?pi?><scene/>text</scenes></program>", "A", 2},
        {"<program name='B'/>", "B", 0},
        {"<program><SCENES><scene/></SCENES><scenes><scene/><scene/></scenes></program>", "", 1},
        {"<program name='C'><other><scene/></other><scenes><anything/></scenes></program>", "C", 1},
    };
    // Each case gives the name and scene count that reading the element must produce. Comments,
    // processing instructions and text inside the scenes are not counted.
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml, pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                               pugi::parse_ws_pcdata)) << c.xml;
        // Five scenes and a stop scene beforehand: Define must replace both, leaving the stop role
        // clear and the start on scene 0 whenever a scene was read.
        TTamorinProgram p;
        fill(p, 5, 2);
        p.SetStopSceneIndex(3);
        p.Define(doc.first_child());
        EXPECT_EQ(p.ProgramName, QString::fromLatin1(c.name)) << c.xml;
        EXPECT_EQ(p.SceneCount(), c.scenes) << c.xml;
        EXPECT_EQ(p.StopSceneIndex(), -1) << c.xml;
        EXPECT_EQ(p.StartSceneIndex(), c.scenes > 0 ? 0 : -1) << c.xml;
    }
}

TEST_F(Programs, DuplicateCopiesScenesNameAndFilter)
{
    TDeviceList devices;
    TTamorinProgram p;
    p.ProgramName = QStringLiteral("P");
    p.PlayCount = 3;
    fill(p, 3, 2);
    p.GetScene(1)->SceneName = QStringLiteral("name");
    p.SetStopSceneIndex(1);
    p.SetLoopSceneIndex(2);
    p.SetStartSceneIndex(2);
    p.Filter.SetAsText(QStringLiteral("1;0;X;;1;"));
    TTamorinProgram dest(&devices, nullptr);
    dest.SetTimeFactor(50);
    // dest's factor 50 turns a time of 2 into a run length of 3 in the copy. Scene names and the
    // stop, loop and start roles are not carried over, but the filter text is.
    p.Duplicate(&dest);
    EXPECT_EQ(dest.ProgramName, QStringLiteral("P"));
    EXPECT_EQ(dest.PlayCount, 3);
    ASSERT_EQ(dest.SceneCount(), 3);
    EXPECT_EQ(dest.GetScene(2)->Channel[1], 30);
    EXPECT_EQ(dest.GetScene(2)->RealTime, 3);
    EXPECT_TRUE(dest.GetScene(1)->SceneName.isEmpty());
    EXPECT_EQ(dest.StartSceneIndex(), 0);
    EXPECT_EQ(dest.StopSceneIndex(), -1);
    EXPECT_EQ(dest.LoopSceneIndex(), -1);
    EXPECT_EQ(dest.Filter.FAsText, QStringLiteral("1;0;X;;1;"));
    EXPECT_EQ(dest.Filter.WDeviceList, &devices);
    // A call with a null destination must return without failing.
    p.Duplicate(nullptr);
}

TEST_F(Programs, ChannelBlocks)
{
    struct Case {
        const char* label;
        bool move;
        int origin, dest, count;
        std::vector<std::pair<int, int>> expected; // channel, value
    } cases[] = {
        {"move 1-4 to 3", true, 1, 3, 4, {{1, 0}, {2, 0}, {3, 10}, {4, 20}, {5, 30}, {6, 40}}},
        {"move 1-4 to 11", true, 1, 11, 4, {{1, 0}, {4, 0}, {11, 10}, {14, 40}}},
        {"duplicate 1-4 to 3", false, 1, 3, 4, {{1, 10}, {2, 20}, {3, 10}, {4, 20}, {5, 10}, {6, 20}}},
        {"move across the top", true, 1, 4094, 4, {{1, 0}, {4, 0}, {4094, 10}, {4095, 20}, {4096, 30}}},
        {"duplicate from below 1", false, -1, 100, 4, {{100, 0}, {101, 0}, {102, 10}, {103, 20}}},
        {"huge numbers", true, 2147483647, -2147483647 - 1, 2147483647, {{1, 10}, {4, 40}}},
        {"negative count", false, 1, 3, -1, {{3, 30}}},
    };
    // Both scenes start with channels 1-4 set to 10, 20, 30, 40. Moving clears the source channels
    // the destination does not cover. Duplicating within an overlap copies from low to high, so
    // 1-4 onto 3 repeats 10, 20. Channels past 4096 are dropped, channels below 1 read as 0, and
    // huge or negative arguments leave the scenes unchanged.
    for (const Case& c : cases) {
        TTamorinProgram p;
        p.AddScene(valueScene(1, {{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
        p.AddScene(valueScene(1, {{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
        const int n = c.move ? p.ChangeSceneChannel(c.origin, c.dest, c.count)
                             : p.DuplicateSceneChannel(c.origin, c.dest, c.count);
        // The return value is the number of scenes touched; here that is both scenes.
        EXPECT_EQ(n, 2) << c.label;
        for (auto [channel, value] : c.expected) {
            EXPECT_EQ(p.GetScene(0)->Channel[channel], value) << c.label << " ch" << channel;
            EXPECT_EQ(p.GetScene(1)->Channel[channel], value) << c.label << " ch" << channel;
        }
    }

    TTamorinProgram p;
    // MaxChannelUse gives one more than the highest offset from the first channel at which a scene
    // has a nonzero value within the count. From 10, the value on 12 gives 3; from 4090, the value
    // on 4096 gives 7. An empty program or a negative count gives 0.
    EXPECT_EQ(p.MaxChannelUse(10, 5), 0);
    p.AddScene(valueScene(1, {{10, 1}}));
    p.AddScene(valueScene(1, {{12, 1}, {4096, 1}}));
    EXPECT_EQ(p.MaxChannelUse(10, 5), 3);
    EXPECT_EQ(p.MaxChannelUse(4090, 100), 7);
    EXPECT_EQ(p.MaxChannelUse(-5, 20), 18); // channels below 1 are skipped, offsets still count from -5
    EXPECT_EQ(p.MaxChannelUse(-5, 16), 16);
    EXPECT_EQ(p.MaxChannelUse(1, -3), 0);
}

} // namespace
