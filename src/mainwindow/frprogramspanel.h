#pragma once
// The programs area under the fixture area (edit-DMX mode): the list of programs
// outside the sequence, the program and filter buttons, the scene grid, the
// play and scene buttons with the time-factor and scene-time faders, and the
// program, scene and filter popup menus.

#include <QWidget>

class QAction;
class QListWidget;
class QMenu;
class QSlider;
class QSplitter;
class QTableWidget;
class TSpeedButton;

class TProgramsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TProgramsPanel(QWidget* parent);

    QSplitter* splitPrograms;
    QListWidget* lstPrograms;
    QWidget* pnlProgramGrid;
    QWidget* pnlProgramButtons;
    TSpeedButton* btProgramAdd;
    TSpeedButton* btProgramRemove;
    TSpeedButton* btProgramRename;
    TSpeedButton* btProgramSequence;
    TSpeedButton* btAddProgramToScene;
    TSpeedButton* btRemoveProgramFromScene;
    TSpeedButton* btFilterAll;
    TSpeedButton* btFilterGreaterThan0;
    TSpeedButton* btFilterClear;
    TSpeedButton* btFilterEdit;
    QTableWidget* programscene;
    QWidget* pnlProgramControl;
    TSpeedButton* btPlay;
    TSpeedButton* btPlayContinuous;
    TSpeedButton* btSceneAdd;
    TSpeedButton* btSceneSet;
    TSpeedButton* btSceneRemove;
    TSpeedButton* btSceneTransition;
    TSpeedButton* btMoveLeft;
    TSpeedButton* btMoveRight;
    TSpeedButton* btSceneLib;
    TSpeedButton* btFadeTimeFactor;
    QSlider* fadeTimeFactor;
    TSpeedButton* btFadeSceneTime;
    QSlider* fadeSceneTime;

    // The program list's popup.
    QMenu* popupprogram;
    QAction* mnuAddProgram;
    QAction* mnuRenameProgram;
    QAction* mnuDeleteProgram;
    QAction* mnuCopyProgram;
    QAction* mnuPasteProgram;
    QAction* mnuProgramsSequence;
    QAction* mnuProgramFilterAll;
    QAction* mnuProgramFilterGreaterThan0;
    QAction* mnuProgramFilterClear;
    QAction* mnuProgramFilterEdit;
    // The scene grid's popup.
    QMenu* popupscene;
    QAction* mnuAddProgram1;
    QAction* mnuMarkStartScene;
    QAction* mnuMarkStopScene;
    QAction* mnuMarkLoopScene;
    QAction* mnuSceneAdd;
    QAction* mnuSceneSet;
    QAction* mnuSceneRemove;
    QAction* mnuSceneName;
    QAction* mnuShowSceneNames;
    QAction* mnuSceneAddTransition;
    QAction* mnuSceneTransition;
    QAction* mnuAddProgramToScene1;
    QAction* mnuRemoveProgramFromScene;
    QAction* mnuMoveSceneRight;
    QAction* mnuMoveSceneLeft;
    QAction* mnuSceneFilterAll;
    QAction* mnuSceneFilterGreaterThan0;
    QAction* mnuSceneFilterClear;
    QAction* mnuSceneFilterEdit;
    // The filter popup.
    QMenu* popupFilter;
    QAction* mnuFilterAll;
    QAction* mnuFilterGreaterThan0;
    QAction* mnuFilterClear;
    QAction* mnuFilterEdit;

    // The program list's width as the operator left it (the settings keep it).
    int ListWidth() const;
    void SetListWidth(int ListWidth, int Width);

    void RefreshTexts();
};
