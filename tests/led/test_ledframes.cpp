/*
 * Checks how LED frames turn an image into DMX channel values and how the set of frames follows
 * the fixture list. A single TLedFrame built by frame() is processed into a TProcessOutput. The
 * written range is then read back with firstWritten and lastWritten, which count a channel as
 * written only when it is non-zero, so every test image keeps its colours above zero. TLedFrames
 * is filled from a TDeviceList by VerifyDevices before its frames are looked up by name, moved,
 * switched on or hit-tested. Placement is carried by TLedFramesConfig, on its own or inside a
 * TState written to XML and read back.
 */
#include "support/testsupport.h"

#include "show/classdevice.h"
#include "show/classledframe.h"
#include "show/classprocessoutput.h"
#include "show/classstate.h"

#include <QImage>
#include <pugixml.hpp>

#include <vector>

namespace {

class LedFrames : public KorvaneTest {};

// Every pixel its own colour, so a channel tells which pixel it came from.
QImage gradient()
{
    // Red is x * 5 + 1 and green is y * 5 + 1, so over 50 pixels both run from 1 to 246 and never
    // reach 0. Pixel (4, 1), for example, is (21, 6, 200), so a zero channel means untouched and a
    // channel's value tells which pixel fed it.
    QImage image(50, 50, QImage::Format_RGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            image.setPixel(x, y, qRgb(x * 5 + 1, y * 5 + 1, 200));
    return image;
}

// Active is set because frames that are off write nothing. Rows, columns, fill mode, colour mode
// and start channel go straight into the frame's fields, and the position is left as the frame was
// constructed.
TLedFrame frame(int rows, int cols, int fill, int color, int start, bool invH = false, bool invV = false)
{
    TLedFrame f;
    f.Rows = rows;
    f.Cols = cols;
    f.FillMode = fill;
    f.ColorMode = color;
    f.StartChannel = start;
    f.InvertHorizontal = invH;
    f.InvertVertical = invV;
    f.Active = true;
    return f;
}

// Scans upwards from channel 1 and returns the first non-zero channel, or 0 when nothing non-zero
// was written; a channel written with 0 looks untouched.
int firstWritten(const TDMXArray& a)
{
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        if (a[c] != 0)
            return c;
    return 0;
}

// The same scan downwards from CHANNEL_COUNT, giving the highest non-zero channel, or 0.
int lastWritten(const TDMXArray& a)
{
    for (int c = CHANNEL_COUNT; c >= 1; --c)
        if (a[c] != 0)
            return c;
    return 0;
}

// Builds an LED-frame fixture with colour mode 2 and fill mode 2. ledStart is the frame's start
// inside the fixture, which the verify test shows landing at StartChannel + ledStart - 1 (10 + 3 -
// 1 = 12).
std::unique_ptr<TDevice> ledDevice(const QString& name, int start, int rows, int cols, int ledStart = 1)
{
    auto d = std::make_unique<TDevice>();
    d->DeviceName = name;
    d->FixtureType = ftLEDFrame;
    d->StartChannel = start;
    d->LEDFrameRows = rows;
    d->LEDFrameCols = cols;
    d->LEDFrameColorMode = 2;
    d->LEDFrameFillMode = 2;
    d->LEDFrameStartChannel = ledStart;
    return d;
}

// first and last are the expected lowest and highest written channels for the case.
struct OrderCase {
    const char* name;
    TLedFrame frame;
    // LED number (0-based, in wiring order) and the pixel it must carry.
    std::vector<std::array<int, 3>> leds;
    int first;
    int last;
};

TEST_F(LedFrames, WiringOrderFollowsFillModeAndInversions)
{
    // Fill modes 0 to 3 behave here as rows, columns, serpentine rows and serpentine columns.
    // Colour mode 2 gives three channels per LED, so 10 rows by 5 columns at 100 fill 50 × 3 = 150
    // channels, 100 to 249. In that case LED 5 starts row 1 at x = 4 because the serpentine runs
    // that row backwards, and LED 49 ends the odd row 9 at x = 0.
    const std::vector<OrderCase> cases = {
        {"serpentine rows 10 x 5 at 100", frame(10, 5, 2, 2, 100), {{0, 0, 0}, {4, 4, 0}, {5, 4, 1}, {9, 0, 1}, {10, 0, 2}, {49, 0, 9}}, 100, 249},
        {"rows", frame(3, 4, 0, 2, 1), {{0, 0, 0}, {3, 3, 0}, {4, 0, 1}, {11, 3, 2}}, 1, 36},
        {"rows mirrored left-right", frame(3, 4, 0, 2, 100, true), {{0, 3, 0}, {3, 0, 0}, {4, 3, 1}}, 100, 135},
        {"rows mirrored top-bottom", frame(3, 4, 0, 2, 100, false, true), {{0, 0, 2}, {4, 0, 1}, {11, 3, 0}}, 100, 135},
        {"serpentine rows turned 180", frame(3, 4, 2, 2, 100, true, true), {{0, 3, 2}, {3, 0, 2}, {4, 0, 1}, {8, 3, 0}}, 100, 135},
        {"columns", frame(3, 4, 1, 2, 100), {{0, 0, 0}, {1, 0, 1}, {3, 1, 0}, {11, 3, 2}}, 100, 135},
        {"serpentine columns", frame(3, 4, 3, 2, 100), {{2, 0, 2}, {3, 1, 2}, {5, 1, 0}, {6, 2, 0}}, 100, 135},
        {"serpentine columns mirrored left-right", frame(3, 4, 3, 2, 100, true), {{0, 3, 0}, {3, 2, 2}, {5, 2, 0}}, 100, 135},
    };
    const QImage image = gradient();
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new output per case, so earlier cases cannot leave channels behind.
        TProcessOutput out;
        c.frame.Process(&out, &image);
        EXPECT_EQ(firstWritten(out.ValuesManual), c.first);
        EXPECT_EQ(lastWritten(out.ValuesManual), c.last);
        for (const auto& [led, x, y] : c.leds) {
            // In colour mode 2, LED n starts at StartChannel + 3n and carries red, green and blue
            // in that order. Serpentine LED 5 is channel 115 with pixel (4, 1), that is 21, 6 and
            // 200.
            const int ch = c.frame.StartChannel + led * 3;
            const QRgb px = image.pixel(x, y);
            EXPECT_EQ(out.ValuesManual[ch], qRed(px)) << "LED " << led;
            EXPECT_EQ(out.ValuesManual[ch + 1], qGreen(px)) << "LED " << led;
            EXPECT_EQ(out.ValuesManual[ch + 2], qBlue(px)) << "LED " << led;
        }
    }
}

TEST_F(LedFrames, ColourModesWriteTheirChannels)
{
    struct Case {
        int mode;
        QRgb color;
        std::vector<int> channels; // from channel 10 on; the next one stays 0
    };
    // Each mode is run on a 1 × 1 frame at channel 10 over an image of one colour. Mode 0 writes
    // one grey channel. Mode 1 writes one byte with red in the top three bits, green in the next
    // three and blue in the bottom two (224, 0x1C, 3). Mode 2 writes red, green and blue, mode 3
    // adds 255 after them, mode 4 puts 255 before them, and mode 5 writes nothing.
    const std::vector<Case> cases = {
        {0, qRgb(255, 0, 0), {76}},
        {0, qRgb(255, 255, 255), {255}},
        {0, qRgb(0, 0, 250), {28}}, // 28.5 rounds to the even 28
        {0, qRgb(2, 0, 43), {6}},   // 5.5 rounds to the even 6
        {1, qRgb(255, 0, 0), {224}},
        {1, qRgb(255, 255, 255), {255}},
        {1, qRgb(0, 255, 0), {0x1C}},
        {1, qRgb(0, 0, 255), {3}},
        {2, qRgb(1, 2, 3), {1, 2, 3}},
        {3, qRgb(1, 2, 3), {1, 2, 3, 255}},
        {4, qRgb(1, 2, 3), {255, 1, 2, 3}},
        {5, qRgb(1, 2, 3), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << std::hex << c.color);
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(c.color);
        TProcessOutput out;
        frame(1, 1, 0, c.mode, 10).Process(&out, &image);
        for (std::size_t i = 0; i < c.channels.size(); ++i)
            EXPECT_EQ(out.ValuesManual[10 + int(i)], c.channels[i]);
        EXPECT_EQ(out.ValuesManual[10 + int(c.channels.size())], 0);
        // Channel 9 staying 0 shows that no mode writes below its start channel.
        EXPECT_EQ(out.ValuesManual[9], 0);
    }
}

TEST_F(LedFrames, MappingStopsAtTheChannelSpaceBounds)
{
    QImage image(50, 50, QImage::Format_RGB32);
    // A fill of 9 keeps every colour channel non-zero, so the written range can be seen.
    image.fill(qRgb(9, 9, 9));
    struct Case {
        const char* name;
        TLedFrame frame;
        int first;
        int last;
    };
    // The channel space ends at 4096, and an LED is written whole or not at all. At 4090 the third
    // RGB LED would need 4096 to 4098, so the last channel written is 4095. Mode 3 at 4081 fits
    // four LEDs of four channels (4081 to 4096) and drops the fifth. A start of 0, a start below 0
    // or past the space, fill mode 4 and zero rows each write nothing.
    const std::vector<Case> cases = {
        {"the LED needing 4097 is left out", frame(1, 3, 0, 2, 4090), 4090, 4095},
        {"an LED ending on 4096 is written", frame(1, 2, 0, 2, 4091), 4091, 4096},
        {"mode 3 at the end", frame(1, 5, 0, 3, 4081), 4081, 4096},
        {"start channel 0 writes nothing", frame(2, 2, 0, 2, 0), 0, 0},
        {"negative start channel writes nothing", frame(2, 2, 0, 0, -5), 0, 0},
        {"start past the space", frame(2, 2, 0, 0, 5000), 0, 0},
        {"unknown fill mode", frame(2, 2, 4, 2, 1), 0, 0},
        {"no rows", frame(0, 2, 0, 2, 1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProcessOutput out;
        c.frame.Process(&out, &image);
        EXPECT_EQ(firstWritten(out.ValuesManual), c.first);
        EXPECT_EQ(lastWritten(out.ValuesManual), c.last);
    }
}

TEST_F(LedFrames, OversizedFrameReadsBlackOutsideTheImageAndKeepsItsWiring)
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    TLedFrame f = frame(1, 60, 0, 0, 1);
    // The 60-column frame is wider than the 50-pixel image, so Fit moves it to PosX = 50 - 60 =
    // -10 without shrinking it. LEDs 0 to 9 then sample x = -10 to -1 and get black. In colour
    // mode 0 at channel 1 that leaves channels 1 to 10 at 0, while white gives 255 on channels 11
    // to 60.
    f.Fit();
    EXPECT_EQ(f.PosX, -10);
    EXPECT_EQ(f.Cols, 60);
    TProcessOutput out;
    f.Process(&out, &image);
    EXPECT_EQ(firstWritten(out.ValuesManual), 11);
    EXPECT_EQ(lastWritten(out.ValuesManual), 60);
}

TEST_F(LedFrames, OnlyActiveFramesWriteAndTheDimmerReachesThem)
{
    TDeviceList devices;
    // A uses colour mode 3 at channel 1, so its channel 4 is the extra 255. B uses mode 4 at 101,
    // so channel 101 is its extra channel and 102 to 104 carry red, green and blue.
    devices.push_back(ledDevice("A", 1, 1, 1));
    devices.back()->LEDFrameColorMode = 3;
    devices.push_back(ledDevice("B", 101, 1, 1));
    devices.back()->LEDFrameColorMode = 4;
    TLedFrames frames;
    frames.VerifyDevices(devices);
    ASSERT_EQ(frames.Count(), 2);
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));

    TProcessOutput out;
    frames.Process(&out, &image);
    EXPECT_EQ(firstWritten(out.ValuesManual), 0); // new frames are off

    frames.GetFrame("A")->Active = true;
    // Only A is on, so B's channel 101 stays 0.
    frames.Process(&out, &image);
    EXPECT_EQ(out.ValuesManual[4], 255);
    EXPECT_EQ(out.ValuesManual[101], 0);

    frames.GetFrame("B")->Active = true;
    // The dimmer replaces the fixed 255 on the extra channel in both modes, so channels 4 and 101
    // become 100, while colour channel 102 keeps red at 1.
    frames.SetDimmer(100);
    frames.Process(&out, &image);
    EXPECT_EQ(out.ValuesManual[4], 100);
    EXPECT_EQ(out.ValuesManual[101], 100);
    EXPECT_EQ(out.ValuesManual[102], 1);

    // A frame switched off keeps what it last wrote.
    frames.GetFrame("A")->Active = false;
    image.fill(qRgb(7, 7, 7));
    // The same output is reused, so A's old red 1 on channel 1 is still there, while B, still on,
    // rewrites channel 102 with the new red 7.
    frames.Process(&out, &image);
    EXPECT_EQ(out.ValuesManual[1], 1);
    EXPECT_EQ(out.ValuesManual[102], 7);
}

TEST_F(LedFrames, VerifyFollowsTheFixtures)
{
    TDeviceList devices;
    devices.push_back(ledDevice("Wide", 10, 5, 20, 3));
    devices.push_back(ledDevice("Small", 200, 2, 2));
    devices.push_back(ledDevice("Only3D", 300, 2, 2));
    devices.back()->OnlyFor3D = true;
    auto dimmer = std::make_unique<TDevice>();
    dimmer->DeviceName = "Dim";
    dimmer->FixtureType = ftDimmer;
    devices.push_back(std::move(dimmer));

    TLedFrames frames;
    // Only the two plain LED-frame fixtures get frames: Only3D is skipped because OnlyFor3D is
    // set, and Dim is not an LED frame.
    frames.VerifyDevices(devices);
    ASSERT_EQ(frames.Count(), 2);
    TLedFrame* wide = frames.GetFrame("Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->StartChannel, 12);
    EXPECT_EQ(wide->Rows, 5);
    EXPECT_EQ(wide->Cols, 20);
    EXPECT_EQ(wide->ColorMode, 2);
    EXPECT_EQ(wide->FillMode, 2);
    EXPECT_FALSE(wide->Active);
    EXPECT_EQ(wide->PosX, 0);
    EXPECT_EQ(wide->PosY, 0);

    // Place and switch on; a later verify keeps both, and fits a frame that grew.
    wide->PosX = 40;
    wide->PosY = 7;
    wide->Active = true;
    frames.VerifyDevices(devices);
    // The same object survives a second verify; VerifyDevices updates the existing frame rather
    // than making a new one.
    EXPECT_EQ(frames.GetFrame("Wide"), wide);
    // The 20-column frame at x = 40 would end at 60, past 50, so it is moved to 50 - 20 = 30. The
    // frame at y = 7 with 5 rows still fits and stays where it is.
    EXPECT_EQ(wide->PosX, 30);
    EXPECT_EQ(wide->PosY, 7);
    EXPECT_TRUE(wide->Active);

    // A deleted fixture and a fixture turned into another type lose their frames.
    devices.erase(devices.begin());
    devices[0]->FixtureType = ftScan;
    // With Wide erased, Small turned into a scan fixture and Only3D still 3D-only, no fixture
    // qualifies and every frame is removed.
    frames.VerifyDevices(devices);
    EXPECT_EQ(frames.Count(), 0);
}

TEST_F(LedFrames, RenamedFixtureKeepsItsPlacementWhenTheFrameIsRenamed)
{
    TDeviceList devices;
    devices.push_back(ledDevice("Old", 1, 2, 2));
    TLedFrames frames;
    frames.VerifyDevices(devices);
    frames.GetFrame("Old")->PosX = 9;
    frames.GetFrame("Old")->Active = true;

    TLedFramesConfig stored;
    // stored is a copy of the placement taken before the rename, so it has to be renamed
    // separately to stay in step with frames.
    stored.GetConfig(frames);
    devices[0]->DeviceName = "New";
    frames.RenameFrame("Old", "New");
    stored.RenameFrame("Old", "New");
    ASSERT_NE(stored.GetLedFrameConfigByName("New"), nullptr);
    EXPECT_EQ(stored.GetLedFrameConfigByName("Old"), nullptr);
    EXPECT_EQ(stored.GetLedFrameConfigByName("New")->PosX, 9);
    // The frame renamed to the fixture's new name is matched, and it keeps its position of 9 and
    // its Active flag.
    frames.VerifyDevices(devices);
    ASSERT_EQ(frames.Count(), 1);
    EXPECT_EQ(frames.LedFrames[0]->LedFrameName, "New");
    EXPECT_EQ(frames.LedFrames[0]->PosX, 9);
    EXPECT_TRUE(frames.LedFrames[0]->Active);

    // Without the rename the fixture gets a fresh frame.
    devices[0]->DeviceName = "Newer";
    // The frame called New no longer has a fixture and is dropped, and Newer gets a new frame at 0
    // that is switched off.
    frames.VerifyDevices(devices);
    ASSERT_EQ(frames.Count(), 1);
    EXPECT_EQ(frames.LedFrames[0]->LedFrameName, "Newer");
    EXPECT_EQ(frames.LedFrames[0]->PosX, 0);
    EXPECT_FALSE(frames.LedFrames[0]->Active);
}

TEST_F(LedFrames, HitTestAndActiveArea)
{
    TDeviceList devices;
    devices.push_back(ledDevice("A", 1, 4, 4));
    devices.push_back(ledDevice("B", 100, 8, 16));
    TLedFrames frames;
    frames.VerifyDevices(devices);
    TLedFrame* a = frames.GetFrame("A");
    TLedFrame* b = frames.GetFrame("B");
    a->PosX = 10;
    a->PosY = 10;

    // B has 16 columns and 8 rows at the origin and covers x 0 to 16 and y 0 to 8, both ends
    // included. After its move, A covers 10 to 14.
    EXPECT_EQ(frames.GetLedFrameAtPos(0, 0), b);
    EXPECT_EQ(frames.GetLedFrameAtPos(16, 8), b); // bounds included
    EXPECT_EQ(frames.GetLedFrameAtPos(17, 8), nullptr);
    EXPECT_EQ(frames.GetLedFrameAtPos(12, 12), a);
    EXPECT_EQ(frames.GetLedFrameAtPos(14, 14), a);
    b->PosX = 10;
    b->PosY = 10;
    EXPECT_EQ(frames.GetLedFrameAtPos(12, 12), b); // the later frame wins

    EXPECT_EQ(frames.GetActiveFramesCount(), 0);
    EXPECT_EQ(frames.GetActiveFramesPosition(), (TLedFrames::TLedRect{50, 50, 0, 0}));
    b->PosX = 0;
    b->PosY = 0;
    b->Active = true;
    // The active area is the box around the active frames only; with B alone it spans 0 to 16
    // across and 0 to 8 down.
    EXPECT_EQ(frames.GetActiveFramesPosition(), (TLedFrames::TLedRect{0, 0, 16, 8}));
    a->Active = true;
    a->PosX = 20;
    a->PosY = 12;
    EXPECT_EQ(frames.GetActiveFramesCount(), 2);
    // With A at (20, 12) the box grows to 20 + 4 = 24 across and 12 + 4 = 16 down. A's earlier
    // position at (10, 10), while it was off, was not counted.
    EXPECT_EQ(frames.GetActiveFramesPosition(), (TLedFrames::TLedRect{0, 0, 24, 16}));
}

TEST_F(LedFrames, StateStoresAndRestoresThePlacement)
{
    TDeviceList devices;
    devices.push_back(ledDevice("A", 1, 4, 4));
    devices.push_back(ledDevice("B", 100, 8, 16));
    TLedFrames frames;
    frames.VerifyDevices(devices);
    frames.GetFrame("A")->PosX = 46;
    frames.GetFrame("A")->PosY = 3;
    frames.GetFrame("A")->Active = true;
    frames.GetFrame("B")->PosY = 12;

    TState stored;
    // GetConfig copies each frame's name, position and Active flag. The XML that GetXML writes
    // under the states node is read back from that node's first child.
    stored.LedFramesConfig.GetConfig(frames);
    pugi::xml_document doc;
    stored.GetXML(doc.append_child("states"));
    TState loaded;
    loaded.Define(doc.child("states").first_child());
    ASSERT_EQ(loaded.LedFramesConfig.Count(), 2);

    // Everything moved elsewhere, then the state is loaded again.
    for (auto& f : frames.LedFrames) {
        f->PosX = 5;
        f->PosY = 5;
        f->Active = !f->Active;
    }
    // SetConfig restores each stored placement by frame name, undoing the scramble: A returns to
    // (46, 3) switched on, and B returns to (0, 12) switched off.
    loaded.LedFramesConfig.SetConfig(frames);
    EXPECT_EQ(frames.GetFrame("A")->PosX, 46);
    EXPECT_EQ(frames.GetFrame("A")->PosY, 3);
    EXPECT_TRUE(frames.GetFrame("A")->Active);
    EXPECT_EQ(frames.GetFrame("B")->PosX, 0);
    EXPECT_EQ(frames.GetFrame("B")->PosY, 12);
    EXPECT_FALSE(frames.GetFrame("B")->Active);

    // A stored position the frame no longer fits is fitted; a frame the state does
    // not mention goes home and is switched off.
    TLedFramesConfig other;
    other.Add("A", 49, 49, true);
    frames.GetFrame("B")->Active = true;
    frames.GetFrame("B")->PosX = 20;
    // A is 4 × 4 in a 50-pixel area, so the stored (49, 49) is moved to 50 - 4 = 46 on both axes.
    // B is not in this config, so it goes to (0, 0) and is switched off.
    other.SetConfig(frames);
    EXPECT_EQ(frames.GetFrame("A")->PosX, 46);
    EXPECT_EQ(frames.GetFrame("A")->PosY, 46);
    EXPECT_EQ(frames.GetFrame("B")->PosX, 0);
    EXPECT_EQ(frames.GetFrame("B")->PosY, 0);
    EXPECT_FALSE(frames.GetFrame("B")->Active);

    // Hand-edited positions are kept within a million either way.
    pugi::xml_document edited;
    // The attributes hold the int extremes, and Define clamps them to plus and minus
    // GEOMETRY_LIMIT.
    ASSERT_TRUE(edited.load_string(R"(<state><ledFramesConfig>)"
                                   R"(<ledFrameConfig ledFrameName="A" posX="2147483647" posY="-2147483648"/>)"
                                   R"(</ledFramesConfig></state>)"));
    TLedFramesConfig far;
    far.Define(edited.first_child());
    ASSERT_NE(far.GetLedFrameConfigByName("A"), nullptr);
    EXPECT_EQ(far.GetLedFrameConfigByName("A")->PosX, GEOMETRY_LIMIT);
    EXPECT_EQ(far.GetLedFrameConfigByName("A")->PosY, -GEOMETRY_LIMIT);
}

} // namespace
