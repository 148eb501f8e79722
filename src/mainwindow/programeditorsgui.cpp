/*
 * Opens the editor dialogs that the programs panel requests. Each connected request builds a stack
 * dialog owned by Owner, runs it on the show's objects and passes &Show.Modified so its edits mark
 * the show. The channel groups editor is returned as a callable that the filter dialog takes for
 * its groups button.
 */
#include "mainwindow/programeditorsgui.h"

#include "editors/frfilter.h"
#include "editors/frmanagechannelgroups.h"
#include "editors/frprogramssequence.h"
#include "editors/frscenelibrary.h"
#include "mainwindow/frprogramspanel.h"
#include "show/showfile.h"

TChannelGroupsEditor ShowChannelGroupsEditor(TShow& Show, QWidget* Owner)
{
    // The groups handed over are the show's own; the show's overload also marks it.
    return [&Show, Owner](TGroups&) {
        TfrmmanageChannelGroups dialog(Owner);
        dialog.ManageChannelGroups(Show);
    };
}

void ConnectProgramEditors(TProgramsPanel& Panel, TShow& Show, QWidget* Owner)
{
    // Show is captured by reference, so it must outlive these connections; Qt drops each
    // connection when Owner is destroyed.
    QObject::connect(&Panel, &TProgramsPanel::FilterEditRequested, Owner, [&Show, Owner](TTamorinProgram& Program) {
        TfrmFilter dialog(Owner);
        dialog.EditChannelGroups = ShowChannelGroupsEditor(Show, Owner);
        dialog.Edit(Program.Filter, Show.Groups, Show.Devices, &Show.Modified);
    });
    QObject::connect(&Panel, &TProgramsPanel::SequenceEditRequested, Owner, [&Show, Owner](TPrograms& Programs) {
        TfrmProgramsSequence dialog(Owner);
        dialog.EditSequence(Programs, &Show.Modified);
    });
    QObject::connect(&Panel, &TProgramsPanel::SceneLibraryRequested, Owner, [&Show, Owner](const TSceneLibraryCall& Call) {
        // A call missing its programs, library or output opens no dialog.
        if (!Call.Programs || !Call.SceneLibrary || !Call.ProcessOutput)
            return;
        TfrmSceneLibrary dialog(Owner);
        dialog.Execute(*Call.Programs, *Call.SceneLibrary, *Call.ProcessOutput, Call.SelectedPrograms,
                       Call.SelectedScenes, Call.NewSceneTime, Call.NewScenePosition, &Show.Modified);
    });
}
