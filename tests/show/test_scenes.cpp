/*
 * Tests TTamorinScene, which holds the channel values of one scene. The scene time and the time
 * factor combine into the run length RealTime. A transition scene moves each channel from
 * StartDMXValues towards Channel tick by tick, with FadeWait pausing channels whose change is
 * small. Each transition is driven by calling ProcessTransitionDMX on one scene with counts 1, 2,
 * 3…, since the scene keeps its running values and per-channel delays between calls. Further tests
 * cover value scenes written through a TFilter, the XML element a scene writes and reads, the
 * defaults used for malformed attributes, and which fields copies and duplicates take from their
 * source.
 */
#include "support/testsupport.h"

#include "show/classprogramscene.h"

#include <pugixml.hpp>

#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace {

class Scenes : public KorvaneTest {};

// Only elements are printed here, so no declaration appears despite the raw flags alone.
std::string xmlOf(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Builds the filter used for whole-universe tests; with greaterThan0 it keeps zero values out, as
// ValueSceneWithAndWithoutFilter checks.
TFilter allChannels(bool greaterThan0)
{
    TFilter f;
    f.SetAsText(greaterThan0 ? QStringLiteral("0;1;;;1;") : QStringLiteral("0;1;;;0;"));
    return f;
}

TEST_F(Scenes, NewScene)
{
    TTamorinScene s;
    EXPECT_EQ(s.SceneType, stValue);
    EXPECT_EQ(s.SceneTime(), 50);
    EXPECT_EQ(s.TimeFactor(), 0);
    EXPECT_EQ(s.RealTime, 50);
    EXPECT_EQ(s.Channel, TDMXArray());
    EXPECT_FALSE(s.StartScene || s.StopScene || s.LoopScene || s.ActiveScene);
    EXPECT_TRUE(s.LibName.isEmpty() && s.SceneName.isEmpty());
}

TEST_F(Scenes, RunLengthUnderTimeFactor)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t time, factor, sceneTime, realTime;
    } cases[] = {
        {50, 0, 50, 50},    {50, 10, 50, 55},   {50, -50, 50, 25},  {50, -100, 50, 1}, {50, -150, 50, 1},
        {50, 100, 50, 100}, {7, 15, 7, 8},      {15, -90, 15, 1},   {25, 16, 25, 29},  {100, -71, 100, 29},
        {0, 0, 1, 1},       {-3, 0, 1, 1},      {1, 900, 1, 10},    {3, -34, 3, 1},    {kMax, 0, kMax, kMax},
        {kMax, 900, kMax, kMax}, {kMax, -99, kMax, kMax / 100}, {50, std::numeric_limits<std::int32_t>::min(), 50, 1},
        {50, kMax, 50, 1073741873},
    };
    // Both orders of setting time and factor must agree, so each setter recomputes RealTime from
    // both values.
    for (const Case& c : cases) {
        TTamorinScene timeFirst;
        timeFirst.SetSceneTime(c.time);
        timeFirst.SetTimeFactor(c.factor);
        TTamorinScene factorFirst;
        factorFirst.SetTimeFactor(c.factor);
        factorFirst.SetSceneTime(c.time);
        for (const TTamorinScene* s : {&timeFirst, &factorFirst}) {
            EXPECT_EQ(s->SceneTime(), c.sceneTime) << c.time << " " << c.factor;
            EXPECT_EQ(s->RealTime, c.realTime) << c.time << " " << c.factor;
        }
        // The free function gives the same run length from the stored time and the factor.
        EXPECT_EQ(SceneRunLength(c.sceneTime, c.factor), c.realTime);
    }
}

TEST_F(Scenes, FadeWaitFollowsTheStoredStep)
{
    // The double nearest to d/r decides: 0.1 lies above one tenth, so 1/0.1 truncates to 9.
    struct Case {
        std::int32_t d, r, wait;
    } cases[] = {
        {1, 5, 4},    {1, 8, 8},     {1, 10, 9},    {1, 11, 10},   {1, 12, 12},   {1, 13, 12}, {1, 20, 19},
        {1, 22, 21},  {1, 25, 24},   {1, 26, 25},   {2, 10, 4},    {2, 20, 9},    {2, 26, 12}, {3, 10, 3},
        {2, 3, 1},    {1, 2, 2},     {254, 255, 1}, {7, 100, 14},  {1, 4323, 4323}, {1, 8193, 8193},
        {17, 2000000173, 117647069}, {1, 2147483647, 2147483647},
        // Outside the slow-step range there is no wait.
        {0, 10, 0},   {5, 5, 0},     {6, 5, 0},     {-1, 10, 0},
    };
    // Large ratios stay exact: with d 1 and r 2147483647 the wait is r itself.
    for (const Case& c : cases)
        EXPECT_EQ(FadeWait(c.d, c.r), c.wait) << c.d << "/" << c.r;
}

TEST_F(Scenes, TransitionTickByTick)
{
    struct Case {
        const char* label;
        int from, to, realTime;
        std::vector<int> ticks; // channel value after each tick, counts 1..
    } cases[] = {
        {"0 to 100 over 11", 0, 100, 11, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}},
        {"0 to 100 over 4 truncates", 0, 100, 4, {33, 66, 100, 100}},
        {"0 to 2 over 21 waits 9", 0, 2, 21, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"0 to 3 over 11", 0, 3, 11, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3}},
        {"3 to 0 over 11", 3, 0, 11, {2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0}},
        {"0 to 255 over 2", 0, 255, 2, {255, 255}},
        {"255 to 0 over 2", 255, 0, 2, {0, 0}},
        {"100 to 0 over 5", 100, 0, 5, {75, 50, 25, 0, 0}},
        {"0 to 50 over 5", 0, 50, 5, {12, 24, 37, 50, 50}},
        {"run length 1 lands at once", 0, 200, 1, {200}},
        {"run length 1 downwards", 200, 7, 1, {7}},
        {"no difference", 40, 40, 3, {40, 40, 40}},
    };
    const TFilter filter = allChannels(false);
    for (const Case& c : cases) {
        TTamorinScene t;
        t.SceneType = stTransition;
        t.SetSceneTime(c.realTime);
        t.StartDMXValues[7] = static_cast<std::uint8_t>(c.from);
        t.Channel.Edit()[7] = static_cast<std::uint8_t>(c.to);
        TDMXArray dmx;
        for (std::size_t tick = 0; tick < c.ticks.size(); ++tick) {
            // The scene stores its running value between calls, so the counts must rise from 1 on
            // the same object.
            t.ProcessTransitionDMX(dmx, static_cast<std::int32_t>(tick + 1), filter);
            EXPECT_EQ(dmx[7], c.ticks[tick]) << c.label << ", tick " << tick + 1;
        }
    }
}

TEST_F(Scenes, FadeCutShortLandsOnItsTarget)
{
    const TFilter filter = allChannels(false);
    for (int factor : {-70, -100}) {
        TTamorinScene t;
        t.SceneType = stTransition;
        t.SetSceneTime(10);
        t.Channel.Edit()[1] = 100;
        t.StartDMXValues[2] = 200;
        t.Channel.Edit()[3] = 1; // a slow channel with a wait pending
        TDMXArray dmx;
        for (int count = 1; count <= 3; ++count)
            t.ProcessTransitionDMX(dmx, count, filter);
        // After three of the ten ticks, channel 1 has risen by 100/9 = 11, then 89/8 = 11, then
        // 78/7 = 11, reaching 33. Channel 2 has fallen from 200 the same way to 134. Channel 3
        // took its single step at once and is now waiting.
        EXPECT_EQ(dmx[1], 33);
        EXPECT_EQ(dmx[2], 134);
        EXPECT_EQ(dmx[3], 1);
        // The slow channel gets a new target while its wait is pending.
        t.Channel.Edit()[3] = 2;
        // The run length drops below the count: no tick remains.
        t.SetTimeFactor(factor);
        ASSERT_LE(t.RealTime, 3);
        // With no tick left, every channel jumps to its target, the waiting channel included, and
        // its pending delay is cleared.
        t.ProcessTransitionDMX(dmx, 4, filter);
        EXPECT_EQ(dmx[1], 100) << factor;
        EXPECT_EQ(dmx[2], 0) << factor;
        EXPECT_EQ(dmx[3], 2) << factor;
        EXPECT_EQ(t.ChannelDelay[3], 0) << factor;
    }
}

TEST_F(Scenes, TransitionWritesOnlyItsFilterChannels)
{
    TFilter filter;
    TDeviceList devices;
    devices.push_back(std::make_unique<TDevice>());
    devices[0]->DeviceName = QStringLiteral("Par");
    devices[0]->StartChannel = 5;
    devices[0]->ChannelCount = 2;
    // The filter text selects the device named Par, so the filter needs this list, and the list
    // must stay alive while the filter is in use. The device covers channels 5 and 6, the only
    // ones written below.
    filter.WDeviceList = &devices;
    filter.SetAsText(QStringLiteral("0;0;Par;;0;"));

    TTamorinScene t;
    t.SceneType = stTransition;
    // A run length of 2 lands every channel at tick 1, so written and skipped channels are easy to
    // tell apart.
    t.SetSceneTime(2);
    t.Channel.fill(90);
    TDMXArray dmx;
    dmx.fill(3);
    t.ProcessTransitionDMX(dmx, 1, filter);
    EXPECT_EQ(dmx[4], 3);
    EXPECT_EQ(dmx[5], 90);
    EXPECT_EQ(dmx[6], 90);
    EXPECT_EQ(dmx[7], 3);
    EXPECT_EQ(t.StartDMXValues[7], 90); // the running value moves, only the output is filtered
}

TEST_F(Scenes, ValueSceneWithAndWithoutFilter)
{
    TTamorinScene s;
    s.Channel.Edit()[1] = 10;
    TDMXArray dmx;
    dmx.fill(9);
    // With the last argument true the filter decides what is written; with false every channel is
    // copied regardless of it.
    s.ProcessValueDMX(dmx, allChannels(true), true);
    EXPECT_EQ(dmx[1], 10);
    EXPECT_EQ(dmx[2], 9); // greater-than-0 lets no zero through
    s.ProcessValueDMX(dmx, allChannels(true), false);
    EXPECT_EQ(dmx, s.Channel); // every channel, zeros included
}

TEST_F(Scenes, Element)
{
    TTamorinScene s;
    s.Channel.Edit()[3] = 10;
    pugi::xml_document doc;
    s.GetXML(doc);
    // Channels are written as two hex digits each, up to the last non-zero channel, so channel 3
    // at 10 gives 00000A. Type and time are written as numbers, and empty names are left out.
    EXPECT_EQ(xmlOf(doc.first_child()), "<scene value=\"00000A\" type=\"0\" time=\"50\"/>");

    TTamorinScene empty;
    empty.SceneType = stTransition;
    empty.SetSceneTime(7);
    empty.LibName = QStringLiteral("Blue sky");
    empty.SceneName = QStringLiteral("Intro é");
    pugi::xml_document doc2;
    empty.GetXML(doc2);
    // A scene with no channel set writes an empty value, and the names are written as UTF-8, with
    // é as the bytes C3 A9.
    EXPECT_EQ(xmlOf(doc2.first_child()),
              "<scene value=\"\" type=\"1\" time=\"7\" libname=\"Blue sky\" scenename=\"Intro \xC3\xA9\"/>");

    // write, read, write gives the same bytes
    TTamorinScene back;
    back.Define(doc2.first_child());
    pugi::xml_document doc3;
    back.GetXML(doc3);
    EXPECT_EQ(xmlOf(doc3.first_child()), xmlOf(doc2.first_child()));
}

TEST_F(Scenes, ReadingMalformedElements)
{
    const std::string longName(300, 'L');
    struct Case {
        std::string xml;
        TSceneType type;
        int time;
        int channel1;
        int libNameLength;
    } cases[] = {
        {"<scene/>", stValue, 50, 0, 0},
        {"<scene type='2'/>", stTransition, 50, 0, 0},
        {"<scene type='1'/>", stTransition, 50, 0, 0},
        {"<scene type='-1'/>", stTransition, 50, 0, 0},
        {"<scene type='x'/>", stValue, 50, 0, 0},
        {"<scene type='0'/>", stValue, 50, 0, 0},
        {"<scene type='99999999999'/>", stValue, 50, 0, 0},
        {"<scene time='0'/>", stValue, 1, 0, 0},
        {"<scene time='-5'/>", stValue, 1, 0, 0},
        {"<scene time='abc'/>", stValue, 1, 0, 0},
        {"<scene time=''/>", stValue, 1, 0, 0},
        {"<scene time='99999999999'/>", stValue, 1, 0, 0},
        {"<scene time='2147483647'/>", stValue, 2147483647, 0, 0},
        {"<scene value='FF'/>", stValue, 50, 255, 0},
        {"<scene value='0a'/>", stValue, 50, 10, 0},
        {"<scene value='FFF'/>", stValue, 50, 0, 0},
        {"<scene value='" + std::string(8194, 'F') + "'/>", stValue, 50, 0, 0},
        {"<scene libname='" + longName + "' scenename='" + longName + "'/>", stValue, 50, 0, 255},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml.c_str())) << c.xml;
        TTamorinScene s;
        s.Channel.Edit()[1] = 77;
        s.Define(doc.first_child());
        EXPECT_EQ(s.SceneType, c.type) << c.xml.substr(0, 60);
        EXPECT_EQ(s.SceneTime(), c.time) << c.xml.substr(0, 60);
        EXPECT_EQ(s.Channel[1], c.channel1) << c.xml.substr(0, 60);
        EXPECT_EQ(s.LibName.size(), c.libNameLength) << c.xml.substr(0, 60);
        EXPECT_EQ(s.SceneName.size(), c.libNameLength) << c.xml.substr(0, 60);
    }
}

TEST_F(Scenes, DefineAndDuplicateKeepTheTargetsTimeFactor)
{
    pugi::xml_document doc;
    doc.load_string("<scene value='05' type='1' time='50' libname='L' scenename='N'/>");
    TTamorinScene s;
    s.SetTimeFactor(20);
    s.Define(doc.first_child());
    // Define keeps the factor 20 already set, so time 50 runs 50 × 120 / 100 = 60.
    EXPECT_EQ(s.RealTime, 60);

    TTamorinScene dest;
    dest.SetTimeFactor(20);
    TTamorinScene source;
    source.SetTimeFactor(-50);
    source.SetSceneTime(7);
    source.Channel.Edit()[2] = 4;
    source.SceneType = stTransition;
    source.LibName = QStringLiteral("lib");
    source.SceneName = QStringLiteral("name");
    // Duplicate copies time, channels and type into dest but not the names; dest keeps its own
    // factor.
    source.Duplicate(&dest);
    EXPECT_EQ(dest.SceneTime(), 7);
    EXPECT_EQ(dest.RealTime, 8); // 7 x 1.2, integer part
    EXPECT_EQ(dest.Channel, source.Channel);
    EXPECT_EQ(dest.SceneType, stTransition);
    EXPECT_TRUE(dest.LibName.isEmpty());
    EXPECT_TRUE(dest.SceneName.isEmpty());
}

// A copied scene shares its names with the scene it came from; renaming, clearing or
// freeing either side afterwards leaves the other as it was.
TEST_F(Scenes, CopiedNamesStayWhenTheOriginalChanges)
{
    auto original = std::make_unique<TTamorinScene>();
    original->LibName = QStringLiteral("Wash");
    original->SceneName = QStringLiteral("Blue");
    TTamorinScene copy = *original;
    // Right after copying, both scenes refer to the same name data.
    EXPECT_TRUE(copy.LibName.SharesWith(original->LibName));
    EXPECT_EQ(copy.SceneName, QStringLiteral("Blue"));

    original->LibName = QStringLiteral("Spot");
    original->SceneName.clear();
    EXPECT_EQ(copy.LibName, QStringLiteral("Wash"));
    EXPECT_EQ(copy.SceneName, QStringLiteral("Blue"));
    EXPECT_EQ(original->LibName, QStringLiteral("Spot"));
    EXPECT_TRUE(original->SceneName.isEmpty());

    original.reset();
    EXPECT_EQ(copy.LibName.Text(), QStringLiteral("Wash"));
    // Assigning a null QString empties the name; Text() then returns a null QString.
    copy.LibName = QString();
    EXPECT_TRUE(copy.LibName.isEmpty());
    EXPECT_EQ(copy.LibName.Text(), QString());
}

} // namespace
