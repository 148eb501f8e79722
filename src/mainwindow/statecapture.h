#pragma once
// Storing the edit-DMX control surface into a state and putting a state back on
// it, and the small rules of the state row and the stage buttons, without a
// display: the surface is reached through TStateSurface, which the main window
// implements over its panels and tests implement over plain fields.

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class TProcessOutput;
class TPrograms;
class TState;
class TStates;

// The faders of the surface that a state stores.
enum class TSurfaceFader {
    Delay,       // fadeDelay: the main processor's master delay
    TimeFactor, // fadeTimeFactor: the programs' time factor + 100
};

// The edit-DMX surface as a state sees it.
class TStateSurface {
public:
    virtual ~TStateSurface() = default;

    virtual TPrograms& Programs() = 0;
    virtual TProcessOutput& Output() = 0;
    // The selected fixtures in selection order.
    virtual QStringList SelectedDevices() const = 0;
    // A restore of the selection: Begin holds the fixture panel's notification and
    // unselects every fixture; Select adds a fixture (a name that matches none is
    // skipped); End releases the notification and fires it once.
    virtual void BeginSelection() = 0;
    virtual void SelectDevice(const QString& Name) = 0;
    virtual void EndSelection() = 0;

    virtual std::int32_t FaderPosition(TSurfaceFader Fader) const = 0;
    // Moves the fader (held in its range) and applies what its change does; returns
    // the position it took.
    virtual std::int32_t SetFaderPosition(TSurfaceFader Fader, std::int32_t Position) = 0;

    // The main pad's share of a state: its active program, play, trajectory and
    // three faders. LoadPad restores all but the play, which LoadPadPlay sets after
    // the time factor.
    virtual void SavePad(TState& S) const = 0;
    virtual void LoadPad(const TState& S) = 0;
    virtual void LoadPadPlay(const TState& S) = 0;

    // The placement of the LED frames, copied into a state and put back from it.
    virtual void SaveLedFrames(TState&) {}
    virtual void LoadLedFrames(const TState&) {}

    // After a restore: the views that show what it changed.
    virtual void AfterRestore() {}
};

// The default a restore gives a program without an entry of its own.
constexpr std::int32_t DEFAULT_PLAY_COUNT = 0;
constexpr std::int32_t DEFAULT_START_SCENE = 0;
constexpr std::int32_t DEFAULT_LOOP_SCENE = -1;
constexpr std::int32_t DEFAULT_STOP_SCENE = -1;

// Captures the surface into S, the LED frame placement with it. The name, the grid
// place, the triggered flag and the channel override stay as they are.
void PSaveState(TState& S, TStateSurface& Surface);
// Puts S on the surface. Names of fixtures or programs that are not in the show
// are skipped; the rest is restored.
void PLoadState(const TState& S, TStateSurface& Surface);

// --- the stage buttons ----------------------------------------------------------

// The stage a stage button 0..9 offers with the C and S toggles as they stand.
std::int32_t StageOfButton(std::int32_t Button, bool CDown, bool SDown);

// --- the state row --------------------------------------------------------------

// What the state row shows of one column.
struct TStateColumn {
    QString Letter;  // the key letter, " [M]" added when a MIDI binding points at the state
    QString Name;    // the state's name, "[L]" added when the column is locked
    QString NewName; // the offered stage's state name (red), empty when none is offered
    bool HasState = false;
    bool Down = false;      // edit-DMX mode: the selected state
    bool Locked = false;    // playback mode: the fader plays a locked stage
    bool Triggered = false; // playback mode: the state changes scene only when triggered
};

struct TStateRowInput {
    const TStates* States = nullptr;
    bool Playback = false;
    std::int32_t StatePage = 0;
    std::int32_t StatePageNew = 0;
    const TState* SelectedState = nullptr;
    // True when a MIDI binding points at that place of the grid; may be empty.
    std::function<bool(std::int32_t Stage, std::int32_t State)> FindMIDI;
};

// The 16 state columns. A locked fader whose locked cell holds no state loses its
// lock here (Locks is changed).
std::array<TStateColumn, 16> StateRowColumns(const TStateRowInput& In, std::array<std::int16_t, 16>& Locks);

// How a state button is painted.
struct TStateButtonLook {
    bool Filled = false;
    QColor Fill;
    QColor Frame;
};
TStateButtonLook StateButtonLook(bool Proportional, bool Down, std::int32_t AdditionalIndex, std::int32_t Percent,
                                 const QColor& ParentColor);

// --- the playback desk ------------------------------------------------------------

// The playbacks' time factor of the desk's fader and its label ("-100%" .. "900%").
std::int32_t PlaybackTimeFactor(std::int32_t Position);
QString PlaybackTimeFactorText(std::int32_t Position);
