// The fixture panel's rules without a display: the selection order, arranging on
// the grid, the scroll ranges, the drag clamp, the pad position that follows a
// clicked fixture and the checks of a new group's name.

#include "mainwindow/deviceselection.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// Runs Clicks on a selection of the buttons Names (a name in lower case after "-"
// is hidden): "X" clicks button X, "~" toggles, "0" unselects all, "s:x" selects x.
TDeviceSelection Steps(const QStringList& Names, const QStringList& Clicks)
{
    TDeviceSelection s;
    // A leading "-" makes a hidden button named by the rest of the string.
    for (const QString& n : Names)
        s.Add(n.startsWith(QLatin1Char('-')) ? n.mid(1) : n, !n.startsWith(QLatin1Char('-')));
    for (const QString& step : Clicks) {
        if (step == QLatin1String("~"))
            s.ToggleButtons();
        else if (step == QLatin1String("0"))
            s.UnselectAll();
        else if (step.startsWith(QLatin1String("s:")))
            s.Select(step.mid(2));
        else
            for (int i = 0; i < s.Count(); ++i)
                if (s.Entry(i).Name == step)
                    s.Click(i);
    }
    return s;
}

TEST(DeviceSelection, ClickSequencesGiveTheSelectionOrder)
{
    const QStringList abc = {"A", "B", "C"};
    // Order is the selection order by tag. Down buttons are tagged 1, 2 and so on in the order
    // they went down. When one goes up and leaves a gap, the remaining down buttons are renumbered
    // in panel order. In "the first leaves and comes back", A is 1 and B is 2; A going up leaves
    // tag 1 free, so B becomes 1, and A coming back takes 2.
    struct Case {
        const char* name;
        QStringList names;
        QStringList steps;
        QStringList order;
    } cases[] = {
        {"the latest leaves: the rest keep their order", abc, {"A", "B", "C", "C"}, {"A", "B"}},
        {"another leaves: panel order", abc, {"C", "A", "B", "A"}, {"B", "C"}},
        {"selected again: to the end", {"A", "B"}, {"B", "A", "B", "B"}, {"A", "B"}},
        {"the first leaves and comes back", abc, {"A", "B", "A", "A"}, {"B", "A"}},
        {"toggle with one fixture does nothing", {"A"}, {"A", "~"}, {"A"}},
        {"toggle with the first down: all up", {"A", "B"}, {"A", "~"}, {}},
        {"toggle with the first up: the selected lead", abc, {"C", "~"}, {"C", "A", "B"}},
        {"double click on the empty area: all in panel order", abc, {"C", "B", "0", "~"}, {"A", "B", "C"}},
        {"select ignores case", abc, {"s:b", "s:A"}, {"B", "A"}},
        {"select stops on a down button", {"X", "x"}, {"X", "s:x"}, {"X"}},
        {"a name that is no button", abc, {"s:Q", "B"}, {"B"}},
        {"a hidden button is never selected", {"A", "-H", "B"}, {"s:H", "B", "~", "s:h"}, {"B", "A"}},
        {"a hidden button is not toggled", {"-H", "A", "B"}, {"~"}, {"A", "B"}},
        {"a hidden first button is never down: toggle keeps all down", {"-H", "A", "B"}, {"A", "B", "~"}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDeviceSelection s = Steps(c.names, c.steps);
        EXPECT_EQ(s.SelectedDevicesList(), c.order);
        EXPECT_EQ(s.SelectedDevicesCount(), c.order.size());
        // Tags stay contiguous from 1.
        EXPECT_EQ(s.HighestTag(), c.order.size());
    }
}

TEST(DeviceSelection, CountAndNamesAreInPanelOrderAndSkipHiddenButtons)
{
    TDeviceSelection s = Steps({"A", "-H", "B", "C"}, {"C", "A", "B"});
    EXPECT_EQ(s.SelectedDevicesList(), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(s.SelectedDevicesCount(), 3);
    // GetDeviceName counts selected buttons in panel order, not selection order, and gives an
    // empty string for an index out of range, -1 included.
    EXPECT_EQ(s.GetDeviceName(0), QStringLiteral("A"));
    EXPECT_EQ(s.GetDeviceName(1), QStringLiteral("B"));
    EXPECT_EQ(s.GetDeviceName(2), QStringLiteral("C"));
    EXPECT_EQ(s.GetDeviceName(3), QString());
    EXPECT_EQ(s.GetDeviceName(-1), QString());
    // Unselect all leaves nothing down and the order empty.
    s.UnselectAll();
    EXPECT_EQ(s.SelectedDevicesCount(), 0);
    EXPECT_EQ(s.HighestTag(), 0);
}

// The selection rules written plainly, each step a walk over every button, to hold
// the kept look-ups and counts of TDeviceSelection against.
struct TPlainSelection {
    std::vector<TDeviceSelection::TEntry> e;
    // The highest tag in use, or 0 when nothing is down.
    std::int32_t highest() const
    {
        std::int32_t m = 0;
        for (const auto& x : e)
            m = std::max(m, x.Tag);
        return m;
    }
    // Index of the button carrying tag, or -1 if no button has it.
    int find(std::int32_t tag) const
    {
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i].Tag == tag)
                return static_cast<int>(i);
        return -1;
    }
    // Only a free tag below the highest counts as a gap. In that case every down button, hidden
    // ones included, is renumbered from 1 in panel order, and every up button gets 0.
    void reorganize()
    {
        const std::int32_t m = highest();
        for (std::int32_t n = 1; n < m; ++n)
            if (find(n) < 0) {
                std::int32_t k = 0;
                for (auto& x : e)
                    x.Tag = x.Down ? ++k : 0;
                return;
            }
    }
    // A button going down takes the tag after the highest and joins the end of the order. One
    // going up drops to 0 and may trigger a renumbering.
    void refresh(int i)
    {
        if (e[std::size_t(i)].Down)
            e[std::size_t(i)].Tag = highest() + 1;
        else {
            e[std::size_t(i)].Tag = 0;
            reorganize();
        }
    }
    // Takes the first visible button whose name is equal ignoring case. If that button is already
    // down the search stops there, even when a later match is up.
    void select(const QString& name)
    {
        for (std::size_t i = 0; i < e.size(); ++i) {
            if (!e[i].Visible || e[i].Name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (e[i].Down)
                return;
            e[i].Down = true;
            refresh(static_cast<int>(i));
            return;
        }
    }
    // Hidden buttons are left as they are, tag included.
    void unselectAll()
    {
        for (auto& x : e)
            if (x.Visible) {
                x.Down = false;
                x.Tag = 0;
            }
    }
    // Does nothing with fewer than two buttons, hidden ones counted. The target state is the
    // opposite of the first button's Down, hidden or not, and visible buttons that differ flip one
    // at a time in panel order, so buttons newly down join the end of the order.
    void toggle()
    {
        if (e.size() <= 1)
            return;
        const bool down = !e.front().Down;
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i].Visible && e[i].Down != down) {
                e[i].Down = down;
                refresh(static_cast<int>(i));
            }
    }
    // Names by tag from 1 to the highest, skipping hidden buttons; a free tag in that range gives
    // an empty list rather than a partial one.
    QStringList list() const
    {
        QStringList names;
        for (std::int32_t n = 1; n <= highest(); ++n) {
            const int i = find(n);
            if (i < 0)
                return {};
            if (e[std::size_t(i)].Visible)
                names << e[std::size_t(i)].Name;
        }
        return names;
    }
    // Visible down buttons in panel order, the order that GetDeviceName and SelectedDevicesCount
    // use.
    QStringList panelOrder() const
    {
        QStringList names;
        for (const auto& x : e)
            if (x.Visible && x.Down)
                names << x.Name;
        return names;
    }
};

TEST(DeviceSelection, KeptLookUpsAgreeWithThePlainRulesOverLongClickSequences)
{
    // Names equal ignoring case in several scripts (a pair of surrogates among
    // them), a hidden twin, a name twice.
    const QStringList names = {"Spot 1", "SPOT 1", "-spot 1", "Wash", "wash", "\u00c4rger", "Sigma \u03a3",
                               "\U00010400", "Bar", "Bar", "Dim", "-Dim"};
    const QStringList asked = {"spot 1", "WASH", "\u00e4RGER", "sigma \u03c3", "sigma \u03c2",
                               "\U00010428", "bar", "dim", "none", "Spot 1"};
    // Each seed drives 3000 random steps through both models, comparing every button's Down and
    // Tag and the derived lists after each step. Because the plain model uses QString::compare
    // with Qt::CaseInsensitive, the kept look-up must agree with it on each of these names.
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        SCOPED_TRACE(seed);
        TDeviceSelection s;
        TPlainSelection plain;
        for (const QString& n : names) {
            const bool visible = !n.startsWith(QLatin1Char('-'));
            const QString name = visible ? n : n.mid(1);
            s.Add(name, visible);
            plain.e.push_back({name, visible, false, 0});
        }
        std::uint32_t r = seed;
        // A linear congruential generator on 32-bit unsigned wrap-around, so each seed replays the
        // same sequence; the low 8 bits are dropped before taking the remainder.
        auto next = [&r](std::uint32_t n) {
            r = r * 1664525u + 1013904223u;
            return (r >> 8) % n;
        };
        for (int step = 0; step < 3000; ++step) {
            // A button index is drawn on every step before the operation, even when the operation
            // ignores it.
            const int i = static_cast<int>(next(static_cast<std::uint32_t>(names.size())));
            // Out of ten draws: 1 unselects all, 1 toggles, 3 select by name, 1 sets the down
            // state directly, and 4 click.
            switch (next(10)) {
            case 0:
                s.UnselectAll();
                plain.unselectAll();
                break;
            case 1:
                s.ToggleButtons();
                plain.toggle();
                break;
            case 2:
            case 3:
            case 4: {
                const QString name = asked[static_cast<int>(next(static_cast<std::uint32_t>(asked.size())))];
                s.Select(name);
                plain.select(name);
                break;
            }
            case 5: {
                // The toolkit's own down state, then the order (a button clicked twice
                // by the toolkit without the panel seeing the first).
                const bool down = next(2) == 0;
                s.SetDown(i, down);
                s.DeviceClickWORefresh(i);
                plain.e[std::size_t(i)].Down = down;
                plain.refresh(i);
                break;
            }
            default:
                // Hidden buttons are not clicked, since the plain model has no click rule for
                // them.
                if (!plain.e[std::size_t(i)].Visible)
                    break;
                s.Click(i);
                plain.e[std::size_t(i)].Down = !plain.e[std::size_t(i)].Down;
                plain.refresh(i);
            }
            ASSERT_EQ(s.HighestTag(), plain.highest()) << step;
            for (int k = 0; k < s.Count(); ++k) {
                ASSERT_EQ(s.Entry(k).Down, plain.e[std::size_t(k)].Down) << step << " " << k;
                ASSERT_EQ(s.Entry(k).Tag, plain.e[std::size_t(k)].Tag) << step << " " << k;
            }
            ASSERT_EQ(s.SelectedDevicesList(), plain.list()) << step;
            const QStringList inPanel = plain.panelOrder();
            ASSERT_EQ(s.SelectedDevicesCount(), inPanel.size()) << step;
            // k runs one past the end so that the out-of-range index is checked too;
            // QStringList::value gives an empty string there.
            for (int k = 0; k <= inPanel.size(); ++k)
                ASSERT_EQ(s.GetDeviceName(k), inPanel.value(k)) << step;
        }
    }
}

TEST(DeviceSelection, ArrangeSnapsToTheGridAndMovesRightPastTakenCells)
{
    // Positions round down to multiples of 50. A cell taken by another visible button pushes the
    // button 50 to the right until it finds a free cell: (20, 60) becomes (0, 50), finds the first
    // button there and moves on to (50, 50).
    struct Case {
        const char* name;
        std::vector<QPoint> at;
        std::vector<bool> visible;
        std::vector<QPoint> arranged;
    } cases[] = {
        {"second finds the first's cell taken", {{30, 70}, {20, 60}}, {true, true}, {{0, 50}, {50, 50}}},
        {"a row of taken cells", {{0, 0}, {50, 0}, {10, 10}}, {true, true, true}, {{0, 0}, {50, 0}, {100, 0}}},
        {"on the grid already", {{100, 150}}, {true}, {{100, 150}}},
        {"a hidden button neither moves nor blocks", {{5, 5}, {0, 0}}, {true, false}, {{0, 0}, {0, 0}}},
        // A button placed later is not yet snapped when the earlier one looks.
        {"checked against the others as they stand", {{0, 0}, {0, 0}}, {true, true}, {{50, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArrangePositions(c.at, c.visible), c.arranged);
    }
}

TEST(DeviceSelection, ScrollRangesGrowByAThirdAndNeverShrink)
{
    EXPECT_EQ(GrowScrollRange(0, 49), 63);
    EXPECT_EQ(GrowScrollRange(0, 149), 193);
    // The grown range is never below the current one, so a current range of 500 stays 500 when 149
    // is asked for.
    EXPECT_EQ(GrowScrollRange(500, 149), 500);
    EXPECT_EQ(GrowScrollRange(10, 0), 10);
    // A position from a file far out does not overflow.
    EXPECT_GT(GrowScrollRange(0, 2000000000), 0);
}

TEST(DeviceSelection, DragStopsAtTheLeftAndTopEdges)
{
    // The drag delta is added and each coordinate is held at 0 or more: (10, 100) + (-30, -120) =
    // (-20, -20) gives (0, 0).
    EXPECT_EQ(DraggedPosition({100, 100}, {-30, 20}), QPoint(70, 120));
    EXPECT_EQ(DraggedPosition({10, 100}, {-30, -120}), QPoint(0, 0));
}

TEST(DeviceSelection, ThePadFollowsAClickedFixtureOnlyOnManualNonZeroValues)
{
    // Pan and tilt form 16-bit values, with the coarse byte high and the fine byte low: 128 and 7
    // give 128 × 256 + 7 = 32775, and 1 and 255 give 511. A pan of 0, a pan channel fed by a scene
    // (its ChannelSwitch set) or a tilt channel past 4096 gives no position.
    struct Case {
        const char* name;
        int start;
        bool fine;
        std::uint8_t pan, finePan, tilt, fineTilt;
        bool panFromScene;
        std::optional<TPadPosition> at;
    } cases[] = {
        {"coarse only: the coarse byte is the high byte", 1, false, 128, 0, 64, 0, false, TPadPosition{32768, 16384}},
        {"fine channels add the low byte", 1, true, 128, 7, 1, 255, false, TPadPosition{32775, 511}},
        {"full scale", 1, true, 255, 255, 255, 255, false, TPadPosition{65535, 65535}},
        {"pan 0 leaves the pad", 1, false, 0, 0, 64, 0, false, std::nullopt},
        {"a scene value leaves the pad", 1, true, 128, 0, 64, 0, true, std::nullopt},
        {"channels past 4096 are skipped", 4095, false, 128, 0, 64, 0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDevice d;
        d.StartChannel = c.start;
        d.PanAvailable = d.TiltAvailable = true;
        d.PanChannel = 1;
        d.TiltChannel = 3;
        d.FinePanAvailable = d.FineTiltAvailable = c.fine;
        d.FinePanChannel = 2;
        d.FineTiltChannel = 4;
        TProcessOutput out;
        // Writes role n (1 to 4: pan, fine pan, tilt, fine tilt) at channel start + n - 1,
        // skipping channels outside the space. At start 4095, tilt would be at 4097 and is not
        // written.
        auto put = [&](int role, std::uint8_t v) {
            if (TDMXArray::IsChannel(c.start + role - 1))
                out.ValuesManual[c.start + role - 1] = v;
        };
        put(1, c.pan);
        put(2, c.finePan);
        put(3, c.tilt);
        put(4, c.fineTilt);
        if (c.panFromScene)
            out.ChannelSwitch[c.start] = 1;
        EXPECT_EQ(PadFollowPosition(d, out), c.at);
    }
    // Without tilt there is nothing to follow.
    TDevice panOnly;
    panOnly.StartChannel = 1;
    panOnly.PanAvailable = true;
    panOnly.PanChannel = 1;
    TProcessOutput out;
    out.ValuesManual[1] = 100;
    EXPECT_EQ(PadFollowPosition(panOnly, out), std::nullopt);
}

TEST(DeviceSelection, AGroupNameIsCleanedBeforeItIsCompared)
{
    // Slashes become underscores while spaces and brackets stay. GroupNameTaken compares ignoring
    // case, so A/B clashes with a_b.
    EXPECT_EQ(CleanGroupName(QStringLiteral("a/b")), QStringLiteral("a_b"));
    EXPECT_EQ(CleanGroupName(QStringLiteral("Front (2)")), QStringLiteral("Front (2)"));
    EXPECT_TRUE(GroupNameTaken(CleanGroupName(QStringLiteral("A/B")), {QStringLiteral("a_b")}));
    EXPECT_TRUE(GroupNameTaken(QStringLiteral("g1"), {QStringLiteral("G1")}));
    EXPECT_FALSE(GroupNameTaken(QStringLiteral("g2"), {QStringLiteral("G1")}));
    EXPECT_FALSE(GroupNameTaken(QString(), {}));
}

} // namespace
