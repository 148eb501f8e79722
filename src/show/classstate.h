#pragma once
// States: stored pictures of the control surface (selection, manual and scene values
// with their switches, inversions and delays, the programs to run with their
// settings, the pad, the LED frame placement and a channel override), and the grid
// of 40 stages of 16 states that holds them. The show stores them as its "states"
// section.

#include "common/classdoublelist.h"
#include "common/dmxpublic.h"
#include "show/classdevice.h"
#include "show/classledframe.h"

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class TGroups;
class TPrograms;
class TState;

constexpr std::int32_t STAGE_COUNT = 40;
constexpr std::int32_t STATES_PER_STAGE = 16;

enum TStateChannelOverrideMode : std::int32_t { scomNone = 0, scomAuto = 1, scomManual = 2 };

// Whoever holds a state by reference (a playback) learns here that the state is being
// freed, so that it never keeps a dangling reference.
class TStateHolder {
public:
    virtual void StateFreed(const TState* State) = 0;

protected:
    ~TStateHolder() = default;
};

class TState {
public:
    TState() = default;
    ~TState();
    TState(const TState&) = delete;
    TState& operator=(const TState&) = delete;

    QString StateName;
    std::int32_t StageIndex = 0;
    std::int32_t StateIndex = 0;
    std::int32_t DelayUniverse0 = 0;
    QStringList ProgramSequence;
    TDoubleStringList ProgramFilter;
    TDoubleStringList ProgramPlayCount;
    TDoubleStringList ProgramStartScene;
    TDoubleStringList ProgramLoopScene;
    TDoubleStringList ProgramStopScene;
    QStringList SelectedDevices;
    TDMXArray ValuesManual;
    TDMXArray ValuesScene;
    TDMXArray ChannelSwitch; // 0 = manual value, anything else = scene value
    TDMXArray ChannelInvert; // 0 = normal, anything else = inverted
    TDMXArray ChannelDelay;
    bool ProgramPlayEnabled = false;
    bool ProgramPlayContinuousEnabled = false; // stored and read, applied by nobody
    bool SceneDirectMode = false;              // the continuous flag the loaders apply
    std::int32_t TimerDelay = 0;
    std::int32_t PadProgram = 0;
    std::int32_t PadPlayInterval = 0;
    std::int32_t PadDelay = 0;
    std::int32_t PadPrecision = 0;
    bool PadPlayEnabled = false;
    bool PadTrajectory = false;
    TLedFramesConfig LedFramesConfig;
    // 1 = overridden by the state. Rebuilt by RefreshChannelOverride, never stored.
    TDMXArray ChannelOverride;
    TStateChannelOverrideMode ChannelOverrideMode = scomNone;
    QStringList DeviceNamesForManualOverride;
    QStringList GroupNamesForManualOverride;
    bool IsOrForManualOverride = false;

    bool Empty() const { return FEmpty; }
    bool Triggered() const { return FTriggered; }
    void SetEmpty(bool Value) { FEmpty = Value; }
    void SetTriggered(bool Value) { FTriggered = Value; }

    // Appends a "state" element to Node (the "states" section) and fills it.
    void GetXML(pugi::xml_node Node) const;
    // Reads a "state" element: a missing attribute keeps the current value, except
    // "padPrecision" (1000) and "padDelay" (0).
    void Define(pugi::xml_node Node);
    // Rebuilds ChannelOverride for the state's mode when that mode's flag is given;
    // otherwise the mask stays as it is. Names that match nothing are ignored.
    void RefreshChannelOverride(const TPrograms* Programs, const TGroups* Groups, const TDeviceList* Devices,
                                bool Manual, bool Auto);

    // The holders of this state; a holder attaches while it holds the state.
    void AttachHolder(TStateHolder* Holder);
    void DetachHolder(TStateHolder* Holder);

    // Every stored field equal (FEmpty and ChannelOverride are not stored).
    bool SameStoredContent(const TState& other) const;

private:
    bool FEmpty = true;
    bool FTriggered = false;
    std::vector<TStateHolder*> FHolders;
};

class TStates {
public:
    TStates() = default;
    TStates(const TStates&) = delete;
    TStates& operator=(const TStates&) = delete;

    // In list order; the grid owns its states. Cells need not be unique. Freeing a
    // state (also by replacing it here) tells its holders first.
    std::vector<std::unique_ptr<TState>> States;

    std::int32_t Count() const { return static_cast<std::int32_t>(States.size()); }
    TState* AddState(std::unique_ptr<TState> S);
    // The first state of that stage and state index; none when there is none.
    TState* Locate(std::int32_t StageIndex, std::int32_t StateIndex) const;
    void Clear() { States.clear(); }

    // Replaces every state by one per element child, each marked not empty.
    void Define(pugi::xml_node Node);
    // Appends one "state" element per state that is not empty.
    void GetXML(pugi::xml_node Node) const;
    // Always the empty text: the elements it would hold carry attributes only.
    QString GetAsXMLString() const;

    // Renames walk every state. Fixture and group renames rewrite every filter text
    // in its normal form; names compare exactly. A fixture rename also reaches the
    // selection, the override's fixture list and the LED frame placements.
    void RenameDevice(const QString& pOldName, const QString& pNewName);
    void RenameGroup(const QString& pOldName, const QString& pNewName);
    void RenameProgram(const QString& pOldName, const QString& pNewName);

    // Move or copy a channel block in the five channel arrays of every state;
    // channels of either block outside 1..4096 are skipped. Both return the number
    // of states.
    std::int32_t ChangeStateChannel(std::int32_t OChannel, std::int32_t DestChannel, std::int32_t ChannelCount);
    std::int32_t DuplicateStateChannel(std::int32_t OChannel, std::int32_t DestChannel, std::int32_t ChannelCount);
};
