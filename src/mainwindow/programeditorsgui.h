#pragma once
// The editor dialogs the programs panel asks for: each opens owned by the window
// on the show's objects; the panel refreshes its views after it.

#include "editors/channellist.h"

class QWidget;
class TProgramsPanel;
class TShow;

// The channel groups editor on the show's groups, owned by Owner: every change marks
// the show modified, and when it closes the programs' filters rebuild their masks.
// The filter and state channel override editors take it for their groups button.
TChannelGroupsEditor ShowChannelGroupsEditor(TShow& Show, QWidget* Owner);

// Connects the programs panel's requests for the filter, programs sequence and
// scene library editors to those dialogs.
void ConnectProgramEditors(TProgramsPanel& Panel, TShow& Show, QWidget* Owner);
