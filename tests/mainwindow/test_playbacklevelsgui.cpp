// Each playback's state, level and what it adds to the output, through the real main
// window: a playback holds the state the show and the operator's controls give it and
// plays it at the level the operator set (its fader's position, its quick-macro key's
// state), whatever emptied, cleared or reloaded it before (New, Open, a freed state, a
// page change, a lock, a mode switch, a key let go by Open). Known cases are replayed
// from a table, then random sequences of operator steps and DMX-input actions. After
// every engine tick each playback's state and frame, the output frame and the datagram
// the IP interface sends are checked.

#include "common/dmxpublic.h"
#include "editors/frquickmacroeditor.h"
#include "interfaces/artnetpublic.h"
#include "interfaces/classinterfaceip.h"
#include "mainwindow/frfixreset.h"
#include "mainwindow/frmain.h"
#include "mainwindow/frmaintoolbar.h"
#include "mainwindow/frplaybackdesk.h"
#include "mainwindow/frpresetrow.h"
#include "mainwindow/frquickmacrorow.h"
#include "mainwindow/frsignalpanel.h"
#include "mainwindow/frstaterow.h"
#include "mainwindow/panellabels.h"
#include "show/classchannelpatches.h"
#include "show/classcontrols.h"
#include "show/classminmax.h"
#include "show/classstate.h"
#include "show/engine.h"
#include "show/showfile.h"
#include "support/mainwindowtest.h"
#include "support/mergereference.h"
#include "support/testreporter.h"
#include "support/testsupport.h"
#include "support/udpmemory.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the operator (or a DMX input) does between two ticks; A and B as noted.
enum class Op {
    Open,          // A: prepared show, through the Open button
    New,           // the New button
    EditMode,      // the edit-DMX mode button
    PlaybackMode,  // the playback mode button
    Fader,         // fader A (0..15) moved to position B
    Space,         // playback mode: the faders down; edit-DMX mode: the blackout
    Input,         // DMX-input channel A brought to value B
    KeyDown,       // quick-macro key A (F1 + A) pressed on the keyboard
    KeyUp,         // ... and released
    Stage,         // stage button A (stage A)
    Lock,          // fader A's lock button
    ClickState,    // a left click on state column A
    ClearState,    // column A's state cleared through the state menu
    MinMax,        // drop-down entry A of the min/max tables (0: none)
    Patch,         // drop-down entry A of the patch profiles (0: none)
    FixReset,      // fixture reset entry A (0: all fixtures, k: fixture k's all)
    FixResetTimer, // the reset pulse's timer fires
    PresetStore,   // preset A stored (a right click)
    PresetRecall,  // preset A recalled (a left click)
    EditMacro,     // key A's editor: values (B < 0), or the state of entry B of its list
    Wait,          // A ticks
    Wire,          // a check of the replay table: channel A is B on the wire
};

const char* const OpNames[]
    = {"Open",          "New",         "EditMode",     "PlaybackMode", "Fader",      "Space",  "Input", "KeyDown",
       "KeyUp",         "Stage",       "Lock",         "ClickState",   "ClearState", "MinMax", "Patch", "FixReset",
       "FixResetTimer", "PresetStore", "PresetRecall", "EditMacro",    "Wait",       "Wire"};

struct TStep {
    Op Kind;
    int A = 0;
    int B = 0;
};

// As a step of the replay table is written.
std::string StepText(const TStep& s)
{
    return "{Op::" + std::string(OpNames[static_cast<int>(s.Kind)]) + ", " + std::to_string(s.A) + ", "
        + std::to_string(s.B) + "}";
}

std::string StepsText(const std::vector<TStep>& Steps)
{
    std::string text;
    for (std::size_t i = 0; i < Steps.size(); ++i)
        text += StepText(Steps[i]) + (i % 6 == 5 ? ",\n" : ", ");
    return text;
}

// The DMX-input channels of the prepared shows' action table: 1..12 switch F1..F12
// (MQ01..MQ12), 13..16 move faders 1..4 (FF01..FF04, playback mode only).
constexpr int QuickMacroInputs = 12;
constexpr int FaderInputs = 4;
// The IP interface's window: channels 1..512.
constexpr int WireChannels = 512;

// The shows the steps open: three fixtures on channels 1..16, states on a few faders
// and stages (some with a master delay or a channel delay, so that their output
// travels), state macros on F1..F4 (some on faders' states), value macros on others.
struct TStatePlan {
    int Stage;
    int Index;
    std::vector<std::pair<int, int>> Values;
    int MasterDelay = 0;
    std::vector<std::pair<int, int>> Delays{};
};
struct TMacroPlan {
    int Key;
    bool Toggle;
    int Stage = -1; // a state macro on (Stage, State); otherwise Items
    int State = -1;
    std::vector<std::pair<int, int>> Items{};
};
struct TShowPlan {
    const char* File;
    std::vector<TStatePlan> States;
    std::vector<TMacroPlan> Macros;
    bool Actions; // the DMX-input action table
    bool Tables;  // min/max tables and patch profiles
};

const TShowPlan Shows[] = {
    {"alpha.korvshow",
     {{0, 0, {{1, 200}, {2, 90}}},
      {0, 1, {{5, 255}, {6, 40}}},
      {0, 2, {{1, 120}, {9, 77}}, 1},
      {0, 3, {{3, 250}, {10, 60}, {11, 180}}, 0, {{10, 3}}},
      {0, 5, {{12, 255}, {13, 128}}, 2},
      {1, 0, {{2, 255}}},
      {1, 3, {{4, 99}}},
      {1, 7, {{14, 210}}},
      {2, 3, {{3, 30}}},
      {9, 0, {{20, 255}, {21, 100}}},
      {9, 1, {{22, 180}}},
      {9, 2, {{1, 255}}},
      {9, 3, {{23, 140}, {24, 255}}, 2}},
     {{0, false, 9, 0},
      {1, true, 9, 1},
      {2, false, 0, 3},
      {3, true, 9, 3},
      {4, true, -1, -1, {{30, 255}, {1, 50}}},
      {5, false, -1, -1, {{31, 200}}}},
     true,
     true},
    {"beta.korvshow",
     {{0, 0, {{7, 150}}}, {0, 3, {{5, 255}, {6, 255}}}, {4, 0, {{9, 90}}}, {4, 3, {{8, 200}}, 1}},
     {{1, false, 4, 3}, {3, true, 0, 3}, {6, false, -1, -1, {{5, 30}}}},
     true,
     false},
    {"gamma.korvshow",
     {{0, 15, {{50, 255}}}, {2, 0, {{1, 255}}}},
     {{0, true, 0, 15}, {2, true, -1, -1, {{2, 255}}}},
     false,
     false},
};
constexpr int ShowCount = static_cast<int>(std::size(Shows));

// An ArtDmx packet of universe 0 carrying Values.
QByteArray ArtDmx(const std::array<std::uint8_t, WireChannels>& Values)
{
    QByteArray d("Art-Net", 8);
    for (int b : {0x00, 0x50, 0, 14, 0, 0, 0, 0, WireChannels >> 8, WireChannels & 0xFF})
        d.append(static_cast<char>(b));
    d.append(reinterpret_cast<const char*>(Values.data()), WireChannels);
    return d;
}

// What each playback should hold, worked out by the test from the show and the
// operator's controls at the moments the window loads playbacks, never read from a
// playback. Freeing a state tells every holder, this one too, so a state freed while
// expected is expected nowhere any more.
class TExpectedStates final : public TStateHolder {
public:
    TExpectedStates() = default;
    TExpectedStates(const TExpectedStates&) = delete;
    TExpectedStates& operator=(const TExpectedStates&) = delete;
    ~TExpectedStates()
    {
        for (TState* s : attached_)
            s->DetachHolder(this);
    }

    const TState* Fader(int I) const { return fader_[static_cast<std::size_t>(I)]; }
    const TState* Macro(int Q) const { return macro_[static_cast<std::size_t>(Q)]; }
    void SetFader(int I, TState* State) { hold(fader_[static_cast<std::size_t>(I)], State); }
    void SetMacro(int Q, TState* State) { hold(macro_[static_cast<std::size_t>(Q)], State); }

    void StateFreed(const TState* State) override
    {
        const auto gone = [State](const TState* S) { return S == State; };
        std::replace_if(fader_.begin(), fader_.end(), gone, nullptr);
        std::replace_if(macro_.begin(), macro_.end(), gone, nullptr);
        std::erase(attached_, State);
    }

private:
    void hold(TState*& Slot, TState* State)
    {
        Slot = State;
        if (State && std::find(attached_.begin(), attached_.end(), State) == attached_.end()) {
            State->AttachHolder(this);
            attached_.push_back(State);
        }
    }
    std::array<TState*, PLAYBACK_FADER_COUNT> fader_{};
    std::array<TState*, QUICK_MACRO_STATE_KEYS> macro_{};
    std::vector<TState*> attached_;
};

std::string StateText(const TState* State)
{
    return State ? "the state at " + std::to_string(State->StageIndex) + "." + std::to_string(State->StateIndex)
                 : "no state";
}

// The stage each fader is locked to, -1 when it is not.
using TLocks = std::array<int, PLAYBACK_FADER_COUNT>;
constexpr TLocks NoLocks = [] {
    TLocks l{};
    l.fill(-1);
    return l;
}();

class PlaybackLevels : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const TShowPlan& s : Shows)
            writeShow(s);
        // The output on the IP interface at 127.0.0.1, the input on an Art-Net node.
        writeFile(baseDir() + QStringLiteral("config.xml"), R"x(<config language="en" showhint="False"><interfaces>
  <interface port="IP (127.0.0.1)" interfacetype="5" isinput="False" startchannel="1" channelcount="512"/>
  <interface port="ANNode (0.0.0.0 0)" interfacetype="6" isinput="True" startchannel="1" channelcount="0"/>
</interfaces></config>)x");
        openWindow();
    }

    // A new window, in edit-DMX mode, on a DMX input at 0, as at the test's start;
    // the test ticks it.
    void openWindow()
    {
        if (window)
            show().Modified = false;
        window.reset();
        // What the last window left in the program-wide tables goes with it.
        WPMode = pmZezeDIR;
        input.fill(0);
        WPInputDMX.fill(0);
        ChannelIn.fill(0);
        ChannelReset.fill(false);
        ChannelResetValue = 0;
        WPQuickMacroChannelOutputs.fill(TQuickMacroChannelOutput{});
        ResetChannelPatchList();
        ResetChannelMinMax();
        locks = NoLocks;
        presetLocks.fill(NoLocks);
        window = std::make_unique<TfrmMain>(QStringList{}, TInterfaceIO{net.Factory(), nullptr});
        Parts(*window).tmrTimeBase->stop();
        Parts(*window).tmrProcessInterfaces->stop();
        Parts(*window).tmrKey->stop();
    }

    static QString showFile(int Index)
    {
        return WPBaseDir + QStringLiteral("shows/") + QString::fromLatin1(Shows[Index].File);
    }
    static void writeShow(const TShowPlan& Plan)
    {
        TShow s;
        const std::array<std::pair<int, int>, 3> fixtures{{{1, 4}, {5, 4}, {9, 8}}};
        for (std::size_t f = 0; f < fixtures.size(); ++f) {
            auto d = std::make_unique<TDevice>();
            d->DeviceName = QStringLiteral("Fx%1").arg(f + 1);
            d->StartChannel = fixtures[f].first;
            d->ChannelCount = fixtures[f].second;
            d->DimmerAvailable = true;
            d->DimmerChannel = 1;
            d->X = static_cast<int>(f) * 60;
            s.Devices.push_back(std::move(d));
        }
        for (const TStatePlan& plan : Plan.States) {
            auto state = std::make_unique<TState>();
            state->StageIndex = plan.Stage;
            state->StateIndex = plan.Index;
            state->StateName = QStringLiteral("S%1.%2").arg(plan.Stage).arg(plan.Index);
            for (auto [c, v] : plan.Values)
                state->ValuesManual[c] = static_cast<std::uint8_t>(v);
            for (auto [c, d] : plan.Delays)
                state->ChannelDelay[c] = static_cast<std::uint8_t>(d);
            state->DelayUniverse0 = plan.MasterDelay;
            state->SetEmpty(false);
            s.States.AddState(std::move(state));
        }
        for (const TMacroPlan& plan : Plan.Macros) {
            TMacro* m = s.QuickMacros.Add(QStringLiteral("F%1").arg(plan.Key + 1));
            m->DisplayName = m->MacroName;
            m->Tag1 = plan.Toggle;
            if (plan.Stage >= 0) {
                m->Mode = 2;
                m->Stage = plan.Stage;
                m->State = plan.State;
            }
            for (auto [c, v] : plan.Items)
                m->MacroItems.push_back({static_cast<std::uint16_t>(c), static_cast<std::uint8_t>(v)});
        }
        if (Plan.Tables) {
            TMinMaxTable* limit = s.MinMaxTables.Add(QStringLiteral("Limit"));
            limit->MinTable[1] = 10;
            limit->MaxTable[1] = 200;
            limit->MaxTable[20] = 128;
            limit->MinTable[5] = 30;
            s.MinMaxTables.Add(QStringLiteral("Floor"))->MinTable[3] = 40;
            // Each origin before its destination in the window, so that the
            // destination sends the origin's value of the same frame.
            s.ChannelPatchProfiles.Add(QStringLiteral("Swap"))->Items = {{3, 40}, {20, 41}};
            s.ChannelPatchProfiles.Add(QStringLiteral("Move"))->Items = {{5, 300}};
        }
        if (Plan.Actions) {
            TActionsList* table = s.DMXInAction.Add(QStringLiteral("Desk"));
            s.DMXInAction.SetActiveActionsList(table->Name);
            for (int k = 1; k <= QuickMacroInputs + FaderInputs; ++k) {
                TAction a;
                a.Action = k <= QuickMacroInputs
                    ? QStringLiteral("MQ%1").arg(k, 2, 10, QLatin1Char('0'))
                    : QStringLiteral("FF%1").arg(k - QuickMacroInputs, 2, 10, QLatin1Char('0'));
                table->AddActions(static_cast<std::uint16_t>(k))->Add(a);
            }
        }
        ASSERT_TRUE(s.Save(WPBaseDir + QStringLiteral("shows/") + QString::fromLatin1(Plan.File)));
    }

    TShow& show() const { return *Parts(*window).Show; }
    TPlaybackDesk& desk() const { return *Parts(*window).PlaybackDesk; }
    TStateRow& row() const { return *Parts(*window).StateRow; }
    TQuickMacroRow& keys() const { return *Parts(*window).QuickMacroRow; }

    void key(int Key, bool Press)
    {
        QKeyEvent e(Press ? QEvent::KeyPress : QEvent::KeyRelease, Key, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &e);
    }
    // Drop-down entry Index as the operator picks it; past the end, the first.
    static void choose(QComboBox* Combo, int Index)
    {
        if (Index >= Combo->count())
            Index = 0;
        Combo->setCurrentIndex(Index);
        emit Combo->activated(Index);
    }
    // A show change asks about a modified show first: the answer is No.
    void answerModified()
    {
        if (show().Modified)
            reporter->QueueAnswer(mrNo);
    }

    // Does what the step says, as the operator (or the DMX input) does it.
    void apply(const TStep& s)
    {
        TfrmMain& w = *window;
        const auto a = static_cast<std::size_t>(s.A);
        switch (s.Kind) {
        case Op::Open:
            answerModified();
            reporter->QueueFileName(showFile(s.A));
            Ui(Parts(w).ToolBar).btOpen->click();
            break;
        case Op::New:
            answerModified();
            Ui(Parts(w).ToolBar).btNew->click();
            break;
        case Op::EditMode:
            Ui(Parts(w).ToolBar).btZezeDIR->click();
            break;
        case Op::PlaybackMode:
            Ui(Parts(w).ToolBar).btPlayback->click();
            break;
        case Op::Fader:
            Ui(desk()).WPlaybackFader[a]->setValue(s.B);
            break;
        case Op::Space:
            key(Qt::Key_Space, true);
            key(Qt::Key_Space, false);
            break;
        case Op::Input:
            input[a - 1] = static_cast<std::uint8_t>(s.B);
            net.Inject(QStringLiteral("10.0.0.9"), ARTNET_PORT, ARTNET_PORT, ArtDmx(input), true);
            w.tmrProcessInterfacesTimer();
            break;
        case Op::KeyDown:
        case Op::KeyUp:
            key(Qt::Key_F1 + s.A, s.Kind == Op::KeyDown);
            break;
        case Op::Stage:
            Ui(row()).btStage[a]->click();
            break;
        case Op::Lock:
            Ui(desk()).WPlaybackLockButton[a]->click();
            break;
        case Op::ClickState:
            QTest::mouseClick(Ui(row()).WStateButton[a], Qt::LeftButton);
            break;
        case Op::ClearState:
            QTest::mousePress(Ui(row()).WStateButton[a], Qt::RightButton);
            QTest::mouseRelease(Ui(row()).WStateButton[a], Qt::RightButton);
            if (Ui(row()).mnuClearState->isEnabled())
                Ui(row()).mnuClearState->trigger();
            Ui(row()).popUpState->hide();
            break;
        case Op::MinMax:
            choose(Ui(Parts(w).SignalPanel).cbMinMax, s.A);
            break;
        case Op::Patch:
            choose(Ui(Parts(w).SignalPanel).cbPatch, s.A);
            break;
        case Op::FixReset:
            if (Ui(Parts(w).ToolBar).btFixReset->isEnabled()) {
                QAction* item = OpenedMenuItems(Ui(Parts(w).ToolBar).mnuFixReset).value(s.A);
                if (item && item->menu())
                    item = OpenedMenuItems(item->menu()).value(0);
                if (item)
                    item->trigger();
            }
            break;
        case Op::FixResetTimer:
            if (Parts(w).FixReset->tmrFixReset->isActive())
                Parts(w).FixReset->tmrFixResetTimer();
            break;
        case Op::PresetStore:
            reporter->QueueInput(QStringLiteral("P%1").arg(s.A));
            QTest::mouseClick(Ui(Parts(w).PresetRow).WPresetButton[a], Qt::RightButton);
            break;
        case Op::PresetRecall:
            QTest::mouseClick(Ui(Parts(w).PresetRow).WPresetButton[a], Qt::LeftButton);
            break;
        case Op::EditMacro:
            // A right click in edit-DMX mode opens the editor on the key.
            reporter->QueueDialog([State = s.B](QDialog& d) {
                auto& editor = dynamic_cast<TfrmQuickMacroEditor&>(d);
                if (State < 0) {
                    editor.rdValue->click();
                } else {
                    editor.rdState->click();
                    editor.cbQuickMacroState->setCurrentIndex(std::min(State, editor.cbQuickMacroState->count() - 1));
                }
                editor.btOk->click();
                return d.result();
            });
            QTest::mouseClick(Ui(keys()).WQuickMacroButton[a], Qt::RightButton);
            break;
        case Op::Wait:
        case Op::Wire:
            break;
        }
    }

    // The key timer, the engine, then the interface pump until the IP interface has
    // sent the frame.
    void tick()
    {
        window->tmrKeyTimer();
        window->tmrTimeBaseTimer();
        net.ClearSent();
        for (int i = 0; i < 2 && net.SentTo(IP_INTERFACE_PORT).empty(); ++i)
            window->tmrProcessInterfacesTimer();
    }

    // What is wrong with Playback's frame at Level, or nothing: at level 0 it adds
    // nothing, at level L it is its processor's output scaled by L / 100.
    static std::string frameFault(const TPlayback& Playback, int Level)
    {
        const std::uint8_t* out = Playback.ProcessOutput.ChannelOutArray.Values().data();
        const std::uint8_t* before = Playback.ProcessOutput.ChannelOutValue.data();
        for (int i = 0; i < CHANNEL_COUNT; ++i) {
            const int expected = before[i] * Level / 100;
            if (out[i] != expected) {
                std::ostringstream o;
                o << "channel " << i + 1 << " is " << int(out[i]) << ", " << expected << " expected (its output "
                  << int(before[i]) << ")";
                return o.str();
            }
        }
        if (Playback.Dimmer() != Level)
            return "its level is " + std::to_string(Playback.Dimmer());
        return {};
    }

    // What is wrong after a tick, or nothing.
    std::string checkTick()
    {
        const TEngine& e = *Parts(*window).Engine;
        std::ostringstream o;
        if (WPMode == pmPlayback) {
            for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const TPlayback& p = *e.WPlayback[at];
                const TState* state = expected.Fader(i);
                const int position = Ui(desk()).WPlaybackFader[at]->value();
                const int level = state ? FaderLevel(static_cast<std::uint8_t>(position)) : 0;
                if (Ui(desk()).WPlaybackLockButton[at]->isChecked() != (locks[at] != -1))
                    o << "fader " << i + 1 << "'s lock button is "
                      << (locks[at] != -1 ? "up, though it is locked to stage " + std::to_string(locks[at])
                                          : std::string("down, though it is not locked"));
                else if (p.State() != state)
                    o << "fader " << i + 1 << " holds " << StateText(p.State()) << ", " << StateText(state)
                      << " expected";
                else if (const std::string fault = frameFault(p, level); !fault.empty())
                    o << "fader " << i + 1 << " at " << position << " with " << StateText(state) << " (level "
                      << level << "): " << fault;
                if (!o.str().empty())
                    return o.str();
            }
        }
        for (int q = 0; q < QUICK_MACRO_STATE_KEYS; ++q) {
            const auto at = static_cast<std::size_t>(q);
            const TPlayback& p = *e.WQuickMacroPlayback[at];
            const TState* state = expected.Macro(q);
            const bool active = Ui(keys()).WQuickMacroButton[at]->Down();
            const int level = active && state ? 100 : 0;
            const std::string key = "quick macro F" + std::to_string(q + 1);
            if (p.State() != state)
                return key + " holds " + StateText(p.State()) + ", " + StateText(state) + " expected";
            if (const std::string fault = frameFault(p, level); !fault.empty())
                return key + (active ? " active" : " inactive") + " with " + StateText(state) + " (level "
                    + std::to_string(level) + "): " + fault;
        }
        const TDMXArray merged = ReferenceMerge(e);
        if (const int c = FirstDifference(ChannelOut, merged)) {
            o << "output channel " << c << " is " << int(ChannelOut[c]) << ", the merge gives " << int(merged[c]);
            return o.str();
        }
        const std::vector<TUdpSent> sent = net.SentTo(IP_INTERFACE_PORT, QStringLiteral("127.0.0.1"));
        if (sent.size() != 1 || sent[0].Data.size() != WireChannels + 1)
            return "not one datagram of the whole window on the wire";
        // The active patch: an origin sends 0, its destination the origin's value.
        std::array<int, WireChannels + 1> wire{};
        for (int c = 1; c <= WireChannels; ++c)
            wire[static_cast<std::size_t>(c)] = ChannelOut[c];
        if (const TchannelPatchProfile* patch = show().ChannelPatchProfiles.ActiveChannelPatchProfile)
            for (const auto& item : patch->Items) {
                wire[item.OriginChannel] = 0;
                wire[item.DestinationChannel] = ChannelOut[item.OriginChannel];
            }
        for (int c = 1; c <= WireChannels; ++c) {
            const int got = static_cast<std::uint8_t>(sent[0].Data[c]);
            if (got != wire[static_cast<std::size_t>(c)]) {
                o << "wire channel " << c << " is " << got << ", " << wire[static_cast<std::size_t>(c)] << " expected";
                return o.str();
            }
        }
        return {};
    }

    // What the playbacks should hold after step S, begun in playback mode (Playback)
    // on Stage: each load takes the show's states at the cells the controls name.
    void expect(const TStep& S, bool Playback, int Stage)
    {
        const auto a = static_cast<std::size_t>(S.A);
        switch (S.Kind) {
        case Op::New:
        case Op::Open:
            // Only in edit-DMX mode; the shows the steps open lock nothing and hold no
            // presets. The freed states told `expected` themselves.
            if (Playback)
                break;
            locks = NoLocks;
            presetLocks.fill(NoLocks);
            if (S.Kind == Op::Open)
                loadMacros();
            break;
        case Op::EditMacro:
            if (!Playback)
                loadMacros();
            break;
        case Op::PlaybackMode:
            releaseEmptyLocks();
            loadStages(true);
            break;
        case Op::Stage:
            if (Playback && row().StatePage() != Stage)
                loadStages(false);
            break;
        case Op::Lock:
            if (locks[a] == -1) {
                locks[a] = show().States.Locate(Stage, S.A) ? Stage : -1;
            } else {
                locks[a] = -1;
                loadStages(false);
            }
            break;
        case Op::PresetStore:
            presetLocks[a] = locks;
            break;
        case Op::PresetRecall:
            locks = presetLocks[a];
            loadStages(true);
            releaseEmptyLocks();
            break;
        default:
            break;
        }
    }
    // Each fader reloaded takes the state at its locked stage or the current stage;
    // a locked one only with the mode switch or a preset.
    void loadStages(bool ChangedMode)
    {
        for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i) {
            const int lock = locks[static_cast<std::size_t>(i)];
            if (lock != -1 && !ChangedMode)
                continue;
            expected.SetFader(i, show().States.Locate(lock != -1 ? lock : row().StatePage(), i));
        }
    }
    // A lock on a cell without a state goes as the state row is shown in playback mode.
    void releaseEmptyLocks()
    {
        for (int i = 0; i < PLAYBACK_FADER_COUNT; ++i) {
            int& lock = locks[static_cast<std::size_t>(i)];
            if (lock != -1 && !show().States.Locate(lock, i))
                lock = -1;
        }
    }
    // F1..F4 take the state their macro names, when it is a state macro; a key
    // without a macro keeps what it had.
    void loadMacros()
    {
        for (int q = 0; q < QUICK_MACRO_STATE_KEYS; ++q) {
            const TMacro* m = show().QuickMacros.Get(QStringLiteral("F%1").arg(q + 1));
            if (!m)
                continue;
            const bool names = m->Mode == 2 && m->Stage != -1 && m->State != -1;
            expected.SetMacro(q, names ? show().States.Locate(m->Stage, m->State) : nullptr);
        }
    }

    // The step, then its ticks, each checked: what went wrong, or nothing.
    std::string run(const TStep& s)
    {
        if (s.Kind == Op::Wire) {
            const std::vector<TUdpSent> sent = net.SentTo(IP_INTERFACE_PORT, QStringLiteral("127.0.0.1"));
            const int got = sent.empty() ? -1 : static_cast<std::uint8_t>(sent.back().Data[s.A]);
            return got == s.B ? std::string() : "wire channel " + std::to_string(s.A) + " is " + std::to_string(got);
        }
        const bool playback = WPMode == pmPlayback;
        const int stage = row().StatePage();
        apply(s);
        expect(s, playback, stage);
        if (reporter->UnusedAnswers() != 0 || !reporter->Errors().isEmpty())
            return "a queued answer was not asked for, or an error was reported";
        const int ticks = s.Kind == Op::Wait ? s.A : 1;
        for (int t = 0; t < ticks; ++t) {
            tick();
            if (std::string fault = checkTick(); !fault.empty())
                return fault;
        }
        return {};
    }

    TUdpMemoryNetwork net;
    // The DMX input as the Art-Net peer sends it.
    std::array<std::uint8_t, WireChannels> input{};
    TExpectedStates expected;
    // The faders' locks as the operator set them, and as each preset stored them.
    TLocks locks = NoLocks;
    std::array<TLocks, PRESET_COUNT> presetLocks{};
};

// --- replayed cases ---------------------------------------------------------------

struct TReplayCase {
    const char* Name;
    std::vector<TStep> Steps;
};

TEST_F(PlaybackLevels, KnownCasesPlayEveryPlaybackAtItsLevel)
{
    const TReplayCase cases[] = {
        // A fader at full when New emptied its playback, pulled down, then a show
        // whose stage holds a state on that fader: the fader stands at 0.
        {"a fader at 0 after New and Open",
         {{Op::Open, 0},
          {Op::PlaybackMode},
          {Op::Fader, 3, 255},
          {Op::Wait, 3},
          {Op::Wire, 3, 250},
          {Op::EditMode},
          {Op::New},
          {Op::PlaybackMode},
          {Op::Space},
          {Op::EditMode},
          {Op::Open, 1},
          {Op::PlaybackMode},
          {Op::Wait, 3},
          {Op::Wire, 5, 0},
          {Op::Wire, 6, 0},
          {Op::Fader, 3, 255},
          {Op::Wire, 5, 255},
          {Op::Space},
          {Op::Wire, 5, 0}}},
        // F4 switched on by the DMX input, then Open lets every key go: F4's state of
        // the opened show is silent.
        {"a quick macro switched on by the input, then Open",
         {{Op::Open, 1},
          {Op::Input, 4, 255},
          {Op::Wait, 3},
          {Op::Wire, 5, 255},
          {Op::Wire, 6, 255},
          {Op::Open, 1},
          {Op::Wait, 3},
          {Op::Wire, 5, 0},
          {Op::Wire, 6, 0}}},
        // The same with F1 held on the keyboard while the show is opened again.
        {"a quick macro held on its key, then Open",
         {{Op::Open, 0},
          {Op::KeyDown, 0},
          {Op::Wait, 2},
          {Op::Wire, 20, 255},
          {Op::Wire, 21, 100},
          {Op::Open, 0},
          {Op::Wait, 2},
          {Op::Wire, 20, 0},
          {Op::Wire, 21, 0},
          {Op::KeyUp, 0},
          {Op::Wait, 2},
          {Op::Wire, 20, 0}}},
        // F2 sounding, then its editor makes it a value macro: the playback it played
        // on is emptied, and what it played must not stay on the output.
        {"a sounding state macro made a value macro in its editor",
         {{Op::Open, 0},
          {Op::Input, 2, 255},
          {Op::Wait, 2},
          {Op::Wire, 22, 180},
          {Op::EditMacro, 1, -1},
          {Op::Wait, 2},
          {Op::Wire, 22, 0},
          {Op::Input, 2, 0},
          {Op::Wait, 2},
          {Op::Wire, 22, 0}}},
        // F1 held on its state, that state cleared in the state menu, F1 let go, then
        // F1 given another state (S1.7, entry 8 of the editor's list) in its editor:
        // the new state is dark until F1 is switched on again.
        {"a held quick macro's state cleared, then another state given in its editor",
         {{Op::Open, 0},
          {Op::KeyDown, 0},
          {Op::Wait, 2},
          {Op::Wire, 20, 255},
          {Op::Stage, 9},
          {Op::ClickState, 0},
          {Op::ClearState, 0},
          {Op::Wait, 2},
          {Op::Wire, 20, 0},
          {Op::KeyUp, 0},
          {Op::EditMacro, 0, 8},
          {Op::Wait, 3},
          {Op::Wire, 14, 0},
          {Op::KeyDown, 0},
          {Op::Wait, 2},
          {Op::Wire, 14, 210},
          {Op::KeyUp, 0},
          {Op::Wait, 2},
          {Op::Wire, 14, 0}}},
    };
    for (const TReplayCase& c : cases) {
        SCOPED_TRACE(c.Name);
        openWindow();
        for (std::size_t n = 0; n < c.Steps.size(); ++n) {
            const std::string fault = run(c.Steps[n]);
            EXPECT_TRUE(fault.empty()) << "after step " << n << " " << StepText(c.Steps[n]) << ": " << fault;
        }
    }
}

// --- random sequences -------------------------------------------------------------

class TStepSource {
public:
    explicit TStepSource(unsigned Seed) : random_(Seed) { }

    // The next step in the current mode, weighted toward what empties or reloads a
    // playback: show changes after playing, faders to 0 and back, page changes,
    // keys switched on before Open.
    TStep Next(bool Playback, const std::array<bool, QUICK_MACRO_KEYS>& Held)
    {
        struct TChoice {
            Op Kind;
            int Weight;
        };
        static const TChoice edit[]
            = {{Op::Open, 9},  {Op::New, 3},      {Op::PlaybackMode, 14}, {Op::ClickState, 5}, {Op::ClearState, 4},
               {Op::Stage, 3}, {Op::Space, 1},    {Op::Input, 9},         {Op::KeyDown, 10},   {Op::MinMax, 3},
               {Op::Patch, 3}, {Op::FixReset, 1}, {Op::FixResetTimer, 2}, {Op::EditMacro, 3},  {Op::Wait, 4}};
        static const TChoice playback[]
            = {{Op::EditMode, 12},  {Op::Fader, 22}, {Op::Space, 5},    {Op::Stage, 8},         {Op::Lock, 4},
               {Op::ClickState, 5}, {Op::Input, 12}, {Op::KeyDown, 10}, {Op::PresetStore, 2},   {Op::PresetRecall, 3},
               {Op::MinMax, 2},     {Op::Patch, 2},  {Op::FixReset, 1}, {Op::FixResetTimer, 2}, {Op::Wait, 4}};
        const TChoice* choices = Playback ? playback : edit;
        const std::size_t count = Playback ? std::size(playback) : std::size(edit);
        int total = 0;
        for (std::size_t i = 0; i < count; ++i)
            total += choices[i].Weight;
        int at = pick(total);
        std::size_t i = 0;
        while (at >= choices[i].Weight)
            at -= choices[i++].Weight;
        TStep s{choices[i].Kind};
        switch (s.Kind) {
        case Op::Open:
            s.A = pick(ShowCount);
            break;
        case Op::Fader:
            s.A = chance(70) ? pick(8) : pick(PLAYBACK_FADER_COUNT);
            s.B = chance(35) ? 0 : chance(50) ? 255 : pick(256);
            break;
        case Op::Input:
            // Mostly the switches of F1..F6; in playback mode the faders too.
            s.A = Playback && chance(35) ? QuickMacroInputs + 1 + pick(FaderInputs)
                                         : (chance(80) ? 1 + pick(6) : 1 + pick(QuickMacroInputs));
            s.B = chance(45) ? 0 : chance(70) ? 255 : pick(256);
            break;
        case Op::KeyDown:
            // Mostly F1..F7, which have macros; a held key is let go.
            s.A = chance(85) ? pick(7) : pick(QUICK_MACRO_KEYS);
            if (Held[static_cast<std::size_t>(s.A)])
                s.Kind = Op::KeyUp;
            break;
        case Op::Stage:
            s.A = chance(70) ? pick(3) : pick(10);
            break;
        case Op::Lock:
        case Op::ClickState:
        case Op::ClearState:
            s.A = chance(60) ? pick(4) : pick(PLAYBACK_FADER_COUNT);
            break;
        case Op::MinMax:
        case Op::Patch:
        case Op::PresetStore:
        case Op::PresetRecall:
            s.A = pick(3);
            break;
        case Op::FixReset:
            s.A = pick(4);
            break;
        case Op::EditMacro:
            s.A = pick(QUICK_MACRO_STATE_KEYS);
            s.B = chance(40) ? -1 : pick(8);
            break;
        case Op::Wait:
            s.A = 1 + pick(6);
            break;
        default:
            break;
        }
        return s;
    }

private:
    int pick(int Below) { return std::uniform_int_distribution<int>(0, Below - 1)(random_); }
    bool chance(int Percent) { return pick(100) < Percent; }
    std::mt19937 random_;
};

TEST_F(PlaybackLevels, RandomStepsPlayEveryPlaybackAtItsLevel)
{
    constexpr unsigned Seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
    constexpr int StepsPerSeed = 1000;
    for (const unsigned seed : Seeds) {
        // Each seed on a window of its own, so that its steps replay it alone.
        openWindow();
        TStepSource source(seed);
        std::vector<TStep> steps;
        for (int n = 0; n < StepsPerSeed; ++n) {
            const TStep s = source.Next(WPMode == pmPlayback, Parts(*window).WQuickMacroKeyPressed);
            steps.push_back(s);
            const std::string fault = run(s);
            ASSERT_TRUE(fault.empty()) << "seed " << seed << ", after step " << n << " " << StepText(s) << ": " << fault
                                       << "\nthe steps of this seed from the start:\n"
                                       << StepsText(steps);
        }
    }
}

} // namespace
