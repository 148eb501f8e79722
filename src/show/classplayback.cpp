/*
 * Runs one stored state on a playback. SetState registers the playback as the state's holder, so
 * StateFreed can empty it. LoadState copies the show's programs and pad program and applies the
 * state's per-program entries. LoadStateFast restarts programs and pad from the state's values.
 * Each Execute, ExecuteWOTriggering or Trigger clocks the copied programs into
 * ProcessOutput.ValuesScene and runs the output processor once. Meanwhile the pad's timer calls
 * PadMove, which writes pan/tilt for the selected devices into that same processor.
 */
#include "show/classplayback.h"

#include "common/xmlutil.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// The per-program entries of a state, looked up by program name ignoring case.
class TStateEntries {
public:
    // The key index is built once per list, so each Get is a lookup rather than a scan. FList is
    // held by reference, so the list must outlive this object.
    explicit TStateEntries(const TDoubleStringList& List) : FList(List), FKeys(List.Keys()) {}
    QString Get(const QString& Program) const
    {
        return FList.GetItem(static_cast<std::int32_t>(FKeys.Find(Program)));
    }

private:
    const TDoubleStringList& FList;
    TKeyIndex FKeys;
};

// A per-program entry of a state: empty, or not a decimal number (a hand-edited
// file), gives the default.
std::int32_t entryNumber(const TStateEntries& list, const QString& program, std::int32_t defaultValue)
{
    const QString text = list.Get(program);
    if (text.isEmpty())
        return defaultValue;
    // A number that parses strictly is used, and anything else gives the default: "12" gives 12,
    // and "12a" gives defaultValue.
    return StrToIntStrict(text).value_or(defaultValue);
}

std::int32_t sumClamped(std::int32_t a, std::int32_t b)
{
    // The sum is taken in 64 bits and clamped back, so it cannot wrap: 2147483000 + 1000 gives
    // 2147483647.
    const std::int64_t s = std::int64_t(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void TPadSettings::Duplicate(TPadService* Target, std::int32_t PadIndex) const
{
    // A target of any other pad kind is left untouched.
    auto* target = dynamic_cast<TPadSettings*>(Target);
    if (!target)
        return;
    // The target keeps one point program when PadIndex names one of ours, else none. With one
    // program, PadIndex 0 gives 1, while -1 or 1 gives 0.
    target->PointsProgramCount = (PadIndex >= 0 && PadIndex < PointsProgramCount) ? 1 : 0;
}

TPlayback::TPlayback(const TDeviceList* pDevices, const TGroups* pGroups, const TPrograms* pPrograms,
                     TPadService* pPad)
    : Devices(pDevices), Groups(pGroups), Programs(pPrograms), Pad(pPad), PlaybackPrograms(pDevices, pGroups)
{
    // A new playback is silent until a level is given.
    ProcessOutput.SetPlaybackDimmer(100);
    // The fallback covers both a missing main pad and a CreatePad that returns nothing, so
    // PlaybackPad is never null afterwards.
    PlaybackPad = Pad ? Pad->CreatePad() : nullptr;
    if (!PlaybackPad)
        PlaybackPad = std::make_unique<TPadSettings>();
    // The pad reports its positions back to this playback. The destructor clears the handler so
    // that it cannot reach a destroyed playback.
    PlaybackPad->OnChangePosition = [this](std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY) {
        PadMove(X, Y, FineX, FineY);
    };
}

TPlayback::~TPlayback()
{
    if (FState)
        FState->DetachHolder(this);
    PlaybackPad->OnChangePosition = nullptr;
}

void TPlayback::holdState(TState* Value)
{
    // Re-holding the same state is skipped, so it is not detached and attached again.
    if (FState == Value)
        return;
    // The playback detaches from the old state before attaching to the new one, so at most one
    // state ever reports its freeing here.
    if (FState)
        FState->DetachHolder(this);
    FState = Value;
    if (FState)
        FState->AttachHolder(this);
}

void TPlayback::StateFreed(const TState* State)
{
    if (State != FState)
        return;
    // The state is gone: stop playing it, so nothing ever reaches through to it.
    FState = nullptr;
    // A level of 0 also sets the processor's attenuation to 100, so whatever runs afterwards is
    // silent.
    setLevel(0);
    PlaybackPrograms.SetActive(false);
    PlaybackPad->SetTimerEnabled(false);
    ProcessOutput.ChannelOutArray.fill(0);
}

void TPlayback::SetState(TState* Value)
{
    holdState(Value);
    LoadState();
}

void TPlayback::SetActive(bool AValue)
{
    if (FActive == AValue)
        return;
    FActive = AValue;
    ProcessOutput.SetActive(AValue);
    if (!AValue) {
        PlaybackPad->SetTimerEnabled(false);
        ProcessOutput.ChannelOutArray.fill(0);
    }
}

void TPlayback::SetDimmer(std::uint8_t AValue)
{
    // Levels above 100 count as 100.
    AValue = std::min<std::uint8_t>(AValue, 100);
    const std::uint8_t old = FDimmer;
    if (FDimmer == AValue)
        return;
    // Without a state the level is forced to 0, so it never rises above 0 until a state is loaded.
    setLevel(FState ? AValue : 0);
    // Level 0 freezes programs and pad. WResetArray makes the first pad move after a restart
    // flatten the pad history.
    if (FDimmer == 0) {
        WResetArray = true;
        PlaybackPrograms.SetActive(false);
        PlaybackPad->SetTimerEnabled(false);
    }
    // A rise from 0 restarts from the state's values. For example, 0 to 40 reloads the state,
    // while 40 to 60 does not.
    if (old == 0 && FDimmer > 0)
        LoadStateFast();
}

// The level and the processor's attenuation change together: a state loaded later at
// level 0 would otherwise play at whatever level the playback had before it was emptied.
void TPlayback::setLevel(std::uint8_t Level)
{
    FDimmer = Level;
    // The processor takes attenuation, not level: level 30 gives 70, which keeps 30% of each
    // channel.
    ProcessOutput.SetPlaybackDimmer(static_cast<std::uint8_t>(100 - Level));
}

void TPlayback::SetTimeFactor(std::int32_t Value)
{
    FTimeFactor = Value;
    // Without a state the factor is only stored, and LoadState applies it later.
    if (FState)
        PlaybackPrograms.SetTimeFactor(sumClamped(FState->TimerDelay, FTimeFactor));
}

void TPlayback::LoadState()
{
    if (!FState) {
        ProcessOutput.ChannelOutArray.fill(0);
        return;
    }
    if (Programs)
        // Playing copies that share the stored scenes' values; the state gives the filters.
        Programs->Duplicate(&PlaybackPrograms, &FState->ProgramSequence, false, true);
    if (Pad)
        Pad->Duplicate(PlaybackPad.get(), FState->PadProgram);
    // Programs stay stopped while they are reconfigured. LoadStateFast starts them again when the
    // state asks for it.
    PlaybackPrograms.SetActive(false);
    ProcessOutput.MasterDelay = FState->DelayUniverse0;
    SelectedDevices = FState->SelectedDevices;
    PlaybackPrograms.ProgramSequence = FState->ProgramSequence;
    PlaybackPrograms.CompleteProgramsList();
    PlaybackPrograms.SetTimeFactor(sumClamped(FState->TimerDelay, FTimeFactor));
    const TStateEntries filterTexts(FState->ProgramFilter);
    const TStateEntries playCounts(FState->ProgramPlayCount);
    const TStateEntries startScenes(FState->ProgramStartScene);
    const TStateEntries stopScenes(FState->ProgramStopScene);
    const TStateEntries loopScenes(FState->ProgramLoopScene);
    // Programs given the same filter text share one channel mask.
    QHash<QString, const TFilter*> filters;
    for (const auto& program : PlaybackPrograms.Programs) {
        const QString& name = program->ProgramName;
        program->PlayCount = 0;
        program->SetStartSceneIndex(-1);
        program->SetLoopSceneIndex(-1);
        program->SetStopSceneIndex(-1);
        const QString filter = filterTexts.Get(name);
        // The first program with a filter text parses it, and later programs with the same text
        // copy the parsed filter.
        if (const TFilter* same = filters.value(filter)) {
            program->Filter = *same;
        } else {
            program->Filter.SetAsText(filter);
            filters.insert(filter, &program->Filter);
        }
        // Missing or unreadable entries give a play count of 0, a start scene of 0, and stop and
        // loop scenes of -1.
        program->PlayCount = entryNumber(playCounts, name, 0);
        program->SetStartSceneIndex(entryNumber(startScenes, name, 0));
        program->SetStopSceneIndex(entryNumber(stopScenes, name, -1));
        program->SetLoopSceneIndex(entryNumber(loopScenes, name, -1));
    }
    PlaybackPad->SetActivePointsProgram(0);
    PlaybackPad->SetTrajectory(FState->PadTrajectory);
    PlaybackPad->SetTimerInterval(FState->PadPlayInterval);
    PlaybackPad->SetPrecision(FState->PadPrecision);
    // The number of pad moves between one selected device's position and the next, used by
    // PadMove.
    PadBuffer = FState->PadDelay;
    // The scene values of a previously loaded state must not show through.
    ProcessOutput.ValuesScene.fill(0);
    LoadStateFast();
}

void TPlayback::LoadStateFast()
{
    // With reloading turned off, a rise of the level resumes without restoring the state's values.
    if (!FReloadState || !FState)
        return;
    ProcessOutput.ValuesManual = FState->ValuesManual;
    ProcessOutput.ChannelSwitch = FState->ChannelSwitch;
    ProcessOutput.ChannelInvert = FState->ChannelInvert;
    ProcessOutput.ChannelDelay = FState->ChannelDelay;
    // The programs restart and write their scene values afresh.
    ProcessOutput.ValuesScene.fill(0);
    PlaybackPrograms.Reset();
    WResetArray = true;
    // The timer is stopped before it is set, so a timer that is already running restarts its
    // trajectory.
    PlaybackPad->SetTimerEnabled(false);
    PlaybackPad->SetTimerEnabled(FState->PadPlayEnabled);
    PlaybackPrograms.SetCont(FState->SceneDirectMode);
    PlaybackPrograms.SetActive(FState->ProgramPlayEnabled);
}

void TPlayback::tick(bool CanChangeScene)
{
    bool changeScene = false;
    // The scene-change result is not used here.
    PlaybackPrograms.ClockCicle(ProcessOutput.ValuesScene, changeScene, CanChangeScene, false);
    ProcessOutput.Execute();
}

void TPlayback::Execute()
{
    // A triggered state does not change scene by time, only through Trigger.
    if (FState)
        tick(!FState->Triggered());
}

void TPlayback::ExecuteWOTriggering()
{
    if (FState)
        tick(true);
}

void TPlayback::Trigger()
{
    if (!FState || !FState->Triggered())
        return;
    bool changeScene = false;
    // Scene changes are allowed and the last flag is set, which an ordinary tick does not do.
    PlaybackPrograms.ClockCicle(ProcessOutput.ValuesScene, changeScene, true, true);
    ProcessOutput.Execute();
}

void TPlayback::Clear()
{
    // Deactivation comes first, so the pad timer is stopped before the state is released.
    SetActive(false);
    setLevel(0);
    PlaybackPrograms.Clear();
    holdState(nullptr);
}

void TPlayback::AddPoint(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY)
{
    // Every entry moves one place older and the oldest is dropped, making room for the newest at
    // 0.
    std::move_backward(PadPoints.begin(), PadPoints.end() - 1, PadPoints.end());
    PadPoints[0] = padPoint{X, Y, FineX, FineY};
}

// Every entry becomes the newest position, so delayed devices start from where the pad is now
// rather than from an old path.
void TPlayback::ResetArray() { std::fill(PadPoints.begin() + 1, PadPoints.end(), PadPoints[0]); }

void TPlayback::PadMove(std::uint8_t X, std::uint8_t Y, std::uint8_t FineX, std::uint8_t FineY)
{
    if (!Devices)
        return;
    AddPoint(X, Y, FineX, FineY);
    // The offset is 64-bit so that many devices times a large PadBuffer cannot overflow.
    std::int64_t offset = 0;
    bool first = true;
    for (const QString& name : SelectedDevices) {
        if (const TDevice* device = GetDevice(Devices, name)) {
            // Past the history (or a negative buffer from a file): the nearest entry.
            const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(offset, 0, PAD_HISTORY_SIZE - 1));
            const padPoint& p = PadPoints[at];
            device->SetPanTilt(ProcessOutput, p.X, p.Y, p.FineX, p.FineY);
        }
        // The first device has already taken the newest point, so after a flatten every later
        // device takes that same point.
        if (first && WResetArray) {
            WResetArray = false;
            ResetArray();
        }
        first = false;
        // The offset also advances for names that match no device, so each device's delay follows
        // its place in the list.
        offset += PadBuffer;
    }
}
