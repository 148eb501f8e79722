#pragma once
// A termination request (SIGTERM, SIGINT, SIGHUP) ends the program through its
// orderly close, whenever it comes: while a start-up question or an error box waits,
// the open window is closed (as Escape would: Cancel) and the close follows once the
// main window can run it. Nobody answers questions after such a request.

class QWidget;

// Installs the handlers. Call once the application object exists and before anything
// can ask a question; later calls do nothing.
void InstallTerminationHandler();
// The window whose close is the orderly close; until it is set (the main window is
// still being built), a request only closes the windows that wait.
void SetTerminationTarget(QWidget* Window);
// A termination request has come (the close then asks nothing).
bool TerminationRequested();
// Acts as if a termination signal had come (the handler calls it from the event loop).
void RequestTermination();
// Forgets a request and the target (tests).
void ResetTermination();
