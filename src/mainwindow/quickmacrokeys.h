#pragma once
// The keys F1 to F12 as the key timer sees them: which macros are active and in
// which order, the toggle latches, and the channel overrides the active value
// macros write. Plain data and functions, so that a test runs tick sequences
// without a window.

#include "common/dmxpublic.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TMacro;
class TMacros;
class TPlayback;
class TStates;

constexpr int QUICK_MACRO_KEYS = 12;
// F1 to F4 each have a playback of their own for a state macro.
constexpr int QUICK_MACRO_STATE_KEYS = 4;

using TQuickMacroFlags = std::array<bool, QUICK_MACRO_KEYS>;
using TQuickMacroOverrides = TWatchedChannelArray<TQuickMacroChannelOutput, CHANNEL_COUNT>;
// Overrides to write, channel and value, in writing order.
using TQuickMacroWrites = std::vector<std::pair<int, std::uint8_t>>;

// The macro of key k (0..11): the last of the name "F1".."F12", or none.
TMacro* QuickMacroOfKey(const TMacros& Macros, int Key);
// The wheel code PNextValue takes for an action macro's Func 1..6; empty otherwise.
QString QuickMacroActionCode(std::uint8_t Func);

class TQuickMacroKeys {
public:
    TQuickMacroKeys();

    // 0 = inactive; otherwise the activation order (1 + the highest when activated).
    std::array<std::int32_t, QUICK_MACRO_KEYS> WQuickMacro{};
    // Active only while held (not Tag1 of the key's macro).
    TQuickMacroFlags WQuickMacroBehaviorPress{};
    // Func of the key's macro, 0 without one; not 0 makes the key an action key.
    std::array<std::uint8_t, QUICK_MACRO_KEYS> WQuickMacroFunction{};
    // Edge latches of the toggle behaviour.
    TQuickMacroFlags WQuickMacroCanPress{};
    TQuickMacroFlags WQuickMacroCanRelease{};
    // Switched on by an input command: stays on until the command switches it off,
    // whatever the key does meanwhile.
    TQuickMacroFlags SwitchedOn{};

    // An action key's step at release: the wheel code ("c1", "g1", ...).
    std::function<void(const QString& Code)> PNextValue;

    std::int32_t GetMaxMacroIndex() const;
    void ActivateMacro(int Key);
    // An action key that was active runs its action; then the key is inactive.
    void DeactivateMacro(int Key);
    // The input command of key Key: on activates it (a value key stays on until
    // the command's off), off deactivates it.
    void SwitchMacro(int Key, bool On);
    bool Active(int Key) const { return WQuickMacro[static_cast<std::size_t>(Key)] != 0; }

    // One key-timer tick: the held keys become activations, the behaviour and
    // function of every key are taken from its macro for the next tick, and the
    // overrides become those of the active value macros in activation order (as
    // BuildQuickMacroOverrides makes them). The table is written only where that
    // changes something: while nobody else wrote it since, this tick undoes the last
    // tick's writes and writes its own, and leaves it alone when they are the same.
    void Tick(const TQuickMacroFlags& KeyPressed, const TMacros& Macros, TQuickMacroOverrides& Overrides);
    // Every key released without its action: orders 0, latches armed.
    void ReleaseAll();
    // A new show: behaviour and function cleared as well.
    void NewShow();

private:
    void buildOverrides(const TMacros& Macros, TQuickMacroOverrides& Overrides);

    // What the last tick left in the table, and the table's stamp just after.
    TQuickMacroWrites FWrites;
    TQuickMacroWrites FNextWrites;
    const TQuickMacroOverrides* FWrittenTable = nullptr;
    std::uint64_t FWrittenStamp = 0;
};

// Only the override passes of a tick: every channel cleared, then the items of
// each active key without a function that has a macro, oldest activation first.
// Items outside 1..4096 write nothing.
void BuildQuickMacroOverrides(const TQuickMacroKeys& Keys, const TMacros& Macros, TQuickMacroOverrides& Overrides);

// The state each of F1..F4 plays (-1: none), and its playback.
struct TQuickMacroStatePlaybacks {
    std::array<std::int32_t, QUICK_MACRO_STATE_KEYS> WQuickMacroPlaybackStage{};
    std::array<std::int32_t, QUICK_MACRO_STATE_KEYS> WQuickMacroPlaybackState{};
    std::array<TPlayback*, QUICK_MACRO_STATE_KEYS> Playback{};

    TQuickMacroStatePlaybacks();
    // Loads the states of the state macros of F1..F4 into their playbacks; a key
    // without a macro keeps what it had.
    void RefreshQuickMacroPlayback(const TMacros& Macros, const TStates& States, const TQuickMacroKeys& Keys);
    // A state macro sounds while its key is active: level 100, else 0.
    void ApplyLevels(const TQuickMacroKeys& Keys);
    // No state on any of them.
    void Clear();
};
