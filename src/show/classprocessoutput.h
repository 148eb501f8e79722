#pragma once
// The per-channel output processor: picks each channel's manual, scene or preview
// value, inverts and dims it, forces it during a blackout, lets it travel toward
// that target at a limited speed, and attenuates the whole frame last. The main
// window owns one; every playback owns one of its own. Its arrays are public and
// written in place by their users between ticks.

#include "common/dmxpublic.h"

#include <cstdint>

class TDevice;

using TChannelCounters = TChannelArray<std::int32_t, CHANNEL_COUNT>;

class TProcessOutput {
public:
    TProcessOutput();

    // Master delay in ticks, 0 = off.
    std::int32_t MasterDelay = 0;

    TWatchedDMXArray ChannelOutArray; // the result: the delayed output after the playback dimmer
    TDMXArray ChannelOutValue; // the delayed output before the playback dimmer
    TDMXArray ValuesManual;
    TDMXArray ValuesScene;
    TDMXArray ValuesPreview;
    TDMXArray ChannelSwitch; // 0 = manual value, anything else = scene value
    TDMXArray ChannelInvert; // 0 = normal, anything else = inverted
    TDMXArray ValuesToProcess; // the chosen value after inversion
    TDMXArray ValuesProcessed; // after dimming: the target the output travels to
    TDMXArray ChannelDelay; // ticks between two steps, 0 = none
    TDMXArray ChannelDimming; // attenuation percentage, 0 (none) to 100 (zero)
    TChannelFlags ChannelPanTilt;
    TChannelFlags ChannelDimmer;
    // Ticks since each channel last stepped, held at 256 (above any delay).
    TChannelArray<std::uint16_t, CHANNEL_COUNT> ChannelCicleCount;
    TChannelCounters ChannelSpecialBlackout; // value during a special blackout, -1 = untouched

    // One engine tick.
    void Execute();

    // Switching one blackout on while the other is on switches both off.
    void SetBlackout(bool Value);
    void SetSpecialBlackout(bool Value);
    void SetPreview(bool Value);
    void SetPlaybackDimmer(std::uint8_t Value);
    void SetActive(bool Value);
    // ChannelDimming of the dimmer channels only.
    void SetDimmer(std::uint8_t Percent);
    // ChannelDimming of every channel.
    void SetMasterDimming(std::uint8_t Percent);
    // ChannelDelay of the pan and tilt channels.
    void SetPanTiltDelay(std::uint8_t Delay);
    void AllFromScene();
    void AllManual();
    // The scene look becomes the manual look.
    void CopyScene();
    // Manual and scene values to 0; switches, inversions, delays and dimming stay.
    void ResetAll();
    // Channels outside 1..4096 are ignored.
    void WriteChannelManual(std::int32_t Channel, std::uint8_t Value);

    // The fixture flags that the output monitor keeps for the main processor:
    // no dimmer or pan/tilt channel and no special blackout value anywhere.
    void ClearDeviceFlags();
    // Marks a fixture's pan and tilt channels and its dimmer channel (within
    // 1..4096), every channel of a dimmer pack as a dimmer channel, and the special
    // blackout values: a scan's or moving head's blackout value on its blackout
    // channel, 0 on every channel of other fixtures. 3D-only fixtures are left out.
    void AddDeviceFlags(const TDevice& Device);

    bool Blackout() const { return FBlackout; }
    bool SpecialBlackout() const { return FSpecialBlackout; }
    bool Preview() const { return FPreview; }
    std::uint8_t PlaybackDimmer() const { return FPlaybackDimmer; }
    bool Active() const { return FActive; }

private:
    void chooseSources();
    void dimAndForce();
    void delay();
    void dimPlayback();

    std::int32_t CicleCount = 0;
    bool FActive = false;
    bool FBlackout = false;
    bool FSpecialBlackout = false;
    std::uint8_t FPlaybackDimmer = 0;
    bool FPreview = false;
};
