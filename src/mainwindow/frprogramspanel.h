#pragma once
// The programs area under the fixture area (edit-DMX mode): the list of programs
// outside the sequence, the program and filter buttons, the scene grid, the
// play and scene buttons with the time-factor and scene-time faders, and the
// program, scene and filter popup menus.

#include "mainwindow/programcommands.h"

#include "mainwindow/fixtureselection.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSlider;
class QSplitter;
class TEngine;
class TProgramGrid;
class TProgramSceneGrid;
class TSpeedButton;

// What the scene library dialog is opened with.
struct TSceneLibraryCall {
    TPrograms* Programs = nullptr;
    TTamorinProgram* SceneLibrary = nullptr;
    TProcessOutput* ProcessOutput = nullptr;
    QList<TTamorinProgram*> SelectedPrograms;
    QList<TTamorinScene*> SelectedScenes;
    std::int32_t NewSceneTime = 0;
    std::int32_t NewScenePosition = 0;
};

// The programs area's controls.
struct TProgramsPanelWidgets {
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
    TProgramSceneGrid* programscene;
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
    QLabel* lbTimeFactor;
    TSpeedButton* btFadeSceneTime;
    QSlider* fadeSceneTime;
    QLabel* lbSceneTime;
    // The grid's program-name popup.
    QMenu* popupprogram;
    QAction* mnuAddProgram;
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
    // The program list's popup.
    QMenu* popuplistprogram;
    QAction* mnuRenameProgram;
    QAction* mnuDeleteProgram;
    QAction* mnuCopyProgram;
    QAction* mnuPasteProgram;
    QAction* mnuAddProgramToScene;
    // The filter popup.
    QMenu* popupFilter;
    QAction* mnuFilterAll;
    QAction* mnuFilterGreaterThan0;
    QAction* mnuFilterClear;
    QAction* mnuFilterEdit;
};

class TProgramsPanel : public QWidget, public TProgramMaker, private TProgramsPanelWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TProgramsPanelWidgets;

public:
    explicit TProgramsPanel(QWidget* parent);

    // The program list's width as the operator left it (the settings keep it).
    int ListWidth() const;
    void SetListWidth(int ListWidth, int Width);

    void RefreshTexts();

    // The show, the engine (its main output processor, its scene-change report) and
    // the scene library the panel works on; none of them owned. Refreshes the views.
    void Bind(TShow* Show, TEngine* Engine, TTamorinProgram* SceneLibrary);

    // Hints on application-wide (the Help menu's switch); on until told.
    void SetHintsOn(bool On) { hintsOn_ = On; }

    // --- views ------------------------------------------------------------------
    void RefreshProgramList();
    void RefreshGridColWidth();
    void RefreshScenesList();
    void RefreshProgramFilters();
    void RefreshProgramFilterDescription(const TTamorinProgram& Program);
    void SelectProgram(const QString& Name);
    QList<TTamorinProgram*> SelectedPrograms() const;
    QList<TTamorinScene*> SelectedScenes() const;
    int CountSelectedScenes() const;
    void LoadScene(const TTamorinScene* Scene);
    void RefreshPlayButton();
    // The programs run (not continuously) or stop, as an action code asks.
    void RunPrograms(bool On);
    // The time-factor fader by the fader rule, and a step of it (at an end its
    // handler still runs once).
    void SetTimeFactor(std::int32_t Value);
    void StepTimeFactor(int Step);
    // The time-factor fader's position, and the fader put at Position (held to its
    // range); the position it took.
    std::int32_t TimeFactorPosition() const;
    std::int32_t MoveTimeFactor(std::int32_t Position);
    // The scene-time fader's position.
    std::int32_t SceneTimePosition() const;
    void SetSceneTimePosition(std::int32_t Position);

signals:
    // The programs' or the pad's run state changed: the play buttons show it.
    void RunStateChanged();
    // The editors the panel's commands open, on what they edit (the main window
    // connects the dialogs).
    void FilterEditRequested(TTamorinProgram& Program);
    void SequenceEditRequested(TPrograms& Programs);
    void SceneLibraryRequested(const TSceneLibraryCall& Call);

public:
    // The buttons clicked as by the mouse; continuous play only while enabled.
    void PressPlay();
    void PressPlayContinuous();
    void PressSceneSet();
    void PressSceneAdd();
    void PressProgramSequence();
    void PressProgramAdd();
    // The program of the grid's current row; none when the row names no program.
    TTamorinProgram* CurrentProgram() const;
    // The program selected in the list box; none when nothing is selected.
    TTamorinProgram* ListProgram() const;
    TProgramGrid* Grid() const;
    TProgramCommands* Commands() const { return commands_.get(); }

    // --- commands -----------------------------------------------------------------
    TTamorinProgram* AddProgram(const QString& ProgName) override;
    void btProgramAddClick();
    void btProgramRenameClick();
    void btProgramRemoveClick();
    void btProgramSequenceClick();
    void btAddProgramToSceneClick();
    void btRemoveProgramFromSceneClick();
    void mnuCopyProgramClick();
    void mnuPasteProgramClick();
    void popuplistprogramPopup();
    void btSceneAddClick();
    void btSceneSetClick();
    void btSceneRemoveClick();
    void btSceneTransitionClick();
    void mnuSceneAddTransitionClick();
    void btMoveLeftClick();
    void btMoveRightClick();
    void btSceneStartClick();
    void btSceneLoopClick();
    void btSceneStopClick();
    void mnuSceneNameClick();
    void mnuShowSceneNamesClick();
    void popupscenePopup();
    void mnuFilterAllClick();
    void mnuFilterGreaterThan0Click();
    void mnuFilterEditClick();
    void mnuFilterClearClick();
    void EditProgramFilter(TTamorinProgram& Program);
    void ChangeProgramFilter(const TTamorinProgram& Program);
    void btPlayClick();
    void btPlayContinuousClick();
    void btSceneLibClick();
    void fadeTimeFactorChange();
    void fadeSceneTimeChange();
    // The grid's mouse and keys.
    void programsceneMouseDown(int Row, int Col, Qt::MouseButton Button, const QPoint& GlobalPos);
    void programsceneMouseMove(int Col);
    void programsceneKeyDown(int Delta);

private:
    // Play or continuous play, then the grid and the play buttons follow.
    void play(bool Continuous);
    void connectCommands();
    void stopPrograms();
    void moveScene(bool Right);
    void markScenes(TSceneMark Mark);
    void filterCommand(const std::function<void(TTamorinProgram&)>& Change);

    TShow* show_ = nullptr;
    TEngine* engine_ = nullptr;
    TTamorinProgram* library_ = nullptr;
    std::unique_ptr<TProgramCommands> commands_;
    int lastHintColumn_ = -1;
    bool hintsOn_ = true;
};
