#pragma once
// The wait window shown while the program connects to the web server. The main
// window creates it once and keeps it.

#include "common/frwait.h"

#include <memory>

class TfrmWaitWebServer : public TfrmWait {
    Q_OBJECT
public:
    explicit TfrmWaitWebServer(QWidget* parent = nullptr);
};

// The window has no Qt parent: WaitWeb alone owns it.
// Creates the window in WaitWeb when there is none yet, shows it and draws it.
void PShowWaitWeb(std::unique_ptr<TfrmWaitWebServer>& WaitWeb);
// Hides the window when it exists.
void PHideWaitWeb(std::unique_ptr<TfrmWaitWebServer>& WaitWeb);
