// What the pad panel computes: the selected fixtures following the pad along the
// history, the program generator, the pan/tilt switch toggle and the fixture popup.

#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "mainwindow/padfollow.h"

#include <memory>

namespace {

// Each test builds heads in devices and names some of them in selected, then feeds pad positions
// to follow, which writes output.ValuesManual.
class PadFollow : public KorvaneTest {
protected:
    TDeviceList devices;
    TProcessOutput output;
    TPadFollow follow;
    TTamorinPad pad;
    QStringList selected;
    // buffer is how many history entries separate one selected fixture from the next; it stays 0
    // until a test sets it.
    std::int32_t buffer = 0;

    // A head at Start: pan, fine pan, tilt, fine tilt on its first four channels
    // (those asked for).
    TDevice& head(const QString& name, int start, bool pan = true, bool fine = true, bool tilt = true)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->StartChannel = start;
        d->ChannelCount = 4;
        d->PanAvailable = pan;
        d->PanChannel = 1;
        d->FinePanAvailable = fine;
        d->FinePanChannel = 2;
        d->TiltAvailable = tilt;
        d->TiltChannel = 3;
        d->FineTiltAvailable = fine;
        d->FineTiltChannel = 4;
        devices.push_back(std::move(d));
        // Returns the fixture as stored, owned by devices.
        return *devices.back();
    }
    // Reports one pad position to the follower, with each coordinate cut to its low byte.
    void report(int x, int y = 0, int fx = 0, int fy = 0)
    {
        follow.PadMove(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(fx),
                       static_cast<std::uint8_t>(fy), selected, &devices, output, buffer);
    }
    // The pad reports to the follower, as the panel binds it.
    void bindPad()
    {
        // The generator moves the pad, and binding lets each move reach PadMove, so the scenes
        // carry the selected fixtures' channels.
        pad.OnChangePosition = [this](std::uint8_t x, std::uint8_t y, std::uint8_t fx, std::uint8_t fy) {
            follow.PadMove(x, y, fx, fy, selected, &devices, output, buffer);
        };
    }
    // Replaces the active program's points with the list's 16-bit x and y pairs.
    void points(std::initializer_list<std::pair<int, int>> list)
    {
        pad.ActiveProgram()->Clear();
        for (auto [x, y] : list)
            pad.ActiveProgram()->AddPoint(0, 0, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
    // Renders a scene's channel array as text for comparison with the expected strings.
    static QString sceneText(const TTamorinScene& s) { return DMXArrayToString(s.Channel); }
};

TEST_F(PadFollow, SelectedFixturesFollowOneBehindTheOther)
{
    head(QStringLiteral("A"), 1);
    head(QStringLiteral("B"), 11);
    head(QStringLiteral("C"), 21);
    selected = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    buffer = 10;
    // Thirty reports with pan 1..30. A takes the newest, 30; B takes the report ten entries back,
    // 20; C takes the one twenty back, 10. Fine pan, tilt and fine tilt go to roles 2, 3 and 4, so
    // C's fine tilt lands on 21 + 3 = 24.
    for (int v = 1; v <= 30; ++v)
        report(v, 200, 7, 9);
    EXPECT_EQ(output.ValuesManual[1], 30);
    EXPECT_EQ(output.ValuesManual[11], 20);
    EXPECT_EQ(output.ValuesManual[21], 10);
    EXPECT_EQ(output.ValuesManual[2], 7) << "fine pan";
    EXPECT_EQ(output.ValuesManual[3], 200) << "tilt";
    EXPECT_EQ(output.ValuesManual[24], 9) << "fine tilt";

    // After a reset the next report puts them all on one position.
    follow.WResetArray = true;
    // With WResetArray set, the next report puts every selected fixture on that report and clears
    // the flag.
    report(99);
    EXPECT_FALSE(follow.WResetArray);
    EXPECT_EQ(output.ValuesManual[1], 99);
    EXPECT_EQ(output.ValuesManual[11], 99);
    EXPECT_EQ(output.ValuesManual[21], 99);
    // Switches are not touched: a channel on scene keeps its scene value.
    EXPECT_EQ(output.ChannelSwitch[1], 0);
}

TEST_F(PadFollow, MissingFixturesKeepTheirPlaceAndTheHistoryEndsAtItsOldest)
{
    head(QStringLiteral("A"), 1, true, false, true);
    head(QStringLiteral("NoPan"), 11, false, false, true);
    // "Gone" names no fixture but still takes the second slot, so NoPan reads 2 × 300 = 600
    // entries back. A has no fine channels and NoPan has no pan, and neither fixture writes those.
    selected = {QStringLiteral("A"), QStringLiteral("Gone"), QStringLiteral("NoPan")};
    buffer = 300; // the third fixture reads entry 600, past the history
    for (int v = 1; v <= 600; ++v)
        report(v % 256, v % 256);
    EXPECT_EQ(output.ValuesManual[1], 600 % 256);
    EXPECT_EQ(output.ValuesManual[2], 0) << "no fine pan: nothing written";
    EXPECT_EQ(output.ValuesManual[11], 0) << "no pan";
    // The history ends at index 499. With report 600 as the newest, that entry is report 101,
    // which NoPan's tilt takes on 11 + 3 - 1 = 13.
    EXPECT_EQ(output.ValuesManual[13], (600 - 499) % 256) << "the oldest entry";

    // With nothing selected the reports only fill the history, and the reset waits.
    selected.clear();
    // With nothing selected, no fixture moves and the reset flag stays set. PadPoint(0) still
    // holds the newest report and PadPoint(1) the one before it.
    follow.WResetArray = true;
    report(5, 6, 7, 8);
    EXPECT_TRUE(follow.WResetArray);
    EXPECT_EQ(follow.PadPoint(0), (padPoint{5, 6, 7, 8}));
    EXPECT_EQ(follow.PadPoint(1), (padPoint{600 % 256, 600 % 256, 0, 0}));
}

TEST_F(PadFollow, GeneratorRecordsOneLapAfterTheWarmUp)
{
    head(QStringLiteral("A"), 1);
    selected = {QStringLiteral("A")};
    bindPad();
    TTamorinProgram program;
    // Each case sets the pad's mode, precision and points, runs the generator with the pad's timer
    // on, and checks the result, the scene count and the first and last scenes' text. The limiting
    // case stops at 256 scenes.
    const struct {
        const char* name;
        bool trajectory;
        int precision;
        std::vector<std::pair<int, int>> points;
        std::size_t scenes;
        QString first;
        QString last;
        TPadFollow::TGenerated result;
    } cases[] = {
        {"square, jumping", false, 100, {{0, 0}, {65535, 0}, {65535, 65535}, {0, 65535}}, 4, "FFFF", "",
         TPadFollow::TGenerated::Done},
        {"two points, coarse steps", true, 0, {{0, 0}, {65535, 32768}}, 52, "13EE09F8", "09F704FC",
         TPadFollow::TGenerated::Done},
        {"far apart, fine steps", true, 100, {{0, 0}, {65535, 65535}}, 256, "", "", TPadFollow::TGenerated::Limit},
    };
    for (const auto& c : cases) {
        pad.SetTrajectory(c.trajectory);
        pad.SetPrecision(c.precision);
        pad.ActiveProgram()->Clear();
        for (auto [x, y] : c.points)
            pad.ActiveProgram()->AddPoint(0, 0, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
        pad.SetTimerEnabled(true);
        program.Scenes.clear();
        // Whatever the result, the timer is off afterwards and recording has ended with no current
        // scene.
        EXPECT_EQ(follow.GenerateProgram(pad, program), c.result) << c.name;
        EXPECT_FALSE(pad.TimerEnabled()) << c.name;
        EXPECT_FALSE(follow.WRecording);
        EXPECT_EQ(follow.WScene, nullptr);
        ASSERT_EQ(program.Scenes.size(), c.scenes) << c.name;
        if (c.result == TPadFollow::TGenerated::Done) {
            EXPECT_EQ(sceneText(*program.Scenes.front()), c.first) << c.name;
            EXPECT_EQ(sceneText(*program.Scenes.back()), c.last) << c.name;
        }
        // The first scene lasts 50, and the scenes go into the list without any becoming the start
        // scene.
        EXPECT_EQ(program.Scenes.front()->SceneTime(), 50);
        EXPECT_EQ(program.StartScene(), nullptr) << "scenes go straight into the list";
    }
    // The follower's writes during generation leave the output's manual values untouched.
    EXPECT_EQ(output.ValuesManual[1], 0) << "no fixture moved while generating";
}

TEST_F(PadFollow, GeneratorWritesInvertedChannelsMirroredAndFollowsTheBuffer)
{
    head(QStringLiteral("A"), 1);
    head(QStringLiteral("B"), 11);
    selected = {QStringLiteral("A"), QStringLiteral("B")};
    // buffer 1 puts B one point behind A.
    buffer = 1;
    output.ChannelInvert[1] = 1;
    bindPad();
    pad.SetTrajectory(false);
    // Each 16-bit coordinate splits into a coarse high byte and a fine low byte, so 0x5060 gives
    // pan 0x50 and fine pan 0x60.
    points({{0x1020, 0x3040}, {0x5060, 0x7080}, {0x90A0, 0xB0C0}});
    TTamorinProgram program;
    EXPECT_EQ(follow.GenerateProgram(pad, program), TPadFollow::TGenerated::Done);
    ASSERT_EQ(program.Scenes.size(), 3u);
    // Channel 1 is inverted, so A's pan is 255 - 0x50. B, on point 1, carries pan 0x10 on channel
    // 11 and fine tilt 0x40 on channel 14.
    const TTamorinScene& first = *program.Scenes[0]; // point 2; B one step behind, on point 1
    EXPECT_EQ(first.Channel[1], 255 - 0x50);
    EXPECT_EQ(first.Channel[2], 0x60) << "fine pan is not inverted here";
    EXPECT_EQ(first.Channel[3], 0x70);
    EXPECT_EQ(first.Channel[11], 0x10);
    EXPECT_EQ(first.Channel[14], 0x40);
}

TEST_F(PadFollow, GeneratorEndsWhenNoLapCanEnd)
{
    bindPad();
    TTamorinProgram program;
    points({{5, 5}});
    // A single point makes no lap.
    EXPECT_EQ(follow.GenerateProgram(pad, program), TPadFollow::TGenerated::NoLap);
    // Every point at one place: each segment is reached at once, the laps end.
    points({{5, 5}, {5, 5}, {5, 5}});
    EXPECT_EQ(follow.GenerateProgram(pad, program), TPadFollow::TGenerated::Done);
    EXPECT_EQ(program.Scenes.size(), 3u);
    // After Delete the generator again reports NoLap.
    pad.Delete();
    EXPECT_EQ(follow.GenerateProgram(pad, program), TPadFollow::TGenerated::NoLap);
}

TEST_F(PadFollow, PadLabelTogglesPanAndTiltBetweenSceneAndManual)
{
    head(QStringLiteral("A"), 1);
    head(QStringLiteral("B"), 11);
    const QStringList both = {QStringLiteral("A"), QStringLiteral("Gone"), QStringLiteral("B")};
    // Channels come per fixture as pan, tilt, fine pan, fine tilt, and a name with no fixture is
    // skipped.
    EXPECT_EQ(PanTiltChannels(both, &devices), (QList<int>{1, 3, 2, 4, 11, 13, 12, 14}));
    // The toggle sets every listed switch to 0 when all are 1, and to 1 otherwise. Mixed switches,
    // as after setting 12 to 1, all become 1.
    TogglePanTiltSwitches(both, &devices, output);
    for (int c : {1, 2, 3, 4, 11, 12, 13, 14})
        EXPECT_EQ(output.ChannelSwitch[c], 1) << c;
    EXPECT_EQ(output.ChannelSwitch[5], 0);
    TogglePanTiltSwitches(both, &devices, output);
    for (int c : {1, 2, 3, 4, 11, 12, 13, 14})
        EXPECT_EQ(output.ChannelSwitch[c], 0) << "all were on scene: all to manual";
    output.ChannelSwitch[12] = 1;
    TogglePanTiltSwitches(both, &devices, output);
    EXPECT_EQ(output.ChannelSwitch[1], 1) << "one on manual: all to scene";
}

TEST_F(PadFollow, FixturePopupFollowsTheSelection)
{
    head(QStringLiteral("A"), 1);
    head(QStringLiteral("B"), 11);
    output.ChannelInvert[13] = 1;
    output.ChannelInvert[2] = 1; // fine channels are not looked at
    // The popup is enabled only when a selected name matches a fixture. Inversion is read from the
    // coarse pan and tilt channels: B's tilt channel 13 is inverted, while A's fine pan channel 2
    // is not looked at.
    const TFixturePopupState none = FixturePopupState({}, &devices, output);
    EXPECT_FALSE(none.Enabled);
    const TFixturePopupState b = FixturePopupState({QStringLiteral("B")}, &devices, output);
    EXPECT_TRUE(b.Enabled);
    EXPECT_FALSE(b.InvPan);
    EXPECT_TRUE(b.InvTilt);
    EXPECT_FALSE(FixturePopupState({QStringLiteral("A")}, &devices, output).InvPan);
    EXPECT_FALSE(FixturePopupState({QStringLiteral("Gone")}, &devices, output).Enabled);
}

} // namespace
