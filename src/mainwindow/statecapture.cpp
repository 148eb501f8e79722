/*
 * Moves a state between a TState and the control surface through TStateSurface, and works out the
 * state row, button looks and stage numbers without widgets. Saving copies the output arrays,
 * fader positions, program flags, pad and LED frames, and writes per-program counts and scene
 * roles only where they differ from the defaults. Loading runs between BeginSelection and
 * EndSelection: it stops playback, restores the selection, filters, output and delay, resets every
 * program's roles before setting them, then sets pad, time factor and pad play in that order, and
 * starts playback last. StateRowColumns also lets go of fader locks whose cell holds no state.
 */
#include "mainwindow/statecapture.h"

#include "common/xmlutil.h"
#include "mainwindow/panellabels.h"
#include "show/classplayback.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"
#include "show/classstate.h"

#include <algorithm>

namespace {

// A per-program entry: none, or not a decimal number (a hand-edited file), gives
// the default.
std::int32_t entryNumber(const TDoubleStringList& List, const QString& Program, std::int32_t Default)
{
    const QString text = List.GetItem(Program);
    if (text.isEmpty())
        return Default;
    // Any text StrToIntStrict does not accept as a whole gives Default, the same as a missing
    // entry.
    return StrToIntStrict(text).value_or(Default);
}

void addWhenNotDefault(TDoubleStringList& List, const QString& Program, std::int32_t Value, std::int32_t Default)
{
    // Paired with entryNumber: a play count of 0 writes nothing, and a restore of the missing
    // entry gives 0 again.
    if (Value != Default)
        List.Add(Program, QString::number(Value));
}

} // namespace

void PSaveState(TState& S, TStateSurface& Surface)
{
    TPrograms& programs = Surface.Programs();
    // Taken as copies at entry, so the state gets the sequence and filter as they stood before
    // SavePad and the other calls run.
    const QStringList sequence = programs.ProgramSequence;
    const TDoubleStringList filter = programs.ProgramFilter;

    const TProcessOutput& out = Surface.Output();
    S.ValuesManual = out.ValuesManual;
    S.ValuesScene = out.ValuesScene;
    S.ChannelSwitch = out.ChannelSwitch;
    S.ChannelInvert = out.ChannelInvert;
    S.ChannelDelay = out.ChannelDelay;

    S.DelayUniverse0 = Surface.FaderPosition(TSurfaceFader::Delay);
    // The state keeps the factor, not the position: position 100 is stored as 0.
    S.TimerDelay = Surface.FaderPosition(TSurfaceFader::TimeFactor) - 100;
    S.ProgramPlayEnabled = programs.Active();
    S.ProgramPlayContinuousEnabled = programs.Cont();
    // Both flags get Cont(); a load sets Cont from SceneDirectMode alone.
    S.SceneDirectMode = programs.Cont();
    S.SelectedDevices = Surface.SelectedDevices();

    Surface.SavePad(S);

    // Only what differs from the restore's default is written, so a state names the
    // programs whose settings matter. The rows are the programs of the sequence.
    S.ProgramPlayCount.Clear();
    S.ProgramStartScene.Clear();
    S.ProgramLoopScene.Clear();
    S.ProgramStopScene.Clear();
    // Only programs of the sequence are stored; a name GetProgram does not find is skipped.
    for (const QString& name : sequence) {
        const TTamorinProgram* p = programs.GetProgram(name);
        if (!p)
            continue;
        addWhenNotDefault(S.ProgramPlayCount, name, p->PlayCount, DEFAULT_PLAY_COUNT);
        addWhenNotDefault(S.ProgramStartScene, name, p->StartSceneIndex(), DEFAULT_START_SCENE);
        addWhenNotDefault(S.ProgramLoopScene, name, p->LoopSceneIndex(), DEFAULT_LOOP_SCENE);
        addWhenNotDefault(S.ProgramStopScene, name, p->StopSceneIndex(), DEFAULT_STOP_SCENE);
    }

    S.ProgramSequence = sequence;
    S.ProgramFilter = filter;
    S.SetEmpty(false);
    Surface.SaveLedFrames(S);
}

void PLoadState(const TState& S, TStateSurface& Surface)
{
    TPrograms& programs = Surface.Programs();
    // Unselects every fixture, so only the state's selection is in place at EndSelection.
    Surface.BeginSelection();
    // Playback is stopped while the programs are rebuilt under it; it is started again only at the
    // end.
    programs.SetActive(false);
    programs.SetCont(false);

    programs.ProgramSequence = S.ProgramSequence;
    programs.ProgramFilter = S.ProgramFilter;
    programs.CompleteProgramsList();

    for (const QString& name : S.SelectedDevices)
        Surface.SelectDevice(name);

    // Each program in the state's sequence gets its filter text, an empty one included, so a
    // filter left from before is replaced.
    for (const QString& name : S.ProgramSequence) {
        TTamorinProgram* p = programs.GetProgram(name);
        if (!p)
            continue;
        const QString text = S.ProgramFilter.GetItem(name);
        p->Filter.SetAsText(text);
        if (!text.isEmpty())
            programs.ProgramFilter.Add(name, text);
    }

    TProcessOutput& out = Surface.Output();
    out.ValuesManual = S.ValuesManual;
    out.ValuesScene = S.ValuesScene;
    out.ChannelSwitch = S.ChannelSwitch;
    out.ChannelInvert = S.ChannelInvert;
    out.ChannelDelay = S.ChannelDelay;

    Surface.SetFaderPosition(TSurfaceFader::Delay, S.DelayUniverse0);

    // Every program of the show, not only those of the sequence: one without entries gets the
    // defaults.
    for (const auto& p : programs.Programs) {
        const QString& name = p->ProgramName;
        // A role setter given the index the role already holds clears it, so each
        // role is emptied before it is set.
        p->PlayCount = 0;
        p->SetStartSceneIndex(-1);
        p->SetLoopSceneIndex(-1);
        p->SetStopSceneIndex(-1);
        p->PlayCount = entryNumber(S.ProgramPlayCount, name, DEFAULT_PLAY_COUNT);
        p->SetStartSceneIndex(entryNumber(S.ProgramStartScene, name, DEFAULT_START_SCENE));
        p->SetLoopSceneIndex(entryNumber(S.ProgramLoopScene, name, DEFAULT_LOOP_SCENE));
        p->SetStopSceneIndex(entryNumber(S.ProgramStopScene, name, DEFAULT_STOP_SCENE));
    }

    Surface.LoadPad(S);

    // The fader runs 0..1000 with the factor at position - 100.
    const std::int64_t position = std::int64_t(S.TimerDelay) + 100;
    Surface.SetFaderPosition(TSurfaceFader::TimeFactor,
                             static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, 1000)));

    // After the time factor, as LoadPadPlay needs the factor in place.
    Surface.LoadPadPlay(S);

    // Reset before starting, so the programs play from their first scene.
    programs.SetCont(S.SceneDirectMode);
    programs.Reset();
    programs.SetActive(S.ProgramPlayEnabled);

    Surface.LoadLedFrames(S);
    Surface.AfterRestore();
    Surface.EndSelection();
}

std::int32_t StageOfButton(std::int32_t Button, bool CDown, bool SDown)
{
    // Each toggle pair moves the button to its own band of ten: button 3 gives 13 with S, 23 with
    // C, 33 with both, 3 with neither.
    if (CDown && SDown)
        return Button + 30;
    if (SDown)
        return Button + 10;
    if (CDown)
        return Button + 20;
    return Button;
}

std::array<TStateColumn, 16> StateRowColumns(const TStateRowInput& In, std::array<std::int16_t, 16>& Locks)
{
    std::array<TStateColumn, 16> columns{};
    for (int i = 0; i < 16; ++i) {
        const auto at = static_cast<std::size_t>(i);
        TStateColumn& c = columns[at];
        c.Letter = StateKeyLabel(i);
        // A lock to a cell without a state plays nothing: it is let go in either mode,
        // so it is never saved. In playback mode the fader plays nothing until a stage
        // is loaded into it again, and its column shows no state meanwhile.
        bool released = false;
        // No grid at all, or an empty locked cell, sets the lock to -1; released remembers it for
        // the playback check below.
        if (Locks[at] != -1 && (!In.States || !In.States->Locate(Locks[at], i))) {
            Locks[at] = -1;
            released = true;
        }
        const TState* state = nullptr;
        if (In.States && !(In.Playback && released))
            state = In.States->Locate(In.Playback && Locks[at] != -1 ? Locks[at] : In.StatePage, i);
        c.HasState = state != nullptr;
        if (!In.Playback) {
            // Compared by pointer: only the very state selected is shown down.
            c.Down = state && state == In.SelectedState;
            c.Name = state ? state->StateName : QString();
        } else if (state) {
            c.Locked = Locks[at] != -1;
            // A locked column shows its name with "[L]" after it, e.g. "Intro[L]".
            c.Name = state->StateName + (c.Locked ? QStringLiteral("[L]") : QString());
            c.Triggered = state->Triggered();
        }
        // FindMIDI may hold no target, so it is tested before the call.
        if (state && In.FindMIDI && In.FindMIDI(state->StageIndex, state->StateIndex))
            c.Letter += QStringLiteral(" [M]");
        // Only while a page change is offered does a column show the offered page's name.
        if (In.StatePage != In.StatePageNew && In.States) {
            if (const TState* offered = In.States->Locate(In.StatePageNew, i))
                c.NewName = offered->StateName;
        }
    }
    return columns;
}

TStateButtonLook StateButtonLook(bool Proportional, bool Down, std::int32_t AdditionalIndex, std::int32_t Percent,
                                 const QColor& ParentColor)
{
    TStateButtonLook look;
    // Proportional wins over Down, and Down over AdditionalIndex; a plain button is only framed in
    // white.
    if (Proportional) {
        const int p = std::clamp(Percent, 0, 100);
        // Each channel moves toward 255 by Percent: red 100 at 50 % gives 100 + 155 * 50 / 100 =
        // 177, integer division.
        auto toward = [p](int c) { return c + (255 - c) * p / 100; };
        const QColor base = ParentColor.toRgb();
        look.Filled = true;
        look.Fill = QColor(toward(base.red()), toward(base.green()), toward(base.blue()));
        look.Frame = Qt::white;
    } else if (Down) {
        look.Filled = true;
        look.Fill = Qt::white;
        look.Frame = Qt::black;
    } else if (AdditionalIndex != 0) {
        look.Filled = true;
        look.Fill = QColor(0x80, 0x80, 0x80);
        look.Frame = Qt::black;
    } else {
        look.Frame = Qt::white;
    }
    return look;
}

// Fader 0..1000 gives factors -100..900, the inverse of the + 100 that PLoadState adds.
std::int32_t PlaybackTimeFactor(std::int32_t Position) { return Position - 100; }

QString PlaybackTimeFactorText(std::int32_t Position)
{
    // Position 250 gives "150%".
    return QString::number(PlaybackTimeFactor(Position)) + QStringLiteral("%");
}
