/*
 * Lets the user tick which other fixtures receive a chosen fixture's scene channel data. Load
 * remembers the show, library and source name and lists the names from DuplicateSceneCandidates,
 * all ticked. DuplicateScene runs Load, the modal dialog and then Apply. Apply looks the source
 * fixture up again, passes it with the ticked names to WizardDuplicateScenes and shows the counts
 * with PMsg.
 */
#include "editors/frshowsetupwizardduplicatescene.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "editors/channellistgui.h"
#include "editors/showsetupwizards.h"
#include "show/showfile.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

TfrmShowSetUpWizardDuplicateScene::TfrmShowSetUpWizardDuplicateScene(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowSetUpWizardDuplicateScene"));
    const TCheckListDialogParts parts = BuildCheckListDialog(this, "lbCopyScenes", LBtWizardDuplicateScenes);
    lbCopyScenes = parts.Caption;
    lst = parts.List;
    btOK = parts.Ok;
    btCancel = parts.Cancel;

    connect(lst, &QListWidget::itemChanged, this, &TfrmShowSetUpWizardDuplicateScene::lstClick);
}

bool TfrmShowSetUpWizardDuplicateScene::Load(TShow& Show, TTamorinProgram* SceneLibrary, const QString& Name)
{
    show_ = &Show;
    library_ = SceneLibrary;
    source_ = Name;
    {
        // Blocked so that lstClick runs once after filling, not once per item.
        const QSignalBlocker block(lst);
        lst->clear();
        // On an unknown name the list is left empty and the caption keeps its previous text.
        if (!GetDevice(Show.Devices, Name))
            return false;
        lbCopyScenes->setText(QString(LCopyScenesTo).replace(QLatin1Char('%'), Name));
        for (const QString& name : DuplicateSceneCandidates(Show.Devices, Name))
            AddCheckItem(lst, name, true);
    }
    // With no candidates the list is empty and OK stays disabled.
    lstClick();
    return true;
}

void TfrmShowSetUpWizardDuplicateScene::DuplicateScene(TShow& Show, TTamorinProgram* SceneLibrary,
                                                       const QString& Name)
{
    if (!Load(Show, SceneLibrary, Name))
        return;
    if (ExecModal(*this) == mrOk)
        Apply();
}

QStringList TfrmShowSetUpWizardDuplicateScene::CheckedNames() const
{
    return TickedItems(lst);
}

void TfrmShowSetUpWizardDuplicateScene::Apply()
{
    // The fixture is found again by name rather than kept as a pointer; with no show or no fixture
    // of that name, nothing is copied or reported.
    const TDevice* source = show_ ? GetDevice(show_->Devices, source_) : nullptr;
    if (!source)
        return;
    const TWizardCounts counts = WizardDuplicateScenes(*show_, library_, *source, CheckedNames());
    PMsg(WizardDuplicateScenesMessage(counts));
}

void TfrmShowSetUpWizardDuplicateScene::lstClick() { btOK->setEnabled(!CheckedNames().isEmpty()); }
