#include "mainwindow/frfixturearea.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

TFixtureArea::TFixtureArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlFixtureArea"));
    auto* fixtures = NewHBox(this);
    pnlEditControl = NewPanel(this, "pnlEditControl");
    pnlEditControl->setFixedWidth(32);
    {
        auto* l = NewVBox(pnlEditControl);
        btShowConfig = NewSpeedButton(pnlEditControl, "btShowConfig", QStringLiteral("SHow"));
        btZezeDIR1 = NewSpeedButton(pnlEditControl, "btZezeDIR1", QStringLiteral("TOggle"));
        btZezeDIR2 = NewSpeedButton(pnlEditControl, "btZezeDIR2", QStringLiteral("G+"));
        btZezeDIR3 = NewSpeedButton(pnlEditControl, "btZezeDIR3", QStringLiteral("G-"));
        btZezeDIR4 = NewSpeedButton(pnlEditControl, "btZezeDIR4", QStringLiteral("PAN"));
        btZezeDIR5 = NewSpeedButton(pnlEditControl, "btZezeDIR5", QStringLiteral("TILT"));
        btEditMode = NewSpeedButton(pnlEditControl, "btEditMode", QStringLiteral("LEDs"));
        for (auto* b : {btShowConfig, btZezeDIR1, btZezeDIR2, btZezeDIR3, btZezeDIR4, btZezeDIR5, btEditMode})
            l->addWidget(b);
        l->addStretch(1);
    }
    fixtures->addWidget(pnlEditControl);

    pnlDeviceList = NewPanel(this, "pnlDeviceList");
    {
        auto* l = NewHBox(pnlDeviceList);
        splitDevices = NewNamed<QSplitter>(pnlDeviceList, "splitDevices");
        splitDevices->setChildrenCollapsible(false);
        auto* groups = NewPanel(splitDevices, "pnlGroups");
        auto* g = NewHBox(groups);
        lstGroups = NewNamed<QListWidget>(groups, "lstGroups");
        lstGroupsDevices = NewNamed<QListWidget>(groups, "lstGroupsDevices");
        lstGroupsDevices->hide();
        g->addWidget(lstGroups);
        g->addWidget(lstGroupsDevices);
        splitDevices->addWidget(groups);
        DeviceList = NewNamed<QScrollArea>(splitDevices, "DeviceList");
        splitDevices->addWidget(DeviceList);
        lstDevices = NewNamed<QListWidget>(splitDevices, "lstDevices");
        splitDevices->addWidget(lstDevices);
        splitDevices->setStretchFactor(0, 0);
        splitDevices->setStretchFactor(1, 1);
        splitDevices->setStretchFactor(2, 0);
        splitDevices->setSizes({96, 400, 94});
        l->addWidget(splitDevices);
    }
    fixtures->addWidget(pnlDeviceList, 1);

    pnlLedFrames = NewPanel(this, "pnlLedFrames");
    {
        auto* l = NewHBox(pnlLedFrames);
        ckLedFrames = NewNamed<QListWidget>(pnlLedFrames, "ckLedFrames");
        scLedEdit = NewNamed<QScrollArea>(pnlLedFrames, "scLedEdit");
        auto* tools = NewPanel(pnlLedFrames, "pnlLedTools");
        auto* t = NewVBox(tools);
        btLedMousePointer = NewSpeedButton(tools, "btLedMousePointer");
        btLedPencil = NewSpeedButton(tools, "btLedPencil");
        btLedLine = NewSpeedButton(tools, "btLedLine");
        btLedFill = NewSpeedButton(tools, "btLedFill");
        btLedRectangle = NewSpeedButton(tools, "btLedRectangle");
        btLedCircle = NewSpeedButton(tools, "btLedCircle");
        btLedMoveCreateScene = NewSpeedButton(tools, "btLedMoveCreateScene");
        btLedGetImage = NewSpeedButton(tools, "btLedGetImage");
        // The drawing tools stay down while chosen; taking the image is a one-off.
        for (auto* b : {btLedMousePointer, btLedPencil, btLedLine, btLedFill, btLedRectangle, btLedCircle,
                        btLedMoveCreateScene}) {
            b->setCheckable(true);
            t->addWidget(b);
        }
        t->addWidget(btLedGetImage);
        t->addStretch(1);
        l->addWidget(ckLedFrames);
        l->addWidget(tools);
        l->addWidget(scLedEdit, 1);
    }
    pnlLedFrames->hide();
    fixtures->addWidget(pnlLedFrames, 1);

    popup = NewMenu(this, "popup");
    mnuInvPan = NewMenuItem(popup, "mnuInvPan");
    mnuInvTilt = NewMenuItem(popup, "mnuInvTilt");
    mnuAddToGroup = NewMenuItem(popup, "mnuAddToGroup");
    mnuRemoveGroup = NewMenuItem(popup, "mnuRemoveGroup");
    mnuArrangeDevices = NewMenuItem(popup, "mnuArrangeDevices");
    mnuLocateDeviceInOutWindow = NewMenuItem(popup, "mnuLocateDeviceInOutWindow");
    popUpGroups = NewMenu(this, "popUpGroups");
}

int TFixtureArea::GroupsWidth() const { return lstGroups->width(); }

int TFixtureArea::OrderWidth() const { return lstDevices->width(); }

void TFixtureArea::SetColumnWidths(int Groups, int Order, int Width)
{
    splitDevices->setSizes({Groups, qMax(1, Width - Groups - Order), Order});
    ckLedFrames->setFixedWidth(Groups);
}

void TFixtureArea::RefreshTexts()
{
    mnuInvPan->setText(LMnuInvPan);
    mnuInvTilt->setText(LMnuInvTilt);
    mnuAddToGroup->setText(LMnuAddToGroup);
    mnuRemoveGroup->setText(LMnuRemoveGroup);
    mnuArrangeDevices->setText(LMnuArrangeDevices);
    SetHint(btShowConfig, LMnuShowSetup);
    SetHint(DeviceList, LHintDeviceList);
    SetHint(lstDevices, LHintDeviceOrderList);
    SetHint(lstGroups, LHintDeviceGroups);
    SetWholeHint(btLedMousePointer, LBtLEDMousePointer);
    SetWholeHint(btLedPencil, LBtLEDPencil);
    SetWholeHint(btLedLine, LBtLEDLine);
    SetWholeHint(btLedFill, LBtLEDFill);
    SetWholeHint(btLedRectangle, LBtLEDRectangle);
    SetWholeHint(btLedCircle, LBtLEDCircle);
    SetWholeHint(btLedMoveCreateScene, LBtLEDMoveCreateScene);
    SetWholeHint(btLedGetImage, LBtLEDGetImage);
    mnuLocateDeviceInOutWindow->setText(LMnuLocateDeviceInOutWindow);
}
