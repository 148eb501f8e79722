#pragma once
// What an action code of a DMX-input action asks of the live controls, decided
// without any widget: the code, the input value and the mode give the control to
// move and how. The main window's dispatcher then moves that control.

#include "common/dmxpublic.h"

#include <QString>

#include <cstdint>

enum class TCommandTarget {
    None,
    ManualValue,        // GC01: Index is the channel 1..512, Value the manual value
    ProgramsRun,        // MB01: On
    SelectGroup,        // MS01: Index into the group list
    TimeFactor,         // MF01 in edit-DMX mode: fader rule
    TimeFactorPlayback, // MF01 in playback mode: fader rule
    OfferPage,          // MF03: Index is the stage 0..39
    ClickState,         // MF04: Index is the state 0..15
    QuickMacro,         // MQ01..MQ12: Index 0..11, On
    PlaybackFader,      // FF01..FF17: Index 0..16, fader rule
    PadPan,             // PF01..PF04: Value
    PadFinePan,
    PadTilt,
    PadFineTilt,
    PadInterval, // PF05..PF07: fader rule
    PadPrecision,
    PadBuffer,
    PadPoints,     // PF08: Value
    PadPlay,       // PB01: On
    PadTrajectory, // PB02: On
    Delay,         // DF01..DF04: fader rule
    DelayPT,
    DimmerD,
    Dimmer,
    ChannelOrigin, // DB01: On is every channel from the scene, off every channel manual
    Blackout,      // DB02: On
    Parameter,     // XF01..XF16: Index 0..15, fader rule
};

struct TCommandAction {
    TCommandTarget Target = TCommandTarget::None;
    std::int32_t Index = 0;
    // The input value, for the fader rule or a value taken as it is.
    std::int32_t Value = 0;
    bool On = false;

    bool operator==(const TCommandAction&) const = default;
};

// The action of Code (compared exactly, case and all) with the input Value and the
// destination Channel in Mode; Target None when the code asks nothing of this mode.
TCommandAction DecideCommand(const QString& Code, std::int32_t Value, std::int32_t Channel, TProgramMode Mode);

// The fader rule: Max x Value div 255; on a time-factor fader the values 24 to 26
// give its neutral position 100 exactly, so the normal speed can be reached from
// an input fader.
std::int32_t TrackBarPosition(std::int32_t Max, std::int32_t Value, bool TimeFactor);

// A switch input: 127 to 255 is on.
inline bool SwitchOn(std::int32_t Value) { return Value >= 127; }
