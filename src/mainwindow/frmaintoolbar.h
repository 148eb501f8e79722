#pragma once
// The toolbar along the top of the main window: the mode buttons, the show
// commands with their menus, and the interface strip at the right end (status
// light, hardware setup, stand-alone copy, fixture reset).

#include <QWidget>

class QAction;
class QMenu;
class TSpeedButton;
class TStatusLight;

class TMainToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TMainToolBar(QWidget* parent);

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

    void RefreshTexts();
    // Places the interface strip's controls from its right end; the status light
    // shows only when StatusVisible (interfaces are configured).
    void RefreshInterfacesPanel(bool StatusVisible);
    // The mode buttons show the mode: edit-DMX or playback.
    void ShowMode(bool EditMode);
    // The status light at a refresh: steady green, or blinking while a port fails.
    void ShowInterfaceStatus(bool Error);

    // The mode buttons set down and clicked, as the mode keys do.
    void PressEditMode();
    void PressPlaybackMode();

private:
    bool statusVisible_ = false;
};
