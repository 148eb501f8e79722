#pragma once
// The fixture area above the programs: the edit-control strip, the fixture
// panel between the group list and the selection-order list, and the LED page
// that takes the fixture panel's place in LED mode.

#include <QWidget>

#include <array>

class QAction;
class QListWidget;
class QMenu;
class QScrollArea;
class QSplitter;
class TSpeedButton;

class TFixtureArea : public QWidget {
    Q_OBJECT
public:
    explicit TFixtureArea(QWidget* parent);

    // The edit-control strip.
    QWidget* pnlEditControl;
    TSpeedButton* btShowConfig;
    TSpeedButton* btZezeDIR1; // "TOggle"
    TSpeedButton* btZezeDIR2; // "G+"
    TSpeedButton* btZezeDIR3; // "G-"
    TSpeedButton* btZezeDIR4; // "PAN"
    TSpeedButton* btZezeDIR5; // "TILT"
    TSpeedButton* btEditMode;

    // Fixture mode: groups | fixture buttons | selection order.
    QWidget* pnlDeviceList;
    QSplitter* splitDevices;
    QListWidget* lstGroups;
    // Hidden, index-parallel to lstGroups: the comma text of each group's fixtures.
    QListWidget* lstGroupsDevices;
    QScrollArea* DeviceList;
    QListWidget* lstDevices;
    QMenu* popup;
    QAction* mnuInvPan;
    QAction* mnuInvTilt;
    QAction* mnuAddToGroup;
    QAction* mnuRemoveGroup;
    QAction* mnuArrangeDevices;
    QAction* mnuLocateDeviceInOutWindow;
    QMenu* popUpGroups;

    // LED mode: the frame list, the drawing tools and the LED editor's place.
    QWidget* pnlLedFrames;
    QListWidget* ckLedFrames;
    TSpeedButton* btLedMousePointer;
    TSpeedButton* btLedPencil;
    TSpeedButton* btLedLine;
    TSpeedButton* btLedFill;
    TSpeedButton* btLedRectangle;
    TSpeedButton* btLedCircle;
    TSpeedButton* btLedMoveCreateScene;
    TSpeedButton* btLedGetImage;
    QScrollArea* scLedEdit;

    // The list widths as the operator left them (the settings keep them).
    int GroupsWidth() const;
    int OrderWidth() const;
    // Sizes the three columns of the fixture page for a window Width wide; the
    // LED frame list takes the groups' width.
    void SetColumnWidths(int Groups, int Order, int Width);

    void RefreshTexts();
};
