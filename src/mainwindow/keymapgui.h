#pragma once
// The keyboard map of the main window: it previews every key of the window before
// the focused control, moves the live controls as the mouse would (the decision is
// DecideKeyDown), holds the quick-macro keys F1 to F12 and keeps typed characters
// out of the window's lists, grids and edits. Keys of other windows pass untouched.

#include "mainwindow/commanddispatchgui.h"
#include "mainwindow/keymap.h"
#include "mainwindow/quickmacrokeys.h"

#include <cstdint>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;
class TfrmKeyCommand;

class TKeyMap {
public:
    // Window: the main window, whose keys alone the map serves. KeyPressed: the
    // held flags of F1 to F12 that the quick-macro row reads.
    TKeyMap(QWidget& Window, const TLiveControls& Controls, TfrmKeyCommand& KeyCommand,
            TQuickMacroFlags& KeyPressed)
        : main_(Window), c_(Controls), keyCommand_(KeyCommand), keyPressed_(KeyPressed)
    {
    }

    // The application-wide preview; true when the event is used up here.
    bool Filter(QObject* Watched, QEvent* Event);

    // True when the key is consumed.
    bool FormKeyDown(QKeyEvent* Event);
    bool FormKeyUp(QKeyEvent* Event);
    // Applies a decision already made.
    void Apply(const TKeyDecision& Decision);
    // No quick-macro key is held any more (the window lost the keyboard).
    void ClearHeldKeys();

private:
    bool inMainWindow(QObject* Watched) const;

    QWidget& main_;
    TLiveControls c_;
    TfrmKeyCommand& keyCommand_;
    TQuickMacroFlags& keyPressed_;
    bool forwarding_ = false;
};
