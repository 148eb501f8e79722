#pragma once
// The toolbar along the top of the main window: the mode buttons, the show
// commands with their menus, and the interface strip at the right end (status
// light, hardware setup, stand-alone copy, fixture reset).

#include <QWidget>

#include "show/classdevice.h"

class QAction;
class QMenu;
class TFixReset;
class TSpeedButton;
class TStatusLight;

// The toolbar's controls.
struct TMainToolBarWidgets {
    // Mode buttons.
    TSpeedButton* btZezeDIR;
    TSpeedButton* btPlayback;
    // Show commands; Save, Options and Help open their menus below the button.
    QWidget* pnlMainMenu;
    TSpeedButton* btNew;
    TSpeedButton* btOpen;
    TSpeedButton* btSave;
    TSpeedButton* btOptions;
    TSpeedButton* btHelp;
    QMenu* mnuSaveShow;
    QAction* mnuSave;
    QAction* mnuSaveShowAs;
    QMenu* mnuOptions;
    QAction* mnuGeneralOptions;
    QAction* mnuLanguage;
    QMenu* mnuHelp;
    QAction* mnuShowHints;
    QAction* mnuContents;
    QAction* mnuAbout;
    // The interface strip.
    QWidget* pnlInterfaces;
    TStatusLight* pnlInterfaceStatus;
    TSpeedButton* btInterfaces;
    TSpeedButton* btCopySA;
    TSpeedButton* btFixReset;
    QMenu* mnuFixReset;
};

class TMainToolBar : public QWidget, private TMainToolBarWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TMainToolBarWidgets;

public:
    explicit TMainToolBar(QWidget* parent);

    void RefreshTexts();
    // Places the interface strip's controls from its right end; the status light
    // shows only when StatusVisible (interfaces are configured).
    void RefreshInterfacesPanel(bool StatusVisible);
    // The mode buttons show the mode: edit-DMX or playback.
    void ShowMode(bool EditMode);
    // The status light at a refresh: steady green, or blinking while a port fails.
    void ShowInterfaceStatus(bool Error);

    // The mode buttons set down and clicked, as the mode keys do; and the edit-DMX
    // button clicked as by the mouse.
    void PressEditMode();
    void PressPlaybackMode();
    void ClickEditMode();

    // The Help menu's hint switch.
    bool HintsOn() const;
    void SetHintsOn(bool On);
    // New, Open, Save and Options are offered in edit-DMX mode only.
    void SetShowCommandsEnabled(bool Enabled);
    void SetCopySAEnabled(bool Enabled);
    // The fixture reset that drives the strip's button and menu.
    TFixReset* CreateFixReset(QObject* Owner, const TDeviceList& Devices);

signals:
    void EditModeClicked();
    void PlaybackModeClicked();
    void NewClicked();
    void OpenClicked();
    void SaveClicked();
    void SaveAsClicked();
    void LanguageClicked();
    void GeneralOptionsClicked();
    void AboutClicked();
    void InterfacesClicked();
    void CopySAClicked();
    void InterfaceStatusClicked();
    // The Help menu's hint switch changed.
    void HintsToggled(bool On);

private:
    bool statusVisible_ = false;
};
