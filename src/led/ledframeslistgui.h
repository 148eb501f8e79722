#pragma once
// The main window's check list of LED frames (ckLedFrames): one checkable item per
// frame, checked when the frame takes part in the output.

class QListWidget;
class TLedFrames;

// Refills the list with every frame's name in list order, checked when active,
// without firing the list's change signals.
void RefreshLedFramesList(QListWidget* List, const TLedFrames& Frames);
// Every frame takes Active from the check box at its index (ckLedFramesClickCheck).
// The output follows at the next change in the editor.
void LedFramesFromList(const QListWidget* List, TLedFrames& Frames);
