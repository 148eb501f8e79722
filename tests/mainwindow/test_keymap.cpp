// The keyboard map's decision: physical keys whatever the layout, modifiers as an
// exact set, the rows of each mode and the stage the digits offer.

#include "mainwindow/keymap.h"

#include <gtest/gtest.h>

namespace {

using K = TKeyActionKind;

// Builds a modifier set in field order Shift, Ctrl, Other; the Alt constant below is the one with
// only Other set.
TKeyShift shift(bool Shift, bool Ctrl, bool Other = false) { return {Shift, Ctrl, Other}; }
const TKeyShift None{};
const TKeyShift Shift = shift(true, false);
const TKeyShift Ctrl = shift(false, true);
const TKeyShift ShiftCtrl = shift(true, true);
const TKeyShift Alt = shift(false, false, true);

#if defined(Q_OS_LINUX)
// The key comes from the scan code, not from what the layout makes of it. Place 12 yields '3'
// under the US, German and French symbols. Place 94 yields Oem102 whether Qt reports Less or
// Backslash.
TEST(KeyMapKeys, PlacesCountWhateverTheLayoutMakesOfThem)
{
    const struct {
        const char* Layout;
        int QtKey;
        quint32 Scan;
        int Key;
    } cases[] = {
        {"us Shift+3", Qt::Key_NumberSign, 12, '3'},
        {"de Shift+3", Qt::Key_section, 12, '3'},
        {"fr 3", Qt::Key_QuoteDbl, 12, '3'},
        {"fr Shift+0", Qt::Key_0, 19, '0'},
        {"us Shift+comma", Qt::Key_Less, 59, VK::OemComma},
        {"us Shift+period", Qt::Key_Greater, 60, VK::OemPeriod},
        {"de ISO key", Qt::Key_Less, 94, VK::Oem102},
        {"uk ISO key", Qt::Key_Backslash, 94, VK::Oem102},
        {"fr A (in the place of Q)", Qt::Key_A, 24, 'A'},
        {"ru letter in the place of A", 0x0444, 38, 'A'},
        {"keypad Enter", Qt::Key_Enter, 104, VK::Return},
        {"Enter", Qt::Key_Return, 36, VK::Return},
        {"F12", Qt::Key_F12, 96, VK::F12},
        {"Space", Qt::Key_Space, 65, VK::Space},
        {"Page Up", Qt::Key_PageUp, 112, VK::Prior},
        {"no scan code: digit", Qt::Key_7, 0, '7'},
        {"no scan code: shifted symbol", Qt::Key_NumberSign, 0, 0},
    };
    // Without a scan code only the Qt key is left: a digit still maps to itself, and a shifted
    // symbol maps to 0, no key.
    for (const auto& c : cases)
        EXPECT_EQ(PhysicalKey(c.QtKey, c.Scan, 0), c.Key) << c.Layout;
}
#endif

TEST(KeyMapKeys, ModifiersAreAnExactSetAndTheKeypadIsNone)
{
    // The keypad flag is dropped from the set, so keypad keys count as unmodified; Alt beside
    // Shift stops the set from being Shift only.
    EXPECT_TRUE(KeyShift(Qt::KeypadModifier).None());
    EXPECT_TRUE(KeyShift(Qt::ShiftModifier | Qt::KeypadModifier).ShiftOnly());
    EXPECT_TRUE(KeyShift(Qt::AltModifier).Other);
    EXPECT_FALSE(KeyShift(Qt::ShiftModifier | Qt::AltModifier).ShiftOnly());
}

TEST(KeyMapPages, DigitsOfferTheirStageByModifier)
{
    // Digits 1 to 9 and 0 give 0 to 9; Shift adds 10, Ctrl 20 and both 30. So Shift+3 is 2+10=12,
    // Ctrl+0 is 9+20=29 and Shift+Ctrl+9 is 8+30=38. Alt, alone or with Shift, and non-digits give
    // -1.
    EXPECT_EQ(DigitPage('1', None), 0);
    EXPECT_EQ(DigitPage('0', None), 9);
    EXPECT_EQ(DigitPage('3', Shift), 12);
    EXPECT_EQ(DigitPage('0', Ctrl), 29);
    EXPECT_EQ(DigitPage('9', ShiftCtrl), 38);
    EXPECT_EQ(DigitPage('3', Alt), -1);
    EXPECT_EQ(DigitPage('3', shift(true, false, true)), -1);
    EXPECT_EQ(DigitPage('A', None), -1);
}

// One expected decision: the actions DecideKeyDown returns for a key, modifier set and mode, and
// whether the key is consumed.
struct Row {
    const char* Name;
    int Key;
    TKeyShift Shift;
    TProgramMode Mode;
    std::vector<TKeyAction> Actions;
    bool Consumed;
};

TEST(KeyMapRows, EachKeyDoesItsJobInItsMode)
{
    // Short names for edit-DMX and playback mode keep each row on one line.
    const TProgramMode E = pmZezeDIR;
    const TProgramMode P = pmPlayback;
    // Esc, Backspace, the F-keys, Space and the acting ISO row are consumed. Letters, Enter, page
    // keys and comma are not, even when they act. An empty action list means the key does nothing
    // in that mode, as with Ctrl+A or Page Up in playback.
    const Row rows[] = {
        {"Esc", VK::Escape, None, E, {{K::OpenKeyCommand}}, true},
        {"Ctrl+Esc", VK::Escape, Ctrl, E, {{K::OpenKeyCommand}}, true},
        {"Shift+Esc edit", VK::Escape, Shift, E, {{K::PadLabel}}, true},
        {"Shift+Esc playback", VK::Escape, Shift, P, {{K::OpenKeyCommand}}, true},
        {"Backspace edit", VK::Back, Alt, E, {{K::ToPlaybackMode}}, true},
        {"Backspace playback", VK::Back, None, P, {{K::ToEditMode}}, true},
        {"F3", VK::F1 + 2, Ctrl, E, {{K::HoldQuickMacro, 2}}, true},
        {"A edit", 'A', None, E, {{K::ClickState, 0}}, false},
        {"Shift+A edit", 'A', Shift, E, {{K::ParameterLabel, 0}}, false},
        {"Ctrl+A", 'A', Ctrl, E, {}, false},
        {"Shift+A playback", 'A', Shift, P, {}, false},
        {"M playback", 'M', None, P, {{K::ClickState, 15}}, false},
        {"P playback", 'P', None, P, {{K::ClickState, 16}}, false},
        {"P edit", 'P', None, E, {{K::ProgramAdd}}, false},
        {"Ctrl+P edit", 'P', Ctrl, E, {{K::ProgramSequence}}, false},
        {"Shift+P edit", 'P', Shift, E, {{K::ParameterLabel, 16}}, false},
        {"T playback", 'T', None, P, {{K::LoadPreset, 4}}, false},
        {"Ctrl+T playback", 'T', Ctrl, P, {}, false},
        {"T edit", 'T', None, E, {{K::SceneAdd}}, false},
        {"Ctrl+T edit", 'T', Ctrl, E, {{K::SceneSet}}, false},
        {"O edit", 'O', None, E, {{K::PadMenu}}, false},
        {"O playback", 'O', None, P, {{K::LoadPreset, 8}}, false},
        {"Enter playback", VK::Return, None, P, {{K::Trigger}}, false},
        {"Ctrl+Enter playback", VK::Return, Ctrl, P, {{K::TimeFactorZero}}, false},
        {"Shift+Enter playback", VK::Return, Shift, P, {{K::TimeFactorZero}}, false},
        {"Enter edit", VK::Return, None, E, {{K::Play}}, false},
        {"Ctrl+Enter edit", VK::Return, Ctrl, E, {{K::PlayContinuous}}, false},
        {"Shift+Enter edit", VK::Return, Shift, E, {{K::PadPlay}}, false},
        {"Space playback", VK::Space, Alt, P, {{K::PlaybackFadersDown}}, true},
        {"Space edit", VK::Space, None, E, {{K::ToggleBlackout}}, true},
        {"ISO key edit", VK::Oem102, Shift, E, {{K::ToggleSpecialBlackout}}, true},
        {"ISO key playback", VK::Oem102, None, P, {}, false},
        {"Page Up", VK::Prior, None, E, {{K::TimeFactorStep, 10}}, false},
        {"Page Down", VK::Next, None, E, {{K::TimeFactorStep, -10}}, false},
        {"Shift+Page Down", VK::Next, Shift, E, {{K::DelayStep, 1}}, false},
        {"Shift+Page Up", VK::Prior, Shift, E, {{K::DelayStep, -1}}, false},
        {"Page Up playback", VK::Prior, None, P, {}, false},
        {"Shift+comma", VK::OemComma, Shift, E, {{K::PadPrior}}, false},
        {"Shift+period", VK::OemPeriod, Shift, E, {{K::PadNext}}, false},
        {"comma", VK::OemComma, None, E, {}, false},
    };
    for (const Row& r : rows) {
        // Actions are compared as whole lists, so an extra or reordered action fails the row.
        const TKeyDecision d = DecideKeyDown(r.Key, r.Shift, r.Mode);
        EXPECT_EQ(d.Actions, r.Actions) << r.Name;
        EXPECT_EQ(d.Consumed, r.Consumed) << r.Name;
    }
}

TEST(KeyMapRows, OnlyThePageStepFollowsTheOtherKeys)
{
    // The digit stage is decided in both modes, and it is -1 whenever Alt is held.
    EXPECT_EQ(DecideKeyDown('3', Shift, pmZezeDIR).Page, 12);
    EXPECT_EQ(DecideKeyDown('3', Shift, pmPlayback).Page, 12);
    EXPECT_EQ(DecideKeyDown('3', Alt, pmPlayback).Page, -1);
    // Backspace and the F-keys end before the page step.
    EXPECT_EQ(DecideKeyDown(VK::Back, None, pmZezeDIR).Page, -1);
    EXPECT_EQ(DecideKeyDown(VK::F1, None, pmZezeDIR).Page, -1);
    // Releasing F12 (F1 + 11) reports index 11, the same numbering the F3 row holds its macro
    // under; non-F keys such as Esc report -1.
    EXPECT_EQ(DecideKeyUp(VK::F1 + 11), 11);
    EXPECT_EQ(DecideKeyUp(VK::Escape), -1);
}

} // namespace
