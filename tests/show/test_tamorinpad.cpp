// The pan/tilt pad without its display: mapping, cursor commands, point programs,
// the play's stepping, mouse edits, points files, the show's pad element and the
// pads the playbacks make of it.

#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"
#include "show/classplayback.h"
#include "show/classtamorinpad.h"
#include "show/showfile.h"

#include <QDir>
#include <QFile>

#include <sstream>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

using TEvent = std::tuple<int, int, int, int>;

// The fixture holds one pad and the positions it reports. listen() installs the change callback,
// which many pad actions need before they do anything.
class Pad : public KorvaneTest {
protected:
    TTamorinPad pad;
    std::vector<TEvent> events;

    void listen()
    {
        // Each report is stored as (pan coarse, tilt coarse, pan fine, tilt fine); after
        // SetPan(128), 33023 is 128 * 256 + 255.
        pad.OnChangePosition = [this](std::uint8_t x, std::uint8_t y, std::uint8_t fx, std::uint8_t fy) {
            events.emplace_back(x, y, fx, fy);
        };
    }
    void points(std::initializer_list<std::pair<int, int>> list)
    {
        TTamorinPoints* p = pad.ActiveProgram();
        // Replaces the active program's points. The last two AddPoint arguments become RealX and
        // RealY, as the checks on RealX further down show.
        p->Clear();
        for (auto [x, y] : list)
            p->AddPoint(0, 0, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    }
    // Steps and returns how many steps reported a lap end.
    int steps(int n)
    {
        int crossings = 0;
        for (int i = 0; i < n; ++i) {
            // zc is reset before every call so that a true value left over from the last step is
            // not counted again.
            bool zc = false;
            pad.GoNextPoint(zc);
            crossings += zc;
        }
        return crossings;
    }
    QString pointsDir() const
    {
        // Creates the points folder under the test base directory before returning its path, so
        // that saves and writeFile have a place to write.
        QDir().mkpath(baseDir() + QStringLiteral("points"));
        return baseDir() + QStringLiteral("points/");
    }
};

TEST_F(Pad, MappingAndStepLengthAreExactIntegers)
{
    // Pixels map onto 0..65535 with integer arithmetic: 1 pixel of 3 is 65535 / 3 = 21845 exactly.
    EXPECT_EQ(PadPixelToUnit(1, 3), 21845) << "a third of the way, not 21844 as doubles give";
    EXPECT_EQ(PadPixelToUnit(300, 300), 65535);
    EXPECT_EQ(PadUnitToPixel(65535, 300), 300);
    // 32767 units over 300 pixels is 149.99..., which truncates to 149.
    EXPECT_EQ(PadUnitToPixel(32767, 300), 149);
    EXPECT_EQ(PadPixelToUnit(5, 0), 0) << "a surface without size";
    // Precision 100 gives a step of 1 unit and precision 0 gives 2551, with 50 at 1276. Values
    // outside 0..100 act like the nearer end, so 1000 gives 1 and -4 gives 2551.
    const std::pair<int, int> lengths[] = {{100, 1}, {50, 1276}, {0, 2551}, {99, 26}, {1000, 1}, {-4, 2551}};
    for (auto [precision, length] : lengths)
        EXPECT_EQ(PadStepLength(precision), length) << precision;
}

TEST_F(Pad, StartsCentredStoppedWithOneEmptyProgram)
{
    // 32767 is the middle of the unit range on both axes.
    EXPECT_EQ(pad.PP, 32767);
    EXPECT_EQ(pad.PT, 32767);
    EXPECT_EQ(pad.ProgramCount(), 1);
    EXPECT_EQ(pad.ActivePointsProgram, 0);
    EXPECT_FALSE(pad.TimerEnabled());
    EXPECT_EQ(pad.TimerInterval(), 10);
    EXPECT_TRUE(pad.Trajectory());
    EXPECT_EQ(pad.Sequence, -1);
    EXPECT_EQ(pad.Precision(), 100) << "the 1000 it starts with is held to 100";
    EXPECT_TRUE(pad.DrawGrid());
    EXPECT_EQ(pad.GridSize(), 12);
}

TEST_F(Pad, PanTiltAndFineCommandsReplaceOneByte)
{
    // Without a callback the command changes nothing, not even the stored position.
    pad.SetPan(128);
    EXPECT_EQ(pad.PP, 32767) << "nothing without a listener";
    listen();
    pad.SetPan(128);
    // SetPan replaces only the high byte. 32767 is 0x7FFF, so pan 128 gives 0x80FF = 33023, and
    // fine pan 0 then gives 0x8000 = 32768.
    EXPECT_EQ(pad.PP, 33023);
    pad.SetFinePan(0);
    EXPECT_EQ(pad.PP, 32768);
    pad.SetTilt(1);
    pad.SetFineTilt(2);
    // 256 and -1 do not fit in a byte. They fire no event and change nothing, so PT stays 1 * 256
    // + 2 = 258.
    pad.SetPan(256);
    pad.SetFineTilt(-1);
    EXPECT_EQ(events, (std::vector<TEvent>{{128, 127, 255, 255}, {128, 127, 0, 255}, {128, 1, 0, 255}, {128, 1, 0, 2}}));
    EXPECT_EQ(pad.PT, 258);
}

TEST_F(Pad, NewPositionTakesUnitsOrPixels)
{
    pad.NewPosition(100, 200, false, false);
    EXPECT_EQ(pad.PP, 32767) << "nothing without a listener";
    listen();
    // A clicked fixture's pan 128 and fine pan 7: the cursor goes there, nothing fires.
    pad.NewPosition(128 * 256 + 7, 3 * 256, false, false);
    EXPECT_EQ(pad.PP, 32775);
    EXPECT_EQ(pad.PT, 768);
    EXPECT_TRUE(events.empty());
    // With the pixel flags set, the coordinates are on a 100 by 80 surface: x -20 clamps to 0, and
    // y 40 of 80 maps to 32767. This call fires one event.
    pad.NewPosition(-20, 40, true, true, 100, 80);
    EXPECT_EQ(pad.PP, 0);
    EXPECT_EQ(pad.PT, 32767);
    EXPECT_EQ(events, (std::vector<TEvent>{{0, 127, 0, 255}}));
}

TEST_F(Pad, ChangePointsPicksAProgramInProportion)
{
    for (int i = 0; i < 3; ++i)
        pad.Add();
    // A value from 0 to 255 picks one of four programs in proportion: 64 gives 1, 128 gives 2 and
    // 255 gives 3, while 300 and -1 clamp to the ends. Each pick resets the sequence to 0.
    const std::pair<int, int> picks[] = {{0, 0}, {255, 3}, {128, 2}, {64, 1}, {300, 3}, {-1, 0}};
    for (auto [value, index] : picks) {
        pad.Sequence = 5;
        pad.ChangePoints(value);
        EXPECT_EQ(pad.ActivePointsProgram, index) << value;
        EXPECT_EQ(pad.Sequence, 0);
    }
    // The last pick, -1, left program 0 active, so Next moves to program 1.
    pad.Next();
    EXPECT_EQ(pad.ActivePointsProgram, 1);
    pad.Prior();
    pad.Prior();
    EXPECT_EQ(pad.ActivePointsProgram, 3) << "wraps from first to last";
}

TEST_F(Pad, TrajectoryTravelsTheSegmentAtTheLongerAxisPace)
{
    listen();
    // Precision 0 gives the longest step, 2551 units, so covering 65535 units takes 26 steps.
    pad.SetPrecision(0);
    points({{0, 0}, {65535, 32768}});
    pad.SetTimerEnabled(true);
    pad.SetTimerEnabled(false); // the play restarts at point 1 and the steps are ours
    EXPECT_EQ(pad.Sequence, -1);
    EXPECT_EQ(steps(1), 0);
    // The first step moves pan by 2551 and tilt by a proportional 1276, because the tilt distance
    // is half the pan distance. 2551 is 9 * 256 + 247 and 1276 is 4 * 256 + 252.
    EXPECT_EQ(events.back(), TEvent(9, 4, 247, 252)) << "2551, 1276";
    steps(25);
    EXPECT_EQ(events.back(), TEvent(255, 128, 255, 0)) << "the 26th step reaches the second point";
    EXPECT_TRUE(pad.CanChange);
    EXPECT_EQ(steps(1), 0);
    // 62984 is 65535 - 2551 and 31492 is 32768 - 1276, so the step back begins straight from the
    // point just reached.
    EXPECT_EQ(events.back(), TEvent(246, 123, 8, 4)) << "62984, 31492: already heading back";
    EXPECT_EQ(steps(25), 0);
    EXPECT_EQ(pad.PP, 0);
    EXPECT_EQ(steps(1), 1) << "leaving the first point again ends the lap";
    // There is one event per step, 1 + 25 + 1 + 25 + 1 = 53; turning the timer on and off fired
    // none.
    EXPECT_EQ(events.size(), 53u);
}

TEST_F(Pad, JumpsFromPointToPointWithTrajectoryOff)
{
    listen();
    pad.SetTrajectory(false);
    points({{100, 200}, {300, 400}, {500, 600}, {700, 800}});
    pad.SetTimerEnabled(true);
    std::vector<int> crossings;
    for (int i = 0; i < 5; ++i) {
        bool zc = false;
        // With trajectory off, each step jumps straight to the next point, and the fifth step
        // wraps to the first point and reports the end of the lap.
        EXPECT_TRUE(pad.GoNextPoint(zc));
        crossings.push_back(zc);
    }
    pad.SetTimerEnabled(false);
    EXPECT_EQ(crossings, (std::vector<int>{0, 0, 0, 0, 1}));
    std::vector<int> pans;
    for (auto [x, y, fx, fy] : events)
        pans.push_back(x * 256 + fx);
    EXPECT_EQ(pans, (std::vector<int>{100, 300, 500, 700, 100}));
}

TEST_F(Pad, NothingToPlayOrNothingLeftToIndex)
{
    listen();
    points({{1000, 1000}});
    bool zc = true;
    EXPECT_FALSE(pad.GoNextPoint(zc)) << "one point does not play";
    EXPECT_FALSE(zc);
    // A single point does not play, and the position stays at the centre.
    EXPECT_EQ(pad.PP, 32767);

    // Two points at one place: the segment is reached at once and the play goes on.
    pad.SetPrecision(0);
    points({{1000, 1000}, {1000, 1000}, {2000, 1000}});
    pad.SetTimerEnabled(true);
    pad.SetTimerEnabled(false);
    // Steps of 2551 units are longer than the 1000-unit gap between the points, so two steps reach
    // 2000.
    EXPECT_EQ(steps(2), 0);
    EXPECT_EQ(pad.PP, 2000);
    EXPECT_EQ(steps(2), 1) << "the lap ends";

    // A sequence left past the last point after points were removed starts over.
    pad.SetTrajectory(false);
    pad.Sequence = 7;
    // Sequence 7 is past the three points, so the play starts again at the first point, 1000, and
    // reports the end of a lap.
    EXPECT_EQ(steps(1), 1);
    EXPECT_EQ(pad.PP, 1000);
    // A negative sequence is also reset to 0.
    pad.Sequence = -9;
    steps(1);
    EXPECT_EQ(pad.Sequence, 0);

    // The last program deleted: nothing is indexed, nothing plays, a save is empty.
    EXPECT_TRUE(pad.Delete());
    EXPECT_EQ(pad.ProgramCount(), 0);
    EXPECT_EQ(pad.ActiveProgram(), nullptr);
    // A second Delete with no program left is allowed.
    EXPECT_TRUE(pad.Delete());
    // With no active program, each of these calls must leave the pad as it is.
    pad.Next();
    pad.Prior();
    pad.ChangePoints(255);
    pad.ClearPoints();
    EXPECT_FALSE(pad.GoNextPoint(zc));
    pad.MouseDown({.Right = true}, 10, 10, 100, 100);
    pad.SavePoints(pointsDir() + QStringLiteral("none"), false);
    // Even with no program, the saved file still has its root element and an empty points element.
    EXPECT_EQ(readFile(pointsDir() + QStringLiteral("none.points")),
              QByteArray("<?xml version=\"1.0\"?>\n<pointsdef autoload=\"False\">\n  <points />\n</pointsdef>\n"));
    pad.Add();
    EXPECT_EQ(pad.ProgramCount(), 1);
}

TEST_F(Pad, RightButtonAddsMovesAndRemovesPoints)
{
    int modified = 0;
    pad.OnModified = [&] { ++modified; };
    pad.MouseDown({.Right = true}, 50, 50, 100, 100);
    EXPECT_EQ(pad.ActiveProgram()->Count(), 0) << "no edits without a listener";
    listen();
    pad.MouseDown({.Right = true}, 50, 50, 100, 100);
    pad.MouseMove({}, 50, 50, 100, 100);
    pad.MouseDown({.Right = true}, 90, 10, 100, 100);
    pad.MouseMove({}, 90, 10, 100, 100);
    ASSERT_EQ(pad.ActiveProgram()->Count(), 2);
    // Within 2550 units of the first point: it moves there instead of a new one.
    pad.MouseDown({.Right = true}, 52, 48, 100, 100);
    ASSERT_EQ(pad.ActiveProgram()->Count(), 2);
    EXPECT_EQ(pad.ActiveProgram()->Points[0]->RealX, PadPixelToUnit(52, 100));
    // A drag carries it on, even over the other point.
    pad.MouseMove({.Right = true}, 90, 12, 100, 100);
    EXPECT_EQ(pad.ActiveProgram()->Points[0]->RealY, PadPixelToUnit(12, 100));
    EXPECT_EQ(events.back(), TEvent(PadPixelToUnit(90, 100) >> 8, PadPixelToUnit(12, 100) >> 8,
                                    PadPixelToUnit(90, 100) & 255, PadPixelToUnit(12, 100) & 255));
    pad.MouseMove({}, 90, 12, 100, 100);
    // Shift+right removes the first point found there.
    pad.MouseDown({.Right = true, .Shift = true}, 90, 12, 100, 100);
    ASSERT_EQ(pad.ActiveProgram()->Count(), 1);
    EXPECT_EQ(pad.ActiveProgram()->Points[0]->RealX, PadPixelToUnit(90, 100));
    EXPECT_EQ(pad.LastPoint, nullptr);
    EXPECT_GT(modified, 0);

    // Left aiming clamps to the surface.
    pad.MouseDown({.Left = true}, 150, -3, 100, 100);
    // x 150 on a 100-pixel surface clamps to 65535, and y -3 clamps to 0.
    EXPECT_EQ(pad.PP, 65535);
    EXPECT_EQ(pad.PT, 0);
}

TEST_F(Pad, CtrlDragShiftsTheProgramAndStopsAtTheEdges)
{
    listen();
    points({{1000, 60000}, {30000, 30000}});
    // Ctrl with the left button drags the whole program. The test expects 255 units per pixel
    // moved: +20 pixels in x and -10 in y shift every point by 5100 and -2550 units.
    pad.MouseDown({.Left = true, .Ctrl = true}, 10, 10, 100, 100);
    pad.MouseMove({.Left = true, .Ctrl = true}, 30, 0, 100, 100);
    const auto& p = pad.ActiveProgram()->Points;
    EXPECT_EQ(p[0]->RealX, 1000 + 20 * 255);
    EXPECT_EQ(p[0]->RealY, 60000 - 10 * 255);
    // The large drag pushes x below 0 and y above 65535. Both clamp at the edge instead of
    // wrapping around 16 bits.
    pad.MouseMove({.Left = true, .Ctrl = true}, -300, 50, 100, 100);
    EXPECT_EQ(p[0]->RealX, 0) << "clamped, not wrapped";
    EXPECT_EQ(p[0]->RealY, 65535);
    EXPECT_EQ(p[1]->RealX, 0);
    EXPECT_TRUE(events.empty()) << "a shift moves no fixture";
}

TEST_F(Pad, PointsFilesWriteReadAndKeepTheOlderForm)
{
    listen();
    points({{1, 2}, {65535, 0}});
    // X is set directly so that the file's p attribute can be checked separately from rp.
    pad.ActiveProgram()->Points[1]->X = 7;
    // A name with no extension gets .points added, and autoload true is written as "True".
    pad.SavePoints(pointsDir() + QStringLiteral("pts"), true);
    EXPECT_EQ(readFile(pointsDir() + QStringLiteral("pts.points")),
              QByteArray("<?xml version=\"1.0\"?>\n<pointsdef autoload=\"True\">\n  <points>\n"
                         "    <point rp=\"1\" rt=\"2\" p=\"0\" t=\"0\" />\n"
                         "    <point rp=\"65535\" rt=\"0\" p=\"7\" t=\"0\" />\n  </points>\n</pointsdef>\n"));
    // A name that already has another extension is saved exactly as given, with no .points added.
    pad.SavePoints(pointsDir() + QStringLiteral("pts.txt"), false);
    EXPECT_TRUE(QFile::exists(pointsDir() + QStringLiteral("pts.txt")));
    EXPECT_FALSE(QFile::exists(pointsDir() + QStringLiteral("pts.txt.points")));

    pad.Sequence = 3;
    // Loading appends a new program, makes it active and resets the sequence to 0.
    pad.LoadPoints(pointsDir() + QStringLiteral("pts.points"));
    ASSERT_EQ(pad.ProgramCount(), 2);
    EXPECT_EQ(pad.ActivePointsProgram, 1);
    EXPECT_EQ(pad.Sequence, 0);
    EXPECT_EQ(pad.ActiveProgram()->Points[1]->X, 7);
    pad.SavePoints(pointsDir() + QStringLiteral("again.points"), true);
    // Saving the loaded program again reproduces the file byte for byte.
    EXPECT_EQ(readFile(pointsDir() + QStringLiteral("again.points")), readFile(pointsDir() + QStringLiteral("pts.points")));

    // The older form stores byte values that are multiplied by 255: ry 2 gives 510, and x 257
    // gives 65535. RealX holds the rp value of 100 rather than rx's 255, and the upper-case POINTS
    // element is still read.
    pad.LoadPointsBytes(R"(<pointsdef><POINTS><point rx="1" ry="2" rp="100"/><point x="257"/></POINTS></pointsdef>)");
    const auto& old = pad.ActiveProgram()->Points;
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0]->RealX, 100);
    EXPECT_EQ(old[0]->RealY, 510);
    EXPECT_EQ(old[1]->X, 65535);
}

TEST_F(Pad, BadPointsFilesChangeNothing)
{
    const struct {
        const char* bytes;
        int programsAfter; // 1: ignored or refused, 2: loaded as an empty program
        bool throws;
    } cases[] = {
        {R"(<pointsdef><points><point rp="65536"/></points></pointsdef>)", 1, true},
        {R"(<pointsdef><points><point rt="-1"/></points></pointsdef>)", 1, true},
        {R"(<pointsdef><points><point rx="258"/></points></pointsdef>)", 1, true},
        {R"(<pointsdef><points><point p="99999999999"/></points></pointsdef>)", 1, true},
        {R"(<pointsdef><points><point p="abc"/></points>)", 1, true},
        {R"(<other><points><point rp="5"/></points></other>)", 1, false},
        {"", 1, true},
        {R"(<pointsdef autoload="True"/>)", 2, false},
        {R"(<pointsdef><points><point p="abc"/></points></pointsdef>)", 2, false},
    };
    // Values past 16 bits, negative values, old-form bytes that scale past 65535, overlong numbers
    // and unclosed documents all throw and leave the single starting program. A wrong root element
    // is ignored without throwing. A well-formed pointsdef adds a program even when it is empty or
    // holds an unparsable p.
    for (const auto& c : cases) {
        TTamorinPad fresh;
        if (c.throws)
            EXPECT_THROW(fresh.LoadPointsBytes(c.bytes), std::exception) << c.bytes;
        else
            EXPECT_NO_THROW(fresh.LoadPointsBytes(c.bytes)) << c.bytes;
        EXPECT_EQ(fresh.ProgramCount(), c.programsAfter) << c.bytes;
        EXPECT_EQ(fresh.ActivePointsProgram, c.programsAfter - 1) << c.bytes;
    }
    QByteArray deep;
    for (int i = 0; i < 100; ++i)
        deep = "<a>" + deep + "</a>";
    // Deep nesting under points is refused with TPadReadError, while a single child inside a point
    // is accepted.
    EXPECT_THROW(ReadPointsFile("<pointsdef><points>" + deep + "</points></pointsdef>"), TPadReadError);
    EXPECT_NO_THROW(ReadPointsFile("<pointsdef><points><point><a/></point></points></pointsdef>"));
    EXPECT_THROW(pad.LoadPoints(pointsDir() + QStringLiteral("missing.points")), std::exception);
}

TEST_F(Pad, AutoLoadTakesMarkedFilesInNameOrder)
{
    const QString dir = pointsDir();
    QDir().mkpath(dir + QStringLiteral("sub"));
    // b is written before a, so the load order checked below follows the file names, not the order
    // the files were created in.
    writeFile(dir + QStringLiteral("b.points"), R"(<pointsdef autoload="True"><points><point rp="2"/></points></pointsdef>)");
    writeFile(dir + QStringLiteral("a.points"), R"(<pointsdef autoload="True"><points><point rp="1"/></points></pointsdef>)");
    writeFile(dir + QStringLiteral("c.points"), R"(<pointsdef autoload="False"><points><point rp="3"/></points></pointsdef>)");
    // The test expects d.POINTS not to load, because its extension is upper case.
    writeFile(dir + QStringLiteral("d.POINTS"), R"(<pointsdef autoload="True"><points><point rp="4"/></points></pointsdef>)");
    writeFile(dir + QStringLiteral("e.txt"), "not xml");
    writeFile(dir + QStringLiteral("sub/f.points"), R"(<pointsdef autoload="True"><points><point rp="6"/></points></pointsdef>)");
    // A pipe is no points file: opening it would wait for a writer for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + QStringLiteral("a0.points")).constData(), 0600), 0);
    pad.Add();
    // AutoLoad is given the base directory and reads its points folder, subfolders included. The
    // counts show that it first resets to a single empty program, dropping the one added above,
    // and then appends each file marked autoload.
    pad.AutoLoad(baseDir());
    ASSERT_EQ(pad.ProgramCount(), 4);
    EXPECT_EQ(pad.PointsProgramList[0]->Count(), 0);
    EXPECT_EQ(pad.PointsProgramList[1]->Points[0]->RealX, 1);
    EXPECT_EQ(pad.PointsProgramList[2]->Points[0]->RealX, 2);
    EXPECT_EQ(pad.PointsProgramList[3]->Points[0]->RealX, 6);
    EXPECT_EQ(pad.ActivePointsProgram, 3) << "the last loaded is active";

    // The first unreadable file ends it; those before it stay.
    writeFile(dir + QStringLiteral("b.points"), "<pointsdef autoload=\"True\"><points>");
    pad.AutoLoad(baseDir());
    // Only a.points loaded before b.points failed, so the pad holds the empty program plus a.
    EXPECT_EQ(pad.ProgramCount(), 2);
}

TEST_F(Pad, PadElementRoundTripsAndClampsWhatIsStale)
{
    listen();
    points({{5, 6}});
    pad.Add();
    points({{7, 8}, {9, 10}});
    pad.SetTimerInterval(4);
    pugi::xml_document doc;
    pugi::xml_node node = AddChild(doc, QStringLiteral("pad"));
    pad.GetXML(node);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    // Attributes are written in a fixed order with booleans as True and False, and there is one
    // points element for each program.
    EXPECT_EQ(out.str(), R"(<pad trajectory="True" sequence="0" activeIndex="1" enabled="False" interval="4">)"
                         R"(<points><point rp="5" rt="6" p="0" t="0"/></points>)"
                         R"(<points><point rp="7" rt="8" p="0" t="0"/><point rp="9" rt="10" p="0" t="0"/></points></pad>)");

    TTamorinPad read;
    read.Define(node);
    ASSERT_EQ(read.ProgramCount(), 2);
    EXPECT_EQ(read.ActivePointsProgram, 1);
    EXPECT_EQ(read.TimerInterval(), 4);

    // No attributes: trajectory off, stopped, sequence 0, index 0, 20 ms.
    pugi::xml_document bare;
    bare.load_string("<pad><points/></pad>");
    read.Define(bare.first_child());
    EXPECT_FALSE(read.Trajectory());
    EXPECT_FALSE(read.TimerEnabled());
    EXPECT_EQ(read.Sequence, 0);
    EXPECT_EQ(read.ActivePointsProgram, 0);
    EXPECT_EQ(read.TimerInterval(), 1);

    // A hand-edited index, and a bad point halfway: what came before stays.
    pugi::xml_document stale;
    stale.load_string(R"(<pad activeIndex="9" interval="3"><points><point rp="1"/></points><points/></pad>)");
    read.Define(stale.first_child());
    // activeIndex 9 with only two programs is held to the last index, 1.
    EXPECT_EQ(read.ActivePointsProgram, 1);
    pugi::xml_document broken;
    broken.load_string(R"(<pad interval="7"><points><point rp="1"/></points><points><point rp="2"/><point rp="70000"/></points></pad>)");
    // rp 70000 does not fit in 16 bits. Reading stops there, keeping program 0 and the first point
    // of program 1, and the interval of 7 is never applied.
    read.Define(broken.first_child());
    ASSERT_EQ(read.ProgramCount(), 2);
    EXPECT_EQ(read.PointsProgramList[1]->Count(), 1);
    EXPECT_EQ(read.TimerInterval(), 3) << "the attributes after the fault are not read";
    pugi::xml_document none;
    none.load_string("<pad/>");
    // A pad element with no points element still leaves one empty program.
    read.Define(none.first_child());
    EXPECT_EQ(read.ProgramCount(), 1) << "never without a program after a read";
}

TEST_F(Pad, ShowFileKeepsThePadSection)
{
    TShow show;
    // The show is linked to this pad, so the new, save and open calls below read and write it.
    show.SetPadSection(&pad);
    writeFile(pointsDir() + QStringLiteral("auto.points"), R"(<pointsdef autoload="True"><points><point rp="4"/></points></pointsdef>)");
    // Starting a new show autoloads the marked file, so the pad holds one empty program plus
    // auto.points.
    show.PNewShow();
    ASSERT_EQ(pad.ProgramCount(), 2);
    points({{11, 12}, {13, 14}});
    const QByteArray saved = show.SaveToBytes();
    pad.ResetPoints();
    ASSERT_EQ(show.OpenBytes(saved, QStringLiteral("x.korvshow")), TOpenResult::Opened);
    ASSERT_EQ(pad.ProgramCount(), 2);
    EXPECT_EQ(pad.ActiveProgram()->Count(), 2);
    // Cuts the text from "<pad " up to "</pad>", without the closing tag; making the same cut on
    // both saves compares the pad sections alone.
    const auto padSection = [](const QByteArray& file) {
        const qsizetype from = file.indexOf("<pad ");
        return file.mid(from, file.indexOf("</pad>") - from).toStdString();
    };
    EXPECT_EQ(padSection(show.SaveToBytes()), padSection(saved));
    EXPECT_NE(padSection(saved).find(R"(<point rp="13" rt="14")"), std::string::npos);
    ASSERT_EQ(show.OpenBytes("<tamorin/>", QStringLiteral("y.korvshow")), TOpenResult::Opened);
    EXPECT_EQ(pad.ProgramCount(), 2) << "a show without a pad keeps the autoloaded programs";
}

TEST_F(Pad, DuplicateGivesTheTargetOneCopyOrNone)
{
    points({{1, 1}});
    pad.Add();
    points({{2, 2}, {3, 3}});
    // CreatePad returns a base pointer, and the cast checks that it really is a TTamorinPad.
    auto made = pad.CreatePad();
    auto* target = dynamic_cast<TTamorinPad*>(made.get());
    ASSERT_NE(target, nullptr);
    target->Sequence = 4;
    // Duplicate gives the target a copy of program 1 as its only program and resets its sequence
    // to 0.
    pad.Duplicate(target, 1);
    ASSERT_EQ(target->ProgramCount(), 1);
    EXPECT_EQ(target->ActiveProgram()->Count(), 2);
    EXPECT_EQ(target->Sequence, 0);
    pad.ActiveProgram()->Clear();
    EXPECT_EQ(target->ActiveProgram()->Count(), 2) << "a copy";
    // There is no index 5, so the target is left with no program at all.
    pad.Duplicate(target, 5);
    EXPECT_EQ(target->ProgramCount(), 0);
    // Selecting index 0 on a pad with no programs must not let GoNextPoint play.
    target->SetActivePointsProgram(0);
    bool zc = false;
    EXPECT_FALSE(target->GoNextPoint(zc));
    // A null target is accepted.
    pad.Duplicate(nullptr, 0);
}

// A playback playing a state whose pad runs: the main pad's program is copied into
// the playback's own pad, which steps and moves the selected fixture.
TEST_F(Pad, PlaybackPadRunsTheStatesProgram)
{
    // Head has pan on channel 1, fine pan on 2 and tilt on 3, so the output bytes below come
    // straight from the point coordinates.
    TDeviceList devices;
    auto d = std::make_unique<TDevice>();
    d->DeviceName = QStringLiteral("Head");
    d->StartChannel = 1;
    d->ChannelCount = 4;
    d->PanAvailable = true;
    d->PanChannel = 1;
    d->FinePanAvailable = true;
    d->FinePanChannel = 2;
    d->TiltAvailable = true;
    d->TiltChannel = 3;
    devices.push_back(std::move(d));
    TGroups groups;
    TPrograms programs(&devices, &groups);
    pad.Add();
    points({{0x1234, 0x5600}, {0x8000, 0xFF00}});
    // The playback is given the main pad, which it copies programs from.
    TPlayback pb(&devices, &groups, &programs, &pad);
    TState s;
    s.SelectedDevices = {QStringLiteral("Head")};
    s.PadProgram = 9; // stale: the state names a program the pad lacks
    pb.SetState(&s);
    auto* own = dynamic_cast<TTamorinPad*>(pb.PlaybackPad.get());
    ASSERT_NE(own, nullptr);
    // When the state names a program the pad lacks, the playback's pad gets no program, and a
    // timer tick must do nothing.
    EXPECT_EQ(own->ProgramCount(), 0);
    own->OnTimer();

    s.PadProgram = 1;
    s.PadPlayEnabled = true;
    s.PadTrajectory = false;
    s.PadPlayInterval = 3;
    s.PadPrecision = 1000; // a state stored without a precision
    pb.SetState(&s);
    EXPECT_EQ(own->ProgramCount(), 1);
    EXPECT_TRUE(own->TimerEnabled());
    EXPECT_EQ(own->TimerInterval(), 3);
    // The stored 1000 is held to 100 when the state is applied.
    EXPECT_EQ(own->Precision(), 100);
    pb.SetDimmer(100);
    // With trajectory off, one tick jumps to the first point: 0x1234 splits into pan 0x12 and fine
    // pan 0x34, and tilt 0x5600 gives 0x56.
    own->OnTimer();
    pb.Execute();
    EXPECT_EQ(pb.ProcessOutput.ChannelOutArray[1], 0x12);
    EXPECT_EQ(pb.ProcessOutput.ChannelOutArray[2], 0x34);
    EXPECT_EQ(pb.ProcessOutput.ChannelOutArray[3], 0x56);
    // The next tick jumps to the second point, giving pan 0x80 and tilt 0xFF.
    own->OnTimer();
    pb.Execute();
    EXPECT_EQ(pb.ProcessOutput.ChannelOutArray[1], 0x80);
    EXPECT_EQ(pb.ProcessOutput.ChannelOutArray[3], 0xFF);
    EXPECT_EQ(pad.ActiveProgram()->Points[0]->RealX, 0x1234) << "the main pad is untouched";
}

} // namespace
