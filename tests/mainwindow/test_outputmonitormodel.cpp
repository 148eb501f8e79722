// What the output monitor, the signal panel and the fixture reset compute without
// a display: the monitor's geometry and mouse edits, its names and role marks,
// the table drop-down refill rule, the page-button and interface-strip layout,
// the fixture-reset menu and the pulse's phases.

#include "common/dmxpublic.h"
#include "mainwindow/fixreset.h"
#include "mainwindow/outputmonitormodel.h"
#include "mainwindow/signalpanelmodel.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OutputMonitorGeometry;

class OutputMonitorModelTest : public KorvaneTest {};

// Columns here are 24 pixels wide: x 0..23 is channel pos + 1 and x 24 the next, so (24, 0) gives
// 2 and (0, 4095) gives 4096. A place past 4096 gives 0; x -5 still gives channel 1, but x -30
// gives 0.
TEST_F(OutputMonitorModelTest, ColumnsAndBarsFollowTheirFormulas)
{
    // Height 287: a bar area of 255 pixels.
    struct {
        int x;
        int pos;
        int channel;
    } columns[] = {
        {0, 0, 1}, {23, 0, 1}, {24, 0, 2}, {30, 0, 2},
        {-5, 0, 1}, // a drag left of the control stays on the first column
        {-30, 0, 0}, {0, 4095, 4096}, {24, 4095, 0}, {100000, 0, 0}, {5, 4096, 0},
    };
    for (const auto& c : columns)
        EXPECT_EQ(ChannelAt(c.x, c.pos), c.channel) << c.x << " " << c.pos;

    // With height 287 the value runs from 255 at y 0 to 0 at y 255, with 128 at y 127. The delay
    // runs from 50 to 0, with 26 at y 127. A y above the area clamps to the top values and a y
    // below it clamps to 0.
    struct {
        int y;
        int value;
        int delay;
    } presses[] = {{0, 255, 50}, {127, 128, 26}, {255, 0, 0}, {-40, 255, 50}, {400, 0, 0}};
    for (const auto& p : presses) {
        EXPECT_EQ(ManualValueAt(p.y, 287), std::optional<std::uint8_t>(std::uint8_t(p.value))) << p.y;
        EXPECT_EQ(DelayAt(p.y, 287), std::optional<std::uint8_t>(std::uint8_t(p.delay))) << p.y;
    }
    // A collapsed monitor sets nothing and draws bars of no height.
    for (int h : {32, 20, 0, -5}) {
        // At heights 32 and below there is no bar area, so a press sets neither a value nor a
        // delay.
        EXPECT_FALSE(ManualValueAt(10, h).has_value()) << h;
        EXPECT_FALSE(DelayAt(10, h).has_value()) << h;
        EXPECT_EQ(BarTop(100, h), 0);
        EXPECT_EQ(DelayTop(10, h), 0);
    }
    // BarTop measures down from the top of the bar area: value 128 leaves 127 pixels above the
    // bar, 255 leaves none and 0 leaves all 255.
    EXPECT_EQ(BarTop(128, 287), 127);
    EXPECT_EQ(BarTop(255, 287), 0);
    EXPECT_EQ(BarTop(0, 287), 255);
    // The delay bar is full at 50 and stays full above it, so 200 also gives top 0.
    EXPECT_EQ(DelayTop(0, 287), 255);
    EXPECT_EQ(DelayTop(50, 287), 0);
    EXPECT_EQ(DelayTop(200, 287), 0);

    // The range starts at pos + 1 and ends at 12 for width 240. It is capped at 4096, and a
    // negative width still shows two channels.
    EXPECT_EQ(VisibleChannels(0, 240).First, 1);
    EXPECT_EQ(VisibleChannels(0, 240).Last, 12);
    EXPECT_EQ(VisibleChannels(4095, 240).First, 4096);
    EXPECT_EQ(VisibleChannels(4095, 240).Last, 4096);
    EXPECT_EQ(VisibleChannels(4090, 2400).Last, 4096);
    EXPECT_EQ(VisibleChannels(0, -10).Last, 2);
}

// Without a merge change, manual bars are 0xFF0000 when selected and 0x800000 otherwise, and other
// bars are 0x00FF00 and 0x008000. A changed value swaps the two red shades and makes the
// unselected green bright. A selected non-manual bar whose value changed gets 0x808000.
TEST_F(OutputMonitorModelTest, BarColoursSwapTheSelectedShadeWhenTheMergeChangedTheValue)
{
    struct {
        bool differs, manual, selected;
        TColor colour;
    } table[] = {
        {true, true, true, 0x800000},    {true, true, false, 0xFF0000},   {true, false, true, 0x808000},
        {true, false, false, 0x00FF00},  {false, true, true, 0xFF0000},   {false, true, false, 0x800000},
        {false, false, true, 0x00FF00},  {false, false, false, 0x008000},
    };
    for (const auto& t : table)
        EXPECT_EQ(BarColour(t.differs, t.manual, t.selected), t.colour) << t.differs << t.manual << t.selected;
}

TEST_F(OutputMonitorModelTest, FixtureLabelsNeedOneEndInView)
{
    // The label takes the same position, 10, that gave this range.
    const TVisibleChannels vis = VisibleChannels(10, 240); // channels 11..22
    // A fixture is labelled only when its first or last channel is in view. Channels 1..10 lie
    // wholly left of 11, and 5..40 covers the view with both ends outside it.
    EXPECT_FALSE(FixtureLabel({1, 10, "A"}, 10, vis).has_value());
    EXPECT_FALSE(FixtureLabel({5, 40, "wide"}, 10, vis).has_value());
    // Fixture 9..12 shows by its end, 12. Left -48 puts its start two 24-pixel columns left of
    // channel 11's column, and Right 43 falls inside channel 12's column.
    const auto s = FixtureLabel({9, 12, "B"}, 10, vis);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->Left, -48);
    EXPECT_EQ(s->Right, 43);
    // Having only the start in view is enough, so an end past 4096 still gives a label.
    EXPECT_TRUE(FixtureLabel({20, 5000, "past the end"}, 10, vis).has_value());
}

TEST_F(OutputMonitorModelTest, MouseEditsSetValuesDelaysAndSwitches)
{
    auto p = std::make_unique<TProcessOutput>();
    TOutputMonitorModel m;
    TOutputMonitorModel::TMouse left;
    left.Height = 287;
    left.Left = true;

    // With no scrolling, X 30 is channel 2. Y 0 is the top of the 255-pixel area, so the value is
    // 255; dragging to y 127 writes 128 and keeps channel 2 selected.
    left.X = 30;
    left.Y = 0;
    EXPECT_TRUE(m.MouseDown(left, *p));
    EXPECT_EQ(p->ValuesManual[2], 255);
    left.Y = 127;
    m.MouseMove(left, *p);
    EXPECT_EQ(p->ValuesManual[2], 128);
    EXPECT_EQ(m.WSelected, 2);

    TOutputMonitorModel::TMouse ctrl = left;
    // Ctrl writes the delay for the same y, 26 at y 127, and leaves the value as it was.
    ctrl.Ctrl = true;
    m.MouseDown(ctrl, *p);
    EXPECT_EQ(p->ChannelDelay[2], 26);
    EXPECT_EQ(p->ValuesManual[2], 128);

    TOutputMonitorModel::TMouse right;
    right.Height = 287;
    right.Right = true;
    right.X = 30;
    right.Y = 10;
    // A right click toggles the switch: 0 becomes 1, and any other value, 7 here, becomes 0.
    m.MouseDown(right, *p);
    EXPECT_EQ(p->ChannelSwitch[2], 1);
    p->ChannelSwitch[2] = 7;
    m.MouseDown(right, *p);
    EXPECT_EQ(p->ChannelSwitch[2], 0);

    // Shift keeps the channel where the drag began.
    TOutputMonitorModel::TMouse shift = left;
    // The drag begins on channel 2 at y 200, giving value 55. Moving to x 100 (channel 5's column)
    // at y 50 writes 205, still to channel 2, while the selection follows the pointer to 5.
    shift.Shift = true;
    shift.X = 30;
    shift.Y = 200;
    m.MouseDown(shift, *p);
    shift.X = 100;
    shift.Y = 50;
    m.MouseMove(shift, *p);
    EXPECT_EQ(p->ValuesManual[2], 205);
    EXPECT_EQ(p->ValuesManual[5], 0);
    EXPECT_EQ(m.WSelected, 5);

    // Scrolled to the end: the first column is channel 4096, nothing lies past it.
    m.FChPosition = 4095;
    // At position 4095 the first column is channel 4096, so x 5 sets it. At x 30 there is no
    // channel and MouseDown returns false.
    left.X = 5;
    left.Y = 0;
    m.MouseDown(left, *p);
    EXPECT_EQ(p->ValuesManual[4096], 255);
    left.X = 30;
    EXPECT_FALSE(m.MouseDown(left, *p));

    // Collapsed: the channel is selected, nothing is set.
    m.FChPosition = 0;
    // Height 30 leaves no bar area. X 80 is channel 4, which is selected and reported as handled,
    // but its value stays 0.
    left.X = 80;
    left.Height = 30;
    EXPECT_TRUE(m.MouseDown(left, *p));
    EXPECT_EQ(p->ValuesManual[4], 0);
    EXPECT_EQ(m.WSelected, 4);

    // Playback mode: nothing at all.
    const auto before = p->ValuesManual;
    // In playback mode every press is refused, Ctrl included, and neither values nor switches
    // change.
    m.PlaybackMode = true;
    left.Height = 287;
    right.X = 80;
    EXPECT_FALSE(m.MouseDown(left, *p));
    EXPECT_FALSE(m.MouseDown(right, *p));
    EXPECT_FALSE(m.MouseDown(ctrl, *p));
    EXPECT_EQ(p->ValuesManual, before);
    EXPECT_EQ(p->ChannelSwitch[4], 0);
}

// Builds a four-channel moving head with pan on panRole and tilt on the next role. Roles count
// from 1 at StartChannel, so start 99 with role 2 puts pan on channel 100. Its descriptions name
// channels by offset, whatever the roles are.
std::unique_ptr<TDevice> movehead(const QString& name, int start, int panRole)
{
    auto d = std::make_unique<TDevice>();
    d->DeviceName = name;
    d->FixtureType = ftMovehead;
    d->StartChannel = start;
    d->ChannelCount = 4;
    d->PanAvailable = true;
    d->PanChannel = panRole;
    d->TiltAvailable = true;
    d->TiltChannel = panRole + 1;
    d->ChannelDesc = QStringList{"Pan", "Tilt", "", " Red "};
    return d;
}

TEST_F(OutputMonitorModelTest, FixturesGiveNamesRangesAndRolesAcrossTheWholeSpace)
{
    auto p = std::make_unique<TProcessOutput>();
    TOutputMonitorModel m;
    // Clearing before adding starts the test from an empty fixture list with no pan/tilt marks on
    // the output.
    m.ClearDevices(p.get());
    const auto low = movehead("Low", 99, 2); // pan at 100
    const auto high = movehead("High", 2099, 2); // pan at 2100
    const auto edge = movehead("Edge", 4095, 1);
    edge->ChannelDesc = QStringList{"A", "B", "C", "D"};
    // A fixture marked OnlyFor3D is left out: only three of the four added fixtures appear, and
    // channel 500 has no name.
    const auto only3d = movehead("3D", 500, 1);
    only3d->OnlyFor3D = true;
    for (const auto* d : {low.get(), high.get(), edge.get(), only3d.get()})
        m.AddDevice(*d, p.get());

    ASSERT_EQ(m.RecFixtures().size(), 3u);
    // Edge keeps its end past the last channel, at 4098, but names stop at 4096. Channel 4096 is
    // Edge's second channel, B, and 4097 has no name.
    EXPECT_EQ(m.RecFixtures()[2].ChStart, 4095);
    EXPECT_EQ(m.RecFixtures()[2].ChEnd, 4098);
    EXPECT_EQ(m.ChannelName(99), "Pan");
    EXPECT_EQ(m.ChannelName(101), "");
    // Names are kept as written, spaces included, and a short name is the first three characters.
    // An empty description gives an empty name, and channel 0 has no name.
    EXPECT_EQ(m.ChannelName(102), " Red ");
    EXPECT_EQ(m.ShortChannelName(102), " Re");
    EXPECT_EQ(m.ChannelName(4096), "B");
    EXPECT_EQ(m.ChannelName(500), "");
    EXPECT_EQ(m.ChannelName(0), "");
    EXPECT_EQ(m.ChannelName(4097), "");

    // Only each head's pan and tilt channels are marked, not the head's first channel.
    EXPECT_TRUE(p->ChannelPanTilt[100]);
    EXPECT_TRUE(p->ChannelPanTilt[101]);
    EXPECT_TRUE(p->ChannelPanTilt[2100]);
    EXPECT_TRUE(p->ChannelPanTilt[2101]);
    EXPECT_FALSE(p->ChannelPanTilt[99]);
    // The pan/tilt delay reaches both moving heads.
    p->SetPanTiltDelay(10);
    EXPECT_EQ(p->ChannelDelay[100], 10);
    EXPECT_EQ(p->ChannelDelay[2100], 10);
    EXPECT_EQ(p->ChannelDelay[99], 0);

    // Clearing removes the fixtures, their names and the output's pan/tilt marks.
    m.ClearDevices(p.get());
    EXPECT_TRUE(m.RecFixtures().empty());
    EXPECT_EQ(m.ChannelName(99), "");
    EXPECT_FALSE(p->ChannelPanTilt[2100]);
}

// The list is the "none" entry followed by every table. Index counts that entry, so the first
// table is 1. When the active name matches no table, the index is 0 and the active table is to be
// dropped.
TEST_F(OutputMonitorModelTest, TableDropDownsSelectTheActiveTableOrDropAVanishedOne)
{
    const QStringList names = {"T1", "Abc", "ABC"};
    struct {
        std::optional<QString> active;
        int index;
        bool drop;
    } cases[] = {
        {std::nullopt, 0, false},
        {QString("T1"), 1, false},
        {QString("abc"), 2, false}, // the first equal name, ASCII case folded
        {QString("ABC"), 2, false},
        {QString("gone"), 0, true},
        {QString("none"), 0, true}, // "none" is not a table
    };
    for (const auto& c : cases) {
        const TTableChoice t = TableChoice("none", names, c.active);
        EXPECT_EQ(t.Items, (QStringList{"none", "T1", "Abc", "ABC"}));
        EXPECT_EQ(t.Index, c.index) << c.active.value_or("-").toStdString();
        EXPECT_EQ(t.DropActive, c.drop) << c.active.value_or("-").toStdString();
    }
    // Only a-z fold: an accented name differs from its upper case.
    EXPECT_TRUE(TableChoice("none", {"é"}, QString("É")).DropActive);
}

TEST_F(OutputMonitorModelTest, PageButtonsAndInterfaceStripPlaces)
{
    // Height 90 loses two 1-pixel gaps. Of the 88 pixels left, the first row takes 30 and each of
    // the others 29.
    const TPageButtonRows r = PageButtonRows(90);
    EXPECT_EQ(r.Output.Top, 0);
    EXPECT_EQ(r.Output.Height, 30);
    EXPECT_EQ(r.Input.Top, 31);
    EXPECT_EQ(r.Input.Height, 29);
    EXPECT_EQ(r.Tables.Top, 61);
    EXPECT_EQ(r.Tables.Height, 29);

    // The numbers fit widths 20, 50, 40 and 30 laid right to left from 300. Status sits at 300 -
    // 20 - 4 = 276 and interfaces at 276 - 50 - 4 = 222; each later part sits 1 pixel left of the
    // one before. Without the status part, interfaces start at 300 - 50 = 250 and the others move
    // 28 pixels right.
    const TInterfaceStripPlace on = InterfaceStripPlace(300, true, 20, 50, 40, 30);
    EXPECT_EQ(on.StatusLeft, 276);
    EXPECT_EQ(on.InterfacesLeft, 222);
    EXPECT_EQ(on.CopySALeft, 181);
    EXPECT_EQ(on.FixResetLeft, 150);
    const TInterfaceStripPlace off = InterfaceStripPlace(300, false, 20, 50, 40, 30);
    EXPECT_EQ(off.InterfacesLeft, 250);
    EXPECT_EQ(off.CopySALeft, 209);
    EXPECT_EQ(off.FixResetLeft, 178);
}

TEST_F(OutputMonitorModelTest, FixResetMenuHoldsEveryFixtureAndItsDescribedChannels)
{
    TDeviceList devices;
    // Builds a fixture with only a name, a channel range and descriptions.
    auto add = [&](const QString& name, int start, int count, QStringList desc) {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->StartChannel = start;
        d->ChannelCount = count;
        d->ChannelDesc = std::move(desc);
        devices.push_back(std::move(d));
    };
    add("F1", 1, 4, {"", " Dimmer ", "", ""});
    add("F2", 10, 2, {"", ""});
    add("Edge", 4095, 4, {"a", "b", "c", "d"});
    // The caption passed in names both the all-fixtures entry and each fixture's first entry.
    const TFixResetMenuModel menu = BuildFixResetMenu(devices, "Todos");

    EXPECT_EQ(menu.All.Caption, "Todos");
    // The all entry covers every channel of every fixture, so the gaps 5..9 and 12..4094 stay 0.
    const TDMXArray all = FixResetMask(menu.All.Channels);
    for (int c : {1, 4, 10, 11, 4095, 4096})
        EXPECT_EQ(all[c], 1) << c;
    for (int c : {5, 9, 12, 4094})
        EXPECT_EQ(all[c], 0) << c;

    ASSERT_EQ(menu.Fixtures.size(), 3u);
    const TFixResetFixture& f1 = menu.Fixtures[0];
    EXPECT_EQ(f1.Title, "F1");
    // A fixture's menu holds its all entry, then one entry per non-empty description. Each caption
    // is the trimmed description followed by the channel's offset in brackets, so " Dimmer " on
    // the second channel becomes "Dimmer [2]".
    ASSERT_EQ(f1.Entries.size(), 2u);
    EXPECT_EQ(f1.Entries[0].Caption, "Todos");
    TDMXArray first4;
    for (int c = 1; c <= 4; ++c)
        first4[c] = 1;
    EXPECT_EQ(FixResetMask(f1.Entries[0].Channels), first4);
    EXPECT_EQ(f1.Entries[1].Caption, "Dimmer [2]");
    TDMXArray only2;
    only2[2] = 1;
    EXPECT_EQ(FixResetMask(f1.Entries[1].Channels), only2);
    // F2 has only empty descriptions, so its menu holds just its all entry.
    ASSERT_EQ(menu.Fixtures[1].Entries.size(), 1u);
    const TFixResetFixture& edge = menu.Fixtures[2];
    // Edge keeps an entry for every description, though "d" lands on 4098 and resets nothing. Its
    // all entry holds only 4095 and 4096.
    ASSERT_EQ(edge.Entries.size(), 5u);
    EXPECT_EQ(edge.Entries[4].Caption, "d [4]");
    EXPECT_EQ(FixResetMask(edge.Entries[4].Channels), TDMXArray()); // channel 4098 is left out
    EXPECT_EQ(FixResetMask(edge.Entries[2].Channels)[4096], 1);
    TDMXArray edgeAll;
    edgeAll[4095] = 1;
    edgeAll[4096] = 1;
    EXPECT_EQ(FixResetMask(edge.Entries[0].Channels), edgeAll);

    EXPECT_TRUE(BuildFixResetMenu({}, "Todos").Fixtures.empty());
}

TEST_F(OutputMonitorModelTest, APulseHoldsItsChannelsHighThenLowThenLetsGo)
{
    // A mask marks a channel with 1, as FixResetMask produces it.
    TDMXArray mask;
    mask[3] = 1;
    mask[4096] = 1;
    {
        TFixResetPulse pulse;
        EXPECT_FALSE(pulse.Tick()); // no pulse: nothing happens
        EXPECT_FALSE(pulse.Running());
        // Start raises ChannelReset on each marked channel and sets the shared reset value to 255.
        pulse.Start(mask);
        EXPECT_TRUE(pulse.Running());
        EXPECT_TRUE(ChannelReset[3]);
        EXPECT_TRUE(ChannelReset[4096]);
        EXPECT_FALSE(ChannelReset[4]);
        EXPECT_EQ(ChannelResetValue, 255);
        // The first tick drops the value to 0 and keeps the channels held. The second releases
        // them and returns true; Running then turns false and State is 3.
        EXPECT_FALSE(pulse.Tick());
        EXPECT_EQ(ChannelResetValue, 0);
        EXPECT_TRUE(ChannelReset[3]);
        EXPECT_TRUE(pulse.Tick());
        EXPECT_FALSE(ChannelReset[3]);
        EXPECT_FALSE(pulse.Running());
        EXPECT_EQ(pulse.State(), 3);
        // A tick after the end returns false and moves State on to 4.
        EXPECT_FALSE(pulse.Tick());
        EXPECT_EQ(pulse.State(), 4);

        // A pulse whose owner goes away hands its channels back.
        pulse.Start(mask);
    }
    // Leaving the scope while the pulse runs clears the channels the pulse raised.
    EXPECT_FALSE(ChannelReset[3]);
}

} // namespace
