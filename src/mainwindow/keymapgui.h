#pragma once
// The keyboard map of the main window: it previews every key of the window before
// the focused control, moves the live controls as the mouse would (the decision is
// DecideKeyDown), holds the quick-macro keys F1 to F12 and keeps typed characters
// out of the window's lists, grids and edits. Keys of other windows pass untouched.

#include "mainwindow/keymap.h"

#include <cstdint>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;
class TfrmMain;
struct TLiveControlHooks;

class TKeyMap {
public:
    TKeyMap(TfrmMain& Main, TLiveControlHooks& Hooks) : main_(Main), hooks_(Hooks) {}

    // The application-wide preview; true when the event is used up here.
    bool Filter(QObject* Watched, QEvent* Event);

    // True when the key is consumed.
    bool FormKeyDown(QKeyEvent* Event);
    bool FormKeyUp(QKeyEvent* Event);
    // Applies a decision already made.
    void Apply(const TKeyDecision& Decision);
    // No quick-macro key is held any more (the window lost the keyboard).
    void ClearHeldKeys();

    // A click of the mouse on Control, as the operator gives it.
    static void ClickControl(QWidget* Control);

private:
    bool inMainWindow(QObject* Watched) const;

    TfrmMain& main_;
    TLiveControlHooks& hooks_;
    bool forwarding_ = false;
};
