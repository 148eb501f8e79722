/*
 * Turns a key event into a layout-independent key code, then picks the actions for that key, its
 * exact modifier set and the program mode. PhysicalKey uses the per-platform place table together
 * with Qt's key. KeyShift reduces the modifiers to Shift, Ctrl and Other. DecideKeyDown and
 * DecideKeyUp turn the result into actions, a consumed flag, a stage page and a released
 * quick-macro key. No state is kept between calls.
 */
#include "mainwindow/keymap.h"

#include <cstring>

namespace {

// One row of a place table: a native code and the key found at that place.
struct TPlace {
    quint32 Native;
    int Key;
};

// The keys that are taken by their place: the main-row digits 1..9 and 0, the comma
// and period keys and the ISO key beside the left Shift key. The letters by their
// place serve only layouts whose letters are not Latin.
#if defined(Q_OS_MACOS)
// Native virtual keys (kVK_*): macOS gives no scan code.
constexpr bool ByVirtualKey = true;
// This table has no letter rows, so on this platform letters come only from Qt's key.
constexpr TPlace Places[] = {
    {0x12, '1'}, {0x13, '2'}, {0x14, '3'}, {0x15, '4'}, {0x17, '5'}, {0x16, '6'}, {0x1A, '7'},
    {0x1C, '8'}, {0x19, '9'}, {0x1D, '0'}, {0x2B, VK::OemComma}, {0x2F, VK::OemPeriod},
    {0x0A, VK::Oem102},
};
#elif defined(Q_OS_WIN)
// Set-1 scan codes.
constexpr bool ByVirtualKey = false;
constexpr TPlace Places[] = {
    {0x02, '1'}, {0x03, '2'}, {0x04, '3'}, {0x05, '4'}, {0x06, '5'}, {0x07, '6'}, {0x08, '7'},
    {0x09, '8'}, {0x0A, '9'}, {0x0B, '0'}, {0x33, VK::OemComma}, {0x34, VK::OemPeriod},
    {0x56, VK::Oem102},
    {0x10, 'Q'}, {0x11, 'W'}, {0x12, 'E'}, {0x13, 'R'}, {0x14, 'T'}, {0x15, 'Y'}, {0x16, 'U'},
    {0x17, 'I'}, {0x18, 'O'}, {0x19, 'P'}, {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'}, {0x21, 'F'},
    {0x22, 'G'}, {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'}, {0x26, 'L'}, {0x2C, 'Z'}, {0x2D, 'X'},
    {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'}, {0x32, 'M'},
};
#else
// XKB key codes: the Linux input codes + 8 (KEY_1 is 2, KEY_102ND is 86).
constexpr bool ByVirtualKey = false;
constexpr TPlace Places[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'},
    {17, '8'}, {18, '9'}, {19, '0'}, {59, VK::OemComma}, {60, VK::OemPeriod},
    {94, VK::Oem102},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'},
    {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'},
    {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};
#endif

// A linear search of the platform table; a zero native code means the platform gave none, and it
// matches no row.
int ByPlace(quint32 Native)
{
    if (Native == 0)
        return 0;
    for (const TPlace& p : Places)
        if (p.Native == Native)
            return p.Key;
    return 0;
}

bool IsLetter(int Key) { return Key >= 'A' && Key <= 'Z'; }

// The position of a Latin capital in Letters, or -1. The IsLetter test comes first because
// std::strchr also finds the terminating null for Key 0, which would return the string's length.
int IndexIn(const char* Letters, int Key)
{
    if (!IsLetter(Key))
        return -1;
    const char* at = std::strchr(Letters, Key);
    return at ? static_cast<int>(at - Letters) : -1;
}

} // namespace

// The order of the checks sets which source wins. First come named keys and F-keys from Qt, then a
// placed non-letter by its native code. Then Space and Latin letters come from Qt, then a placed
// letter. Last, a digit, comma or period from Qt is used only when there is no native code.
int PhysicalKey(int QtKey, quint32 NativeScanCode, quint32 NativeVirtualKey)
{
    switch (QtKey) {
    case Qt::Key_Backspace:
        return VK::Back;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK::Return;
    case Qt::Key_Escape:
        return VK::Escape;
    case Qt::Key_PageUp:
        return VK::Prior;
    case Qt::Key_PageDown:
        return VK::Next;
    default:
        break;
    }
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F12)
        return VK::F1 + (QtKey - Qt::Key_F1);
    // macOS looks up the native virtual key, the other platforms the scan code.
    const int placed = ByPlace(ByVirtualKey ? NativeVirtualKey : NativeScanCode);
    // A placed digit, comma, period or ISO key wins over Qt's key, so Shift+1 still gives '1'
    // whatever character it types.
    if (placed && !IsLetter(placed))
        return placed;
    if (QtKey == Qt::Key_Space)
        return VK::Space;
    // Qt's letter comes before the placed one, so the letters of a Latin layout follow that
    // layout.
    if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z)
        return 'A' + (QtKey - Qt::Key_A);
    // This is reached only when Qt's key is no Latin letter; then the key's place decides the
    // letter.
    if (placed)
        return placed;
    // Without a native code only the unshifted characters tell the key.
    if (NativeScanCode == 0 && NativeVirtualKey == 0) {
        if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
            return '0' + (QtKey - Qt::Key_0);
        if (QtKey == Qt::Key_Comma)
            return VK::OemComma;
        if (QtKey == Qt::Key_Period)
            return VK::OemPeriod;
    }
    return 0;
}

TKeyShift KeyShift(Qt::KeyboardModifiers Modifiers)
{
    TKeyShift s;
    s.Shift = Modifiers.testFlag(Qt::ShiftModifier);
#if defined(Q_OS_MACOS)
    // Qt gives the Command key as Control there; the Control key is Meta.
    s.Ctrl = Modifiers.testFlag(Qt::MetaModifier);
    s.Other = Modifiers.testFlag(Qt::AltModifier) || Modifiers.testFlag(Qt::ControlModifier) ||
              Modifiers.testFlag(Qt::GroupSwitchModifier);
#else
    s.Ctrl = Modifiers.testFlag(Qt::ControlModifier);
    s.Other = Modifiers.testFlag(Qt::AltModifier) || Modifiers.testFlag(Qt::MetaModifier) ||
              Modifiers.testFlag(Qt::GroupSwitchModifier);
#endif
    return s;
}

// Digits 1..9 give 0..8 and 0 gives 9, moved by 10 for each modifier set: Ctrl+3 gives 22 and
// Shift+Ctrl+0 gives 39. Any Other modifier gives -1.
std::int32_t DigitPage(int Key, TKeyShift Shift)
{
    if (Key < '0' || Key > '9')
        return -1;
    const std::int32_t page = Key == '0' ? 9 : Key - '1';
    if (Shift.None())
        return page;
    if (Shift.ShiftOnly())
        return page + 10;
    if (Shift.CtrlOnly())
        return page + 20;
    if (Shift.ShiftCtrl())
        return page + 30;
    return -1;
}

// F1 frees quick macro 0 and F12 frees macro 11; every other key gives -1.
std::int32_t DecideKeyUp(int Key) { return Key >= VK::F1 && Key <= VK::F12 ? Key - VK::F1 : -1; }

// Actions are collected in check order. Only Esc, Backspace, the F-keys, Space and, in edit mode,
// the ISO key set Consumed, so every other mapped key also reaches the focused control.
TKeyDecision DecideKeyDown(int Key, TKeyShift Shift, TProgramMode Mode)
{
    TKeyDecision d;
    const auto add = [&d](TKeyActionKind Kind, std::int32_t Index = 0) { d.Actions.push_back({Kind, Index}); };
    const bool playback = Mode == pmPlayback;

    // These three end the handler: the offered stage stays.
    if (Key == VK::Escape) {
        // Shift+Esc is the pad label's advertised key in edit-DMX mode.
        add(!playback && Shift.ShiftOnly() ? TKeyActionKind::PadLabel : TKeyActionKind::OpenKeyCommand);
        d.Consumed = true;
        return d;
    }
    if (Key == VK::Back) {
        add(playback ? TKeyActionKind::ToEditMode : TKeyActionKind::ToPlaybackMode);
        d.Consumed = true;
        return d;
    }
    if (const std::int32_t f = DecideKeyUp(Key); f >= 0) {
        add(TKeyActionKind::HoldQuickMacro, f);
        d.Consumed = true;
        return d;
    }

    // The state letters act in both modes, but only without modifiers.
    if (Shift.None())
        if (const int s = IndexIn(StateLetters, Key); s >= 0)
            add(TKeyActionKind::ClickState, s);

    if (playback) {
        // 'P' is not among StateLetters; in playback it clicks the state after the sixteen
        // lettered ones, index 16.
        if (Key == 'P' && Shift.None())
            add(TKeyActionKind::ClickState, 16);
        if (Shift.None())
            if (const int p = IndexIn(PresetLetters, Key); p >= 0)
                add(TKeyActionKind::LoadPreset, p);
        if (Key == VK::Return && Shift.None())
            add(TKeyActionKind::Trigger);
        // Shift+Enter as the button's hint advertises, besides Ctrl+Enter.
        if (Key == VK::Return && (Shift.CtrlOnly() || Shift.ShiftOnly()))
            add(TKeyActionKind::TimeFactorZero);
        if (Key == VK::Space) {
            add(TKeyActionKind::PlaybackFadersDown);
            d.Consumed = true;
        }
    } else {
        if (Key == VK::Space) {
            add(TKeyActionKind::ToggleBlackout);
            d.Consumed = true;
        }
        if (Key == VK::Oem102) {
            add(TKeyActionKind::ToggleSpecialBlackout);
            d.Consumed = true;
        }
        if (Key == VK::Return && Shift.None())
            add(TKeyActionKind::Play);
        if (Key == VK::Return && Shift.CtrlOnly())
            add(TKeyActionKind::PlayContinuous);
        if (Key == VK::Prior && Shift.None())
            add(TKeyActionKind::TimeFactorStep, 10);
        if (Key == VK::Next && Shift.None())
            add(TKeyActionKind::TimeFactorStep, -10);
        // T and P differ by Ctrl alone: with Ctrl they set or sequence, with no modifier they add.
        if (Key == 'T' && Shift.CtrlOnly())
            add(TKeyActionKind::SceneSet);
        if (Key == 'T' && Shift.None())
            add(TKeyActionKind::SceneAdd);
        if (Key == 'P' && Shift.CtrlOnly())
            add(TKeyActionKind::ProgramSequence);
        if (Key == 'P' && Shift.None())
            add(TKeyActionKind::ProgramAdd);
        if (Key == VK::Next && Shift.ShiftOnly())
            add(TKeyActionKind::DelayStep, 1);
        if (Key == VK::Prior && Shift.ShiftOnly())
            add(TKeyActionKind::DelayStep, -1);
        if (Key == 'O' && Shift.None())
            add(TKeyActionKind::PadMenu);
        if (Key == VK::Return && Shift.ShiftOnly())
            add(TKeyActionKind::PadPlay);
        if (Key == VK::OemComma && Shift.ShiftOnly())
            add(TKeyActionKind::PadPrior);
        if (Key == VK::OemPeriod && Shift.ShiftOnly())
            add(TKeyActionKind::PadNext);
        // A Shift+letter clicks a role label; Shift+P gives index 16, the last letter of
        // ParameterLabelLetters.
        if (Shift.ShiftOnly())
            if (const int l = IndexIn(ParameterLabelLetters, Key); l >= 0)
                add(TKeyActionKind::ParameterLabel, l);
    }
    // Every key that gets this far sets Page. It is -1 unless the key is a digit with a known
    // modifier set; for example, Shift+5 gives 14.
    d.Page = DigitPage(Key, Shift);
    return d;
}
