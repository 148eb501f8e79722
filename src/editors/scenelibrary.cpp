/*
 * Acts on the library program, the show's programs and the output processor through references
 * held for the editor's lifetime. Every lookup goes through Scene, so an empty name always means
 * no scene. Manual values flow into library scenes on create and change and back out through
 * CopyToManual, and Select pushes a scene's channels into the preview values. Rename, Remove,
 * LinkSelectedScenes and InsertIntoSelectedProgram alter the show's programs and may raise the
 * caller's modified flag; Close first compares linked scenes with the library, then updates them
 * and switches the preview off.
 */
#include "editors/scenelibrary.h"

#include "common/dmxutils.h"
#include "common/language.h"

#include <algorithm>
#include <memory>

TSceneLibraryEditor::TSceneLibraryEditor(TPrograms& Programs, TTamorinProgram& SceneLibrary,
                                         TProcessOutput& ProcessOutput, QList<TTamorinProgram*> SelectedPrograms,
                                         QList<TTamorinScene*> SelectedScenes, std::int32_t NewSceneTime,
                                         std::int32_t NewScenePosition, bool* Modified)
    : programs_(Programs), library_(SceneLibrary), output_(ProcessOutput),
      selectedPrograms_(std::move(SelectedPrograms)), selectedScenes_(std::move(SelectedScenes)),
      newSceneTime_(NewSceneTime),
      // The grid's current column is never left of the first scene column.
      newScenePosition_(std::max<std::int32_t>(0, NewScenePosition)), modified_(Modified)
{
    // Null entries are dropped once here, so LinkSelectedScenes can dereference every entry and
    // the one-program test in CanInsertIntoSelectedProgram counts only real programs.
    selectedPrograms_.removeAll(nullptr);
    selectedScenes_.removeAll(nullptr);
}

QStringList TSceneLibraryEditor::SceneNames() const
{
    QStringList names;
    for (const auto& scene : library_.Scenes)
        names.append(scene->LibName);
    // Ties under the case-insensitive order are broken by exact comparison, so the order is fixed:
    // "ABC" sorts before "abc" because 'A' is below 'a'.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

TTamorinScene* TSceneLibraryEditor::Scene(const QString& Name) const
{
    return Name.isEmpty() ? nullptr : library_.GetSceneWithLibName(Name);
}

QStringList TSceneLibraryEditor::Select(const QString& Name)
{
    const TTamorinScene* scene = Scene(Name);
    if (!scene) {
        // Without a scene, the preview is zeroed rather than left showing the previous selection.
        output_.ValuesPreview.fill(0);
        return {};
    }
    output_.ValuesPreview = scene->Channel;
    return programs_.ProgramsUsingLib(Name);
}

bool TSceneLibraryEditor::CanLinkSelectedScenes(const QString& Name) const
{
    return Scene(Name) && !selectedScenes_.isEmpty();
}

bool TSceneLibraryEditor::CanInsertIntoSelectedProgram(const QString& Name) const
{
    return Scene(Name) && selectedPrograms_.size() == 1;
}

QString TSceneLibraryEditor::NewSceneFromManual(const QString& Typed, QString* NewName)
{
    const QString name = Clear(Typed);
    if (name.isEmpty())
        return LErrSceneLibNameNoName;
    if (library_.HasSceneWithLibName(name))
        return LErrSceneLibNameAllreadyExists;
    auto scene = std::make_unique<TTamorinScene>();
    scene->LibName = name;
    scene->Channel = output_.ValuesManual;
    library_.AddScene(std::move(scene));
    if (NewName)
        *NewName = name;
    return {};
}

QString TSceneLibraryEditor::Rename(const QString& OldName, const QString& Typed, QString* NewName)
{
    TTamorinScene* scene = Scene(OldName);
    if (!scene)
        return {};
    const QString name = Clear(Typed);
    if (name.isEmpty())
        return LErrSceneLibNameNoName;
    // Filled with the old name first, so the unchanged-name success and the duplicate error both
    // still report a valid name.
    if (NewName)
        *NewName = OldName;
    if (name == OldName)
        return {};
    if (library_.HasSceneWithLibName(name))
        return LErrSceneLibNameAllreadyExists;
    // The flag is raised only when some program links the old name, and this check runs before the
    // programs are renamed.
    if (!programs_.ProgramsUsingLib(OldName).isEmpty())
        markModified();
    programs_.RenameLibName(OldName, name);
    scene->LibName = name;
    if (NewName)
        *NewName = name;
    return {};
}

void TSceneLibraryEditor::ChangeSceneFromManual(const QString& Name)
{
    if (TTamorinScene* scene = Scene(Name))
        scene->Channel = output_.ValuesManual;
}

void TSceneLibraryEditor::CopyToManual(const QString& Name)
{
    if (const TTamorinScene* scene = Scene(Name))
        output_.ValuesManual = scene->Channel;
}

void TSceneLibraryEditor::Remove(const QString& Name)
{
    const TTamorinScene* scene = Scene(Name);
    if (!scene)
        return;
    if (!programs_.ProgramsUsingLib(Name).isEmpty())
        markModified();
    // The programs are handled while the library scene still exists; only then is it deleted.
    programs_.RemoveLibName(Name, library_);
    library_.DeleteScene(scene);
}

void TSceneLibraryEditor::LinkSelectedScenes(const QString& Name)
{
    if (!CanLinkSelectedScenes(Name))
        return;
    for (TTamorinScene* scene : selectedScenes_) {
        scene->LibName = Name;
        // Only the link and the type change here; the scenes' channel values are left to the
        // library update in Close.
        scene->SceneType = stValue;
    }
    markModified();
}

TTamorinScene* TSceneLibraryEditor::InsertIntoSelectedProgram(const QString& Name)
{
    if (!CanInsertIntoSelectedProgram(Name))
        return nullptr;
    auto scene = std::make_unique<TTamorinScene>();
    // The time and the grid column come from the values taken at construction, the column already
    // clamped to 0 or more.
    scene->SetSceneTime(newSceneTime_);
    scene->LibName = Name;
    TTamorinScene* added = selectedPrograms_.first()->AddSceneAtPosition(std::move(scene), newScenePosition_);
    markModified();
    return added;
}

void TSceneLibraryEditor::SetPreview(bool On) { output_.SetPreview(On); }

void TSceneLibraryEditor::Close(TProgressSink* Progress)
{
    // The comparison must run before UpdateScenesWithLibrary brings linked scenes in line, or the
    // difference it settles could no longer be seen.
    if (linkedValuesDiffer())
        markModified();
    programs_.UpdateScenesWithLibrary(library_, Progress);
    output_.SetPreview(false);
}

void TSceneLibraryEditor::markModified()
{
    if (modified_)
        *modified_ = true;
}

bool TSceneLibraryEditor::linkedValuesDiffer() const
{
    for (const auto& program : programs_.Programs)
        for (const auto& scene : program->Scenes) {
            if (scene->LibName.isEmpty())
                continue;
            const TTamorinScene* libraryScene = library_.GetSceneWithLibName(scene->LibName);
            // A scene that links a name missing from the library is skipped rather than counted as
            // differing.
            if (libraryScene && !(libraryScene->Channel == scene->Channel))
                return true;
        }
    return false;
}
