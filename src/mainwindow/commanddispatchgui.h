#pragma once
// The command dispatcher of the main window: an action code of a DMX-input action
// moves one live control as the operator would (a fader's position, a button's
// click, a state, a page, a quick macro), and that control's own handler does the
// work. The decision itself is DecideCommand; each area moves its own controls.

#include "mainwindow/commanddispatch.h"

#include <QString>

#include <cstdint>

class TFixtureArea;
class TFunctionsPanel;
class TMainToolBar;
class TOutputPanel;
class TPadPanel;
class TPlaybackDesk;
class TPresetRow;
class TProgramsPanel;
class TQuickMacroRow;
class TStateRow;

// The areas of the window whose controls the action codes and the keys move.
struct TLiveControls {
    TMainToolBar& ToolBar;
    TFixtureArea& FixtureArea;
    TProgramsPanel& ProgramsPanel;
    TPlaybackDesk& PlaybackDesk;
    TStateRow& StateRow;
    TPresetRow& PresetRow;
    TQuickMacroRow& QuickMacroRow;
    TPadPanel& PadPanel;
    TOutputPanel& OutputPanel;
    TFunctionsPanel& FunctionsPanel;
};

class TCommandDispatcher {
public:
    explicit TCommandDispatcher(const TLiveControls& Controls) : c_(Controls) {}

    void ExternalCommand(const QString& Code, std::int32_t Value, std::int32_t Channel);
    // Performs an action already decided.
    void Apply(const TCommandAction& Action);

private:
    TLiveControls c_;
};
