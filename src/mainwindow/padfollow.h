#pragma once
// What the pad panel computes, without its widgets: the history of the positions
// the main pad reported and how the selected fixtures follow it one behind the
// other, the program generator that records one lap of the pad as scenes, the
// scene/manual toggle of the pan and tilt channels, and the state of the fixture
// popup's pan/tilt items.

#include "common/dmxpublic.h"
#include "show/classdevice.h"
#include "show/classplayback.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"
#include "show/classtamorinpad.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>

class TPadFollow {
public:
    // The history of positions: entry 0 is the newest, PAD_HISTORY_SIZE - 1 the oldest.
    const padPoint& PadPoint(std::size_t Back) const { return history_[(newest_ + Back) % PAD_HISTORY_SIZE]; }
    // Set by every command that changes how the pad moves: the next report then
    // fills the whole history with its position.
    bool WResetArray = false;
    // True only while a program is generated; WScene is the scene being filled.
    bool WRecording = false;
    TTamorinScene* WScene = nullptr;
    std::int32_t WSceneCount = 0;

    void AddPoint(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY);
    void ResetArray();
    // The k-th name of Selected (selection order) takes the entry k * Buffer back, or
    // the oldest past the history. Live, its pan and tilt channels take the position as
    // manual values of Output; while generating they go into WScene, inverted where
    // Output inverts the channel.
    void PadMove(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY, const QStringList& Selected,
                 const TDeviceList* Devices, TProcessOutput& Output, std::int32_t Buffer);

    // How a generation ended.
    enum class TGenerated { Done, Limit, NoLap };
    // Runs Pad's active program once around into Program, one scene per step after a
    // warm-up of eleven laps; at most 256 scenes. Pad's position event must reach
    // PadMove. The pad's play is stopped and stays stopped.
    TGenerated GenerateProgram(TTamorinPad& Pad, TTamorinProgram& Program);

private:
    // A ring: a new position takes one slot instead of moving the whole history, so
    // the generator's warm-up laps (a million steps at full precision) stay cheap.
    std::array<padPoint, PAD_HISTORY_SIZE> history_{};
    std::size_t newest_ = 0;
};

// The pan, tilt and fine channels of the named fixtures that exist, 1..4096.
QList<int> PanTiltChannels(const QStringList& Names, const TDeviceList* Devices);
// The pad label's click: every one of those channels to scene, unless all already
// are on scene; then all to manual.
void TogglePanTiltSwitches(const QStringList& Names, const TDeviceList* Devices, TProcessOutput& Output);

// The fixture popup's pan/tilt items for the selected fixtures (panel order).
struct TFixturePopupState {
    bool Enabled = false; // invert pan, invert tilt, add to group
    bool InvPan = false;
    bool InvTilt = false;
};
TFixturePopupState FixturePopupState(const QStringList& Names, const TDeviceList* Devices, const TProcessOutput& Output);
