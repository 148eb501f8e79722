/*
 * Dialog front end over a TSceneLibraryEditor, which holds the programs, scene library and process
 * output passed to Load and performs the edits. This code shows that editor's state and forwards
 * button presses to it. Load creates a new editor and fills the scene list. Execute runs the
 * dialog modally and then Closed lets the editor close behind a progress window and unchecks
 * preview without signalling. The selected scene name drives everything: lstScenesClick enables
 * commands from it and lists the programs editor_->Select returns for it, while fillScenes
 * rebuilds the list and restores a selection by exact name.
 */
#include "editors/frscenelibrary.h"
#include "show/progresswindowgui.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/frprogress.h"
#include "common/language.h"
#include "common/reporter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TfrmSceneLibrary::TfrmSceneLibrary(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSceneLibrary"));
    lbScenes = NewNamed<QLabel>(this, "lbScenes");
    lstScenes = NewNamed<QListWidget>(this, "lstScenes");
    lbScenesPrograms = NewNamed<QLabel>(this, "lbScenesPrograms");
    lstPrograms = NewNamed<QListWidget>(this, "lstPrograms");
    btEditSceneName = NewNamed<QPushButton>(this, "btEditSceneName");
    btRemoveScene = NewNamed<QPushButton>(this, "btRemoveScene");
    btNewSceneFromManual = NewNamed<TBitBtn>(this, "btNewSceneFromManual");
    lbNewSceneFromManual = NewNamed<QLabel>(this, "lbNewSceneFromManual");
    btChangeSceneFromManual = NewNamed<TBitBtn>(this, "btChangeSceneFromManual");
    lbChangeSceneFromManual = NewNamed<QLabel>(this, "lbChangeSceneFromManual");
    btCopyToManual = NewNamed<TBitBtn>(this, "btCopyToManual");
    lbCopyToManual = NewNamed<QLabel>(this, "lbCopyToManual");
    btChangeSceneInProgram = NewNamed<TBitBtn>(this, "btChangeSceneInProgram");
    lbChangeSceneInProgram = NewNamed<QLabel>(this, "lbChangeSceneInProgram");
    btInsertSceneInProgram = NewNamed<TBitBtn>(this, "btInsertSceneInProgram");
    lbInsertSceneInProgram = NewNamed<QLabel>(this, "lbInsertSceneInProgram");
    ckPreview = NewNamed<QCheckBox>(this, "ckPreview");
    btOk = NewNamed<QPushButton>(this, "btOk");

    // Single selection means the first selected item in SelectedName is the only one.
    lstScenes->setSelectionMode(QAbstractItemView::SingleSelection);
    // The programs list is display only and is refilled on every scene selection.
    lstPrograms->setSelectionMode(QAbstractItemView::NoSelection);
    lstPrograms->setBackgroundRole(QPalette::Button);
    lstPrograms->viewport()->setBackgroundRole(QPalette::Button);
    // The casts give the initializer list one element type. Turning autoDefault off leaves Enter
    // to btOk alone.
    for (QPushButton* b : {static_cast<QPushButton*>(btEditSceneName), static_cast<QPushButton*>(btRemoveScene),
                           static_cast<QPushButton*>(btNewSceneFromManual),
                           static_cast<QPushButton*>(btChangeSceneFromManual), static_cast<QPushButton*>(btCopyToManual),
                           static_cast<QPushButton*>(btChangeSceneInProgram),
                           static_cast<QPushButton*>(btInsertSceneInProgram)})
        b->setAutoDefault(false);
    btOk->setDefault(true);
    const QStyle* style = QApplication::style();
    btNewSceneFromManual->setIcon(style->standardIcon(QStyle::SP_FileDialogNewFolder));
    btChangeSceneFromManual->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    btCopyToManual->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    btChangeSceneInProgram->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    btInsertSceneInProgram->setIcon(style->standardIcon(QStyle::SP_ArrowRight));

    auto* left = new QVBoxLayout;
    left->addWidget(lbScenes);
    left->addWidget(lstScenes, 2);
    auto* nameButtons = new QHBoxLayout;
    nameButtons->addWidget(btEditSceneName);
    nameButtons->addWidget(btRemoveScene);
    left->addLayout(nameButtons);
    left->addWidget(lbScenesPrograms);
    left->addWidget(lstPrograms, 1);
    auto* commands = new QGridLayout;
    const std::pair<TBitBtn*, QLabel*> rows[] = {
        {btNewSceneFromManual, lbNewSceneFromManual},     {btChangeSceneFromManual, lbChangeSceneFromManual},
        {btCopyToManual, lbCopyToManual},                 {btChangeSceneInProgram, lbChangeSceneInProgram},
        {btInsertSceneInProgram, lbInsertSceneInProgram},
    };
    int row = 0;
    for (const auto& [button, label] : rows) {
        button->setMinimumSize(40, 40);
        // A buddy lets a mnemonic in the label's text move focus to its button.
        label->setBuddy(button);
        commands->addWidget(button, row, 0);
        commands->addWidget(label, row, 1);
        ++row;
    }
    // The preview check comes after the command rows, then a stretch row, then OK at the bottom
    // right.
    commands->addWidget(ckPreview, row++, 0, 1, 2);
    commands->setRowStretch(row++, 1);
    commands->addWidget(btOk, row, 1, Qt::AlignRight);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(commands);
    resize(600, 480);

    // FormCreate.
    setWindowTitle(LFrSceneLibraryCaption);
    lbScenes->setText(LFrSceneLibraryLbScenes);
    lbScenesPrograms->setText(LFrSceneLibraryLbScenesPrograms);
    btEditSceneName->setText(LFrSceneLibraryBtEditSceneName);
    btRemoveScene->setText(LFrSceneLibraryBtRemoveScene);
    lbNewSceneFromManual->setText(LFrSceneLibraryBtNewSceneFromManual);
    lbChangeSceneFromManual->setText(LFrSceneLibraryBtChangeSceneFromManual);
    lbCopyToManual->setText(LFrSceneLibraryBtCopyToManual);
    lbChangeSceneInProgram->setText(LFrSceneLibraryBtChangeSceneInProgram);
    lbInsertSceneInProgram->setText(LFrSceneLibraryBtInsertSceneInProgram);
    ckPreview->setText(LFrSceneLibraryCkPreview);
    btOk->setText(LOk);
    PutAccelInForm(this);
    // With no editor yet, this disables every scene command and leaves the programs list empty.
    lstScenesClick();

    connect(lstScenes, &QListWidget::itemSelectionChanged, this, &TfrmSceneLibrary::lstScenesClick);
    connect(btEditSceneName, &QPushButton::clicked, this, &TfrmSceneLibrary::btEditSceneNameClick);
    connect(btRemoveScene, &QPushButton::clicked, this, &TfrmSceneLibrary::btRemoveSceneClick);
    connect(btNewSceneFromManual, &QPushButton::clicked, this, &TfrmSceneLibrary::btNewSceneFromManualClick);
    connect(btChangeSceneFromManual, &QPushButton::clicked, this, &TfrmSceneLibrary::btChangeSceneFromManualClick);
    connect(btCopyToManual, &QPushButton::clicked, this, &TfrmSceneLibrary::btCopyToManualClick);
    connect(btChangeSceneInProgram, &QPushButton::clicked, this, &TfrmSceneLibrary::btChangeSceneInProgramClick);
    connect(btInsertSceneInProgram, &QPushButton::clicked, this, &TfrmSceneLibrary::btInsertSceneInProgramClick);
    connect(ckPreview, &QCheckBox::toggled, this, &TfrmSceneLibrary::ckPreviewClick);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmSceneLibrary::~TfrmSceneLibrary() = default;

void TfrmSceneLibrary::Load(TPrograms& Programs, TTamorinProgram& SceneLibrary, TProcessOutput& ProcessOutput,
                            const QList<TTamorinProgram*>& SelectedPrograms,
                            const QList<TTamorinScene*>& SelectedScenes, std::int32_t NewSceneTime,
                            std::int32_t NewScenePosition, bool* Modified)
{
    // Each Load replaces the previous editor, and the unique_ptr destroys the old one.
    editor_ = std::make_unique<TSceneLibraryEditor>(Programs, SceneLibrary, ProcessOutput, SelectedPrograms,
                                                    SelectedScenes, NewSceneTime, NewScenePosition, Modified);
    // The previously selected name is kept if the new editor still has a scene with that name.
    RefreshScenesList();
}

void TfrmSceneLibrary::Execute(TPrograms& Programs, TTamorinProgram& SceneLibrary, TProcessOutput& ProcessOutput,
                               const QList<TTamorinProgram*>& SelectedPrograms,
                               const QList<TTamorinScene*>& SelectedScenes, std::int32_t NewSceneTime,
                               std::int32_t NewScenePosition, bool* Modified)
{
    Load(Programs, SceneLibrary, ProcessOutput, SelectedPrograms, SelectedScenes, NewSceneTime, NewScenePosition,
         Modified);
    ExecModal(*this);
    // Runs however the dialog was closed.
    Closed();
}

void TfrmSceneLibrary::Closed()
{
    // Does nothing if Load never ran.
    if (!editor_)
        return;
    TProgressWindow progress(parentWidget());
    editor_->Close(&progress);
    // The blocker keeps unchecking from reaching ckPreviewClick and the editor.
    const QSignalBlocker block(ckPreview);
    ckPreview->setChecked(false);
}

QString TfrmSceneLibrary::SelectedName() const
{
    const QList<QListWidgetItem*> selected = lstScenes->selectedItems();
    // An empty name means no selection, and every caller treats it that way.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TfrmSceneLibrary::fillScenes(const QString& Selected)
{
    {
        // Signals are blocked so that clearing and re-selecting don't run lstScenesClick
        // repeatedly. It runs once after the block.
        const QSignalBlocker block(lstScenes);
        lstScenes->clear();
        if (editor_)
            lstScenes->addItems(editor_->SceneNames());
        if (!Selected.isEmpty()) {
            // The match is exact and case-sensitive, so "Intro" does not select "intro".
            const QList<QListWidgetItem*> found = lstScenes->findItems(Selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (!found.isEmpty()) {
                // Both current and selected are set, because SelectedName reads the selection.
                lstScenes->setCurrentItem(found.first());
                found.first()->setSelected(true);
            }
        }
    }
    lstScenesClick();
}

void TfrmSceneLibrary::RefreshScenesList() { fillScenes(SelectedName()); }

void TfrmSceneLibrary::lstScenesClick()
{
    const QString name = SelectedName();
    const bool selected = editor_ && !name.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{btEditSceneName, btRemoveScene, btChangeSceneFromManual,
                                                      lbChangeSceneFromManual, btCopyToManual, lbCopyToManual})
        w->setEnabled(selected);
    // Link and insert are enabled only when the editor says they apply to this scene.
    const bool canLink = selected && editor_->CanLinkSelectedScenes(name);
    const bool canInsert = selected && editor_->CanInsertIntoSelectedProgram(name);
    btChangeSceneInProgram->setEnabled(canLink);
    lbChangeSceneInProgram->setEnabled(canLink);
    btInsertSceneInProgram->setEnabled(canInsert);
    lbInsertSceneInProgram->setEnabled(canInsert);
    lstPrograms->clear();
    if (!editor_)
        return;
    // Also called with an empty name, so the editor is told that nothing is selected.
    QStringList programs = editor_->Select(name);
    // Sorting ignores case and is stable. The list "b", "A", "a" becomes "A", "a", "b", with A and
    // a kept in their original order.
    std::stable_sort(programs.begin(), programs.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    lstPrograms->addItems(programs);
}

void TfrmSceneLibrary::btNewSceneFromManualClick()
{
    if (!editor_)
        return;
    QString value;
    if (AskInput(LAddSceneLibrary, LSceneLibraryName, value) != mrOk)
        return;
    // An empty error string means the scene was created.
    const QString error = editor_->NewSceneFromManual(value);
    if (!error.isEmpty()) {
        PErr(error);
        return;
    }
    // The previous selection is kept; the new scene is not selected.
    RefreshScenesList();
}

void TfrmSceneLibrary::btChangeSceneFromManualClick()
{
    if (!editor_)
        return;
    editor_->ChangeSceneFromManual(SelectedName());
    // The preview shows the scene as it is now.
    lstScenesClick();
}

void TfrmSceneLibrary::btCopyToManualClick()
{
    // The scene list is unchanged, so nothing is refreshed.
    if (editor_)
        editor_->CopyToManual(SelectedName());
}

void TfrmSceneLibrary::btEditSceneNameClick()
{
    const QString name = SelectedName();
    if (!editor_ || name.isEmpty())
        return;
    QString value = name;
    if (AskInput(LRenameSceneLibrary, LSceneLibraryName, value) != mrOk)
        return;
    QString newName;
    // The editor returns the name it actually stored through newName.
    const QString error = editor_->Rename(name, value, &newName);
    if (!error.isEmpty()) {
        PErr(error);
        return;
    }
    // The renamed scene stays the selected one.
    fillScenes(newName);
}

void TfrmSceneLibrary::btRemoveSceneClick()
{
    if (!editor_)
        return;
    editor_->Remove(SelectedName());
    // The removed name is no longer found, so nothing is selected and the scene commands are
    // disabled.
    RefreshScenesList();
}

void TfrmSceneLibrary::btChangeSceneInProgramClick()
{
    if (!editor_)
        return;
    editor_->LinkSelectedScenes(SelectedName());
    // The selected scene's links changed, so the enables and program list are recomputed.
    lstScenesClick();
}

void TfrmSceneLibrary::btInsertSceneInProgramClick()
{
    if (!editor_)
        return;
    editor_->InsertIntoSelectedProgram(SelectedName());
    // Recomputed for the same reason, after the insertion.
    lstScenesClick();
}

void TfrmSceneLibrary::ckPreviewClick()
{
    // Forwards the check state both ways, on and off.
    if (editor_)
        editor_->SetPreview(ckPreview->isChecked());
}
