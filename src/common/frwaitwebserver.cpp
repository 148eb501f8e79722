/*
 * Sets the wait window's title and label to LWaitWebServer once, at construction, so the window
 * keeps the language that was set then. The free functions create the window on first use, show it
 * and hide it.
 */
#include "common/frwaitwebserver.h"

#include "common/language.h"

#include <QLabel>

TfrmWaitWebServer::TfrmWaitWebServer(QWidget* parent) : TfrmWait(parent)
{
    setObjectName(QStringLiteral("frmWaitWebServer"));
    setWindowTitle(LWaitWebServer);
    lbWait->setText(LWaitWebServer);
}

void PShowWaitWeb(std::unique_ptr<TfrmWaitWebServer>& WaitWeb)
{
    if (!WaitWeb)
        WaitWeb = std::make_unique<TfrmWaitWebServer>();
    WaitWeb->ShowNow();
}

void PHideWaitWeb(std::unique_ptr<TfrmWaitWebServer>& WaitWeb)
{
    if (WaitWeb)
        WaitWeb->hide();
}
