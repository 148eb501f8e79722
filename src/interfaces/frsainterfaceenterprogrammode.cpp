/*
 * Shows a fixed-size modal window with three bold instruction lines, an image slot and a cancel
 * button, and polls an interface every 100 ms until it reports program mode. EnterProgramMode
 * stores the interface, starts the timer and runs the window. Each tick asks the interface and
 * accepts on success, and the cancel button rejects. done stops the timer whatever closed the
 * window. An exception from the interface rejects the window and goes to PErr.
 */
#include "interfaces/frsainterfaceenterprogrammode.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceusbsa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {
// Makes a centred label in bold with the given object name.
QLabel* instruction(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

TfrmSAinterfaceEnterProgramMode::TfrmSAinterfaceEnterProgramMode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSAinterfaceEnterProgramMode"));
    setFixedSize(432, 517);
    lbInstructionSA1 = instruction(this, "lbInstructionSA1");
    lbInstructionSA2 = instruction(this, "lbInstructionSA2");
    lbInstructionSA3 = instruction(this, "lbInstructionSA3");
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(375, 375);
    Image1->setAlignment(Qt::AlignCenter);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    tmrReady = new QTimer(this);
    tmrReady->setObjectName(QStringLiteral("tmrReady"));
    // Only the interval is set here; polling starts in EnterProgramMode, so a window that is never
    // run never polls.
    tmrReady->setInterval(100);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbInstructionSA1);
    layout->addWidget(lbInstructionSA2);
    layout->addWidget(lbInstructionSA3);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btCancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(tmrReady, &QTimer::timeout, this, &TfrmSAinterfaceEnterProgramMode::tmrReadyTimer);
    connect(btCancel, &QPushButton::clicked, this, &TfrmSAinterfaceEnterProgramMode::btCancelClick);
}

bool TfrmSAinterfaceEnterProgramMode::EnterProgramMode(TInterfaceUSBSA* PInterface)
{
    // Stored before the timer starts, since each tick reads it; a null interface leaves the window
    // polling until it is cancelled.
    WInterface = PInterface;
    tmrReady->start();
    setWindowTitle(LSACopyProgram);
    lbInstructionSA1->setText(LInstructionSA1);
    lbInstructionSA2->setText(LInstructionSA2);
    lbInstructionSA3->setText(LInstructionSA3);
    btCancel->setText(LCancel);
    CenterOnScreen(this);
    // True only when a tick saw program mode and accepted; cancel, closing or a failed query all
    // end as rejected.
    return ExecModal(*this) == QDialog::Accepted;
}

void TfrmSAinterfaceEnterProgramMode::tmrReadyTimer()
{
    try {
        if (WInterface && WInterface->SAIsInProgramMode()) {
            tmrReady->stop();
            accept();
        }
    } catch (const std::exception& e) {
        // An interface that fails while asked cannot be programmed: the wait ends
        // as a cancel, and the error never reaches the event loop.
        reject();
        PErr(QString::fromLocal8Bit(e.what()));
    }
}

void TfrmSAinterfaceEnterProgramMode::btCancelClick() { reject(); }

void TfrmSAinterfaceEnterProgramMode::done(int result)
{
    // However the window closes, it polls no more.
    tmrReady->stop();
    QDialog::done(result);
}
