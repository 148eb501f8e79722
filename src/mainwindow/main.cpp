#include "common/basedir.h"
#include "common/dmxpublic.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    InitBaseDir();

    QWidget window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Korvane"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
