#include "common/frwait.h"

#include "common/dmxutilsgui.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
constexpr int LabelLeft = 8;
constexpr int LabelRightMargin = 364 - 8 - 345; // kept as the window is resized
} // namespace

TfrmWait::TfrmWait(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWait"));
    // Shown while an operation runs on this thread: no click or key reaches another
    // window until it is gone, while timers still fire.
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(130, 50);
    resize(364, 134);

    lbWait = new QLabel(this);
    lbWait->setObjectName(QStringLiteral("lbWait"));
    lbWait->setGeometry(LabelLeft, 48, 345, 40);
    lbWait->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbWait->setWordWrap(true);
    QFont bold = lbWait->font();
    bold.setBold(true);
    lbWait->setFont(bold);

    setWindowTitle(QString());
    lbWait->clear();
    CenterOnScreen(this);
}

void TfrmWait::ShowNow()
{
    show();
    lbWait->repaint();
    QCoreApplication::processEvents();
}

void TfrmWait::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    lbWait->resize(qMax(0, width() - LabelLeft - LabelRightMargin), lbWait->height());
}
