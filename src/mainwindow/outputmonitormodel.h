#pragma once
// What the output monitor computes, apart from its widget: the column and bar
// geometry, the mouse edits on the main output processor, the bar colours, and
// the channel names and fixture records that the rest of the program reads.

#include "common/dmxcolor.h"
#include "common/dmxpublic.h"
#include "common/outputmonitor.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TDevice;
class TProcessOutput;

namespace OutputMonitorGeometry {
constexpr int ColumnWidth = 24;
constexpr int BarWidth = 20;
constexpr int HalfBarWidth = 10;
// Below the bars: channel number, value and fixture label.
constexpr int FooterHeight = 32;
constexpr int MaxDelay = 50;

// The height the bars span; 0 or less means the monitor is collapsed.
inline int BarArea(int Height) { return Height - FooterHeight; }
// The channel under X with FChPosition channels scrolled off, or 0 outside
// 1..4096. X is cut toward zero, so a drag left of the control stays on the
// first column.
int ChannelAt(int X, std::int32_t ChPosition);
// The manual value and the delay that a press at Y sets; none while collapsed.
std::optional<std::uint8_t> ManualValueAt(int Y, int Height);
std::optional<std::uint8_t> DelayAt(int Y, int Height);
// Where the bar of Value starts (its top); the bars end at BarArea.
int BarTop(int Value, int Height);
// Where the delay column turns dark.
int DelayTop(int Delay, int Height);

struct TVisibleChannels {
    int First = 1;
    int Last = 0; // First > Last: nothing to show
};
TVisibleChannels VisibleChannels(std::int32_t ChPosition, int Width);

// The left edge of channel Channel's column.
inline int ColumnLeft(int Channel, int FirstChannel) { return (Channel - FirstChannel) * ColumnWidth; }

// Bar colours (0x00BBGGRR). Differs: the final merge changed the processor's value.
TColor BarColour(bool Differs, bool Manual, bool Selected);
constexpr TColor ColourBackground = 0xC0C0C0;
constexpr TColor ColourBackgroundDiffers = 0xA4A0A0;
constexpr TColor ColourFinalBar = 0x0000FF;
constexpr TColor ColourPlaybackBar = 0x008000;
constexpr TColor ColourDelayOff = 0xD0D0D0;
constexpr TColor ColourDelayOn = 0x606060;
constexpr TColor ColourStrip = 0xC0C0C0;

// A fixture's label under its columns: from Left to Right (excluded); none when
// neither end of the fixture is among the visible channels.
struct TLabelSpan {
    int Left = 0;
    int Right = 0;
};
std::optional<TLabelSpan> FixtureLabel(const TRecFixture& Fixture, std::int32_t ChPosition,
                                       const TVisibleChannels& Visible);
} // namespace OutputMonitorGeometry

// The monitor's data and the mouse edits, without a widget.
class TOutputMonitorModel {
public:
    TOutputMonitorModel();

    bool PlaybackMode = false;
    std::int32_t FChPosition = 0;
    std::int32_t WSelected = 0; // the channel last under the mouse
    std::int32_t WChannelShift = 0; // the channel a Shift-drag keeps editing

    const QString& ChannelName(std::int32_t Channel) const;
    // The first three characters of the name, as the bars show it.
    const QString& ShortChannelName(std::int32_t Channel) const;
    const std::vector<TRecFixture>& RecFixtures() const { return recFixtures_; }

    // No names, no fixtures; the processor (when given) loses its role marks.
    void ClearDevices(TProcessOutput* Processor);
    // Records the fixture's range, its channels' names and, on the processor, its
    // channels' roles. A 3D-only fixture is left out.
    void AddDevice(const TDevice& Device, TProcessOutput* Processor);

    struct TMouse {
        int X = 0;
        int Y = 0;
        int Height = 0;
        bool Left = false;
        bool Right = false;
        bool Shift = false;
        bool Ctrl = false;
    };
    // A press: the right button flips the channel between manual and scene, then
    // the press acts as a move. False when nothing was looked at (outside the
    // channels, or playback mode).
    bool MouseDown(const TMouse& Mouse, TProcessOutput& Processor);
    // A move: selects the channel; with the left button sets its manual value, with
    // Ctrl its delay. While collapsed nothing is set.
    bool MouseMove(const TMouse& Mouse, TProcessOutput& Processor);

private:
    TChannelArray<QString, CHANNEL_COUNT> names_;
    TChannelArray<QString, CHANNEL_COUNT> shortNames_;
    std::vector<TRecFixture> recFixtures_;
    QString empty_;
};
