#include "mainwindow/frprogramspanel.h"

#include "common/language.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/panellabels.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Until the program commands arrive, a button shows its name without "bt", in lower case.
TSpeedButton* placeholderButton(QWidget* parent, const char* name)
{
    return NewSpeedButton(parent, name, QString::fromLatin1(name + 2).toLower());
}

} // namespace

TProgramsPanel::TProgramsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPrograms"));
    auto* l = NewHBox(this, 2);
    splitPrograms = NewNamed<QSplitter>(this, "splitPrograms");
    splitPrograms->setChildrenCollapsible(false);
    lstPrograms = NewNamed<QListWidget>(splitPrograms, "lstPrograms");
    splitPrograms->addWidget(lstPrograms);
    pnlProgramGrid = NewPanel(splitPrograms, "pnlProgramGrid");
    auto* gl = NewHBox(pnlProgramGrid, 2);

    pnlProgramButtons = NewPanel(pnlProgramGrid, "pnlProgramButtons");
    auto* pb = NewVBox(pnlProgramButtons);
    btProgramAdd = placeholderButton(pnlProgramButtons, "btProgramAdd");
    btProgramRemove = placeholderButton(pnlProgramButtons, "btProgramRemove");
    btProgramRename = placeholderButton(pnlProgramButtons, "btProgramRename");
    btProgramSequence = placeholderButton(pnlProgramButtons, "btProgramSequence");
    btAddProgramToScene = placeholderButton(pnlProgramButtons, "btAddProgramToScene");
    btRemoveProgramFromScene = placeholderButton(pnlProgramButtons, "btRemoveProgramFromScene");
    btFilterAll = placeholderButton(pnlProgramButtons, "btFilterAll");
    btFilterGreaterThan0 = placeholderButton(pnlProgramButtons, "btFilterGreaterThan0");
    btFilterClear = placeholderButton(pnlProgramButtons, "btFilterClear");
    btFilterEdit = placeholderButton(pnlProgramButtons, "btFilterEdit");
    for (auto* b : {btProgramAdd, btProgramRemove, btProgramRename, btProgramSequence, btAddProgramToScene,
                    btRemoveProgramFromScene, btFilterAll, btFilterGreaterThan0, btFilterClear, btFilterEdit})
        pb->addWidget(b);
    pb->addStretch(1);
    gl->addWidget(pnlProgramButtons);

    programscene = NewNamed<QTableWidget>(pnlProgramGrid, "programscene");
    gl->addWidget(programscene, 1);

    pnlProgramControl = NewPanel(pnlProgramGrid, "pnlProgramControl");
    auto* cl = NewVBox(pnlProgramControl);
    btPlay = NewSpeedButton(pnlProgramControl, "btPlay", QStringLiteral("<-"));
    btPlayContinuous = NewSpeedButton(pnlProgramControl, "btPlayContinuous", QStringLiteral("<>"));
    btSceneAdd = placeholderButton(pnlProgramControl, "btSceneAdd");
    btSceneSet = placeholderButton(pnlProgramControl, "btSceneSet");
    btSceneRemove = placeholderButton(pnlProgramControl, "btSceneRemove");
    btSceneTransition = placeholderButton(pnlProgramControl, "btSceneTransition");
    btMoveLeft = placeholderButton(pnlProgramControl, "btMoveLeft");
    btMoveRight = placeholderButton(pnlProgramControl, "btMoveRight");
    btSceneLib = placeholderButton(pnlProgramControl, "btSceneLib");
    for (auto* b : {btPlay, btPlayContinuous, btSceneAdd, btSceneSet, btSceneRemove, btSceneTransition, btMoveLeft,
                    btMoveRight, btSceneLib})
        cl->addWidget(b);
    auto* faders = NewPanel(pnlProgramControl, "pnlProgramFaders");
    auto* fl = NewHBox(faders);
    auto* tf = NewPanel(faders, "pnlTimeFactor");
    auto* tfl = NewVBox(tf);
    btFadeTimeFactor = NewSpeedButton(tf, "btFadeTimeFactor", QStringLiteral("TF"));
    fadeTimeFactor = NewTrackBar(tf, "fadeTimeFactor", 0, 1000, 100);
    tfl->addWidget(btFadeTimeFactor);
    tfl->addWidget(fadeTimeFactor, 1);
    auto* st = NewPanel(faders, "pnlSceneTime");
    auto* stl = NewVBox(st);
    btFadeSceneTime = NewSpeedButton(st, "btFadeSceneTime", QStringLiteral("ST"));
    fadeSceneTime = NewTrackBar(st, "fadeSceneTime", 1, 6000, 100);
    stl->addWidget(btFadeSceneTime);
    stl->addWidget(fadeSceneTime, 1);
    fl->addWidget(tf);
    fl->addWidget(st);
    cl->addWidget(faders, 1);
    gl->addWidget(pnlProgramControl);

    splitPrograms->addWidget(pnlProgramGrid);
    splitPrograms->setStretchFactor(0, 0);
    splitPrograms->setStretchFactor(1, 1);
    splitPrograms->setSizes({120, 500});
    l->addWidget(splitPrograms);

    popupprogram = NewMenu(this, "popupprogram");
    mnuAddProgram = NewMenuItem(popupprogram, "mnuAddProgram");
    mnuRenameProgram = NewMenuItem(popupprogram, "mnuRenameProgram");
    mnuDeleteProgram = NewMenuItem(popupprogram, "mnuDeleteProgram");
    mnuCopyProgram = NewMenuItem(popupprogram, "mnuCopyProgram");
    mnuPasteProgram = NewMenuItem(popupprogram, "mnuPasteProgram");
    mnuProgramsSequence = NewMenuItem(popupprogram, "mnuProgramsSequence");
    mnuProgramFilterAll = NewMenuItem(popupprogram, "mnuProgramFilterAll");
    mnuProgramFilterGreaterThan0 = NewMenuItem(popupprogram, "mnuProgramFilterGreaterThan0");
    mnuProgramFilterClear = NewMenuItem(popupprogram, "mnuProgramFilterClear");
    mnuProgramFilterEdit = NewMenuItem(popupprogram, "mnuProgramFilterEdit");

    popupscene = NewMenu(this, "popupscene");
    mnuAddProgram1 = NewMenuItem(popupscene, "mnuAddProgram1");
    mnuMarkStartScene = NewMenuItem(popupscene, "mnuMarkStartScene");
    mnuMarkStopScene = NewMenuItem(popupscene, "mnuMarkStopScene");
    mnuMarkLoopScene = NewMenuItem(popupscene, "mnuMarkLoopScene");
    mnuSceneAdd = NewMenuItem(popupscene, "mnuSceneAdd");
    mnuSceneSet = NewMenuItem(popupscene, "mnuSceneSet");
    mnuSceneRemove = NewMenuItem(popupscene, "mnuSceneRemove");
    mnuSceneName = NewMenuItem(popupscene, "mnuSceneName");
    mnuShowSceneNames = NewMenuItem(popupscene, "mnuShowSceneNames");
    mnuSceneAddTransition = NewMenuItem(popupscene, "mnuSceneAddTransition");
    mnuSceneTransition = NewMenuItem(popupscene, "mnuSceneTransition");
    mnuAddProgramToScene1 = NewMenuItem(popupscene, "mnuAddProgramToScene1");
    mnuRemoveProgramFromScene = NewMenuItem(popupscene, "mnuRemoveProgramFromScene");
    mnuMoveSceneRight = NewMenuItem(popupscene, "mnuMoveSceneRight");
    mnuMoveSceneLeft = NewMenuItem(popupscene, "mnuMoveSceneLeft");
    mnuSceneFilterAll = NewMenuItem(popupscene, "mnuSceneFilterAll");
    mnuSceneFilterGreaterThan0 = NewMenuItem(popupscene, "mnuSceneFilterGreaterThan0");
    mnuSceneFilterClear = NewMenuItem(popupscene, "mnuSceneFilterClear");
    mnuSceneFilterEdit = NewMenuItem(popupscene, "mnuSceneFilterEdit");

    popupFilter = NewMenu(this, "popupFilter");
    mnuFilterAll = NewMenuItem(popupFilter, "mnuFilterAll");
    mnuFilterGreaterThan0 = NewMenuItem(popupFilter, "mnuFilterGreaterThan0");
    mnuFilterClear = NewMenuItem(popupFilter, "mnuFilterClear");
    mnuFilterEdit = NewMenuItem(popupFilter, "mnuFilterEdit");
}

int TProgramsPanel::ListWidth() const { return lstPrograms->width(); }

void TProgramsPanel::SetListWidth(int ListWidth, int Width)
{
    splitPrograms->setSizes({ListWidth, qMax(1, Width - ListWidth)});
}

void TProgramsPanel::RefreshTexts()
{
    SetHint(btProgramAdd, LMnuAddProgram);
    SetHint(btProgramRemove, LMnuDeleteProgram);
    SetHint(btProgramRename, LMnuRenameProgram);
    SetHint(btProgramSequence, LMnuProgramsSequence);
    mnuAddProgram->setText(LMnuAddProgram);
    mnuAddProgram1->setText(LMnuAddProgram);
    mnuRenameProgram->setText(LMnuRenameProgram);
    mnuDeleteProgram->setText(LMnuDeleteProgram);
    mnuCopyProgram->setText(LCopy);
    mnuPasteProgram->setText(LPaste);
    mnuMarkStartScene->setText(LMarkStartScene);
    mnuMarkStopScene->setText(LMarkStopScene);
    mnuMarkLoopScene->setText(LMarkLoopScene);
    mnuSceneAdd->setText(LMnuAddScene);
    mnuSceneSet->setText(LMnuSetScene);
    mnuSceneRemove->setText(LMnuDeleteScene);
    mnuSceneName->setText(LMnuRenameScene);
    mnuShowSceneNames->setText(LOptionsShowSceneNames);
    mnuSceneAddTransition->setText(LMnuAddTransitionScene);
    mnuSceneTransition->setText(LMnuTransitionScene);
    SetHint(btSceneAdd, LMnuAddScene);
    SetHint(btSceneSet, LMnuSetScene);
    SetHint(btSceneRemove, LMnuDeleteScene);
    SetHint(btSceneTransition, LMnuTransitionScene);
    SetHint(btAddProgramToScene, LHintBtAddProgramToScene);
    SetHint(btRemoveProgramFromScene, LHintBtRemoveProgramFromScene);
    mnuAddProgramToScene1->setText(LHintBtAddProgramToScene);
    mnuRemoveProgramFromScene->setText(LHintBtRemoveProgramFromScene);

    // The three filter menus alike, and the filter buttons with the same texts whole.
    const QString all = FilterAllCaption();
    const QString greater = FilterGreaterThan0Caption();
    for (QAction* a : {mnuProgramFilterAll, mnuSceneFilterAll, mnuFilterAll})
        a->setText(all);
    for (QAction* a : {mnuProgramFilterGreaterThan0, mnuSceneFilterGreaterThan0, mnuFilterGreaterThan0})
        a->setText(greater);
    for (QAction* a : {mnuProgramFilterClear, mnuSceneFilterClear, mnuFilterClear})
        a->setText(LMnuClearFilter);
    for (QAction* a : {mnuProgramFilterEdit, mnuSceneFilterEdit, mnuFilterEdit})
        a->setText(LMnuEditFilter);
    SetWholeHint(btFilterAll, all);
    SetWholeHint(btFilterGreaterThan0, greater);
    SetWholeHint(btFilterClear, LMnuClearFilter);
    SetWholeHint(btFilterEdit, LMnuEditFilter);

    mnuProgramsSequence->setText(LMnuProgramsSequence);
    SetHint(btPlay, LHintPlay);
    SetHint(btPlayContinuous, LHintPlayContinously);
    SetHint(fadeTimeFactor, LHintBtFadeTimeFactor);
    SetHint(btFadeSceneTime, LHintBtFadeSceneTime);
    SetHint(btFadeTimeFactor, LHintBtFadeTimeFactor);
    SetHint(fadeSceneTime, LHintBtFadeSceneTime);
    SetHint(lstPrograms, LLstProgramsHint);
    SetWholeHint(btSceneLib, LBtSceneLib);
    SetWholeHint(btMoveRight, LBtMoveRight);
    SetWholeHint(btMoveLeft, LBtMoveLeft);
    mnuMoveSceneRight->setText(LBtMoveRight);
    mnuMoveSceneLeft->setText(LBtMoveLeft);
}
