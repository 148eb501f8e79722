// The functions panel's arithmetic without a display: which sections a selection
// offers, the merged names, where the controls stand, the status rule and the
// writes of its controls into an output processor.

#include "common/dmxpublic.h"
#include "common/language.h"
#include "mainwindow/functionspanel.h"
#include "show/classcontrols.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"
#include "support/testsupport.h"

#include <memory>

namespace {

class FunctionsPanelModelTest : public KorvaneTest {
public:
    // Each test starts from English captions and an empty parameter library, so the caption
    // strings in the status test and the library indices in the layout tests depend only on what
    // that test adds.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        WPLanguage = QStringLiteral("en");
        PConfigLanguage();
        // Cleared after the language setup, so library entries from an earlier test cannot turn a
        // name into a value button here.
        ParameterLibrary().Clear();
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so entries this test added never reach the next test.
        ParameterLibrary().Clear();
        KorvaneTest::TearDown();
    }

    // Creates an 8-channel fixture at an absolute start channel. The channel numbers stored on the
    // device are relative, so relative channel k lands on start + k − 1; start 20 with dimmer 5
    // gives channel 24 below.
    TDevice& add(const QString& name, int start)
    {
        auto d = std::make_unique<TDevice>();
        d->DeviceName = name;
        d->StartChannel = start;
        d->ChannelCount = 8;
        // The fixture owns each device through a unique_ptr, so the returned reference stays valid
        // when later calls grow the vector.
        owned.push_back(std::move(d));
        return *owned.back();
    }
    // Returns the devices in the order they were added; that order decides whose names and values
    // count as the first fixture's.
    std::vector<const TDevice*> all() const
    {
        std::vector<const TDevice*> v;
        for (const auto& d : owned)
            v.push_back(d.get());
        return v;
    }
    // Every name gets the range 0 to 0, which is enough for tests that only read names; tests that
    // need real ranges call AddParameterValue themselves.
    static void colourWheel(TDevice& d, int channel, const QStringList& names)
    {
        d.ColorIAvailable = true;
        d.ColorIChannel = channel;
        for (const QString& n : names)
            d.ColorI.AddParameterValue(n, 0, 0, 0);
    }
    // Marks the device as CMY or RGB and puts C, M and Y on three consecutive relative channels
    // from c. On a fixture starting at 4095, c = 1 gives 4095, 4096 and 4097.
    static void mixing(TDevice& d, bool cmy, int c)
    {
        (cmy ? d.IsCMY : d.IsRGB) = true;
        d.CChannel = static_cast<std::uint8_t>(c);
        d.MChannel = static_cast<std::uint8_t>(c + 1);
        d.YChannel = static_cast<std::uint8_t>(c + 2);
    }

    // Cleared between table cases, so each case builds its selection from scratch.
    std::vector<std::unique_ptr<TDevice>> owned;
    // Switch, range and fader writes land here; the tests read ChannelSwitch and ValuesManual back
    // by absolute channel.
    TProcessOutput out;
};

TEST_F(FunctionsPanelModelTest, SectionsFollowTheRulesOfEachRoleKind)
{
    struct Case {
        const char* name;
        // build fills the selection; shown lists the role indices that must be available, and
        // every other role must be unavailable.
        std::function<void(FunctionsPanelModelTest&)> build;
        std::vector<int> shown;
    } cases[] = {
        {"every fixture with a dimmer",
         [](FunctionsPanelModelTest& t) {
             for (const char* n : {"A", "B"}) {
                 TDevice& d = t.add(QString::fromLatin1(n), 1);
                 d.DimmerAvailable = true;
                 d.DimmerChannel = 1;
             }
         },
         {frDimmer}},
        {"one fixture without the dimmer",
         [](FunctionsPanelModelTest& t) {
             // B gets no dimmer, so the dimmer section stays hidden even though A has one: a role
             // shows only when every selected fixture carries it.
             t.add(QStringLiteral("A"), 1).DimmerAvailable = true;
             t.add(QStringLiteral("B"), 10);
         },
         {}},
        {"colour wheel first, RGB second: the wheel beside the mixing",
         [](FunctionsPanelModelTest& t) {
             colourWheel(t.add(QStringLiteral("A"), 1), 1, {"Red"});
             mixing(t.add(QStringLiteral("B"), 10), false, 1);
         },
         {frColorI, frCMY}},
        {"RGB first, colour wheel second: mixing only",
         [](FunctionsPanelModelTest& t) {
             mixing(t.add(QStringLiteral("A"), 1), false, 1);
             colourWheel(t.add(QStringLiteral("B"), 10), 1, {"Red"});
         },
         {frCMY}},
        {"a colour II wheel first, CMY after",
         [](FunctionsPanelModelTest& t) {
             TDevice& a = t.add(QStringLiteral("A"), 1);
             a.ColorIIAvailable = true;
             a.ColorIIChannel = 2;
             mixing(t.add(QStringLiteral("B"), 10), true, 1);
         },
         {frColorII, frCMY}},
        {"nothing selected", [](FunctionsPanelModelTest&) {}, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this clear, the devices of earlier cases would stay in the selection.
        owned.clear();
        c.build(*this);
        const TFunctionsContent content = BuildFunctionsContent(all());
        // Checks every role, not only the expected ones, so a section that appears by mistake also
        // fails; RoleName labels the failing role.
        for (int r = 0; r < ROLE_COUNT; ++r)
            EXPECT_EQ(content.Available[static_cast<std::size_t>(r)],
                      std::find(c.shown.begin(), c.shown.end(), r) != c.shown.end())
                << RoleName(r).toStdString();
    }
}

TEST_F(FunctionsPanelModelTest, ValueNamesAreThoseAllFixturesShareInTheFirstFixturesOrder)
{
    colourWheel(add(QStringLiteral("A"), 1), 1, {"Red", "Blue", "Green"});
    colourWheel(add(QStringLiteral("B"), 10), 1, {"Green", "red", "Red"});
    // B lacks Blue, so only Red and Green remain, in A's order rather than B's Green-first order;
    // B's lowercase "red" adds nothing.
    EXPECT_EQ(BuildFunctionsContent(all()).Lists[frColorI], (QStringList{"Red", "Green"}));

    // A mixing fixture after the wheel: the first fixture's names, all of them.
    mixing(add(QStringLiteral("C"), 20), false, 1);
    // Blue comes back here although B still lacks it.
    EXPECT_EQ(BuildFunctionsContent(all()).Lists[frColorI], (QStringList{"Red", "Blue", "Green"}));
}

TEST_F(FunctionsPanelModelTest, MacrosAndDescriptionsMergeIgnoringCaseAsFirstMet)
{
    TDevice& a = add(QStringLiteral("A"), 1);
    // B starts at 4094, so its five descriptions fall on 4094 to 4098, and only the first three
    // lie inside the channel space.
    TDevice& b = add(QStringLiteral("B"), 4094);
    a.Macros.Add(QStringLiteral("Lamp on"));
    b.Macros.Add(QStringLiteral("LAMP ON"));
    b.Macros.Add(QStringLiteral("Reset"));
    a.ChannelDesc = QStringList{"Red", "", "Pan"};
    // Channels 4094, 4095, 4096 and then beyond the channel space.
    b.ChannelDesc = QStringList{"red", "Tilt", "PAN", "Beyond", "red"};
    const TFunctionsContent c = BuildFunctionsContent(all());
    // "LAMP ON" matches "Lamp on" without regard to case, so the spelling met first, A's, is kept.
    EXPECT_EQ(c.MacroNames, (QStringList{"Lamp on", "Reset"}));
    // The empty description on A's channel 2 gives no name, and B's "red" and "PAN" fold into A's
    // entries, which leaves Tilt as the only new name.
    EXPECT_EQ(c.ParameterDescription, (QStringList{"Red", "Pan", "Tilt"}));
    std::vector<std::pair<int, int>> groups;
    for (const TParameterGroup& g : c.ParameterGroups)
        groups.emplace_back(g.NameIndex, g.Channel);
    // Each group points at a name by index and keeps its own absolute channel. B's "red" at 4094
    // reuses index 0 and "PAN" at 4096 reuses index 1, while "Beyond" at 4097 and the second "red"
    // at 4098 make no group.
    EXPECT_EQ(groups, (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {0, 4094}, {2, 4095}, {1, 4096}}));
}

TEST_F(FunctionsPanelModelTest, ValueButtonsWrapIntoRowsOf33Pixels)
{
    QStringList names;
    // Eight library colours, C0 to C7. The unknown name inserted at position 3 leaves nine wheel
    // names but only eight buttons.
    for (int i = 0; i < 8; ++i) {
        names << QStringLiteral("C%1").arg(i);
        ParameterLibrary().Color.Add(names.back(), QStringLiteral("G"));
    }
    names.insert(3, QStringLiteral("NotInLibrary"));
    colourWheel(add(QStringLiteral("A"), 1), 1, names);
    const TFunctionsLayout l = LayoutFunctions(BuildFunctionsContent(all()), ParameterLibrary(), 200, 1000, 1000);
    ASSERT_EQ(l.ValueButtons.size(), 8u);
    // Buttons are 32 pixels wide on a 33-pixel pitch from a left margin of 4. At width 200, six
    // fit in a row, and the seventh wraps back to x 4, one 33-pixel row lower at y 23 + 33 = 56.
    const int lefts[] = {4, 37, 70, 103, 136, 169, 4, 37};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(l.ValueButtons[i].Rect, QRect(lefts[i], i < 6 ? 23 : 56, 32, 32)) << i;
        // LibraryIndex is the position in the library's colour list, so skipping NotInLibrary
        // shifts nothing: button i still maps to Ci.
        EXPECT_EQ(l.ValueButtons[i].LibraryIndex, static_cast<int>(i));
    }
    EXPECT_EQ(l.LabelTop[frColorI], 0);
    // Label 18, one extra row 33, the buttons' block 39.
    EXPECT_EQ(l.FaderTop[frColorI], 18 + 33 + 39);
}

TEST_F(FunctionsPanelModelTest, PageHeightsAndScrollRanges)
{
    // Two macros, a wheel without shared names, a dimmer, mixing.
    TDevice& a = add(QStringLiteral("A"), 1);
    TDevice& b = add(QStringLiteral("B"), 20);
    colourWheel(a, 1, {"Red"});
    colourWheel(b, 1, {"Blue"});
    // Both fixtures get a dimmer on relative channel 2, so the dimmer section shows; only B mixes,
    // which makes the selection a mixed one.
    for (TDevice* d : {&a, &b}) {
        d->DimmerAvailable = true;
        d->DimmerChannel = 2;
    }
    mixing(b, false, 3);
    a.Macros.Add(QStringLiteral("M1"));
    b.Macros.Add(QStringLiteral("M2"));
    a.ChannelDesc = QStringList{"One", "Two", "Three"};
    const TFunctionsContent c = BuildFunctionsContent(all());
    // The mixed selection shows colour I with the first fixture's names.
    EXPECT_EQ(c.Lists[frColorI], QStringList{"Red"});
    ParameterLibrary().Color.Add(QStringLiteral("Red"), QStringLiteral("G"));
    const TFunctionsLayout l = LayoutFunctions(c, ParameterLibrary(), 200, 300, 100);
    EXPECT_EQ(l.MacroButtons, (std::vector<QRect>{QRect(0, 0, 200, 20), QRect(0, 21, 200, 20)}));
    EXPECT_EQ(l.LabelTop[frColorI], 42);
    EXPECT_EQ(l.FaderTop[frColorI], 42 + 18 + 39);
    // The sections chain from here on: dimmer label at 99 + 32 = 131, dimmer fader at 131 + 18 =
    // 149, CMY label at 149 + 32 = 181, C fader at 181 + 18 = 199, and the Y fader two 32-pixel
    // steps below at 263.
    EXPECT_EQ(l.LabelTop[frDimmer], 99 + 32);
    EXPECT_EQ(l.FaderTop[frDimmer], 131 + 18);
    EXPECT_EQ(l.LabelTop[frCMY], 181);
    EXPECT_EQ(l.FaderTop[FADER_C], 199);
    EXPECT_EQ(l.FaderTop[FADER_Y], 263);
    EXPECT_EQ(l.PictureTop, 297);
    // The whole picture fits above the page's end.
    EXPECT_EQ(l.FunctionsHeight, 295 + 210 + 30);
    EXPECT_GE(l.FunctionsHeight - 30, l.PictureTop + PICKER_HEIGHT);
    // The functions page is 535 high in a 300 view, so the maximum is 235. In both ranges here the
    // two steps are a third of the maximum and half of that: 235 gives 78 and 39, and 86 gives 28
    // and 14.
    EXPECT_EQ(l.FunctionsScroll, (TScrollRange{535 - 300, 78, 39}));
    // Three descriptions on a 52-pixel pitch make 156, plus the same 30 that ends the functions
    // page.
    EXPECT_EQ(l.DescriptionTops, (std::vector<int>{0, 52, 104}));
    EXPECT_EQ(l.DescriptionsScroll, (TScrollRange{156 + 30 - 100, 28, 14}));

    // Small overflows still step by at least 1; no overflow, no range.
    EXPECT_EQ(PageScrollRange(102, 100), (TScrollRange{2, 1, 1}));
    EXPECT_EQ(PageScrollRange(100, 100), (TScrollRange{0, 1, 1}));
    // Nothing selected: nothing shown, both pages unscrollable.
    const TFunctionsLayout empty = LayoutFunctions(BuildFunctionsContent({}), ParameterLibrary(), 200, 300, 100);
    EXPECT_TRUE(empty.ValueButtons.empty());
    // -1 is how the layout reports that no picture is placed.
    EXPECT_EQ(empty.PictureTop, -1);
    EXPECT_EQ(empty.FunctionsScroll.Maximum, 0);
}

TEST_F(FunctionsPanelModelTest, StatusTextsAndColours)
{
    struct Case {
        // sum counts switched channels and total counts all of them.
        int sum, total;
        TChannelStatus status;
        const char* dimmer;
        TColor colour;
    } cases[] = {
        {0, 2, TChannelStatus::Manual, "dimmer [manual] Shift+J", 0x800000},
        {2, 2, TChannelStatus::Scene, "dimmer [program/scene] Shift+J", 0x008000},
        {1, 2, TChannelStatus::NotAll, "dimmer [not all] Shift+J", 0x0000FF},
        {0, 0, TChannelStatus::Manual, "dimmer [manual] Shift+J", 0x800000},
    };
    for (const Case& c : cases) {
        // A sum of 0 reads as Manual even when the total is also 0, so an empty count never reads
        // as on scene; 2 of 2 is Scene and 1 of 2 is NotAll.
        EXPECT_EQ(StatusOf(c.sum, c.total), c.status);
        EXPECT_EQ(RoleCaption(frDimmer, c.status), QString::fromLatin1(c.dimmer));
        EXPECT_EQ(RoleStatusColor(c.status), c.colour);
    }
    EXPECT_EQ(PadCaption(TChannelStatus::Manual), QStringLiteral("pan/tilt [manual] Shift+Esc"));
    EXPECT_EQ(RoleCaption(frCMY, TChannelStatus::NotAll), QStringLiteral("CMY/RGB [not all] Shift+P"));

    struct Desc {
        bool manual, scene;
        const char* suffix;
        TColor colour;
    } descs[] = {{false, true, " [program/scene] ", 0x0000FF},
                 {true, false, " [manual] ", 0x008000},
                 {true, true, " [not all] ", 0x800000},
                 {false, false, " [not all] ", 0x800000}};
    // Descriptions take two flags instead of a count. One flag alone picks its state; both or
    // neither read as not all. The colours do not follow the role mapping: 0x008000 means scene
    // for a role but manual for a description.
    for (const Desc& d : descs) {
        EXPECT_EQ(DescriptionSuffix(d.manual, d.scene), QString::fromLatin1(d.suffix));
        EXPECT_EQ(DescriptionColor(d.manual, d.scene), d.colour);
    }
}

TEST_F(FunctionsPanelModelTest, SwitchCountsAndTogglesCoverRolesMixingAndThePad)
{
    TDevice& a = add(QStringLiteral("A"), 1);
    TDevice& b = add(QStringLiteral("B"), 20);
    a.DimmerAvailable = true;
    a.DimmerChannel = 5;
    mixing(a, true, 1);
    a.PanAvailable = true;
    a.PanChannel = 6;
    a.FinePanAvailable = true;
    a.FinePanChannel = 7;
    b.DimmerAvailable = true;
    b.DimmerChannel = 5;

    // A dimmer channel holding any non-zero switch counts as on scene.
    out.ChannelSwitch[24] = 7;
    // B's dimmer is at absolute channel 24 (20 + 5 − 1) and A's at 5; with one of the two on, the
    // status is NotAll.
    TSwitchCounts c = CountSwitches(all(), out);
    EXPECT_EQ(RoleStatus(c, frDimmer), TChannelStatus::NotAll);
    // From NotAll, a toggle switches every dimmer channel on and writes exactly 1, replacing the
    // 7; the second toggle, from Scene, clears both.
    ToggleRoleSwitch(all(), out, frDimmer);
    EXPECT_EQ(out.ChannelSwitch[5], 1);
    EXPECT_EQ(out.ChannelSwitch[24], 1);
    EXPECT_EQ(RoleStatus(CountSwitches(all(), out), frDimmer), TChannelStatus::Scene);
    ToggleRoleSwitch(all(), out, frDimmer);
    EXPECT_EQ(out.ChannelSwitch[5], 0);
    EXPECT_EQ(out.ChannelSwitch[24], 0);

    // Mixing on one of two fixtures can never reach 3·n: every click puts it on scene.
    for (int i = 0; i < 2; ++i) {
        // Only A mixes, so its channels 1 to 3 give a sum of at most 3 against a total of 6 for
        // two fixtures. The status stays NotAll, so each toggle switches them on again.
        ToggleRoleSwitch(all(), out, frCMY);
        EXPECT_EQ(out.ChannelSwitch[1] + out.ChannelSwitch[2] + out.ChannelSwitch[3], 3);
        EXPECT_EQ(RoleStatus(CountSwitches(all(), out), frCMY), TChannelStatus::NotAll);
    }

    // The pad counts channels: pan manual, fine pan on scene.
    out.ChannelSwitch[7] = 1;
    // A's pan on 6 and fine pan on 7 count as two pad channels; only 7 is switched on, so the sum
    // is 1. B has neither and adds nothing.
    c = CountSwitches(all(), out);
    EXPECT_EQ(c.PadChannels, 2);
    EXPECT_EQ(c.PadSum, 1);
}

TEST_F(FunctionsPanelModelTest, RangeButtonsGiveEachFixtureItsOwnRangeAndTheColour)
{
    TDevice& a = add(QStringLiteral("A"), 1);
    TDevice& b = add(QStringLiteral("B"), 20);
    TDevice& rgb = add(QStringLiteral("RGB"), 40);
    TDevice& cmy = add(QStringLiteral("CMY"), 50);
    // Both wheels sit on relative channel 3, which is absolute 3 for A and 22 for B, with Red at
    // different ranges.
    a.ColorIAvailable = b.ColorIAvailable = true;
    a.ColorIChannel = b.ColorIChannel = 3;
    a.ColorI.AddParameterValue(QStringLiteral("Red"), 10, 19, 0);
    b.ColorI.AddParameterValue(QStringLiteral("Red"), 40, 49, 0);
    mixing(rgb, false, 1);
    mixing(cmy, true, 1);

    const TColor orange = 0x0080FF; // red 255, green 128, blue 0
    // Each fixture gets the start of its own range for the name, and the call returns the first
    // fixture's value, 10.
    EXPECT_EQ(WriteValueRange(all(), out, frColorI, QStringLiteral("Red"), orange), std::optional<std::uint8_t>(10));
    EXPECT_EQ(out.ValuesManual[3], 10);
    EXPECT_EQ(out.ValuesManual[22], 40);
    EXPECT_EQ((std::array{out.ValuesManual[40], out.ValuesManual[41], out.ValuesManual[42]}),
              (std::array<std::uint8_t, 3>{255, 128, 0}));
    // RGB fixtures take the colour as it is; the CMY fixture takes each component subtracted from
    // 255, so 255, 128, 0 becomes 0, 127, 255.
    EXPECT_EQ((std::array{out.ValuesManual[50], out.ValuesManual[51], out.ValuesManual[52]}),
              (std::array<std::uint8_t, 3>{0, 127, 255}));

    // A name one fixture lacks gives it 0; the first fixture's value is what the fader shows.
    b.ColorI.AddParameterValue(QStringLiteral("Blue"), 60, 69, 0);
    // A has no Blue, so channel 3 gets 0, and that 0 is what the call returns.
    EXPECT_EQ(WriteValueRange(all(), out, frColorI, QStringLiteral("Blue"), 0), std::optional<std::uint8_t>(0));
    EXPECT_EQ(out.ValuesManual[22], 60);

    // Colour II buttons colour only fixtures that have the wheel; gobo buttons never colour.
    out.ValuesManual[40] = 9;
    // Neither call returns a value, and the 9 left on channel 40 shows that the RGB fixture was
    // not coloured.
    EXPECT_EQ(WriteValueRange(all(), out, frColorII, QStringLiteral("Red"), orange), std::nullopt);
    EXPECT_EQ(WriteValueRange(all(), out, frGoboI, QStringLiteral("Red"), orange), std::nullopt);
    EXPECT_EQ(out.ValuesManual[40], 9);
}

TEST_F(FunctionsPanelModelTest, WritesStayInsideTheChannelSpace)
{
    // From start 4095, relative channel 2 is 4096, the highest channel FaderChannel accepts here;
    // relative 3 (4097) gives no channel.
    TDevice& edge = add(QStringLiteral("Edge"), 4095);
    edge.DimmerAvailable = true;
    edge.DimmerChannel = 2; // 4096
    edge.StrobeAvailable = true;
    edge.StrobeChannel = 3; // 4097
    mixing(edge, true, 1); // 4095, 4096, 4097
    edge.Macros.Add(QStringLiteral("Far"))->Add(3, 200);
    const auto devices = all();
    EXPECT_EQ(FaderChannel(edge, frDimmer), std::optional<int>(4096));
    EXPECT_EQ(FaderChannel(edge, frStrobe), std::nullopt);
    EXPECT_EQ(FaderChannel(edge, FADER_Y), std::nullopt);
    WriteFader(devices, out, frDimmer, 9, false);
    WriteFader(devices, out, frStrobe, 9, false);
    // For this CMY fixture the picker write is inverted: M on 4096 gets 255 − 100 = 155,
    // overwriting the dimmer's 9 on the same channel.
    WriteFader(devices, out, FADER_M, 100, true);
    WriteFader(devices, out, FADER_Y, 100, true);
    ToggleRoleSwitch(devices, out, frCMY);
    WriteMacro(devices, out, QStringLiteral("Far"));
    // Of this fixture's channels only 4096 is inside the space. It ends holding the M fader's 155,
    // and the CMY toggle switched it on.
    EXPECT_EQ(out.ValuesManual[4096], 155);
    EXPECT_EQ(out.ChannelSwitch[4096], 1);
}

TEST_F(FunctionsPanelModelTest, PickerFadersInvertForCMYFixturesOnly)
{
    TDevice& rgb = add(QStringLiteral("RGB"), 1);
    TDevice& cmy = add(QStringLiteral("CMY"), 10);
    mixing(rgb, false, 1);
    mixing(cmy, true, 1);
    // With true, the C fader is a picker write: the RGB fixture takes 200 on channel 1, and the
    // CMY fixture takes 255 − 200 = 55 on channel 10.
    WriteFader(all(), out, FADER_C, 200, true);
    EXPECT_EQ(out.ValuesManual[1], 200);
    EXPECT_EQ(out.ValuesManual[10], 55);
    // By hand the fader's value goes to both.
    WriteFader(all(), out, FADER_C, 200, false);
    EXPECT_EQ(out.ValuesManual[10], 200);
}

TEST_F(FunctionsPanelModelTest, NextValueWalksTheButtonsAndWraps)
{
    // The counter returned by each call feeds the next; with three buttons, the clicks run 0, 1, 2
    // and then wrap to 0.
    std::int32_t counter = 0;
    std::vector<int> clicked;
    for (int i = 0; i < 5; ++i) {
        const auto n = NextValue(counter, 3);
        clicked.push_back(n->Button);
        counter = n->Counter;
    }
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 2, 0, 1}));
    // After a rebuild leaves two buttons while the counter stands at 3.
    const auto n = NextValue(3, 2);
    EXPECT_EQ(n->Button, 0);
    EXPECT_EQ(NextValue(n->Counter, 2)->Button, 1);
    // With no buttons there is no step at all.
    EXPECT_FALSE(NextValue(0, 0));
}

TEST_F(FunctionsPanelModelTest, PickerPictureAndClampedPicks)
{
    const QImage p = PickerImage();
    EXPECT_EQ(p.size(), QSize(PICKER_WIDTH, PICKER_HEIGHT));
    // Near white at the top, near black at the bottom; the hue changes across.
    EXPECT_GT(TColorRed(PickerColor(p, 0, 0)) + TColorGreen(PickerColor(p, 0, 0)), 400);
    EXPECT_LT(TColorRed(PickerColor(p, 0, PICKER_HEIGHT - 1)), 40);
    EXPECT_NE(PickerColor(p, 0, 100), PickerColor(p, 110, 100));
    // Coordinates outside the picture are clamped to its edge: x −5 reads column 0 and y 500 the
    // bottom row. A null image gives colour 0.
    EXPECT_EQ(PickerColor(p, -5, 500), PickerColor(p, 0, PICKER_HEIGHT - 1));
    EXPECT_EQ(PickerColor(p, 900, -1), PickerColor(p, PICKER_WIDTH - 1, 0));
    EXPECT_EQ(PickerColor(QImage(), 1, 1), 0u);
}

TEST_F(FunctionsPanelModelTest, EditStripTakesTwoColumnsWhenLow)
{
    // At height 150 one column cannot hold the buttons, so the strip is two 32-pixel columns (64
    // wide). The first button of each column stretches, to 86 and 102, and button 6 sits at the
    // bottom, 150 − 32 = 118.
    const TEditStripLayout low = EditStripLayout(150);
    EXPECT_EQ(low.Width, 64);
    EXPECT_EQ(low.Buttons[0], QRect(0, 0, 32, 86));
    EXPECT_EQ(low.Buttons[1], QRect(32, 0, 32, 102));
    EXPECT_EQ(low.Buttons[6], QRect(32, 118, 32, 32));
    // At height 300 one column holds everything: the first button takes 156, and the rest stack
    // below it from y 156.
    const TEditStripLayout high = EditStripLayout(300);
    EXPECT_EQ(high.Width, 32);
    EXPECT_EQ(high.Buttons[0], QRect(0, 0, 32, 156));
    EXPECT_EQ(high.Buttons[1], QRect(0, 156, 32, 32));
    EXPECT_EQ(high.Buttons[5], QRect(0, 252, 32, 16));
    // At height 20 the first button's height stops at 0 rather than going negative.
    EXPECT_EQ(EditStripLayout(20).Buttons[0].height(), 0);
}

} // namespace
