#pragma once
// The pan/tilt pad panel under the functions panel: the pad's place, its
// buttons and its three faders (buffer, precision, step interval), and the pad's
// popup menu with its grid and joystick sub-menus.

#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSlider;
class TSpeedButton;

class TPadPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPadPanel(QWidget* parent);

    QWidget* pnlPadCenter;
    QLabel* lbPad;
    QFrame* Pad; // where the pad control goes
    QWidget* pnlPadBottom;
    TSpeedButton* btPadExecuteTrajectory;
    TSpeedButton* btAddPad;
    TSpeedButton* btPlayPad;
    TSpeedButton* btnPriorPad;
    TSpeedButton* btnNextPad;
    TSpeedButton* btnMenuPad;
    TSpeedButton* btFadePadBuffer;
    QSlider* fadePadBuffer;
    TSpeedButton* btFadePadprecision;
    QSlider* fadePadprecision;
    TSpeedButton* btFadePadInterval;
    QSlider* fadePadInterval;

    QMenu* popupPad;
    QAction* mnuLoadPoints;
    QAction* mnuSavePoints;
    QAction* mnuDeletePad;
    QAction* mnuClearPad;
    QAction* mnuGenerateProgram;
    QMenu* mnuGrid;
    QAction* mnuGridEnabled;
    QAction* mnuGridMin;
    QAction* mnuGridMid;
    QAction* mnuGridMax;
    QMenu* mnuJoystick; // no joystick is offered: hidden
    QAction* mnuJoystickSensHi;
    QAction* mnuJoystickSensMid;
    QAction* mnuJoystickSensLow;
    QAction* mnuJoystickConfigure;

    void RefreshTexts();
};
