#pragma once
// The doors from the main window's panels to the editor dialogs: each opens its
// dialog owned by the window on the show's objects; the panel refreshes its views
// after it.

#include "editors/channellist.h"

class QWidget;
class TProgramsPanel;
class TShow;

// The channel groups editor on the show's groups, owned by Owner: every change marks
// the show modified, and when it closes the programs' filters rebuild their masks.
// The filter and state channel override editors take it for their groups button.
TChannelGroupsEditor ShowChannelGroupsEditor(TShow& Show, QWidget* Owner);

// Connects the programs panel's filter, programs sequence and scene library doors.
void ConnectEditorDoors(TProgramsPanel& Panel, TShow& Show, QWidget* Owner);
