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

// The window's operations that are not a widget to move. The areas that own them
// set these; each does nothing while unset.
struct TLiveControlHooks {
    // A click on state ID 0..16 (16 is the INPUT column).
    std::function<void(std::int32_t ID)> ClickStateID;
    // The state row shows the names of the offered stage.
    std::function<void()> RefreshStateNames;
    // A stage offered from the keys: OldStatePageNew is the offer before the key.
    std::function<void(std::int32_t OldStatePageNew)> RefreshStage;
    std::function<void(std::int32_t Preset)> LoadPreset;
    std::function<void()> RefreshPlaybackValues;
    // A quick macro switched by an action code (not by its key).
    std::function<void(std::int32_t Index)> ActivateMacro;
    std::function<void(std::int32_t Index)> DeactivateMacro;
    // The functions panel's fader of XF01..XF16 (index 0..15); none while absent.
    std::function<QSlider*(std::int32_t Index)> ParameterFader;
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
