/*
 * Turns the key timer's held-key flags into activation orders per F key. Each key follows one of
 * three behaviours: held (active while pressed), toggle (one press on, the next off) and action
 * (runs a wheel code through PNextValue when released). After each tick, the macros named
 * "F1".."F12" set every key's behaviour for the next tick. The active value macros' items become
 * channel overrides, applied in activation order and rewritten only where they changed. F1 to F4
 * also drive a playback each, whose dimmer follows whether the key is active.
 */
#include "mainwindow/quickmacrokeys.h"

#include "show/classcontrols.h"
#include "show/classplayback.h"
#include "show/classstate.h"

#include <algorithm>
#include <array>

// Keys 0..11 use the name array built on the first call; any other key builds its name on each
// call, so Key 11 looks up "F12" and Key 12 looks up "F13".
TMacro* QuickMacroOfKey(const TMacros& Macros, int Key)
{
    // The keys' macro names, made once: every key tick looks each of them up.
    static const auto names = [] {
        std::array<QString, QUICK_MACRO_KEYS> n;
        for (int k = 0; k < QUICK_MACRO_KEYS; ++k)
            n[static_cast<std::size_t>(k)] = QStringLiteral("F") + QString::number(k + 1);
        return n;
    }();
    if (Key >= 0 && Key < QUICK_MACRO_KEYS)
        return Macros.Get(names[static_cast<std::size_t>(Key)]);
    return Macros.Get(QStringLiteral("F") + QString::number(Key + 1));
}

// Func picks a code by position, so Func 3 gives "g1"; 0 and anything above 6 give an empty
// string.
QString QuickMacroActionCode(std::uint8_t Func)
{
    static const char* const codes[] = {"c1", "c2", "g1", "g2", "s", "p"};
    if (Func < 1 || Func > 6)
        return QString();
    return QString::fromLatin1(codes[Func - 1]);
}

TQuickMacroKeys::TQuickMacroKeys() { ReleaseAll(); }

// With every key inactive this is 0, so the next activation gets order 1.
std::int32_t TQuickMacroKeys::GetMaxMacroIndex() const
{
    return *std::max_element(WQuickMacro.begin(), WQuickMacro.end());
}

void TQuickMacroKeys::ActivateMacro(int Key)
{
    if (Key < 0 || Key >= QUICK_MACRO_KEYS)
        return;
    // The active state is not checked, so activating an active key moves it to newest: with orders
    // {2, 0, 5}, activating key 0 gives it 6.
    WQuickMacro[static_cast<std::size_t>(Key)] = GetMaxMacroIndex() + 1;
}

void TQuickMacroKeys::DeactivateMacro(int Key)
{
    if (Key < 0 || Key >= QUICK_MACRO_KEYS)
        return;
    const auto k = static_cast<std::size_t>(Key);
    SwitchedOn[k] = false;
    // Cleared first, so that a failing action still leaves the key released.
    const bool wasActive = WQuickMacro[k] > 0;
    WQuickMacro[k] = 0;
    // The action runs only when the key had been active, its function is not 0 and a callback is
    // set.
    if (WQuickMacroFunction[k] > 0 && wasActive && PNextValue)
        PNextValue(QuickMacroActionCode(WQuickMacroFunction[k]));
}

void TQuickMacroKeys::SwitchMacro(int Key, bool On)
{
    if (Key < 0 || Key >= QUICK_MACRO_KEYS)
        return;
    if (On) {
        ActivateMacro(Key);
        // Only a value key (function 0) latches on; an action key switched on is still released,
        // and runs its action, at the next tick its key is not held.
        SwitchedOn[static_cast<std::size_t>(Key)] = WQuickMacroFunction[static_cast<std::size_t>(Key)] == 0;
    } else {
        DeactivateMacro(Key);
    }
}

void TQuickMacroKeys::Tick(const TQuickMacroFlags& KeyPressed, const TMacros& Macros, TQuickMacroOverrides& Overrides)
{
    for (int key = 0; key < QUICK_MACRO_KEYS; ++key) {
        const auto k = static_cast<std::size_t>(key);
        const bool pressed = KeyPressed[k];
        // Held and action keys: a held key is activated only while it has order 0, so its order
        // stays put; releasing it deactivates it unless an input command switched it on.
        if (WQuickMacroBehaviorPress[k] || WQuickMacroFunction[k] > 0) {
            if (pressed && WQuickMacro[k] == 0)
                ActivateMacro(key);
            else if (!pressed && !SwitchedOn[k])
                DeactivateMacro(key);
        } else {
            // Toggle keys: both latches are re-armed only by a release, so a key held over many
            // ticks flips just once.
            if (!pressed) {
                WQuickMacroCanPress[k] = true;
                WQuickMacroCanRelease[k] = true;
            }
            if (pressed && WQuickMacro[k] == 0 && WQuickMacroCanPress[k]) {
                ActivateMacro(key);
                // Both latches are cleared here, so the release test below cannot undo this
                // activation in the same tick.
                WQuickMacroCanPress[k] = false;
                WQuickMacroCanRelease[k] = false;
            }
            if (pressed && WQuickMacro[k] != 0 && WQuickMacroCanRelease[k]) {
                DeactivateMacro(key);
                WQuickMacroCanPress[k] = false;
                WQuickMacroCanRelease[k] = false;
            }
        }
    }
    // What the macros say now governs the next tick.
    for (int key = 0; key < QUICK_MACRO_KEYS; ++key) {
        const auto k = static_cast<std::size_t>(key);
        if (const TMacro* macro = QuickMacroOfKey(Macros, key)) {
            WQuickMacroBehaviorPress[k] = !macro->Tag1;
            WQuickMacroFunction[k] = macro->Func;
        } else {
            // A key without a macro keeps its previous behaviour flag; only its function is reset.
            WQuickMacroFunction[k] = 0;
        }
    }
    buildOverrides(Macros, Overrides);
}

void TQuickMacroKeys::ReleaseAll()
{
    WQuickMacro.fill(0);
    WQuickMacroCanPress.fill(true);
    WQuickMacroCanRelease.fill(true);
    SwitchedOn.fill(false);
}

void TQuickMacroKeys::NewShow()
{
    ReleaseAll();
    WQuickMacroBehaviorPress.fill(false);
    WQuickMacroFunction.fill(0);
}

namespace {

// The writes of the active value macros, oldest activation first.
void collectOverrides(const TQuickMacroKeys& Keys, const TMacros& Macros, TQuickMacroWrites& Writes)
{
    Writes.clear();
    // The active keys in activation order; orders are never renumbered, so they are
    // sorted rather than counted through.
    std::array<int, QUICK_MACRO_KEYS> order{};
    int count = 0;
    for (int key = 0; key < QUICK_MACRO_KEYS; ++key)
        if (Keys.WQuickMacro[static_cast<std::size_t>(key)] > 0)
            order[static_cast<std::size_t>(count++)] = key;
    // Orders key0 = 5 and key3 = 2 give the order [3, 0], so key 0's items come later.
    std::sort(order.begin(), order.begin() + count, [&](int a, int b) {
        return Keys.WQuickMacro[static_cast<std::size_t>(a)] < Keys.WQuickMacro[static_cast<std::size_t>(b)];
    });
    for (int i = 0; i < count; ++i) {
        const int key = order[static_cast<std::size_t>(i)];
        if (Keys.WQuickMacroFunction[static_cast<std::size_t>(key)] != 0)
            continue;
        const TMacro* macro = QuickMacroOfKey(Macros, key);
        if (!macro)
            continue;
        // Items are appended in order and the same channel may appear twice; because writing
        // applies them in sequence, the newest activation's value wins.
        for (const TMacroItem& item : macro->MacroItems)
            if (item.Channel >= 1 && item.Channel <= CHANNEL_COUNT)
                Writes.push_back({item.Channel, item.Value});
    }
}

void setOverride(TQuickMacroChannelOutput& Entry, bool Change, std::uint8_t Value)
{
    Entry.ChangeValue = Change;
    Entry.Value = Value;
}

void writeOverrides(const TQuickMacroWrites& Writes, TQuickMacroOverrides& Overrides)
{
    auto& table = Overrides.Edit();
    // The table is indexed from 1; every channel is cleared before the writes, so a channel no
    // active macro names ends as unchanged, value 0.
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        setOverride(table[c], false, 0);
    for (const auto& [channel, value] : Writes)
        setOverride(table[channel], true, value);
}

} // namespace

void TQuickMacroKeys::buildOverrides(const TMacros& Macros, TQuickMacroOverrides& Overrides)
{
    collectOverrides(*this, Macros, FNextWrites);
    // Only the incremental path relies on this: same table and the same stamp as just after this
    // object's last write.
    if (FWrittenTable == &Overrides && FWrittenStamp == Overrides.Stamp()) {
        // The table is as the last tick left it: clear but for the last writes.
        if (FNextWrites == FWrites)
            return;
        auto& table = Overrides.Edit();
        // Only the channels written last time are cleared; a channel in both lists is cleared and
        // then written again.
        for (const auto& write : FWrites)
            setOverride(table[write.first], false, 0);
        for (const auto& [channel, value] : FNextWrites)
            setOverride(table[channel], true, value);
    } else {
        writeOverrides(FNextWrites, Overrides);
    }
    // The swap keeps the old vector's storage, which collectOverrides clears and refills next
    // tick.
    std::swap(FWrites, FNextWrites);
    FWrittenTable = &Overrides;
    // The stamp is taken after this tick's edits, so the next tick compares against the table as
    // this tick left it.
    FWrittenStamp = Overrides.Stamp();
}

void BuildQuickMacroOverrides(const TQuickMacroKeys& Keys, const TMacros& Macros, TQuickMacroOverrides& Overrides)
{
    // A full rewrite that leaves no record in Keys, unlike Tick.
    TQuickMacroWrites writes;
    collectOverrides(Keys, Macros, writes);
    writeOverrides(writes, Overrides);
}

TQuickMacroStatePlaybacks::TQuickMacroStatePlaybacks() { Clear(); }

void TQuickMacroStatePlaybacks::Clear()
{
    WQuickMacroPlaybackStage.fill(-1);
    WQuickMacroPlaybackState.fill(-1);
    for (TPlayback* p : Playback)
        if (p)
            p->Clear();
}

void TQuickMacroStatePlaybacks::RefreshQuickMacroPlayback(const TMacros& Macros, const TStates& States,
                                                          const TQuickMacroKeys& Keys)
{
    for (int q = 0; q < QUICK_MACRO_STATE_KEYS; ++q) {
        const auto at = static_cast<std::size_t>(q);
        const TMacro* macro = QuickMacroOfKey(Macros, q);
        if (!macro)
            continue;
        // Only a macro with Mode 2 names a state; any other mode gives -1 and so clears the
        // playback below.
        WQuickMacroPlaybackStage[at] = macro->Mode == 2 ? macro->Stage : -1;
        WQuickMacroPlaybackState[at] = macro->Mode == 2 ? macro->State : -1;
        TPlayback* playback = Playback[at];
        if (!playback)
            continue;
        TState* state = nullptr;
        if (WQuickMacroPlaybackStage[at] != -1 && WQuickMacroPlaybackState[at] != -1)
            state = States.Locate(WQuickMacroPlaybackStage[at], WQuickMacroPlaybackState[at]);
        if (!state) {
            // A playback without a state is never ticked again: the frame it played
            // last would stay on the output.
            playback->Clear();
            playback->SetState(nullptr);
            continue;
        }
        // The new state starts at level 0; ApplyLevels below raises it to 100 if its key is
        // already active.
        playback->SetDimmer(0);
        playback->SetState(state);
    }
    ApplyLevels(Keys);
}

void TQuickMacroStatePlaybacks::ApplyLevels(const TQuickMacroKeys& Keys)
{
    for (int q = 0; q < QUICK_MACRO_STATE_KEYS; ++q) {
        TPlayback* playback = Playback[static_cast<std::size_t>(q)];
        if (!playback || !playback->State())
            continue;
        const std::uint8_t level = Keys.Active(q) ? 100 : 0;
        // The dimmer is set only when the level changes, so an unchanged key costs nothing per
        // call.
        if (playback->Dimmer() != level)
            playback->SetDimmer(level);
    }
}
