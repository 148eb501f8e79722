#pragma once
// The fixture area above the programs: the edit-control strip, the fixture
// panel between the group list and the selection-order list, and the LED page
// that takes the fixture panel's place in LED mode.

#include "mainwindow/fixtureselection.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QButtonGroup;
class QListWidget;
class QMenu;
class QScrollArea;
class QSplitter;
class TDevice;
class TProcessOutput;
class TShow;
class TSpeedButton;
class TdeviceListButtons;

// The fixture area's controls; its LED page works on the LED ones.
struct TFixtureAreaWidgets {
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
    TdeviceListButtons* DeviceList;
    // The selected fixtures' names in selection order.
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
    // The tool column: the drawing tools, then whatever the LED page adds below them.
    QWidget* pnlLedTools;
    // The seven drawing tools, one down at a time (the pointer at start).
    QButtonGroup* grpLedTools;
    TSpeedButton* btLedMousePointer;
    TSpeedButton* btLedPencil;
    TSpeedButton* btLedLine;
    TSpeedButton* btLedFill;
    TSpeedButton* btLedRectangle;
    TSpeedButton* btLedCircle;
    TSpeedButton* btLedMoveCreateScene;
    TSpeedButton* btLedGetImage;
    QScrollArea* scLedEdit;
};

class TFixtureArea : public QWidget, public TFixtureSelection, private TFixtureAreaWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TFixtureAreaWidgets;
    // The LED page is the area's LED mode and works on its LED controls.
    friend class TLedPage;

public:
    explicit TFixtureArea(QWidget* parent);

    // The list widths as the operator left them (the settings keep them).
    int GroupsWidth() const;
    int OrderWidth() const;
    // Sizes the three columns of the fixture page for a window Width wide; the
    // LED frame list takes the groups' width.
    void SetColumnWidths(int Groups, int Order, int Width);

    void RefreshTexts();

    // --- the fixture selection and what acts on it ----------------------------

    // 0: the strip and the panel act on the fixtures; 1: on the LED editor.
    std::int32_t EditMode = 0;

    // The show whose fixtures and groups the area shows, and the main output
    // processor whose inversions and manual values it reads and writes. Not owned;
    // called once both exist, before the first RefreshDeviceList.
    void Attach(TShow* Show, TProcessOutput* Output);

    // The show's fixture named exactly Name (cut to 255 characters); nullptr when none.
    TDevice* GetDevice(const QString& Name) const override;
    std::vector<TDevice*> GetDevices(const QStringList& Names) const override;
    // Rebuilds the buttons from the show's fixtures; no fixture is selected after.
    void RefreshDeviceList();
    // The P/T marks of every button from the processor's inversions.
    void RefreshPanTilt();
    // The group lists from the show's groups.
    void RefreshGroups();
    // After the selection changed: the functions panel rebuild is asked for, the pad
    // follows a clicked fixture button, and lstDevices shows the order.
    void devicelistOnStateChange(QObject* Sender, bool pRefreshMoveHeadPosition);

    void DeviceListClick();
    void DeviceListDblClick();
    void btZezeDIR1Click();
    void btZezeDIR2Click();
    void btZezeDIR3Click();
    void mnuRemoveGroupClick();
    void mnuArrangeDevicesClick();
    // Invert pan (tilt) of the selected fixtures: the item's check mark flips, then
    // every selected fixture takes it. In LED mode the LED editor zooms instead.
    void mnuInvPanClick();
    void mnuInvTiltClick();
    void lstGroupsClick();
    // The group at Index chosen as by a click; an index past the list does nothing.
    void SelectGroup(int Index);

    // The fixture buttons' selection: the names in selection order, their count,
    // the name at Index; choosing and clearing (Notify: as a click would).
    QStringList SelectedDevicesList() const override;
    int SelectedDevicesCount() const override;
    QString SelectedDeviceName(int Index) const override;
    void SelectDevice(const QString& Name, bool Notify);
    void UnselectAll(bool Notify);
    // While held, selection changes reach no other area; the release reports them once.
    void HoldSelectionChanges();
    void ReleaseSelectionChanges();
    // The buttons cannot be dragged while locked; they take no input while disabled.
    void LockDevices(bool Locked);
    void SetDevicesEnabled(bool Enabled);
    // The fixture whose popup menu was opened last; none before.
    const TDevice* LastPopupDevice() const;

signals:
    void ShowConfigClicked();
    void LocateDeviceClicked();
    // The functions panel's delayed rebuild after a selection change.
    void ProcessRequested();
    // The functions panel's rebuild at the timer's next tick (a change of edit mode).
    void ProcessNextRequested();
    // The main pad's cursor to a pad position, without moving any fixture.
    void PadMoveRequested(std::uint16_t P, std::uint16_t T);
    // Each rebuild names the fixtures anew (the output monitor's channel names).
    void DevicesCleared();
    void DeviceAdded(const TDevice& Device);
    // The LED frames' check against the LED-frame fixtures at each rebuild.
    void LedVerifyStarted();
    void LedFrameVerified(const TDevice& Device);
    void LedVerifyEnded();
    // The strip's commands in LED mode.
    void LedLoadImageRequested();
    void LedGenerateTextRequested();
    void LedPasteRequested();
    void LedZoomRequested(int Step);
    // Fixture mode (false) or LED mode (true) was entered; the pad hides in LED mode.
    void EditModeChanged(bool Led);
    // The programs' or the pad's run state changed: the play buttons show it.
    void RunStateChanged();

public:
    void btEditModeClick();
    void RefreshEditMode();
    // The fixture menu opening: the items match the selected fixtures.
    void popupPopup();

private:
    void connectHandlers();
    void applyInversion(bool Pan);
    void stopPrograms();
    void addGroup(const QString& Name, const QString& Devices);

    TShow* show_ = nullptr;
    TProcessOutput* output_ = nullptr;
    std::function<void(QObject*, bool)> heldNotification_;
};
