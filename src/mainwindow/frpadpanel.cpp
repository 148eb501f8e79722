#include "mainwindow/frpadpanel.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QVBoxLayout>

TPadPanel::TPadPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPad"));
    auto* l = NewHBox(this);
    pnlPadCenter = NewPanel(this, "pnlPadCenter");
    auto* c = NewVBox(pnlPadCenter);
    lbPad = NewNamed<QLabel>(pnlPadCenter, "lbPad");
    c->addWidget(lbPad);
    Pad = NewNamed<QFrame>(pnlPadCenter, "Pad");
    Pad->setFrameShape(QFrame::Box);
    c->addWidget(Pad, 1);
    pnlPadBottom = NewPanel(pnlPadCenter, "pnlPadBottom");
    pnlPadBottom->setFixedHeight(96);
    auto* g = new QGridLayout(pnlPadBottom);
    g->setContentsMargins(0, 0, 0, 0);
    btPadExecuteTrajectory = NewSpeedButton(pnlPadBottom, "btPadExecuteTrajectory", QStringLiteral("PAD"));
    btAddPad = NewSpeedButton(pnlPadBottom, "btAddPad", QStringLiteral("ADD"));
    btPlayPad = NewSpeedButton(pnlPadBottom, "btPlayPad", QStringLiteral("PLA"));
    btnPriorPad = NewSpeedButton(pnlPadBottom, "btnPriorPad", QStringLiteral("NPR"));
    btnNextPad = NewSpeedButton(pnlPadBottom, "btnNextPad", QStringLiteral("NNE"));
    btnMenuPad = NewSpeedButton(pnlPadBottom, "btnMenuPad", QStringLiteral("NME"));
    int col = 0;
    for (auto* b : {btPadExecuteTrajectory, btAddPad, btPlayPad, btnPriorPad, btnNextPad, btnMenuPad})
        g->addWidget(b, 0, col++);
    fadePadBuffer = NewNamed<QSlider>(pnlPadBottom, "fadePadBuffer");
    fadePadprecision = NewNamed<QSlider>(pnlPadBottom, "fadePadprecision");
    fadePadInterval = NewNamed<QSlider>(pnlPadBottom, "fadePadInterval");
    btFadePadBuffer = NewSpeedButton(pnlPadBottom, "btFadePadBuffer", QStringLiteral("PB"));
    btFadePadprecision = NewSpeedButton(pnlPadBottom, "btFadePadprecision", QStringLiteral("PP"));
    btFadePadInterval = NewSpeedButton(pnlPadBottom, "btFadePadInterval", QStringLiteral("PI"));
    g->addWidget(btFadePadBuffer, 1, 0);
    g->addWidget(fadePadBuffer, 1, 1, 1, 2);
    g->addWidget(btFadePadprecision, 1, 3);
    g->addWidget(fadePadprecision, 1, 4, 1, 2);
    g->addWidget(btFadePadInterval, 2, 0);
    g->addWidget(fadePadInterval, 2, 1, 1, 5);
    for (QSlider* s : {fadePadBuffer, fadePadprecision, fadePadInterval})
        s->setOrientation(Qt::Horizontal);
    fadePadInterval->setRange(1, 100);
    fadePadInterval->setValue(10);
    c->addWidget(pnlPadBottom);
    l->addWidget(pnlPadCenter, 1);

    popupPad = NewMenu(this, "popupPad");
    mnuLoadPoints = NewMenuItem(popupPad, "mnuLoadPoints");
    mnuSavePoints = NewMenuItem(popupPad, "mnuSavePoints");
    mnuDeletePad = NewMenuItem(popupPad, "mnuDeletePad");
    mnuClearPad = NewMenuItem(popupPad, "mnuClearPad");
    mnuGenerateProgram = NewMenuItem(popupPad, "mnuGenerateProgram");
    mnuGrid = NewSubMenu(popupPad, "mnuGrid");
    mnuGridEnabled = NewMenuItem(mnuGrid, "mnuGridEnabled");
    mnuGridMin = NewMenuItem(mnuGrid, "mnuGridMin");
    mnuGridMid = NewMenuItem(mnuGrid, "mnuGridMid");
    mnuGridMax = NewMenuItem(mnuGrid, "mnuGridMax");
    mnuJoystick = NewSubMenu(popupPad, "mnuJoystick");
    mnuJoystick->menuAction()->setVisible(false);
    mnuJoystickSensHi = NewMenuItem(mnuJoystick, "mnuJoystickSensHi");
    mnuJoystickSensMid = NewMenuItem(mnuJoystick, "mnuJoystickSensMid");
    mnuJoystickSensLow = NewMenuItem(mnuJoystick, "mnuJoystickSensLow");
    mnuJoystickConfigure = NewMenuItem(mnuJoystick, "mnuJoystickConfigure");
}

void TPadPanel::RefreshTexts()
{
    mnuLoadPoints->setText(LMnuLoadPoints);
    mnuSavePoints->setText(LMnuSavePoints);
    SetWholeHint(btPadExecuteTrajectory, LMnuTrajectory);
    SetWholeHint(btAddPad, LMnuAddPad);
    SetHint(btPlayPad, LHintPadExecutePad);
    mnuDeletePad->setText(LMnuDeletePad);
    mnuClearPad->setText(LMnuClearPad);
    mnuGenerateProgram->setText(LMnuGenerateProgramFromPoints);
    SetHint(lbPad, LHintChannelOriginState);
    SetHint(btnPriorPad, LHintPadPreviousGroupPoint);
    SetHint(btnNextPad, LHintPadNextGoupPoint);
    SetHint(btnMenuPad, LHintPadMenuO);
    SetHint(fadePadBuffer, LHintPadBuffer);
    SetHint(fadePadprecision, LHintPadPrecision);
    SetHint(fadePadInterval, LHintPadSpeed);
    SetHint(btFadePadBuffer, LHintPadBuffer);
    SetHint(btFadePadprecision, LHintPadPrecision);
    SetHint(btFadePadInterval, LHintPadSpeed);
    SetHint(Pad, LHintPad);
    SetCaption(mnuGrid, LDrawGrid);
    mnuGridMin->setText(LDrawGrid4X);
    mnuGridMid->setText(LDrawGrid8X);
    mnuGridMax->setText(LDrawGrid16X);
    SetCaption(mnuJoystick, LJoystick);
    mnuJoystickSensHi->setText(LJoystickSensHigh);
    mnuJoystickSensMid->setText(LJoystickSensMid);
    mnuJoystickSensLow->setText(LJoystickSensLow);
    mnuJoystickConfigure->setText(LJoystickConfigure);
    mnuGridEnabled->setText(LDrawGridEnabled);
}
