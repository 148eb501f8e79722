// The quick-macro keys without a window: tick sequences of held keys and the
// overrides they leave, the activation order, the action keys' step at release,
// and the row layout the quick-macro and preset rows share.

#include "mainwindow/quickmacrokeys.h"
#include "mainwindow/rowlayout.h"
#include "show/classcontrols.h"
#include "support/testsupport.h"

#include <map>
#include <vector>

namespace {

class QuickMacroKeysTest : public KorvaneTest {
protected:
    // A macro on key k (0-based) with its behaviour and items.
    TMacro* macro(int key, bool toggle, std::vector<std::pair<int, int>> items, std::uint8_t func = 0)
    {
        TMacro* m = macros.Add(QStringLiteral("F") + QString::number(key + 1));
        m->Tag1 = toggle;
        m->Func = func;
        for (auto [c, v] : items)
            m->MacroItems.push_back({static_cast<std::uint16_t>(c), static_cast<std::uint8_t>(v)});
        return m;
    }
    // One tick with exactly these keys held.
    void tick(std::initializer_list<int> held = {})
    {
        TQuickMacroFlags pressed{};
        for (int k : held)
            pressed[static_cast<std::size_t>(k)] = true;
        keys.Tick(pressed, macros, out);
    }
    // The override of a channel: -1 when it does not override.
    int over(int channel) const { return out[channel].ChangeValue ? out[channel].Value : -1; }

    TMacros macros;
    TQuickMacroKeys keys;
    TQuickMacroOverrides out;
};

// Every case starts with the macros of a fresh show: the first tick only learns
// each key's behaviour, as after opening a show.
struct TickCase {
    const char* name;
    std::vector<std::vector<int>> ticks; // keys held at each tick
    std::map<int, int> expected;         // channel -> override (-1 none) after the last tick
};

TEST_F(QuickMacroKeysTest, TickSequencesGiveTheOverridesOfTheActiveMacrosLatestWinning)
{
    // F3 momentary: channel 10 = 200, 11 = 1. F5 toggle: channel 10 = 50. F1 momentary: 20 = 30;
    // F2 momentary: 20 = 40. F7 toggle, with an item outside the channels.
    const TickCase cases[] = {
        {"nothing held", {{}, {}}, {{10, -1}, {11, -1}, {20, -1}}},
        {"momentary held", {{}, {2}}, {{10, 200}, {11, 1}}},
        {"momentary released", {{}, {2}, {}}, {{10, -1}, {11, -1}}},
        {"toggle pressed once stays on", {{}, {4}, {}, {}}, {{10, 50}}},
        {"toggle held stays on, no flicker", {{}, {4}, {4}, {4}}, {{10, 50}}},
        {"toggle second press switches off", {{}, {4}, {}, {4}}, {{10, -1}}},
        {"toggle switched off stays off while held", {{}, {4}, {}, {4}, {4}}, {{10, -1}}},
        {"later activation wins on a shared channel", {{}, {2}, {2, 4}}, {{10, 50}, {11, 1}}},
        {"releasing the older keeps the later", {{}, {2}, {2, 4}, {}}, {{10, 50}, {11, -1}}},
        {"toggle off frees the channel to the momentary", {{}, {4}, {}, {2}, {2, 4}}, {{10, 200}}},
        {"the order follows activation, not the key", {{}, {1}, {0, 1}}, {{20, 30}}},
        {"an item outside the channels writes nothing", {{}, {6}, {}}, {{1, -1}, {4096, 7}}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        macros.Macros.clear();
        keys.NewShow();
        out.fill({});
        macro(2, false, {{10, 200}, {11, 1}});
        macro(4, true, {{10, 50}});
        macro(0, false, {{20, 30}});
        macro(1, false, {{20, 40}});
        TMacro* f7 = macro(6, true, {{4096, 7}});
        f7->MacroItems.push_back({0, 9});
        f7->MacroItems.push_back({5000, 9});
        for (const auto& held : c.ticks) {
            TQuickMacroFlags pressed{};
            for (int k : held)
                pressed[static_cast<std::size_t>(k)] = true;
            keys.Tick(pressed, macros, out);
        }
        for (auto [channel, value] : c.expected)
            EXPECT_EQ(over(channel), value) << "channel " << channel;
    }
}

TEST_F(QuickMacroKeysTest, OrdersAreNeverRenumberedAndReactivationPutsAKeyLast)
{
    macro(0, true, {{20, 30}});
    macro(1, true, {{20, 40}});
    tick();
    tick({0});
    tick();
    tick({1});
    tick();
    EXPECT_EQ(keys.WQuickMacro[0], 1);
    EXPECT_EQ(keys.WQuickMacro[1], 2);
    EXPECT_EQ(over(20), 40);
    tick({0}); // F1 off
    tick();
    tick({0}); // F1 on again
    EXPECT_EQ(keys.WQuickMacro[0], 3);
    EXPECT_EQ(keys.GetMaxMacroIndex(), 3);
    EXPECT_EQ(over(20), 30);
}

TEST_F(QuickMacroKeysTest, OverridesOfARemovedItemOrAReplacedMacroAreFreedAtTheNextTick)
{
    TMacro* m = macro(2, true, {{10, 200}, {11, 5}});
    tick();
    tick({2});
    ASSERT_EQ(over(11), 5);
    m->Remove(11);
    tick();
    EXPECT_EQ(over(11), -1);
    EXPECT_EQ(over(10), 200);
    // Turned into an action macro while active: it writes nothing any more.
    m->Func = 3;
    tick();
    EXPECT_EQ(over(10), -1);
    // A macro list replaced (another show opened) leaves no override behind.
    m->Func = 0;
    keys.ReleaseAll();
    tick({2});
    ASSERT_EQ(over(10), 200);
    macros.Macros.clear();
    tick({2});
    EXPECT_EQ(over(10), -1);
}

TEST_F(QuickMacroKeysTest, AnActionKeyStepsOnceAtTheReleaseThatEndsItsActivation)
{
    QStringList steps;
    keys.PNextValue = [&](const QString& code) { steps.append(code); };
    // Toggle behaviour is ignored for an action; the items are never written.
    macro(1, true, {{10, 99}}, 3);
    tick();
    tick({1});
    tick({1});
    EXPECT_TRUE(keys.Active(1));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(over(10), -1);
    tick();
    tick();
    EXPECT_EQ(steps, QStringList{QStringLiteral("g1")});
    EXPECT_FALSE(keys.Active(1));

    // Every function has its wheel code.
    const QStringList codes = {"c1", "c2", "g1", "g2", "s", "p"};
    for (std::uint8_t f = 1; f <= 6; ++f)
        EXPECT_EQ(QuickMacroActionCode(f), codes[f - 1]);
    EXPECT_TRUE(QuickMacroActionCode(0).isEmpty());
    EXPECT_TRUE(QuickMacroActionCode(7).isEmpty());
}

TEST_F(QuickMacroKeysTest, AKeyWithoutAMacroIsActiveButWritesNothing)
{
    tick();
    tick({8});
    EXPECT_TRUE(keys.Active(8)); // toggle, as a new show leaves it
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        ASSERT_FALSE(out[c].ChangeValue) << c;
}

TEST_F(QuickMacroKeysTest, AnInputCommandKeepsAValueMacroOnUntilItsOff)
{
    macro(2, false, {{10, 200}});
    tick();
    keys.SwitchMacro(2, true);
    tick();
    tick();
    EXPECT_EQ(over(10), 200); // not let go by the momentary release
    keys.SwitchMacro(2, false);
    tick();
    EXPECT_EQ(over(10), -1);
}

TEST_F(QuickMacroKeysTest, ReleaseAllLetsEveryKeyGoWithoutItsAction)
{
    int steps = 0;
    keys.PNextValue = [&](const QString&) { ++steps; };
    macro(0, true, {{1, 1}});
    macro(1, false, {}, 2);
    tick();
    tick({0, 1});
    keys.ReleaseAll();
    tick();
    EXPECT_FALSE(keys.Active(0));
    EXPECT_FALSE(keys.Active(1));
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(over(1), -1);
}

TEST(RowLayout, ColumnsShareTheWidthAndTheLastTakesWhatIsLeft)
{
    const auto q = RowColumns(600, 12, 12);
    ASSERT_EQ(q.size(), 12u);
    EXPECT_EQ(q[0].Left, 0);
    EXPECT_EQ(q[0].Width, 50);
    EXPECT_EQ(q[1].Left, 51);
    EXPECT_EQ(q[11].Left, 561);
    EXPECT_EQ(q[11].Width, 39);
    const auto p = RowColumns(600, 9, 10);
    EXPECT_EQ(p[0].Width, 66);
    EXPECT_EQ(p[8].Left, 536);
    EXPECT_EQ(p[8].Width, 63); // one pixel short of the edge
    for (const TRowColumn& c : RowColumns(0, 9, 10))
        EXPECT_GE(c.Width, 0);
}

} // namespace
