#include "common/frprogress.h"

#include "common/dmxutilsgui.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

TfrmProgress::TfrmProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgress"));
    // A fixed frame without title-bar buttons: the operation cannot be closed halfway.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The operation runs on this thread and lets events through at every step: no
    // click or key may reach another window and change what it walks meanwhile.
    // Timers still fire.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(346, 92);

    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setGeometry(16, 24, 313, 17);
    progress->setRange(0, 100);
    progress->setValue(0);

    lbDesc = new QLabel(this);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setGeometry(16, 56, 313, 17);

    CenterOnScreen(this);
}

void TfrmProgress::MoveNext(const QString& pText)
{
    lbDesc->setText(pText);
    progress->setValue(qMin(progress->value() + 1, progress->maximum()));
    repaint();
    QCoreApplication::processEvents();
}
