#include "common/basedir.h"
#include "common/dialogreportergui.h"
#include "common/dmxpublic.h"
#include "common/language.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    InitBaseDir();
    InstallDialogReporter();
    // Until the main window reads the stored language, the texts are English.
    PConfigLanguage();

    QWidget window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Korvane"));
    window.resize(1024, 700);
    SetMainWindow(&window);
    window.show();
    return QApplication::exec();
}
