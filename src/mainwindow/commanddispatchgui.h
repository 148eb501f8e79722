#pragma once
// The command dispatcher of the main window: an action code of a DMX-input action
// moves one live control as the operator would (a fader's position, a button's
// click, a state, a page, a quick macro), and that control's own handler does the
// work. The decision itself is DecideCommand.

#include "mainwindow/commanddispatch.h"

#include <QString>

#include <cstdint>
#include <functional>

class QSlider;
class TfrmMain;

// The window's operations that no area offers yet. The areas that own them set
// these; each does nothing while unset.
struct TLiveControlHooks {
    std::function<void(std::int32_t Preset)> LoadPreset;
    // A quick macro switched by an action code (not by its key).
    std::function<void(std::int32_t Index)> ActivateMacro;
    std::function<void(std::int32_t Index)> DeactivateMacro;
};

class TCommandDispatcher {
public:
    explicit TCommandDispatcher(TfrmMain& Main) : main_(Main) {}

    TLiveControlHooks Hooks;

    void ExternalCommand(const QString& Code, std::int32_t Value, std::int32_t Channel);
    // Performs an action already decided.
    void Apply(const TCommandAction& Action);

    // The fader rule on Fader; its change handler runs as on a move by the operator.
    static void SetTrackBar(QSlider* Fader, std::int32_t Value, bool TimeFactor = false);

private:
    TfrmMain& main_;
};
