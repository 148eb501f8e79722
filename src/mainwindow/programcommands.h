#pragma once
// What the program and scene commands of the programs panel do to the show: the
// programs, the sequence, the scenes, their marks and names, the filters, play and
// the two faders, and the program clipboard text. The panel gathers the selection
// and refreshes its views; everything here runs without a display. Every change of
// what the show file holds marks the show modified.

#include <QList>
#include <QString>

#include <cstdint>

class TProcessOutput;
class TPrograms;
class TShow;
class TTamorinProgram;
class TTamorinScene;

// The clipboard text of a program begins with this.
extern const QString ProgramClipboardPrefix;
// Whether a clipboard text is a program text: longer than the prefix and beginning with it.
bool IsProgramText(const QString& Text);

enum class TSceneMark { Start, Loop, Stop };

// Which items of the scene menu are offered.
struct TSceneMenuState {
    bool SceneName = false;
    bool SceneCommands = false; // set, remove, the marks, transition, the filter items
    bool AddTransition = false;
    bool MoveLeft = false;
    bool MoveRight = false;
};

class TProgramCommands {
public:
    // Show and Output stay with the caller. Library is the scene library (may be none).
    TProgramCommands(TShow& Show, TProcessOutput& Output, TTamorinProgram* Library);

    TShow& Show;
    TProcessOutput& Output;
    TTamorinProgram* Library;

    TPrograms& Programs() const;
    void MarkModified() const;
    // Programs off and back at their start scenes.
    void StopPrograms() const;

    // --- programs ---------------------------------------------------------------
    // Asks for the name when Name is empty. The new program goes to the end of the
    // sequence with an all-channels filter. None on a cancelled dialog, an empty name
    // or one in use (reported).
    TTamorinProgram* AddProgram(const QString& Name) const;
    // Asks for the new name; the states and the sequence follow. True when renamed.
    bool RenameProgram(const QString& OldName) const;
    bool RemoveProgram(const QString& Name) const;
    bool AddToSequence(const QString& Name) const;
    // Removes the sequence entry at Entry (the grid row), whatever its name.
    bool RemoveFromSequence(int Entry) const;
    // The program as clipboard text; empty when there is no such program.
    QString CopyProgram(const QString& Name) const;
    // A new program from a clipboard text, outside the sequence, under a new name; none
    // when the text is no program or cannot be read.
    TTamorinProgram* PasteProgram(const QString& Text) const;
    // Play count one up or down within 0..999.
    void ChangePlayCount(TTamorinProgram& Program, int Delta) const;

    // --- scenes -------------------------------------------------------------------
    // A new value scene of the processor's values at Position (past the end appends).
    TTamorinScene* AddScene(TTamorinProgram& Program, int Position, std::int32_t SceneTime) const;
    // The processor's values into Scene, or into a new scene appended when Scene is none.
    TTamorinScene* SetScene(TTamorinProgram& Program, TTamorinScene* Scene, std::int32_t SceneTime) const;
    void RemoveScenes(const QList<TTamorinProgram*>& Programs, const QList<TTamorinScene*>& Scenes) const;
    void ToggleTransition(const QList<TTamorinScene*>& Scenes) const;
    // A transition after the one selected value scene of the one selected program.
    TTamorinScene* AddTransition(const QList<TTamorinProgram*>& Programs, const QList<TTamorinScene*>& Scenes,
                                 std::int32_t SceneTime) const;
    // Moves the one selected scene; true when it moved.
    bool MoveScene(const QList<TTamorinProgram*>& Programs, const QList<TTamorinScene*>& Scenes, bool Right) const;
    void MarkScenes(const QList<TTamorinProgram*>& Programs, const QList<TTamorinScene*>& Scenes,
                    TSceneMark Mark) const;
    // Asks for a scene name and gives it to the scenes (linked scenes: to their library scene).
    bool NameScenes(const QList<TTamorinScene*>& Scenes) const;
    void SetSceneTime(const QList<TTamorinScene*>& Scenes, std::int32_t SceneTime) const;
    TSceneMenuState SceneMenuState(const QList<TTamorinProgram*>& Programs, const QList<TTamorinScene*>& Scenes,
                                   bool ShowSceneNames) const;

    // --- filters ------------------------------------------------------------------
    void FilterAll(TTamorinProgram& Program) const;
    void FilterGreaterThan0(TTamorinProgram& Program) const;
    void FilterClear(TTamorinProgram& Program) const;
    // Records the filter's text under the program's name while it is in the sequence.
    void ChangeProgramFilter(const TTamorinProgram& Program) const;

    // --- play ---------------------------------------------------------------------
    // Either button toggles: starts in its mode, or stops whatever runs.
    void Play(bool Continuous) const;
    // Position 0..1000 of the time-factor fader; the label text.
    QString SetTimeFactor(int Position) const;
};
