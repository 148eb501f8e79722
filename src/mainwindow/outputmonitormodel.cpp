/*
 * Turns pixel positions on the output monitor into channels, values and delays and back, and keeps
 * the monitor's channel names and fixture records. The free geometry functions depend only on
 * their arguments and the scroll offset FChPosition. TOutputMonitorModel uses them: ClearDevices
 * and AddDevice rebuild the name tables and fixture list and pass the role marks on to the
 * processor. MouseDown and MouseMove turn one mouse state into writes on the processor's
 * ChannelSwitch, ValuesManual and ChannelDelay. WSelected and WChannelShift carry the selection
 * from one move to the next.
 */
#include "mainwindow/outputmonitormodel.h"

#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <algorithm>

namespace OutputMonitorGeometry {

// Example: X 50 with ChPosition 10 gives 50 / 24 = 2, then 2 + 10 + 1 = 13. The sum is 64-bit, so
// a ChPosition near the int32 limit cannot overflow.
int ChannelAt(int X, std::int32_t ChPosition)
{
    const std::int64_t channel = std::int64_t(X / ColumnWidth) + ChPosition + 1;
    return channel >= 1 && channel <= CHANNEL_COUNT ? int(channel) : 0;
}

namespace {
// Y 0 maps to Max and the bottom of the bar area maps to 0. Example: Height 132 gives area 100,
// and Y 50 gives 255 - 12750 / 100 = 128. Y -10 gives 280, which is clamped to 255. Y 150 gives
// -127, which is clamped to 0.
std::optional<std::uint8_t> scaleFromTop(int Y, int Height, int Max)
{
    const int area = BarArea(Height);
    if (area <= 0)
        return std::nullopt;
    const std::int64_t v = Max - std::int64_t(Y) * Max / area;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, Max));
}
} // namespace

std::optional<std::uint8_t> ManualValueAt(int Y, int Height) { return scaleFromTop(Y, Height, 255); }

std::optional<std::uint8_t> DelayAt(int Y, int Height) { return scaleFromTop(Y, Height, MaxDelay); }

// This is the inverse of ManualValueAt. Value 128 with area 100 gives 127 * 100 / 255 = 49. While
// collapsed the area counts as 0, so every top is 0.
int BarTop(int Value, int Height)
{
    const int area = std::max(BarArea(Height), 0);
    return (255 - std::clamp(Value, 0, 255)) * area / 255;
}

// Example: Delay 25 with area 100 gives (50 - 25) * 100 / 50 = 50.
int DelayTop(int Delay, int Height)
{
    const int area = std::max(BarArea(Height), 0);
    return (MaxDelay - std::clamp(Delay, 0, MaxDelay)) * area / MaxDelay;
}

// Last adds one column for each full ColumnWidth, plus one for a partly shown column. Example:
// ChPosition 0 and Width 100 give First 1 and Last 1 + 4 + 1 = 6. A negative width counts as 0.
TVisibleChannels VisibleChannels(std::int32_t ChPosition, int Width)
{
    TVisibleChannels v;
    v.First = std::clamp(ChPosition, 0, CHANNEL_COUNT - 1) + 1;
    v.Last = std::min(v.First + std::max(Width, 0) / ColumnWidth + 1, CHANNEL_COUNT);
    return v;
}

TColor BarColour(bool Differs, bool Manual, bool Selected)
{
    // The selected column is the brighter one when the value passes unchanged and
    // the darker one when the merge changed it.
    if (Differs) {
        if (Manual)
            return Selected ? 0x800000 : 0xFF0000;
        return Selected ? 0x808000 : 0x00FF00;
    }
    if (Manual)
        return Selected ? 0xFF0000 : 0x800000;
    return Selected ? 0x00FF00 : 0x008000;
}

// Left is measured from the column of channel ChPosition + 1. Example: ChPosition 0 with a fixture
// on 3..5 gives Left 48 and Right 5 * 24 - 5 = 115. The label is drawn only when one of the
// fixture's two ends is visible.
std::optional<TLabelSpan> FixtureLabel(const TRecFixture& Fixture, std::int32_t ChPosition,
                                       const TVisibleChannels& Visible)
{
    auto shown = [&](std::int32_t c) { return c >= Visible.First && c <= Visible.Last; };
    if (!shown(Fixture.ChStart) && !shown(Fixture.ChEnd))
        return std::nullopt;
    TLabelSpan s;
    s.Left = int((std::int64_t(Fixture.ChStart) - ChPosition - 1) * ColumnWidth);
    s.Right = int((std::int64_t(Fixture.ChEnd) - ChPosition) * ColumnWidth - 5);
    return s;
}

} // namespace OutputMonitorGeometry

using namespace OutputMonitorGeometry;

TOutputMonitorModel::TOutputMonitorModel() = default;

// Any channel outside the array gives empty_. The reference points into the model, so its text
// follows later ClearDevices and AddDevice calls.
const QString& TOutputMonitorModel::ChannelName(std::int32_t Channel) const
{
    return TDMXArray::IsChannel(Channel) ? names_[Channel] : empty_;
}

const QString& TOutputMonitorModel::ShortChannelName(std::int32_t Channel) const
{
    return TDMXArray::IsChannel(Channel) ? shortNames_[Channel] : empty_;
}

void TOutputMonitorModel::ClearDevices(TProcessOutput* Processor)
{
    names_.fill(QString());
    shortNames_.fill(QString());
    recFixtures_.clear();
    if (Processor)
        Processor->ClearDeviceFlags();
}

// The fixture record is added even when its channels lie outside 1..CHANNEL_COUNT. A later device
// on the same channels overwrites their names.
void TOutputMonitorModel::AddDevice(const TDevice& Device, TProcessOutput* Processor)
{
    if (Device.OnlyFor3D)
        return;
    TRecFixture f;
    f.ChStart = Device.StartChannel;
    // The 64-bit end channel is clamped into int32 before it is stored.
    f.ChEnd = std::int32_t(std::clamp<std::int64_t>(Device.AbsoluteChannel(Device.ChannelCount), INT32_MIN, INT32_MAX));
    f.DisplayName = ShortText(Device.DeviceName);
    recFixtures_.push_back(f);
    // Only channels that have both a description and a place in the channel space get a name.
    // Example: StartChannel 4095 with four descriptions names 4095 and 4096, then stops at 4097.
    const int described = std::min<int>(Device.ChannelCount, int(Device.ChannelDesc.size()));
    for (int i = 0; i < described; ++i) {
        const std::int64_t c = std::int64_t(Device.StartChannel) + i;
        if (c < 1)
            continue;
        if (c > CHANNEL_COUNT)
            break;
        names_[int(c)] = ShortText(Device.ChannelDesc[i]);
        shortNames_[int(c)] = names_[int(c)].left(3);
    }
    if (Processor)
        Processor->AddDeviceFlags(Device);
}

// The right button sets the switch to 1 when it was 0, and to 0 for any other value. Because the
// left button can be held too, the same press may also set a value.
bool TOutputMonitorModel::MouseDown(const TMouse& Mouse, TProcessOutput& Processor)
{
    const int channel = ChannelAt(Mouse.X, FChPosition);
    if (PlaybackMode || channel == 0)
        return false;
    if (Mouse.Right)
        Processor.ChannelSwitch[channel] = Processor.ChannelSwitch[channel] == 0 ? 1 : 0;
    return MouseMove(Mouse, Processor);
}

// While Shift is held, WChannelShift keeps the channel it had before the drag. Example: a press at
// 12, then a Shift-drag to 20, selects 20 but still writes channel 12. With only the right button
// held nothing is written, yet the result is still true.
bool TOutputMonitorModel::MouseMove(const TMouse& Mouse, TProcessOutput& Processor)
{
    const int channel = ChannelAt(Mouse.X, FChPosition);
    if (PlaybackMode || channel == 0)
        return false;
    WSelected = channel;
    if (!Mouse.Shift || !TDMXArray::IsChannel(WChannelShift))
        WChannelShift = channel;
    const int target = WChannelShift;
    if (Mouse.Left && !Mouse.Ctrl) {
        if (const auto v = ManualValueAt(Mouse.Y, Mouse.Height))
            Processor.ValuesManual[target] = *v;
    } else if (Mouse.Left && Mouse.Ctrl) {
        if (const auto d = DelayAt(Mouse.Y, Mouse.Height))
            Processor.ChannelDelay[target] = *d;
    }
    return true;
}
