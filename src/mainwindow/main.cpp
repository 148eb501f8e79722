#include "common/basedir.h"
#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "mainwindow/frintro.h"
#include "mainwindow/frmain.h"
#include "mainwindow/settings.h"
#include "mainwindow/terminationgui.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Before anything can ask a question: a termination request while one waits
    // still ends the program through its orderly close.
    InstallTerminationHandler();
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
    SetTerminationTarget(&window);

    splash->repaint();
    splash.reset();
    // The window ends the program once its close sequence has run.
    return QApplication::exec();
}
