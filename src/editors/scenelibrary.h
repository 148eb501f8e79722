#pragma once
// The scene library's commands, apart from its window: named value scenes kept in a
// program of their own, copied from and to the manual values of the main output
// processor, previewed through it, and linked by name into the show's programs,
// whose linked scenes take the library values when the library closes.

#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class TSceneLibraryEditor {
public:
    // The grid selection is the caller's and only read; Modified (may be none) is
    // set when the show's programs change.
    TSceneLibraryEditor(TPrograms& Programs, TTamorinProgram& SceneLibrary, TProcessOutput& ProcessOutput,
                        QList<TTamorinProgram*> SelectedPrograms, QList<TTamorinScene*> SelectedScenes,
                        std::int32_t NewSceneTime, std::int32_t NewScenePosition, bool* Modified = nullptr);

    // The library names, sorted ignoring letter case.
    QStringList SceneNames() const;
    TTamorinScene* Scene(const QString& Name) const;

    // Selecting a scene (none: the empty name) loads its values as the preview
    // values, zero without one; the result is the programs that link it.
    QStringList Select(const QString& Name);

    bool CanLinkSelectedScenes(const QString& Name) const;
    bool CanInsertIntoSelectedProgram(const QString& Name) const;

    // Both give the error to report, or the empty text when done; a name that
    // Clear leaves unchanged on rename does nothing. NewName gets the name used.
    QString NewSceneFromManual(const QString& Typed, QString* NewName = nullptr);
    QString Rename(const QString& OldName, const QString& Typed, QString* NewName = nullptr);
    void ChangeSceneFromManual(const QString& Name);
    void CopyToManual(const QString& Name);
    // Linked program scenes keep the library values and lose the link.
    void Remove(const QString& Name);
    // Every selected grid scene becomes a value scene linked to Name.
    void LinkSelectedScenes(const QString& Name);
    // A new scene linked to Name in the one selected program, at the grid position.
    TTamorinScene* InsertIntoSelectedProgram(const QString& Name);

    void SetPreview(bool On);
    // Brings the linked program scenes in line with the library and ends the preview.
    void Close(TProgressSink* Progress);

private:
    void markModified();
    bool linkedValuesDiffer() const;

    TPrograms& programs_;
    TTamorinProgram& library_;
    TProcessOutput& output_;
    QList<TTamorinProgram*> selectedPrograms_;
    QList<TTamorinScene*> selectedScenes_;
    std::int32_t newSceneTime_;
    std::int32_t newScenePosition_;
    bool* modified_;
};
