#pragma once
// The scene library window: named scenes made from and copied to the manual values,
// previewed on the output, renamed, removed and linked into the programs of the
// scene grid. Linked program scenes take the library values when it closes.

#include "editors/scenelibrary.h"

#include <QDialog>
#include <QList>

#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TBitBtn;

class TfrmSceneLibrary : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSceneLibrary(QWidget* parent = nullptr);
    ~TfrmSceneLibrary() override;

    // Runs the library modally over the show's programs, the library program and the
    // main output processor. SelectedPrograms and SelectedScenes are the scene grid's
    // selection, NewSceneTime the scene-time fader (ticks) and NewScenePosition the
    // current grid column less 3. On close the linked scenes take the library values
    // (with a progress window) and the preview ends. Modified (may be none) is set
    // when the show's programs change.
    void Execute(TPrograms& Programs, TTamorinProgram& SceneLibrary, TProcessOutput& ProcessOutput,
                 const QList<TTamorinProgram*>& SelectedPrograms, const QList<TTamorinScene*>& SelectedScenes,
                 std::int32_t NewSceneTime, std::int32_t NewScenePosition, bool* Modified = nullptr);
    // What Execute does before the window is shown, and after it closed.
    void Load(TPrograms& Programs, TTamorinProgram& SceneLibrary, TProcessOutput& ProcessOutput,
              const QList<TTamorinProgram*>& SelectedPrograms, const QList<TTamorinScene*>& SelectedScenes,
              std::int32_t NewSceneTime, std::int32_t NewScenePosition, bool* Modified = nullptr);
    void Closed();

    QLabel* lbScenes;
    QListWidget* lstScenes;
    QLabel* lbScenesPrograms;
    QListWidget* lstPrograms;
    QPushButton* btEditSceneName;
    QPushButton* btRemoveScene;
    TBitBtn* btNewSceneFromManual;
    QLabel* lbNewSceneFromManual;
    TBitBtn* btChangeSceneFromManual;
    QLabel* lbChangeSceneFromManual;
    TBitBtn* btCopyToManual;
    QLabel* lbCopyToManual;
    TBitBtn* btChangeSceneInProgram;
    QLabel* lbChangeSceneInProgram;
    TBitBtn* btInsertSceneInProgram;
    QLabel* lbInsertSceneInProgram;
    QCheckBox* ckPreview;
    QPushButton* btOk;

    // The library name of the selected scene; empty when none is selected.
    QString SelectedName() const;

    void RefreshScenesList();
    void lstScenesClick();
    void btNewSceneFromManualClick();
    void btChangeSceneFromManualClick();
    void btCopyToManualClick();
    void btEditSceneNameClick();
    void btRemoveSceneClick();
    void btChangeSceneInProgramClick();
    void btInsertSceneInProgramClick();
    void ckPreviewClick();

private:
    void fillScenes(const QString& Selected);

    std::unique_ptr<TSceneLibraryEditor> editor_;
};
