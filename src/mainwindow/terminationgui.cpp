#include "mainwindow/terminationgui.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

struct TTermination {
    bool requested = false;
    bool installed = false;
    bool closing = false; // the main window's close runs (and may let events through)
    QPointer<QWidget> target;
    QPointer<QTimer> closer;
};

TTermination& termination()
{
    static TTermination t;
    return t;
}

// One step of the close: the topmost waiting window goes first (each one closed lets
// its caller go on, which may open the next); once none waits, the main window closes.
void closeStep()
{
    TTermination& t = termination();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    if (!t.target || t.closing)
        return; // the main window is still being built, or its close is under way
    t.closing = true;
    const bool closed = t.target->close() || !t.target || !t.target->isVisible();
    t.closing = false;
    if (closed && t.closer)
        t.closer->stop();
}

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &c, 1);
}
#endif

} // namespace

void RequestTermination()
{
    TTermination& t = termination();
    t.requested = true;
    if (!t.closer) {
        t.closer = new QTimer(qApp);
        t.closer->setInterval(10);
        QObject::connect(t.closer, &QTimer::timeout, qApp, [] { closeStep(); });
    }
    t.closer->start();
}

bool TerminationRequested() { return termination().requested; }

void SetTerminationTarget(QWidget* Window) { termination().target = Window; }

void ResetTermination()
{
    TTermination& t = termination();
    t.requested = false;
    t.target = nullptr;
    if (t.closer)
        t.closer->stop();
}

void InstallTerminationHandler()
{
    TTermination& t = termination();
    if (t.installed)
        return;
    t.installed = true;
#ifdef Q_OS_UNIX
    // The handler only writes a byte; the event loop (a modal window's too) reads it.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[1], &c, 1);
        RequestTermination();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
#endif
}
