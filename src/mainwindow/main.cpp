#include "common/basedir.h"
#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "mainwindow/frintro.h"
#include "mainwindow/frmain.h"
#include "mainwindow/settings.h"

#include <QApplication>
#include <QSocketNotifier>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &c, 1);
}

// A termination request (SIGTERM, SIGINT, SIGHUP) closes the window as a click on
// its close box would, so the settings are written and the interfaces let go.
void routeTerminationToClose(QWidget* window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[1], &c, 1);
        window->close();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}
} // namespace
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvane"));
    // A base folder that cannot be made still lets the program run, without log or settings.
    InitBaseDir();
    WPVersion = ReadVersion(WPBaseDir);
    InstallDialogReporter();

    // Owned here, so the splash goes also when the main window cannot be built.
    auto splash = std::make_unique<TfrmIntro>();
    splash->show();
    splash->repaint();

    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    TfrmMain window(arguments);
#ifdef Q_OS_UNIX
    routeTerminationToClose(&window);
#endif

    splash->repaint();
    splash.reset();
    // The window ends the program once its close sequence has run.
    return QApplication::exec();
}
