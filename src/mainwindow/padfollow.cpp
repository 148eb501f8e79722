/*
 * Keeps the pad's recent positions in a ring and hands them to the selected fixtures, one behind
 * the other. The positions become live manual pan and tilt values, or go into the scene being
 * recorded. GenerateProgram drives the pad one step at a time; each step's position event must
 * reach PadMove, which writes into WScene. WRecording, WScene and WResetArray are the state that
 * GenerateProgram and PadMove share. The free functions read the same four pan and tilt roles of
 * each named device: PanTiltChannels collects those channels, TogglePanTiltSwitches flips their
 * switches, and FixturePopupState reports their inversion.
 */
#include "mainwindow/padfollow.h"

#include <algorithm>

namespace {

// While the warm-up runs, PadMove only adds points, so the warm-up laps fill the history with
// positions from the loop itself.
constexpr int WARM_UP_LAPS = 11;
constexpr int MAX_GENERATED_SCENES = 256;

struct TRole {
    bool available;
    std::int32_t channel;
};

std::array<TRole, 4> roles(const TDevice& d)
{
    // In the order of a history entry: pan, tilt, fine pan, fine tilt.
    return {{{d.PanAvailable, d.PanChannel},
             {d.TiltAvailable, d.TiltChannel},
             {d.FinePanAvailable, d.FinePanChannel},
             {d.FineTiltAvailable, d.FineTiltChannel}}};
}

bool inSpace(std::int64_t c) { return c >= 1 && c <= CHANNEL_COUNT; }

} // namespace

// Adding PAD_HISTORY_SIZE - 1 instead of subtracting 1 keeps the unsigned index from going below
// zero; from 0 it moves to PAD_HISTORY_SIZE - 1. The slot just written becomes PadPoint(0), and
// the previous newest one becomes PadPoint(1).
void TPadFollow::AddPoint(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY)
{
    newest_ = (newest_ + PAD_HISTORY_SIZE - 1) % PAD_HISTORY_SIZE;
    history_[newest_] = padPoint{X, Y, FineX, FineY};
}

// Every slot now holds the newest position, so all fixtures start from the same point with no
// trail behind them.
void TPadFollow::ResetArray() { history_.fill(history_[newest_]); }

void TPadFollow::PadMove(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY,
                         const QStringList& Selected, const TDeviceList* Devices, TProcessOutput& Output,
                         std::int32_t Buffer)
{
    AddPoint(X, Y, FineX, FineY);
    // The generator's warm-up writes nothing: no fixture needs looking up by name.
    if (WRecording && !WScene) {
        // With nothing selected, the pending reset stays pending for a later report.
        if (WResetArray && !Selected.isEmpty()) {
            WResetArray = false;
            ResetArray();
        }
        return;
    }
    // J grows for every name, including names that match no device, so the gaps follow the
    // selection order. Example: Buffer 5 with three names reads entries 0, 5 and 10. A negative
    // Buffer clamps to entry 0.
    std::int64_t J = 0;
    bool first = true;
    for (const QString& name : Selected) {
        if (const TDevice* device = Devices ? GetDevice(Devices, name) : nullptr) {
            // The same rule as a playback's: past the history, the oldest entry.
            const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(J, 0, PAD_HISTORY_SIZE - 1));
            const padPoint& p = PadPoint(at);
            if (WRecording) {
                if (WScene) {
                    const std::uint8_t values[] = {p.X, p.Y, p.FineX, p.FineY};
                    const auto r = roles(*device);
                    for (std::size_t i = 0; i < r.size(); ++i) {
                        const std::int64_t c = device->AbsoluteChannel(r[i].channel);
                        if (!r[i].available || !inSpace(c))
                            continue;
                        const int ch = static_cast<int>(c);
                        // An inverted channel stores 255 - v, for example 55 for a position of
                        // 200.
                        WScene->Channel.Edit()[ch] = Output.ChannelInvert[ch] != 0 ? 255 - values[i] : values[i];
                    }
                }
            } else {
                device->SetPanTilt(Output, p.X, p.Y, p.FineX, p.FineY);
            }
        }
        // The reset runs only after the first name has been served. That name read entry 0, which
        // is already the new point, so every later name reads the same point from the filled
        // history.
        if (first && WResetArray) {
            WResetArray = false;
            ResetArray();
        }
        first = false;
        J += Buffer;
    }
}

TPadFollow::TGenerated TPadFollow::GenerateProgram(TTamorinPad& Pad, TTamorinProgram& Program)
{
    Pad.SetTimerEnabled(false);
    Pad.Reset();
    WScene = nullptr;
    WRecording = true;
    WSceneCount = 0;
    // The window does not repaint during the run: the pad asks for one repaint at the end.
    struct TEnd {
        TPadFollow& f;
        TTamorinPad& pad;
        std::function<void()> repaint;
        ~TEnd()
        {
            f.WScene = nullptr;
            f.WRecording = false;
            pad.OnRepaint = std::move(repaint);
            if (pad.OnRepaint)
                pad.OnRepaint();
        }
    } end{*this, Pad, std::move(Pad.OnRepaint)};
    // A moved-from std::function has an unspecified state, so it is set to empty explicitly; the
    // steps then cause no repaint.
    Pad.OnRepaint = nullptr;

    // Every segment is reached within 65537 steps (a zero-length one at once), so a
    // lap has a bound; past it no lap end will come and nothing is recorded.
    const TTamorinPoints* points = Pad.ActiveProgram();
    // Example: 3 points give 4 * 65537 = 262148 steps per lap, and a budget of 12 laps, which is
    // 3145776 steps. The budget is spent only during the warm-up.
    const std::int64_t lapBound = std::int64_t(points ? points->Count() + 1 : 1) * 65537;
    std::int64_t budget = lapBound * (WARM_UP_LAPS + 1);
    int laps = 0;
    bool zeroCross = false;
    while (laps < WARM_UP_LAPS) {
        if (!Pad.GoNextPoint(zeroCross) || --budget < 0)
            return TGenerated::NoLap;
        if (zeroCross)
            ++laps;
    }

    for (;;) {
        auto scene = std::make_unique<TTamorinScene>();
        // WScene is set only for the length of the step, so the position event that this step
        // raises fills this scene alone.
        WScene = scene.get();
        const bool stepped = Pad.GoNextPoint(zeroCross);
        WScene = nullptr;
        if (!stepped)
            return TGenerated::Done;
        // Straight into the list: the program's start, loop and stop scenes stay as they are.
        Program.Scenes.push_back(std::move(scene));
        // The step that crosses zero is kept as a scene but is not counted, so Limit comes when
        // the 256th counted scene is added.
        if (zeroCross)
            return TGenerated::Done;
        if (++WSceneCount >= MAX_GENERATED_SCENES)
            return TGenerated::Limit;
    }
}

QList<int> PanTiltChannels(const QStringList& Names, const TDeviceList* Devices)
{
    QList<int> channels;
    for (const QString& name : Names) {
        const TDevice* device = Devices ? GetDevice(Devices, name) : nullptr;
        if (!device)
            continue;
        // The channels come in pan, tilt, fine pan, fine tilt order for each name. A name given
        // twice adds its channels twice.
        for (const TRole& r : roles(*device)) {
            const std::int64_t c = device->AbsoluteChannel(r.channel);
            if (r.available && inSpace(c))
                channels.append(static_cast<int>(c));
        }
    }
    return channels;
}

void TogglePanTiltSwitches(const QStringList& Names, const TDeviceList* Devices, TProcessOutput& Output)
{
    const QList<int> channels = PanTiltChannels(Names, Devices);
    const auto onScene =
        std::count_if(channels.begin(), channels.end(), [&](int c) { return Output.ChannelSwitch[c] != 0; });
    // Example: when 3 of 4 channels are nonzero, all 4 become 1; when all 4 are nonzero, all
    // become 0. An empty list changes nothing.
    const std::uint8_t to = onScene < channels.size() ? 1 : 0;
    for (int c : channels)
        Output.ChannelSwitch[c] = to;
}

TFixturePopupState FixturePopupState(const QStringList& Names, const TDeviceList* Devices, const TProcessOutput& Output)
{
    TFixturePopupState s;
    for (const QString& name : Names) {
        const TDevice* device = Devices ? GetDevice(Devices, name) : nullptr;
        if (!device)
            continue;
        // Enabled needs just one name that matches a device. A flag is set when any of those
        // fixtures has an inverted coarse channel; the fine channels are not checked.
        s.Enabled = true;
        const std::int64_t pan = device->AbsoluteChannel(device->PanChannel);
        const std::int64_t tilt = device->AbsoluteChannel(device->TiltChannel);
        if (device->PanAvailable && inSpace(pan) && Output.ChannelInvert[static_cast<int>(pan)] != 0)
            s.InvPan = true;
        if (device->TiltAvailable && inSpace(tilt) && Output.ChannelInvert[static_cast<int>(tilt)] != 0)
            s.InvTilt = true;
    }
    return s;
}
