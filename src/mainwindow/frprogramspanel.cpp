/*
 * Builds the programs panel and routes its commands: a program list and the scene grid sit side by
 * side in a splitter, between columns of speed buttons and two faders, with four popup menus. The
 * constructor creates every widget and menu item and only then calls connectCommands, which links
 * each button, action and grid signal to a handler. Bind attaches the show, engine and scene
 * library, and creates commands_ only when both show and engine are given. Almost every handler
 * returns at once while commands_ is null. Otherwise a handler passes the work to commands_ and
 * then refreshes the list, the grid or the play buttons.
 */
#include "mainwindow/frprogramspanel.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/frprogramscenegrid.h"
#include "mainwindow/guard.h"
#include "mainwindow/panellabels.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

TProgramsPanel::TProgramsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPrograms"));
    auto* l = NewHBox(this, 2);
    splitPrograms = NewNamed<QSplitter>(this, "splitPrograms");
    // Neither pane can be dragged down to zero width, so the program list and the grid always stay
    // reachable.
    splitPrograms->setChildrenCollapsible(false);
    lstPrograms = NewNamed<QListWidget>(splitPrograms, "lstPrograms");
    splitPrograms->addWidget(lstPrograms);
    pnlProgramGrid = NewPanel(splitPrograms, "pnlProgramGrid");
    auto* gl = NewHBox(pnlProgramGrid, 2);

    pnlProgramButtons = NewPanel(pnlProgramGrid, "pnlProgramButtons");
    auto* pb = NewVBox(pnlProgramButtons);
    btProgramAdd = NewSpeedButton(pnlProgramButtons, "btProgramAdd", QStringLiteral("Prog+"));
    btProgramRemove = NewSpeedButton(pnlProgramButtons, "btProgramRemove", QStringLiteral("Prog-"));
    btProgramRename = NewSpeedButton(pnlProgramButtons, "btProgramRename", QStringLiteral("ProgR"));
    btProgramSequence = NewSpeedButton(pnlProgramButtons, "btProgramSequence", QStringLiteral("PSeq"));
    btAddProgramToScene = NewSpeedButton(pnlProgramButtons, "btAddProgramToScene", QStringLiteral(">>"));
    btRemoveProgramFromScene = NewSpeedButton(pnlProgramButtons, "btRemoveProgramFromScene", QStringLiteral("<<"));
    btFilterAll = NewSpeedButton(pnlProgramButtons, "btFilterAll", QStringLiteral("FAll"));
    btFilterGreaterThan0 = NewSpeedButton(pnlProgramButtons, "btFilterGreaterThan0", QStringLiteral("FG0"));
    btFilterClear = NewSpeedButton(pnlProgramButtons, "btFilterClear", QStringLiteral("FC"));
    btFilterEdit = NewSpeedButton(pnlProgramButtons, "btFilterEdit", QStringLiteral("FEd"));
    for (auto* b : {btProgramAdd, btProgramRemove, btProgramRename, btProgramSequence, btAddProgramToScene,
                    btRemoveProgramFromScene, btFilterAll, btFilterGreaterThan0, btFilterClear, btFilterEdit})
        pb->addWidget(b);
    pb->addStretch(1);
    gl->addWidget(pnlProgramButtons);

    programscene = NewNamed<TProgramSceneGrid>(pnlProgramGrid, "programscene");
    gl->addWidget(programscene, 1);

    pnlProgramControl = NewPanel(pnlProgramGrid, "pnlProgramControl");
    auto* cl = NewVBox(pnlProgramControl);
    btPlay = NewSpeedButton(pnlProgramControl, "btPlay", QStringLiteral("<-"));
    btPlayContinuous = NewSpeedButton(pnlProgramControl, "btPlayContinuous", QStringLiteral("<>"));
    btSceneAdd = NewSpeedButton(pnlProgramControl, "btSceneAdd", QStringLiteral("S+"));
    btSceneSet = NewSpeedButton(pnlProgramControl, "btSceneSet", QStringLiteral("SSet"));
    btSceneRemove = NewSpeedButton(pnlProgramControl, "btSceneRemove", QStringLiteral("S-"));
    btSceneTransition = NewSpeedButton(pnlProgramControl, "btSceneTransition", QStringLiteral("STRan"));
    btMoveLeft = NewSpeedButton(pnlProgramControl, "btMoveLeft", QStringLiteral("<<<"));
    btMoveRight = NewSpeedButton(pnlProgramControl, "btMoveRight", QStringLiteral(">>>"));
    btSceneLib = NewSpeedButton(pnlProgramControl, "btSceneLib", QStringLiteral("LIB"));
    for (auto* b : {btPlay, btPlayContinuous, btSceneAdd, btSceneSet, btSceneRemove, btSceneTransition, btMoveLeft,
                    btMoveRight, btSceneLib})
        cl->addWidget(b);
    auto* faders = NewPanel(pnlProgramControl, "pnlProgramFaders");
    auto* fl = NewHBox(faders);
    auto* tf = NewPanel(faders, "pnlTimeFactor");
    auto* tfl = NewVBox(tf);
    btFadeTimeFactor = NewSpeedButton(tf, "btFadeTimeFactor", QStringLiteral("TFac"));
    // Range 0 to 1000, starting at 100. The label text for a value comes from SetTimeFactor, not
    // from this slider.
    fadeTimeFactor = NewTrackBar(tf, "fadeTimeFactor", 0, 1000, 100);
    fadeTimeFactor->setProperty("Tag", 9); // the key command line's unit: a time factor
    // One page step (PageUp/PageDown or a click in the groove) moves the factor by 10 of its 1000
    // units.
    fadeTimeFactor->setPageStep(10);
    lbTimeFactor = NewNamed<QLabel>(tf, "lbTimeFactor");
    lbTimeFactor->setAlignment(Qt::AlignCenter);
    tfl->addWidget(btFadeTimeFactor);
    tfl->addWidget(fadeTimeFactor, 1);
    tfl->addWidget(lbTimeFactor);
    auto* st = NewPanel(faders, "pnlSceneTime");
    auto* stl = NewVBox(st);
    btFadeSceneTime = NewSpeedButton(st, "btFadeSceneTime", QStringLiteral("STim"));
    // Start-up moves it to 100, which runs its handler once.
    fadeSceneTime = NewTrackBar(st, "fadeSceneTime", 1, 6000, 1);
    fadeSceneTime->setProperty("Tag", 8); // the key command line's unit: ms
    lbSceneTime = NewNamed<QLabel>(st, "lbSceneTime");
    lbSceneTime->setAlignment(Qt::AlignCenter);
    stl->addWidget(btFadeSceneTime);
    stl->addWidget(fadeSceneTime, 1);
    stl->addWidget(lbSceneTime);
    fl->addWidget(tf);
    fl->addWidget(st);
    cl->addWidget(faders, 1);
    gl->addWidget(pnlProgramControl);

    splitPrograms->addWidget(pnlProgramGrid);
    // Stretch factors 0 and 1 give all extra width to the grid when the window grows, so the list
    // keeps its width. setSizes then sets the starting split.
    splitPrograms->setStretchFactor(0, 0);
    splitPrograms->setStretchFactor(1, 1);
    splitPrograms->setSizes({120, 500});
    l->addWidget(splitPrograms);

    popupprogram = NewMenu(this, "popupprogram");
    mnuAddProgram = NewMenuItem(popupprogram, "mnuAddProgram");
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

    popuplistprogram = NewMenu(this, "popuplistprogram");
    mnuRenameProgram = NewMenuItem(popuplistprogram, "mnuRenameProgram");
    mnuDeleteProgram = NewMenuItem(popuplistprogram, "mnuDeleteProgram");
    mnuCopyProgram = NewMenuItem(popuplistprogram, "mnuCopyProgram");
    mnuPasteProgram = NewMenuItem(popuplistprogram, "mnuPasteProgram");
    mnuAddProgramToScene = NewMenuItem(popuplistprogram, "mnuAddProgramToScene");
    // Without this policy customContextMenuRequested is never emitted, and connectCommands relies
    // on that signal to pop up popuplistprogram.
    lstPrograms->setContextMenuPolicy(Qt::CustomContextMenu);

    // Checkable so that RefreshPlayButton can show which play mode is running. At most one of the
    // two is checked at a time.
    for (auto* b : {btPlay, btPlayContinuous})
        b->setCheckable(true);
    // The keys are the keyboard map's; the menus show them, and take them while open.
    const std::pair<QAction*, QKeySequence> keys[] = {{mnuAddProgram, QKeySequence(Qt::Key_P)},
                                                      {mnuProgramsSequence, QKeySequence(Qt::CTRL | Qt::Key_P)},
                                                      {mnuSceneAdd, QKeySequence(Qt::Key_T)},
                                                      {mnuSceneSet, QKeySequence(Qt::CTRL | Qt::Key_T)}};
    for (const auto& [action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    // Its check state mirrors show_->ShowSceneNames; mnuShowSceneNamesClick and popupscenePopup
    // both set it from that flag.
    mnuShowSceneNames->setCheckable(true);

    popupFilter = NewMenu(this, "popupFilter");
    mnuFilterAll = NewMenuItem(popupFilter, "mnuFilterAll");
    mnuFilterGreaterThan0 = NewMenuItem(popupFilter, "mnuFilterGreaterThan0");
    mnuFilterClear = NewMenuItem(popupFilter, "mnuFilterClear");
    mnuFilterEdit = NewMenuItem(popupFilter, "mnuFilterEdit");

    // Must run after every button, slider and menu item above exists, because it dereferences each
    // of them while connecting.
    connectCommands();
    // Edit-DMX controls: the key command line offers them in that mode only.
    for (TSpeedButton* b : findChildren<TSpeedButton*>())
        b->setProperty("Tag", 1);
}

int TProgramsPanel::ListWidth() const { return lstPrograms->width(); }

// The grid pane gets the rest of Width and never less than 1 pixel. For example, ListWidth 120 and
// Width 100 give sizes {120, 1}.
void TProgramsPanel::SetListWidth(int ListWidth, int Width)
{
    splitPrograms->setSizes({ListWidth, qMax(1, Width - ListWidth)});
}

// Sets every caption and hint from the language strings. Call it again after the language changes,
// since nothing here updates the texts on its own.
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
    mnuAddProgramToScene->setText(LHintBtAddProgramToScene);

    // The three filter menus alike, and the filter buttons with the same texts whole.
    const QString all = FilterAllCaption();
    // Both captions are read once and shared, so all three menus and the buttons show identical
    // text.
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

// ---------------------------------------------------------------------------
// Wiring

void TProgramsPanel::connectCommands()
{
    // Both helpers take a handler member pointer and connect it through Guard, tagged with a name
    // string. The `where` names the source control, and several controls share one handler.
    // Because this panel is the context object, Qt drops the connection when the panel is
    // destroyed.
    auto onClick = [this](TSpeedButton* b, const char* where, void (TProgramsPanel::*handler)()) {
        connect(b, &QToolButton::clicked, this, Guard(where, [this, handler] { (this->*handler)(); }));
    };
    auto onAction = [this](QAction* a, const char* where, void (TProgramsPanel::*handler)()) {
        connect(a, &QAction::triggered, this, Guard(where, [this, handler] { (this->*handler)(); }));
    };
    onClick(btProgramAdd, "btProgramAdd", &TProgramsPanel::btProgramAddClick);
    onAction(mnuAddProgram, "mnuAddProgram", &TProgramsPanel::btProgramAddClick);
    onAction(mnuAddProgram1, "mnuAddProgram1", &TProgramsPanel::btProgramAddClick);
    onClick(btProgramRemove, "btProgramRemove", &TProgramsPanel::btProgramRemoveClick);
    onAction(mnuDeleteProgram, "mnuDeleteProgram", &TProgramsPanel::btProgramRemoveClick);
    onClick(btProgramRename, "btProgramRename", &TProgramsPanel::btProgramRenameClick);
    onAction(mnuRenameProgram, "mnuRenameProgram", &TProgramsPanel::btProgramRenameClick);
    onClick(btProgramSequence, "btProgramSequence", &TProgramsPanel::btProgramSequenceClick);
    onAction(mnuProgramsSequence, "mnuProgramsSequence", &TProgramsPanel::btProgramSequenceClick);
    onClick(btAddProgramToScene, "btAddProgramToScene", &TProgramsPanel::btAddProgramToSceneClick);
    onAction(mnuAddProgramToScene1, "mnuAddProgramToScene1", &TProgramsPanel::btAddProgramToSceneClick);
    onAction(mnuAddProgramToScene, "mnuAddProgramToScene", &TProgramsPanel::btAddProgramToSceneClick);
    // The double-clicked item itself is ignored. btAddProgramToSceneClick reads the list's current
    // item through ListProgram, so the action works the same as the >> button.
    connect(lstPrograms, &QListWidget::itemDoubleClicked, this,
            Guard("lstPrograms", [this] { btAddProgramToSceneClick(); }));
    onClick(btRemoveProgramFromScene, "btRemoveProgramFromScene", &TProgramsPanel::btRemoveProgramFromSceneClick);
    onAction(mnuRemoveProgramFromScene, "mnuRemoveProgramFromScene",
             &TProgramsPanel::btRemoveProgramFromSceneClick);
    onAction(mnuCopyProgram, "mnuCopyProgram", &TProgramsPanel::mnuCopyProgramClick);
    onAction(mnuPasteProgram, "mnuPasteProgram", &TProgramsPanel::mnuPasteProgramClick);
    // aboutToShow runs before the menu appears, so the enabled states always match the clipboard
    // and list selection at that moment.
    connect(popuplistprogram, &QMenu::aboutToShow, this,
            Guard("popuplistprogram", [this] { popuplistprogramPopup(); }));
    // A scroll area reports the position in viewport coordinates, so it is mapped from the
    // viewport, not from the list widget itself.
    connect(lstPrograms, &QWidget::customContextMenuRequested, this, Guard("lstPrograms", [this](const QPoint& p) {
                popuplistprogram->popup(lstPrograms->viewport()->mapToGlobal(p));
            }));

    onClick(btSceneAdd, "btSceneAdd", &TProgramsPanel::btSceneAddClick);
    onAction(mnuSceneAdd, "mnuSceneAdd", &TProgramsPanel::btSceneAddClick);
    onClick(btSceneSet, "btSceneSet", &TProgramsPanel::btSceneSetClick);
    onAction(mnuSceneSet, "mnuSceneSet", &TProgramsPanel::btSceneSetClick);
    onClick(btSceneRemove, "btSceneRemove", &TProgramsPanel::btSceneRemoveClick);
    onAction(mnuSceneRemove, "mnuSceneRemove", &TProgramsPanel::btSceneRemoveClick);
    onClick(btSceneTransition, "btSceneTransition", &TProgramsPanel::btSceneTransitionClick);
    onAction(mnuSceneTransition, "mnuSceneTransition", &TProgramsPanel::btSceneTransitionClick);
    onAction(mnuSceneAddTransition, "mnuSceneAddTransition", &TProgramsPanel::mnuSceneAddTransitionClick);
    onClick(btMoveLeft, "btMoveLeft", &TProgramsPanel::btMoveLeftClick);
    onAction(mnuMoveSceneLeft, "mnuMoveSceneLeft", &TProgramsPanel::btMoveLeftClick);
    onClick(btMoveRight, "btMoveRight", &TProgramsPanel::btMoveRightClick);
    onAction(mnuMoveSceneRight, "mnuMoveSceneRight", &TProgramsPanel::btMoveRightClick);
    onAction(mnuMarkStartScene, "mnuMarkStartScene", &TProgramsPanel::btSceneStartClick);
    onAction(mnuMarkLoopScene, "mnuMarkLoopScene", &TProgramsPanel::btSceneLoopClick);
    onAction(mnuMarkStopScene, "mnuMarkStopScene", &TProgramsPanel::btSceneStopClick);
    onAction(mnuSceneName, "mnuSceneName", &TProgramsPanel::mnuSceneNameClick);
    onAction(mnuShowSceneNames, "mnuShowSceneNames", &TProgramsPanel::mnuShowSceneNamesClick);
    connect(popupscene, &QMenu::aboutToShow, this, Guard("popupscene", [this] { popupscenePopup(); }));

    // The four filter buttons and the three copies of each filter action all end in the same four
    // handlers. Every one of them acts on the grid's current program.
    onClick(btFilterAll, "btFilterAll", &TProgramsPanel::mnuFilterAllClick);
    onClick(btFilterGreaterThan0, "btFilterGreaterThan0", &TProgramsPanel::mnuFilterGreaterThan0Click);
    onClick(btFilterEdit, "btFilterEdit", &TProgramsPanel::mnuFilterEditClick);
    onClick(btFilterClear, "btFilterClear", &TProgramsPanel::mnuFilterClearClick);
    for (QAction* a : {mnuFilterAll, mnuProgramFilterAll, mnuSceneFilterAll})
        onAction(a, "mnuFilterAll", &TProgramsPanel::mnuFilterAllClick);
    for (QAction* a : {mnuFilterGreaterThan0, mnuProgramFilterGreaterThan0, mnuSceneFilterGreaterThan0})
        onAction(a, "mnuFilterGreaterThan0", &TProgramsPanel::mnuFilterGreaterThan0Click);
    for (QAction* a : {mnuFilterEdit, mnuProgramFilterEdit, mnuSceneFilterEdit})
        onAction(a, "mnuFilterEdit", &TProgramsPanel::mnuFilterEditClick);
    for (QAction* a : {mnuFilterClear, mnuProgramFilterClear, mnuSceneFilterClear})
        onAction(a, "mnuFilterClear", &TProgramsPanel::mnuFilterClearClick);

    onClick(btPlay, "btPlay", &TProgramsPanel::btPlayClick);
    onClick(btPlayContinuous, "btPlayContinuous", &TProgramsPanel::btPlayContinuousClick);
    onClick(btSceneLib, "btSceneLib", &TProgramsPanel::btSceneLibClick);
    // valueChanged also fires on programmatic changes, including the start-up move of
    // fadeSceneTime. For that reason both handlers tolerate a null commands_.
    connect(fadeTimeFactor, &QSlider::valueChanged, this,
            Guard("fadeTimeFactor", [this] { fadeTimeFactorChange(); }));
    connect(fadeSceneTime, &QSlider::valueChanged, this, Guard("fadeSceneTime", [this] { fadeSceneTimeChange(); }));

    // The grid emits these after its own handling. Row and column are grid cells, and a row of -1
    // means the header.
    connect(programscene, &TProgramSceneGrid::CellPressed, this,
            Guard("programscene", [this](int row, int col, Qt::MouseButton button, const QPoint& p) {
                programsceneMouseDown(row, col, button, p);
            }));
    connect(programscene, &TProgramSceneGrid::MouseOverColumn, this,
            Guard("programscene", [this](int col) { programsceneMouseMove(col); }));
    connect(programscene, &TProgramSceneGrid::PlayCountKey, this,
            Guard("programscene", [this](int delta) { programsceneKeyDown(delta); }));
}

void TProgramsPanel::Bind(TShow* Show, TEngine* Engine, TTamorinProgram* SceneLibrary)
{
    // The old engine must stop calling back into this panel's grid before the binding is replaced.
    if (engine_)
        engine_->OnSceneChange = nullptr;
    show_ = Show;
    engine_ = Engine;
    library_ = SceneLibrary;
    // The old command object goes away even when the new binding lacks a show or an engine.
    // commands_ then stays null, which turns off every command handler.
    commands_.reset();
    // A non-null commands_ therefore implies that show_ and engine_ are set. Handlers that check
    // only commands_ rely on this when they dereference show_ or engine_.
    if (show_ && engine_)
        commands_ = std::make_unique<TProgramCommands>(*show_, engine_->WProcessOutput, library_);
    // A scene change only asks for a repaint of the cells whose mark moved; the
    // cells find their scenes when painted.
    if (engine_)
        engine_->OnSceneChange = [this] { Grid()->RepaintActiveScenes(); };
    // The grid is cleared of programs when no show is bound, and RefreshProgramList then rebuilds
    // it empty.
    Grid()->SetPrograms(show_ ? &show_->Programs : nullptr);
    RefreshProgramList();
}

TProgramGrid* TProgramsPanel::Grid() const { return programscene->Grid; }

// ---------------------------------------------------------------------------
// Views

void TProgramsPanel::RefreshProgramList()
{
    // Keeps the list from emitting its own signals while it is cleared and refilled. Signals come
    // back when the blocker leaves scope.
    const QSignalBlocker block(lstPrograms);
    lstPrograms->clear();
    if (show_)
        lstPrograms->addItems(ProgramListNames(show_->Programs));
    // The scene-name flag must be pushed before Rebuild so that the rebuilt grid already uses it.
    Grid()->SetShowSceneNames(show_ && show_->ShowSceneNames);
    Grid()->Rebuild();
}

// The order matters. The model refreshes its scene columns first, and only then does the view read
// widths, heights and the frozen columns from it in ApplyLayout.
void TProgramsPanel::RefreshGridColWidth()
{
    Grid()->SetShowSceneNames(show_ && show_->ShowSceneNames);
    Grid()->RefreshScenes();
    programscene->ApplyLayout();
}

void TProgramsPanel::RefreshScenesList()
{
    // With no show or no programs there are no scene cells to lay out. mnuShowSceneNamesClick
    // covers that case by calling RefreshGridColWidth directly.
    if (!show_ || show_->Programs.Count() == 0)
        return;
    RefreshGridColWidth();
}

void TProgramsPanel::RefreshProgramFilters() { Grid()->Repaint(); }

void TProgramsPanel::RefreshProgramFilterDescription(const TTamorinProgram& Program)
{
    // The grid paints every filter description from the model, so the whole grid is repainted
    // whatever Program is passed.
    Q_UNUSED(Program);
    Grid()->Repaint();
}

void TProgramsPanel::SelectProgram(const QString& Name)
{
    // A linear scan over the grid rows; the first row whose entry name matches becomes current at
    // the first scene column. When no row matches, the current cell stays as it is.
    for (int r = 0; r < Grid()->rowCount(); ++r)
        if (Grid()->EntryName(r) == Name) {
            programscene->SetCurrent(r, GRID_FIXED_COLS);
            return;
        }
}

// Both selection queries turn the view's selection rectangle into model objects. An empty
// selection falls back to the current cell, as Selection defines.
QList<TTamorinProgram*> TProgramsPanel::SelectedPrograms() const
{
    return Grid()->SelectedPrograms(programscene->Selection());
}

QList<TTamorinScene*> TProgramsPanel::SelectedScenes() const
{
    return Grid()->SelectedScenes(programscene->Selection());
}

int TProgramsPanel::CountSelectedScenes() const { return static_cast<int>(SelectedScenes().size()); }

void TProgramsPanel::LoadScene(const TTamorinScene* Scene)
{
    // A transition scene resets the scene output array through ResetDMXArray. Any other scene has
    // its channel values assigned to it.
    if (!engine_ || !Scene)
        return;
    if (Scene->SceneType == stTransition)
        ResetDMXArray(engine_->WProcessOutput.ValuesScene);
    else
        engine_->WProcessOutput.ValuesScene = Scene->Channel;
}

void TProgramsPanel::RefreshPlayButton()
{
    // Running and continuous pick the button: running without continuous checks Play, running with
    // continuous checks the continuous button, and a stopped show unchecks both.
    const bool active = show_ && show_->Programs.Active();
    const bool cont = show_ && show_->Programs.Cont();
    btPlay->setChecked(active && !cont);
    btPlayContinuous->setChecked(active && cont);
    if (OnRefreshPlayButton)
        OnRefreshPlayButton();
}

TTamorinProgram* TProgramsPanel::CurrentProgram() const { return Grid()->ProgramAt(programscene->CurrentRow()); }

// Returns the program of the list's current item only when that item is also selected and has
// text. The name is looked up in the show, so a name that matches no program gives whatever
// GetProgram returns for it. The list-based commands (rename, remove, copy, add to sequence) use
// this, while the grid-based ones use CurrentProgram.
TTamorinProgram* TProgramsPanel::ListProgram() const
{
    if (!show_)
        return nullptr;
    const QListWidgetItem* item = lstPrograms->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return nullptr;
    return show_->Programs.GetProgram(item->text());
}

// ---------------------------------------------------------------------------
// Program commands

void TProgramsPanel::stopPrograms()
{
    // Every caller of this helper stops the programs before editing scenes. The play buttons are
    // then refreshed to show the stopped state.
    if (!commands_)
        return;
    commands_->StopPrograms();
    RefreshPlayButton();
}

TTamorinProgram* TProgramsPanel::AddProgram(const QString& ProgName)
{
    if (!commands_)
        return nullptr;
    // btProgramAddClick passes an empty name; what an empty name means is up to TProgramCommands.
    TTamorinProgram* program = commands_->AddProgram(ProgName);
    if (program) {
        // The list and grid are rebuilt first so that the new program's row exists when
        // SelectProgram searches for it.
        RefreshProgramList();
        SelectProgram(program->ProgramName);
    }
    // Runs whether or not a program was added.
    RefreshPlayButton();
    return program;
}

void TProgramsPanel::btProgramAddClick() { AddProgram(QString()); }

void TProgramsPanel::btProgramRenameClick()
{
    TTamorinProgram* program = ListProgram();
    if (!commands_ || !program)
        return;
    if (commands_->RenameProgram(program->ProgramName))
        RefreshProgramList();
    RefreshPlayButton();
}

void TProgramsPanel::btProgramRemoveClick()
{
    if (!commands_)
        return;
    // The name is taken before StopPrograms and before the list is rebuilt. Programs are stopped
    // even when no program is selected in the list.
    const TTamorinProgram* program = ListProgram();
    const QString name = program ? program->ProgramName : QString();
    commands_->StopPrograms();
    if (!name.isEmpty())
        commands_->RemoveProgram(name);
    RefreshPlayButton();
    RefreshProgramList();
}

void TProgramsPanel::btProgramSequenceClick()
{
    if (!commands_)
        return;
    commands_->StopPrograms();
    if (OnEditSequence) {
        // The sequence is compared before and after the edit callback, so the show is marked
        // modified only when the callback really changed it.
        const QStringList before = show_->Programs.ProgramSequence;
        OnEditSequence(show_->Programs);
        if (show_->Programs.ProgramSequence != before)
            commands_->MarkModified();
    }
    RefreshPlayButton();
    RefreshProgramList();
}

void TProgramsPanel::btAddProgramToSceneClick()
{
    const TTamorinProgram* program = ListProgram();
    if (!commands_ || !program)
        return;
    // Appends the list's selected program to the sequence. The grid rows follow the sequence, so
    // the list and grid are rebuilt afterwards.
    commands_->AddToSequence(program->ProgramName);
    RefreshProgramList();
}

void TProgramsPanel::btRemoveProgramFromSceneClick()
{
    if (!commands_)
        return;
    const int row = programscene->CurrentRow();
    const QString name = Grid()->EntryName(row);
    if (row < 0)
        return;
    // The row's own entry; should the sequence have changed since the grid was built,
    // the entry of exactly that name.
    const QStringList& sequence = show_->Programs.ProgramSequence;
    // For example, with the sequence [A, B, A] and row 2 named A, entry is 2. If the sequence has
    // since become [B, A], row 2 is out of range, so indexOf(A) gives 1.
    const int entry = row < sequence.size() && sequence[row] == name ? row : static_cast<int>(sequence.indexOf(name));
    commands_->RemoveFromSequence(entry);
    RefreshProgramList();
}

void TProgramsPanel::mnuCopyProgramClick()
{
    const TTamorinProgram* program = ListProgram();
    if (!commands_ || !program)
        return;
    // The clipboard holds the text that CopyProgram produced. popuplistprogramPopup enables Paste
    // only when IsProgramText accepts the clipboard text.
    QGuiApplication::clipboard()->setText(commands_->CopyProgram(program->ProgramName));
}

void TProgramsPanel::mnuPasteProgramClick()
{
    if (!commands_)
        return;
    // The list is rebuilt only when a program was pasted.
    if (commands_->PasteProgram(QGuiApplication::clipboard()->text()))
        RefreshProgramList();
}

void TProgramsPanel::popuplistprogramPopup()
{
    // Paste depends on the clipboard; the other four actions need a selected list item.
    mnuPasteProgram->setEnabled(IsProgramText(QGuiApplication::clipboard()->text()));
    const bool selected = ListProgram() != nullptr;
    for (QAction* a : {mnuRenameProgram, mnuDeleteProgram, mnuCopyProgram, mnuAddProgramToScene})
        a->setEnabled(selected);
}

// ---------------------------------------------------------------------------
// Scene commands

void TProgramsPanel::btSceneAddClick()
{
    // Adds a scene to the grid's current program at the current column's position among the
    // scenes. With the three fixed columns, current column 5 gives position 2. The raw scene-time
    // slider value goes along. After the grid is refreshed, the current cell is set back to the
    // same row and column.
    if (!commands_)
        return;
    stopPrograms();
    TTamorinProgram* program = CurrentProgram();
    if (!program)
        return;
    const int row = programscene->CurrentRow();
    const int col = programscene->CurrentCol();
    commands_->AddScene(*program, col - GRID_FIXED_COLS, fadeSceneTime->value());
    RefreshScenesList();
    programscene->SetCurrent(row, col);
}

void TProgramsPanel::btSceneSetClick()
{
    if (!commands_)
        return;
    stopPrograms();
    TTamorinProgram* program = CurrentProgram();
    if (!program)
        return;
    // Passes the scene under the current cell, as SceneAt returns it, with the raw scene-time
    // value.
    commands_->SetScene(*program, Grid()->SceneAt(programscene->CurrentRow(), programscene->CurrentCol()),
                        fadeSceneTime->value());
    RefreshScenesList();
}

void TProgramsPanel::btSceneRemoveClick()
{
    if (!commands_)
        return;
    stopPrograms();
    // Removes the scenes covered by the selection rectangle from the programs it covers. Programs
    // are stopped first.
    commands_->RemoveScenes(SelectedPrograms(), SelectedScenes());
    RefreshScenesList();
    Grid()->Repaint();
}

void TProgramsPanel::btSceneTransitionClick()
{
    if (!commands_)
        return;
    // Toggles the transition state of every selected scene. Marks and active scenes are not
    // touched here, but the play buttons are refreshed anyway.
    commands_->ToggleTransition(SelectedScenes());
    RefreshPlayButton();
    Grid()->Repaint();
}

void TProgramsPanel::mnuSceneAddTransitionClick()
{
    if (!commands_)
        return;
    // The grid is refreshed only when a transition was added; it is repainted in every case.
    if (commands_->AddTransition(SelectedPrograms(), SelectedScenes(), fadeSceneTime->value()))
        RefreshScenesList();
    RefreshPlayButton();
    Grid()->Repaint();
}

void TProgramsPanel::moveScene(bool Right)
{
    if (!commands_)
        return;
    // The current cell is read before the move. After a successful move the cursor follows the
    // scene one column along, so column 4 moved right becomes column 5. A failed move leaves both
    // the grid and the cursor unchanged.
    const int row = programscene->CurrentRow();
    const int col = programscene->CurrentCol();
    if (!commands_->MoveScene(SelectedPrograms(), SelectedScenes(), Right))
        return;
    RefreshScenesList();
    programscene->SetCurrent(row, col + (Right ? 1 : -1));
}

void TProgramsPanel::btMoveLeftClick() { moveScene(false); }

void TProgramsPanel::btMoveRightClick() { moveScene(true); }

void TProgramsPanel::markScenes(TSceneMark Mark)
{
    if (!commands_)
        return;
    // One handler for all three marks; the mark applies to every selected scene of the selected
    // programs.
    commands_->MarkScenes(SelectedPrograms(), SelectedScenes(), Mark);
    RefreshPlayButton();
    Grid()->Repaint();
}

void TProgramsPanel::btSceneStartClick() { markScenes(TSceneMark::Start); }

void TProgramsPanel::btSceneLoopClick() { markScenes(TSceneMark::Loop); }

void TProgramsPanel::btSceneStopClick() { markScenes(TSceneMark::Stop); }

void TProgramsPanel::mnuSceneNameClick()
{
    if (!commands_)
        return;
    // Column widths can depend on scene names, so the grid is re-laid out only when a name
    // changed.
    if (commands_->NameScenes(SelectedScenes()))
        RefreshScenesList();
    Grid()->Repaint();
}

void TProgramsPanel::mnuShowSceneNamesClick()
{
    if (!show_)
        return;
    // Toggles the show-wide setting and marks the show modified. The menu check is synced straight
    // away, since the menu may still be showing.
    show_->ShowSceneNames = !show_->ShowSceneNames;
    show_->Modified = true;
    mnuShowSceneNames->setChecked(show_->ShowSceneNames);
    RefreshScenesList();
    // With no program the width still follows, though nothing shows in it.
    RefreshGridColWidth();
}

void TProgramsPanel::popupscenePopup()
{
    if (!commands_)
        return;
    // The command object decides which scene actions make sense for the current selection. This
    // method only copies that answer onto the menu items.
    const TSceneMenuState m =
        commands_->SceneMenuState(SelectedPrograms(), SelectedScenes(), show_->ShowSceneNames);
    mnuSceneName->setEnabled(m.SceneName);
    for (QAction* a : {mnuSceneSet, mnuSceneRemove, mnuMarkStartScene, mnuMarkLoopScene, mnuMarkStopScene,
                       mnuSceneTransition, mnuSceneFilterAll, mnuSceneFilterGreaterThan0, mnuSceneFilterClear,
                       mnuSceneFilterEdit})
        a->setEnabled(m.SceneCommands);
    mnuShowSceneNames->setChecked(show_->ShowSceneNames);
    mnuSceneAddTransition->setEnabled(m.AddTransition);
    mnuMoveSceneLeft->setEnabled(m.MoveLeft);
    mnuMoveSceneRight->setEnabled(m.MoveRight);
}

// ---------------------------------------------------------------------------
// Filters

void TProgramsPanel::filterCommand(const std::function<void(TTamorinProgram&)>& Change)
{
    // Every filter command acts on the grid's current program, not on the list selection. Nothing
    // happens without a program under the current row. The filter description is repainted after
    // the change.
    TTamorinProgram* program = CurrentProgram();
    if (!commands_ || !program)
        return;
    Change(*program);
    RefreshProgramFilterDescription(*program);
}

void TProgramsPanel::mnuFilterAllClick()
{
    filterCommand([this](TTamorinProgram& p) { commands_->FilterAll(p); });
}

void TProgramsPanel::mnuFilterGreaterThan0Click()
{
    filterCommand([this](TTamorinProgram& p) { commands_->FilterGreaterThan0(p); });
}

void TProgramsPanel::mnuFilterClearClick()
{
    filterCommand([this](TTamorinProgram& p) { commands_->FilterClear(p); });
}

void TProgramsPanel::mnuFilterEditClick()
{
    filterCommand([this](TTamorinProgram& p) { EditProgramFilter(p); });
}

void TProgramsPanel::EditProgramFilter(TTamorinProgram& Program)
{
    // Does nothing without a command object or an edit callback.
    if (!commands_ || !OnEditFilter)
        return;
    // The text form of the filter is compared before and after the edit, so the show is marked
    // modified only on a real change. ChangeProgramFilter runs in either case.
    const QString before = Program.Filter.AsText();
    OnEditFilter(Program);
    ChangeProgramFilter(Program);
    if (Program.Filter.AsText() != before)
        commands_->MarkModified();
}

void TProgramsPanel::ChangeProgramFilter(const TTamorinProgram& Program)
{
    if (commands_)
        commands_->ChangeProgramFilter(Program);
}

// ---------------------------------------------------------------------------
// Play, faders and the scene library

void TProgramsPanel::btPlayClick() { play(false); }

void TProgramsPanel::btPlayContinuousClick() { play(true); }

void TProgramsPanel::play(bool Continuous)
{
    if (!commands_)
        return;
    // The grid is refreshed after Play, then the play buttons are refreshed to show the new
    // running state.
    commands_->Play(Continuous);
    RefreshScenesList();
    RefreshPlayButton();
}

void TProgramsPanel::btSceneLibClick()
{
    if (!commands_)
        return;
    stopPrograms();
    if (OnSceneLibrary) {
        // The library gets pointers into the bound show, engine output and library, plus the
        // selection and the new-scene settings.
        TSceneLibraryCall call;
        call.Programs = &show_->Programs;
        call.SceneLibrary = library_;
        call.ProcessOutput = &engine_->WProcessOutput;
        call.SelectedPrograms = SelectedPrograms();
        call.SelectedScenes = SelectedScenes();
        call.NewSceneTime = fadeSceneTime->value();
        // Clamped to 0 so that a current fixed column still gives a valid position. Column 1 gives
        // max(0, 1 - 3), which is 0.
        call.NewScenePosition = std::max(0, programscene->CurrentCol() - GRID_FIXED_COLS);
        // The library marks the show itself when it links or changes scenes.
        OnSceneLibrary(call);
    }
    RefreshScenesList();
}

void TProgramsPanel::fadeTimeFactorChange()
{
    if (!commands_)
        return;
    // The label shows the text that SetTimeFactor returns for the slider value.
    lbTimeFactor->setText(commands_->SetTimeFactor(fadeTimeFactor->value()));
    Grid()->Repaint();
}

void TProgramsPanel::fadeSceneTimeChange()
{
    // The label is updated even before Bind. The slider value is multiplied by 20 for FormatTime,
    // so 100 becomes 2000.
    lbSceneTime->setText(FormatTime(fadeSceneTime->value() * 20));
    if (!commands_)
        return;
    // Moving this slider also changes the time of every selected scene, not just the time used for
    // new scenes.
    commands_->SetSceneTime(SelectedScenes(), fadeSceneTime->value());
    Grid()->Repaint();
}

// ---------------------------------------------------------------------------
// The grid's mouse and keys

void TProgramsPanel::programsceneMouseDown(int Row, int Col, Qt::MouseButton Button, const QPoint& GlobalPos)
{
    // Header presses (row -1) and presses outside the cells are ignored.
    if (Row < 0 || Col < 0)
        return;
    if (Button == Qt::RightButton && Col == 0) {
        popupprogram->popup(GlobalPos);
        return;
    }
    // Any button on the filter column makes the row current, keeping the current scene column. The
    // filter menu opens only when that row has a program.
    if (Col == 1) {
        programscene->SetCurrent(Row, programscene->CurrentCol());
        if (Grid()->ProgramAt(Row))
            popupFilter->popup(QCursor::pos());
        return;
    }
    if (Col < GRID_FIXED_COLS)
        return;
    if (Button == Qt::RightButton) {
        popupscene->popup(GlobalPos);
        return;
    }
    // A left click loads a scene only while no program is running. The output then shows the
    // clicked scene and the program marks it as its active scene.
    if (Button != Qt::LeftButton || !show_ || show_->Programs.Active())
        return;
    TTamorinProgram* program = Grid()->ProgramAt(Row);
    const TTamorinScene* scene = Grid()->SceneAt(Row, Col);
    if (!program || !scene)
        return;
    LoadScene(scene);
    program->SetActiveScene(scene);
    Grid()->Repaint();
}

void TProgramsPanel::programsceneMouseMove(int Col)
{
    // The HintsOn callback, when set, can turn hints off. In that case lastHintColumn_ is not
    // updated either.
    if (HintsOn && !HintsOn())
        return;
    // The tooltip is set again only when the mouse enters another column, not on every move inside
    // one column.
    if (Col == lastHintColumn_)
        return;
    lastHintColumn_ = Col;
    QString hint;
    if (Col == 0)
        hint = LHintProgramName;
    else if (Col == 1)
        hint = LHintFilter;
    else if (Col == 2)
        hint = LHintProgramExecutionCount;
    else if (Col >= GRID_FIXED_COLS)
        hint = LHintScenes;
    // Columns outside the cells (-1) leave the hint empty, which clears the tooltip.
    programscene->setToolTip(hint.isEmpty() ? QString() : FBreakHint(hint));
}

void TProgramsPanel::programsceneKeyDown(int Delta)
{
    // The grid sends +1 or -1; the play count changes on the grid's current program only.
    TTamorinProgram* program = CurrentProgram();
    if (!commands_ || !program)
        return;
    commands_->ChangePlayCount(*program, Delta);
    Grid()->Repaint();
}
