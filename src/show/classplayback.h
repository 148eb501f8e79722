#pragma once
// Playbacks: each runs one stored state by itself, with its own copies of the state's
// programs, its own pan/tilt pad and its own output processor, so that the playback
// faders can play different states at once. The fader's level (0..100) attenuates
// the playback's whole output frame; level 0 freezes its programs and pad, and
// raising it again restarts them from the state's values.

#include "common/dmxpublic.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TGroups;

// The pan/tilt pad as the playbacks use it. The main window's pad control implements
// it; its timer fires OnChangePosition on the user-interface thread between ticks.
class TPadService {
public:
    using TPositionEvent = std::function<void(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY)>;

    virtual ~TPadService() = default;

    // Fired with each new position, in particular at every step of the timer.
    TPositionEvent OnChangePosition;

    // A new pad of the same kind: one empty point program, timer stopped.
    virtual std::unique_ptr<TPadService> CreatePad() const = 0;
    // Starting the timer begins the trajectory anew; stopping a stopped timer is nothing.
    virtual void SetTimerEnabled(bool Value) = 0;
    // In ticks; below 1 counts as 1.
    virtual void SetTimerInterval(std::int32_t Value) = 0;
    virtual void SetTrajectory(bool Value) = 0;
    virtual void SetPrecision(std::int32_t Value) = 0;
    virtual void SetActivePointsProgram(std::int32_t Index) = 0;
    // Target's point programs become a copy of this pad's point program PadIndex
    // (0-based), or none when there is no such program; its sequence position is 0.
    virtual void Duplicate(TPadService* Target, std::int32_t PadIndex) const = 0;
};

// A pad without a display or timer: it keeps its settings and the number of its point
// programs. Playbacks use it when the program has no pad of its own to give.
class TPadSettings : public TPadService {
public:
    bool TimerEnabled = false;
    std::int32_t TimerInterval = 10;
    bool Trajectory = true;
    std::int32_t Precision = 1000;
    std::int32_t ActivePointsProgram = 0;
    std::int32_t PointsProgramCount = 1;

    std::unique_ptr<TPadService> CreatePad() const override { return std::make_unique<TPadSettings>(); }
    void SetTimerEnabled(bool Value) override { TimerEnabled = Value; }
    void SetTimerInterval(std::int32_t Value) override { TimerInterval = Value < 1 ? 1 : Value; }
    void SetTrajectory(bool Value) override { Trajectory = Value; }
    void SetPrecision(std::int32_t Value) override { Precision = Value; }
    void SetActivePointsProgram(std::int32_t Index) override { ActivePointsProgram = Index; }
    void Duplicate(TPadService* Target, std::int32_t PadIndex) const override;
};

// The pad history: entry 0 is the newest position.
constexpr int PAD_HISTORY_SIZE = MAXPOINTS + 1;

class TPlayback final : private TStateHolder {
public:
    // Devices, groups, the show's programs and the main pad are not owned; any may be
    // none. The playback's own pad is made by the main pad, or is a TPadSettings.
    TPlayback(const TDeviceList* pDevices, const TGroups* pGroups, const TPrograms* pPrograms, TPadService* pPad);
    ~TPlayback();
    TPlayback(const TPlayback&) = delete;
    TPlayback& operator=(const TPlayback&) = delete;

    const TDeviceList* Devices = nullptr;
    const TGroups* Groups = nullptr;
    const TPrograms* Programs = nullptr;
    TPadService* Pad = nullptr;
    TPrograms PlaybackPrograms;
    QStringList SelectedDevices;
    std::unique_ptr<TPadService> PlaybackPad;
    std::array<padPoint, PAD_HISTORY_SIZE> PadPoints{};
    std::int32_t PadBuffer = 0;
    bool WResetArray = false;
    TProcessOutput ProcessOutput;

    // The loaded state, or none. When the state is freed the playback empties itself.
    TState* State() const { return FState; }
    std::uint8_t Dimmer() const { return FDimmer; }
    bool Active() const { return FActive; }
    std::int32_t TimeFactor() const { return FTimeFactor; }
    bool ReloadState() const { return FReloadState; }

    // Loads Value (none allowed: the output frame becomes all zero).
    void SetState(TState* Value);
    void SetActive(bool AValue);
    // The fader level 0..100; without a state it stays 0. The output processor's
    // attenuation always follows the level (level 0 is silent).
    void SetDimmer(std::uint8_t AValue);
    void SetTimeFactor(std::int32_t Value);
    void SetReloadState(bool Value) { FReloadState = Value; }

    // One engine tick; a triggered state changes scene only through Trigger.
    void Execute();
    // One engine tick that changes scenes by time whatever the state's flag.
    void ExecuteWOTriggering();
    // A triggered state's programs move to their next scene at once.
    void Trigger();
    // Empties the playback; the output frame stays until the next SetState.
    void Clear();

    // The pad moved: each selected fixture takes the position the pad had
    // k * PadBuffer moves ago (k its place in the selection).
    void PadMove(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY);
    void AddPoint(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY);
    void ResetArray();

    void LoadState();
    void LoadStateFast();

private:
    void StateFreed(const TState* State) override;
    void holdState(TState* Value);
    void tick(bool CanChangeScene);
    void setLevel(std::uint8_t Level);

    bool FActive = false;
    std::uint8_t FDimmer = 0;
    TState* FState = nullptr;
    std::int32_t FTimeFactor = 0;
    bool FReloadState = true;
};
