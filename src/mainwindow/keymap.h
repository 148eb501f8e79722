#pragma once
// The keyboard map of the main window decided without any widget: a physical key,
// its exact set of modifiers and the mode give the controls to move, whether the
// key is consumed and the stage the digit keys offer.

#include "common/dmxpublic.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

// The key codes of the map (the toolkit-neutral virtual keys).
namespace VK {
constexpr int Back = 8;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33;
constexpr int Next = 34;
constexpr int F1 = 112;
constexpr int F12 = 123;
constexpr int OemComma = 188;
constexpr int OemPeriod = 190;
constexpr int Oem102 = 226;
} // namespace VK

// The physical key of a key event: the digits of the main row, the comma, period
// and ISO keys by their place on the keyboard (native scan code, or the native
// virtual key where the platform gives no scan code), whatever character the
// layout or Shift makes of them; the letters by the layout's letter; Enter of the
// keypad as Enter. 0 for a key the map does not know.
int PhysicalKey(int QtKey, quint32 NativeScanCode, quint32 NativeVirtualKey);

// The modifiers compared as an exact set. Other is any modifier beyond Shift and
// Ctrl (Alt, the Command or Windows key); the keypad flag is no modifier.
struct TKeyShift {
    bool Shift = false;
    bool Ctrl = false;
    bool Other = false;

    bool None() const { return !Shift && !Ctrl && !Other; }
    bool ShiftOnly() const { return Shift && !Ctrl && !Other; }
    bool CtrlOnly() const { return Ctrl && !Shift && !Other; }
    bool ShiftCtrl() const { return Shift && Ctrl && !Other; }
};
TKeyShift KeyShift(Qt::KeyboardModifiers Modifiers);

enum class TKeyActionKind {
    OpenKeyCommand,
    PadLabel,        // the pad's channel-origin label, when visible
    ToEditMode,      // the edit-DMX mode button down and clicked
    ToPlaybackMode,  // the playback mode button down and clicked
    HoldQuickMacro,  // Index 0..11
    ClickState,      // Index 0..16
    LoadPreset,      // Index 0..8
    Trigger,
    TimeFactorZero,
    PlaybackFadersDown,
    ToggleBlackout,
    ToggleSpecialBlackout,
    Play,
    PlayContinuous, // when enabled
    TimeFactorStep, // Index is the step, +10 or -10
    SceneSet,
    SceneAdd,
    ProgramSequence,
    ProgramAdd,
    DelayStep, // Index is the step, +1 or -1
    PadMenu,
    PadPlay,
    PadPrior,
    PadNext,
    ParameterLabel, // Index into ParameterLabelLetters, when the label is visible
};

struct TKeyAction {
    TKeyActionKind Kind;
    std::int32_t Index = 0;
    bool operator==(const TKeyAction&) const = default;
};

struct TKeyDecision {
    std::vector<TKeyAction> Actions;
    // The focused control does not get the key.
    bool Consumed = false;
    // The stage the digit keys offer, or -1: the offer stays.
    std::int32_t Page = -1;
};

// The letters of the functions panel's status labels, in the order of the labels
// colour I, colour II, gobo I, gobo II, prisma, special, dimmer, iris, focus, zoom,
// frost, strobe, speed, gobo rotation, prisma rotation, gobo change speed, CMY.
constexpr const char* ParameterLabelLetters = "ASDFGHJKLZXCVBNMP";
// The state keys A S D F G H J K L Z X C V B N M and the preset keys Q to O.
constexpr const char* StateLetters = "ASDFGHJKLZXCVBNM";
constexpr const char* PresetLetters = "QWERTYUIO";

TKeyDecision DecideKeyDown(int Key, TKeyShift Shift, TProgramMode Mode);
// The stage a digit key offers with these modifiers, or -1.
std::int32_t DigitPage(int Key, TKeyShift Shift);
// The quick-macro key 0..11 an F-key release frees, or -1.
std::int32_t DecideKeyUp(int Key);
