// The engine tick and the key tick do only the work of what is active: idle playbacks
// are neither merged again nor read while nothing writes them, the merge skips the
// override, reset and min/max tables while none of them applies, and the key tick
// writes the override table only where it changes. These tests hold every frame and
// every override table to a straightforward reference over random sequences of what
// the operator and the program do, and check each shortcut on its own.

#include "mainwindow/fixreset.h"
#include "mainwindow/quickmacrokeys.h"
#include "show/classchannelgroup.h"
#include "show/classcontrols.h"
#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"
#include "show/engine.h"
#include "support/mergereference.h"
#include "support/testsupport.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

class EngineDifferential : public KorvaneTest {
protected:
    TDeviceList devices;
    TGroups groups;
    TPrograms programs{&devices, &groups};
    TEngine engine{&devices, &groups, &programs, nullptr};
    TMinMaxTables tables;
    TMacros macros;
    TQuickMacroKeys keys;
    TFixResetPulse pulse;
    std::array<std::unique_ptr<TState>, 3> states;
    std::mt19937 random{1};

    int pick(int Below) { return std::uniform_int_distribution<int>(0, Below - 1)(random); }
    bool chance(int Percent) { return pick(100) < Percent; }
    // Mostly a few channels at the start of the space, so that sources meet on them.
    int channel() { return chance(80) ? 1 + pick(64) : 1 + pick(CHANNEL_COUNT); }
    std::uint8_t value() { return static_cast<std::uint8_t>(chance(20) ? 0 : pick(256)); }

    // A state of manual values on a few channels; sometimes all zero.
    std::unique_ptr<TState> newState()
    {
        auto s = std::make_unique<TState>();
        if (!chance(20))
            for (int n = 0; n < 6; ++n)
                s->ValuesManual[channel()] = value();
        return s;
    }
    TState* someState() { return chance(15) ? nullptr : states[static_cast<std::size_t>(pick(3))].get(); }
    TPlayback& somePlayback()
    {
        const int at = pick(PLAYBACK_COUNT + MAX_QUICK_MACRO_PLAYBACK);
        return at < PLAYBACK_COUNT ? *engine.WPlayback[static_cast<std::size_t>(at)]
                                   : *engine.WQuickMacroPlayback[static_cast<std::size_t>(at - PLAYBACK_COUNT)];
    }
    void newMacro()
    {
        const QString name = QStringLiteral("F") + QString::number(1 + pick(QUICK_MACRO_KEYS));
        if (chance(20)) {
            macros.Remove(name);
            return;
        }
        TMacro* m = macros.Get(name) ? macros.Get(name) : macros.Add(name);
        m->MacroItems.clear();
        const int items = pick(5);
        for (int n = 0; n < items; ++n)
            m->MacroItems.push_back({static_cast<std::uint16_t>(chance(5) ? 5000 : channel()), value()});
        m->Tag1 = chance(50);
        m->Func = static_cast<std::uint8_t>(chance(10) ? 1 + pick(6) : 0);
    }
    void keyTick()
    {
        TQuickMacroFlags pressed{};
        for (bool& p : pressed)
            p = chance(15);
        TQuickMacroOverrides expected;
        expected = WPQuickMacroChannelOutputs.Values();
        keys.Tick(pressed, macros, WPQuickMacroChannelOutputs);
        BuildQuickMacroOverrides(keys, macros, expected);
        ASSERT_TRUE(expected == WPQuickMacroChannelOutputs.Values())
            << "override table, first channel " << [&] {
                   for (int c = 1; c <= CHANNEL_COUNT; ++c)
                       if (!(expected.Values()[c] == WPQuickMacroChannelOutputs.Values()[c]))
                           return c;
                   return 0;
               }();
    }

    // One step of what an operator or the program may do between two ticks.
    void step()
    {
        switch (pick(17)) {
        case 0: { // a quick macro set up with a state, at a level
            TPlayback& q = *engine.WQuickMacroPlayback[static_cast<std::size_t>(pick(MAX_QUICK_MACRO_PLAYBACK))];
            q.SetState(someState());
            q.SetDimmer(static_cast<std::uint8_t>(chance(50) ? 100 : pick(101)));
            break;
        }
        case 1: // a quick macro cleared: its frame stays as it was
            engine.WQuickMacroPlayback[static_cast<std::size_t>(pick(MAX_QUICK_MACRO_PLAYBACK))]->Clear();
            break;
        case 2: { // a fader loaded and raised
            TPlayback& p = *engine.WPlayback[static_cast<std::size_t>(pick(PLAYBACK_FADER_COUNT))];
            p.SetState(someState());
            p.SetDimmer(static_cast<std::uint8_t>(pick(101)));
            break;
        }
        case 3: { // a fader cleared, or stopped as the playback desk stops them
            TPlayback& p = *engine.WPlayback[static_cast<std::size_t>(pick(PLAYBACK_FADER_COUNT))];
            if (chance(50)) {
                p.Clear();
            } else {
                p.SetActive(chance(50));
                p.SetActive(false);
                p.ProcessOutput.ChannelOutArray.fill(0);
            }
            break;
        }
        case 4: // a state freed while playing, and another in its place
            states[static_cast<std::size_t>(pick(3))] = newState();
            break;
        case 5:
        case 6:
            keyTick();
            break;
        case 7:
            newMacro();
            break;
        case 8:
            engine.WProcessOutput.SetBlackout(chance(50));
            break;
        case 9: // min/max: a table switched on, edited, or all switched off
            if (chance(40)) {
                tables.SetNoActiveMinMaxTable();
                ResetChannelMinMax();
            } else {
                TMinMaxTable* t = tables.GetMinMaxTableByName(QStringLiteral("T"));
                if (!t)
                    t = tables.Add(QStringLiteral("T"));
                const int c = channel();
                t->MinTable[c] = value();
                t->MaxTable[c] = value();
                tables.SetActiveMinMaxTable(QStringLiteral("T"));
            }
            break;
        case 10: { // a fixture reset pulse
            if (pulse.Running() && chance(70)) {
                pulse.Tick();
            } else {
                TDMXArray mask;
                for (int n = 0; n < 3; ++n)
                    mask[channel()] = 1;
                pulse.Start(mask);
            }
            break;
        }
        case 11:
            WPMode = WPMode == pmZezeDIR ? pmPlayback : pmZezeDIR;
            break;
        case 12: // any frame written from outside, idle or not
            somePlayback().ProcessOutput.ChannelOutArray[channel()] = value();
            break;
        case 13: // the tables written from outside
            if (chance(50))
                WPQuickMacroChannelOutputs[channel()] = {chance(50), false, value(), 0};
            else
                ChannelReset[channel()] = chance(50);
            ChannelResetValue = chance(50) ? 255 : 0;
            break;
        case 14:
            engine.WProcessOutput.ValuesManual[channel()] = value();
            break;
        case 15: // a new show: keys released, the overrides rebuilt at once
            keys.NewShow();
            BuildQuickMacroOverrides(keys, macros, WPQuickMacroChannelOutputs);
            break;
        default: // nothing: the tick alone
            break;
        }
    }
};

TEST_F(EngineDifferential, EveryFrameAndOverrideTableIsTheReferenceOverRandomSequences)
{
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        random.seed(static_cast<std::mt19937::result_type>(seed));
        for (auto& s : states)
            s = newState();
        for (int n = 0; n < 200; ++n) {
            step();
            if (HasFatalFailure())
                return;
            engine.tmrTimeBaseTimer();
            const int at = FirstDifference(ChannelOut, ReferenceMerge(engine));
            ASSERT_EQ(at, 0) << "step " << n << " mode " << WPMode;
        }
        // The next seed starts from a blank program state with the same engine.
        for (auto& p : engine.WPlayback)
            if (p.get() != engine.WPlayback[INPUT_PLAYBACK].get())
                p->Clear();
        for (auto& q : engine.WQuickMacroPlayback)
            q->Clear();
        ResetGlobals();
    }
}

// Each shortcut of the merge, with the frame and table writes that must end it.
TEST_F(EngineDifferential, EachShortcutOfTheMergeGivesWayToTheWriteThatEndsIt)
{
    struct Case {
        const char* what;
        TProgramMode mode;
        std::function<void(TEngine&)> write; // after one tick of the plain show
    };
    const Case cases[] = {
        {"an idle quick macro's frame written", pmZezeDIR,
         [](TEngine& e) { e.WQuickMacroPlayback[1]->ProcessOutput.ChannelOutArray[3] = 90; }},
        {"an idle fader's frame written", pmPlayback,
         [](TEngine& e) { e.WPlayback[5]->ProcessOutput.ChannelOutArray[3] = 90; }},
        {"the INPUT playback's frame written", pmPlayback,
         [](TEngine& e) { e.WPlayback[INPUT_PLAYBACK]->ProcessOutput.ChannelOutArray[3] = 90; }},
        {"an idle frame filled", pmZezeDIR,
         [](TEngine& e) { e.WQuickMacroPlayback[3]->ProcessOutput.ChannelOutArray.fill(70); }},
        {"an override set", pmZezeDIR, [](TEngine&) { WPQuickMacroChannelOutputs[3] = {true, false, 9, 0}; }},
        {"a reset flagged", pmPlayback,
         [](TEngine&) {
             ChannelReset[3] = true;
             ChannelResetValue = 255;
         }},
        {"a minimum set", pmZezeDIR, [](TEngine&) { ChannelMinTable[3] = 30; }},
        {"a maximum set", pmZezeDIR, [](TEngine&) { ChannelMaxTable[3] = 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGlobals();
        ResetChannelMinMax();
        WPMode = c.mode;
        for (auto& q : engine.WQuickMacroPlayback)
            q->ProcessOutput.ChannelOutArray.fill(0);
        for (auto& p : engine.WPlayback)
            p->ProcessOutput.ChannelOutArray.fill(0);
        engine.WProcessOutput.ValuesManual.fill(0);
        engine.WProcessOutput.ValuesManual[3] = 40;
        // Two plain ticks: the second runs on what the first worked out.
        for (int tick = 0; tick < 2; ++tick) {
            engine.tmrTimeBaseTimer();
            ASSERT_EQ(FirstDifference(ChannelOut, ReferenceMerge(engine)), 0);
        }
        const std::uint8_t before = ChannelOut[3];
        c.write(engine);
        engine.tmrTimeBaseTimer();
        EXPECT_EQ(FirstDifference(ChannelOut, ReferenceMerge(engine)), 0);
        EXPECT_NE(ChannelOut[3], before);
    }
}

// The key tick writes the override table only when what the active keys override
// changes; a table written by anyone else meanwhile is rebuilt whole.
TEST_F(EngineDifferential, TheKeyTickWritesTheOverrideTableOnlyWhenItChanges)
{
    TMacro* f1 = macros.Add(QStringLiteral("F1"));
    f1->MacroItems = {{10, 200}, {11, 5}};
    TQuickMacroFlags none{};
    TQuickMacroFlags f1Held{};
    f1Held[0] = true;
    TQuickMacroOverrides table;
    auto tick = [&](const TQuickMacroFlags& Pressed) {
        const std::uint64_t before = table.Stamp();
        keys.Tick(Pressed, macros, table);
        return table.Stamp() != before;
    };
    EXPECT_TRUE(tick(none)) << "the first tick knows nothing of the table";
    EXPECT_FALSE(tick(none)) << "nothing active, nothing written";
    EXPECT_TRUE(tick(f1Held));
    EXPECT_EQ(table.Values()[10].Value, 200);
    EXPECT_FALSE(tick(f1Held)) << "held, the same overrides";
    f1->MacroItems[0].Value = 100;
    EXPECT_TRUE(tick(f1Held)) << "the held macro edited";
    EXPECT_EQ(table.Values()[10].Value, 100);
    table[500] = {true, false, 1, 0};
    EXPECT_TRUE(tick(f1Held)) << "written from outside";
    EXPECT_FALSE(table.Values()[500].ChangeValue);
    EXPECT_TRUE(tick(none));
    EXPECT_FALSE(table.Values()[10].ChangeValue);
    EXPECT_FALSE(table.Values()[11].ChangeValue);
    EXPECT_FALSE(tick(none));
}

} // namespace
