/*
 * The state row: a strip of state buttons, one per column, plus the stage labels, the stage
 * buttons and the state menus. Each TStateButton paints itself from StateButtonLook and passes its
 * presses to MouseDownState with its column index. The row tracks two stages: WStatePage, the
 * current one, and WStatePageNew, the offered one; OldStatePageNew lets RefreshStage skip when the
 * offer did not change. In playback mode a press asks for a fader toggle by signal; in edit-DMX
 * mode it selects the state at that place, creating an empty one if needed, and loads it onto the
 * surface. Attach must come first: most methods return early while the show, engine or surface is
 * null.
 */
#include "mainwindow/frstaterow.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/language.h"
#include "common/reporter.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"
#include "mainwindow/statecapture.h"
#include "show/engine.h"
#include "show/showfile.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// ---------------------------------------------------------------------------
// TStateButton

TStateButton::TStateButton(QWidget* parent, int Index) : QFrame(parent), index_(Index)
{
    setFrameShape(QFrame::NoFrame);
    setProperty("Tag", Index);
    // The button colour at construction is kept and handed to StateButtonLook on every paint as
    // the base colour.
    FParentColor = palette().color(QPalette::Button);
}

void TStateButton::SetDown(bool Value)
{
    // Each setter repaints only on a real change, so repeated calls with the same value cost
    // nothing.
    if (FDown == Value)
        return;
    FDown = Value;
    update();
}

void TStateButton::SetAdditionalIndex(std::int32_t Value)
{
    if (FAdditionalIndex == Value)
        return;
    FAdditionalIndex = Value;
    update();
}

void TStateButton::SetPercent(std::int32_t Value)
{
    if (FPercent == Value)
        return;
    FPercent = Value;
    update();
}

void TStateButton::paintEvent(QPaintEvent* /*event*/)
{
    // The fill and frame colours come from four inputs: proportional, down, additional index and
    // percent.
    const TStateButtonLook look = StateButtonLook(FProportional, FDown, FAdditionalIndex, FPercent, FParentColor);
    QPainter p(this);
    if (look.Filled)
        p.fillRect(rect(), look.Fill);
    p.setPen(look.Frame);
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel on the right and bottom keeps the one-pixel outline inside the
    // widget, since QPainter draws a rect outline one pixel wider and taller than the rect.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TStateButton::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(index_, event->buttons(), event->modifiers(), event->globalPosition().toPoint());
    // Accepting stops the press from reaching the parent row as well.
    event->accept();
}

void TStateButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no plain press of one button: it does
    // nothing, so a double click moves a fader once, not up and back down.
    event->accept();
}

// ---------------------------------------------------------------------------
// TStateRow: construction and layout

namespace {

QLabel* newCellLabel(QWidget* parent, bool bold, const QString& caption = QString())
{
    QLabel* l = NewRowLabel(parent, bold, caption);
    // A press on a label is a press on its button.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

TStateRow::TStateRow(QWidget* parent, QWidget* StagesParent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlStates"));
    // The labels sit at 5, 22 and 42 with height 15, and the buttons take height() - 2, so 64
    // gives each button 62 pixels.
    setFixedHeight(64);
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* b = new TStateButton(this, i);
        // The button supplies its own index, so one handler serves every column.
        b->OnMouseDown = [this](int Index, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys, QPoint Pos) {
            Guarded(QStringLiteral("MouseDownState"), [&] { MouseDownState(Index, Buttons, Keys, Pos); });
        };
        WStateButton[at] = b;
        WStateLabel[at] = newCellLabel(b, true, StateKeyLabel(i));
        WStateLabelName[at] = newCellLabel(b, false, StateFixedName(i));
        WStateLabel[at]->setProperty("Tag", i);
        WStateLabelName[at]->setProperty("Tag", i);
        // Only columns before INPUT_COLUMN get the red label for the offered stage's state name.
        if (i < INPUT_COLUMN) {
            WStateLabelNameNew[at] = newCellLabel(b, false);
            QPalette red = WStateLabelNameNew[at]->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            WStateLabelNameNew[at]->setPalette(red);
        }
    }
    // The INPUT column shows its fader's level from the start.
    WStateButton[INPUT_COLUMN]->SetProportional(true);
    WStateButton[INPUT_COLUMN]->hide();
    // The first column starts down.
    WStateButton[0]->SetDown(true);

    lbStateStage = NewNamed<QLabel>(this, "lbStateStage");
    QFont big = lbStateStage->font();
    big.setBold(true);
    big.setPixelSize(15);
    lbStateStage->setFont(big);
    lbStateStage->setAlignment(Qt::AlignCenter);
    lbStateStageNew = NewNamed<QLabel>(this, "lbStateStageNew");
    lbStateStageNew->setAlignment(Qt::AlignCenter);
    QPalette red = lbStateStageNew->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbStateStageNew->setPalette(red);
    // Presses on either stage label are caught in eventFilter and open the stage menu.
    lbStateStage->installEventFilter(this);
    lbStateStageNew->installEventFilter(this);

    // The stage panel is a child of StagesParent, not of this row, so its resizes reach
    // layoutStages only through the event filter installed below.
    pnlStages = NewPanel(StagesParent, "pnlStages");
    pnlStages->setFixedWidth(40);
    btC = NewSpeedButton(pnlStages, "btC", QStringLiteral("C"));
    btS = NewSpeedButton(pnlStages, "btS", QStringLiteral("S"));
    btC->setCheckable(true);
    btS->setCheckable(true);
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "bt" + QByteArray::number(i + 1);
        TSpeedButton* b = NewSpeedButton(pnlStages, name.constData(), QString::number(i + 1));
        btStage[static_cast<std::size_t>(i)] = b;
        // The button's index 0 to 9 is captured by value; bt1Click turns it into a stage together
        // with the C and S check states.
        connect(b, &QToolButton::clicked, this, Guard("bt1Click", [this, i] { bt1Click(i); }));
    }
    pnlStages->installEventFilter(this);
    pnlStages->hide();
    // The stage buttons are never offered by the key command line.
    for (TSpeedButton* b : pnlStages->findChildren<TSpeedButton*>())
        b->setProperty("Tag", 99);

    popUpState = NewMenu(this, "popUpState");
    mnuSaveState = NewMenuItem(popUpState, "mnuSaveState");
    mnuClearState = NewMenuItem(popUpState, "mnuClearState");
    popUpState->addSeparator();
    mnuChannelOverride = NewMenuItem(popUpState, "mnuChannelOverride");
    // MIDI bindings of states are not edited from here.
    mnuMIDIState = NewMenuItem(popUpState, "mnuMIDIState");
    mnuRemoveMIDIState = NewMenuItem(popUpState, "mnuRemoveMIDIState");
    mnuMIDIState->setVisible(false);
    mnuRemoveMIDIState->setVisible(false);
    // The menu's enabled items are worked out each time it opens, for the column that was pressed.
    connect(popUpState, &QMenu::aboutToShow, this, Guard("popUpStatePopup", [this] { popUpStatePopup(); }));
    connect(mnuSaveState, &QAction::triggered, this, Guard("mnuSaveState", [this] { mnuSaveStateClick(); }));
    connect(mnuClearState, &QAction::triggered, this, Guard("mnuClearState", [this] { mnuClearStateClick(); }));
    connect(mnuChannelOverride, &QAction::triggered, this,
            Guard("mnuChannelOverride", [this] { mnuChannelOverrideClick(); }));

    mnuStage = NewMenu(this, "mnuStage");
    // Forty stage items, each holding its stage number as data; choosing one only offers that
    // stage.
    for (int i = 0; i < 40; ++i) {
        const QByteArray name = "mnuStage" + QByteArray::number(i);
        QAction* item = NewMenuItem(mnuStage, name.constData());
        item->setText(GetStateStageDescription(i, false));
        item->setData(i);
        mnuStageItem[static_cast<std::size_t>(i)] = item;
        connect(item, &QAction::triggered, this, Guard("CS01Click", [this, i] { CS01Click(i); }));
    }
    // Lays out the buttons and stage labels once before the first resize.
    RefreshStateButtons();
}

TStateRow::~TStateRow()
{
    // The selected state is told this row no longer holds it, so it does not call back into a
    // destroyed row.
    if (WSelectedState)
        WSelectedState->DetachHolder(this);
}

// The three pointers are not owned; until this is called the show-dependent methods do nothing.
void TStateRow::Attach(TShow* Show, TEngine* Engine, TStateSurface* Surface)
{
    show_ = Show;
    engine_ = Engine;
    surface_ = Surface;
}

void TStateRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RefreshStateButtons();
}

bool TStateRow::eventFilter(QObject* watched, QEvent* event)
{
    // pnlStages lives under another parent, so its size changes are watched here to lay its
    // buttons out again.
    if (watched == pnlStages && event->type() == QEvent::Resize)
        layoutStages();
    if ((watched == lbStateStage || watched == lbStateStageNew) && event->type() == QEvent::MouseButtonPress) {
        Guarded(QStringLiteral("lbStateStageClick"), [this] { lbStateStageClick(); });
        // The press is consumed so the label does nothing else with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TStateRow::layoutStages()
{
    // Twelve rows: C, S and 1 to 9 a twelfth each, 10 takes the rest.
    const int h = pnlStages->height() / 12;
    const int w = pnlStages->width();
    int top = 0;
    std::array<TSpeedButton*, 11> stacked{btC, btS};
    for (int i = 0; i < 9; ++i)
        stacked[static_cast<std::size_t>(i) + 2] = btStage[static_cast<std::size_t>(i)];
    for (TSpeedButton* b : stacked) {
        b->setGeometry(0, top, w, h);
        top += h;
    }
    // The last button takes the remainder: for a panel 250 high, h is 20, the eleven stacked
    // buttons end at 220, and button 10 gets 30; max keeps it from going negative on a very short
    // panel.
    btStage[9]->setGeometry(0, top, w, std::max(0, pnlStages->height() - top));
}

void TStateRow::RefreshStateButtons()
{
    const bool playback = WPMode == pmPlayback;
    // In edit-DMX mode the last column is left out and hidden.
    const int columns = playback ? STATE_COLUMNS : STATE_COLUMNS - 1;
    const int left = 32;
    const int available = std::max(0, width() - left);
    // Each shown column gets an equal share with one pixel between them; for example with 16
    // columns and width 432, available is 400, w is 25, column i sits at 32 + i * 26 and the last
    // gets 400 - 390 = 10.
    const int w = available / columns;
    for (int i = 0; i < STATE_COLUMNS; ++i) {
        TStateButton* b = WStateButton[static_cast<std::size_t>(i)];
        if (i >= columns) {
            b->hide();
            continue;
        }
        const int x = left + i * (w + 1);
        const int bw = i == columns - 1 ? std::max(0, available - i * (w + 1)) : w;
        b->setGeometry(x, 0, bw, std::max(0, height() - 2));
        // The labels are children of the button, so their geometry is in the button's coordinates.
        WStateLabel[static_cast<std::size_t>(i)]->setGeometry(0, 5, bw, 15);
        WStateLabelName[static_cast<std::size_t>(i)]->setGeometry(0, 22, bw, 15);
        if (i < INPUT_COLUMN)
            WStateLabelNameNew[static_cast<std::size_t>(i)]->setGeometry(0, 42, bw, 15);
        b->show();
    }
    lbStateStage->setGeometry(0, 5, left, 20);
    lbStateStageNew->setGeometry(0, 37, left, 15);
    showStageLabels();
}

void TStateRow::showStageLabels()
{
    lbStateStage->setText(GetStateStageDescription(WStatePage, false));
    // The red offered-stage label stays empty unless the offer differs from the current stage.
    lbStateStageNew->setText(WStatePageNew != WStatePage ? GetStateStageDescription(WStatePageNew, false) : QString());
}

void TStateRow::RefreshTexts()
{
    mnuSaveState->setText(LSaveState);
    mnuClearState->setText(LClearState);
    mnuMIDIState->setText(LMIDIStateUsed);
    mnuRemoveMIDIState->setText(LRemoveMIDI);
    for (std::size_t i = 0; i < WStateButton.size(); ++i) {
        SetHint(WStateButton[i], LHintStates);
        SetHint(WStateLabel[i], LHintStates);
        SetHint(WStateLabelName[i], LHintStates);
        if (i < WStateLabelNameNew.size())
            SetHint(WStateLabelNameNew[i], LHintStates);
    }
    mnuChannelOverride->setText(LMnuStateChannelOverride);
}

// ---------------------------------------------------------------------------
// Stages

void TStateRow::bt1Click(int Button)
{
    // The previous offer is kept so RefreshStage can tell whether this press changed anything.
    OldStatePageNew = WStatePageNew;
    WStatePageNew = StageOfButton(Button, btC->isChecked(), btS->isChecked());
    RefreshStage();
}

void TStateRow::CS01Click(int Stage)
{
    // Unlike bt1Click this bypasses RefreshStage: the current stage is not switched even in
    // playback mode, the stage is only offered.
    WStatePageNew = Stage;
    RefreshStateNames();
}

void TStateRow::lbStateStageClick() { mnuStage->popup(QCursor::pos()); }

void TStateRow::RefreshStage()
{
    // Pressing the button of the stage already offered does nothing and sends no
    // PlaybackStagesStale.
    if (OldStatePageNew == WStatePageNew)
        return;
    if (WPMode != pmPlayback) {
        // The offered stage is only shown; a click on one of its states makes it current.
        RefreshStateNames();
        return;
    }
    // In playback mode the offered stage becomes current at once, which emits StageChanged before
    // PlaybackStagesStale.
    setStatePage(WStatePageNew);
    RefreshStateNames();
    emit PlaybackStagesStale();
}

// ---------------------------------------------------------------------------
// The row

void TStateRow::RefreshStateNames()
{
    if (!show_ || !engine_)
        return;
    const bool playback = WPMode == pmPlayback;
    TStateRowInput in;
    in.States = &show_->States;
    in.Playback = playback;
    in.StatePage = WStatePage;
    in.StatePageNew = WStatePageNew;
    in.SelectedState = WSelectedState;
    // The MIDI lookup is supplied only when there is an active actions list; negative stage or
    // state never matches and is checked before the casts to unsigned.
    const TActionsList* midi = show_->MIDIInAction.ActiveActionsList;
    if (midi)
        in.FindMIDI = [midi](std::int32_t Stage, std::int32_t State) {
            return Stage >= 0 && State >= 0 && midi->FindMIDI(static_cast<std::uint16_t>(Stage),
                                                              static_cast<std::uint16_t>(State));
        };
    // StateRowColumns works out each column's letter, names, down state and playback lock and
    // trigger from these inputs.
    const std::array<TStateColumn, 16> columns = StateRowColumns(in, engine_->WPlaybackLock);
    for (int i = 0; i < 16; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const TStateColumn& c = columns[at];
        WStateLabel[at]->setText(c.Letter);
        WStateLabelName[at]->setText(c.Name);
        WStateLabelNameNew[at]->setText(c.NewName);
        TStateButton* b = WStateButton[at];
        b->SetProportional(playback);
        // Edit mode shows the selected state by the down look; playback mode reports lock and
        // trigger by signal instead.
        if (!playback)
            b->SetDown(c.Down);
        else
            emit LockTriggerChanged(i, c.Locked, c.Triggered);
        b->update();
    }
    // The loop covers only the 16 state columns, so the INPUT column's letter is set here.
    WStateLabel[INPUT_COLUMN]->setText(StateKeyLabel(INPUT_COLUMN));
    showStageLabels();
}

void TStateRow::ChangeStateButton(int B) { ClickStateID(B); }

void TStateRow::ClickStateID(int ID)
{
    if (WPMode == pmPlayback) {
        // In playback the ID goes out unchecked, so the INPUT column's press toggles its fader
        // too.
        emit FaderToggleRequested(ID);
        return;
    }
    // Edit-DMX mode has no INPUT column: only the 16 states.
    if (ID < 0 || ID >= STATES_PER_STAGE)
        return;
    // Clicking a state on an offered stage first makes that stage current.
    if (WStatePage != WStatePageNew) {
        setStatePage(WStatePageNew);
        showStageLabels();
    }
    ChangeState(WStatePage, ID);
    RefreshStateNames();
    emit StateShown();
}

void TStateRow::MouseDownState(int Index, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys, QPoint GlobalPos)
{
    // The index is kept even for presses that are ignored below, so the menu always refers to the
    // last pressed column.
    WPopupMenuStateIndex = Index;
    if (Keys != Qt::NoModifier)
        return;
    // Comparing for equality means exactly that button is held; a press with two buttons does
    // nothing.
    if (WPMode != pmPlayback && Buttons == Qt::RightButton)
        popUpState->popup(GlobalPos);
    if (Buttons == Qt::LeftButton)
        ClickStateID(Index);
}

void TStateRow::ChangeState(std::int32_t pStage, std::int32_t pStateIndex)
{
    if (!show_)
        return;
    // Modified is set before the load; PLoadState puts back the value it found, so the show stays
    // marked.
    show_->Modified = true;
    TState* state = show_->States.Locate(pStage, pStateIndex);
    // Every selected place holds a state: a missing one is created empty.
    if (!state)
        state = addState(pStage, pStateIndex);
    selectState(state);
    PLoadState(*state);
}

TState* TStateRow::addState(std::int32_t Stage, std::int32_t Index)
{
    auto state = std::make_unique<TState>();
    state->StageIndex = Stage;
    state->StateIndex = Index;
    // The list takes ownership; the pointer returned is the stored state.
    return show_->States.AddState(std::move(state));
}

void TStateRow::selectState(TState* State)
{
    if (WSelectedState == State)
        return;
    // The old state is let go of before the new one is held, so at most one state holds this row.
    if (WSelectedState)
        WSelectedState->DetachHolder(this);
    WSelectedState = State;
    if (WSelectedState)
        WSelectedState->AttachHolder(this);
}

void TStateRow::StateFreed(const TState* State)
{
    // The selection is dropped when its state is freed, so the row never uses it afterwards.
    if (State == WSelectedState)
        WSelectedState = nullptr;
}

// ---------------------------------------------------------------------------
// Capture and restore

void TStateRow::PSaveState(TState& S)
{
    if (!surface_)
        return;
    // On any exception the cursor is restored before rethrowing, so it is never left as a wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ::PSaveState(S, *surface_);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TStateRow::PLoadState(TState& S)
{
    if (!surface_ || !show_)
        return;
    // The faders a restore moves would mark the show; a restore itself never does.
    const bool modified = show_->Modified;
    try {
        ::PLoadState(S, *surface_);
    } catch (...) {
        // On failure the surface selection is ended and Modified restored before the error goes
        // on.
        surface_->EndSelection();
        show_->Modified = modified;
        throw;
    }
    show_->Modified = modified;
}

// ---------------------------------------------------------------------------
// The state menu: the place is the offered stage and the pressed column.

void TStateRow::popUpStatePopup()
{
    // The place is the offered stage, not the current one, and the pressed column.
    const TState* state = show_ ? show_->States.Locate(WStatePageNew, WPopupMenuStateIndex) : nullptr;
    mnuClearState->setEnabled(state != nullptr);
    mnuChannelOverride->setEnabled(state != nullptr);
    const TActionsList* midi = show_ ? show_->MIDIInAction.ActiveActionsList : nullptr;
    mnuRemoveMIDIState->setEnabled(midi && WStatePageNew >= 0 && WPopupMenuStateIndex >= 0 &&
                                   midi->FindMIDI(static_cast<std::uint16_t>(WStatePageNew),
                                                  static_cast<std::uint16_t>(WPopupMenuStateIndex)));
}

QWidget* TStateRow::dialogOwner() const { return window(); }

void TStateRow::mnuSaveStateClick()
{
    const int index = WPopupMenuStateIndex;
    // The pressed column may be the INPUT column or a value outside the states, which has no state
    // to save.
    if (!show_ || index < 0 || index >= STATES_PER_STAGE)
        return;
    TState* state = show_->States.Locate(WStatePageNew, index);
    // The place holds a state from here on, even when the name is not given.
    if (!state)
        state = addState(WStatePageNew, index);
    QString name = state->StateName;
    // If the question is cancelled, the empty state created above stays in place.
    if (AskInput(dialogOwner()->windowTitle(), LStateName, name) != mrOk)
        return;
    // The state may have gone while the question was open.
    state = show_->States.Locate(WStatePageNew, index);
    if (!state)
        return;
    state->StateName = Clear(name);
    PSaveState(*state);
    show_->Modified = true;
    RefreshStateNames();
    // Selecting the saved state makes the offered stage current and shows it.
    ClickStateID(index);
}

void TStateRow::mnuClearStateClick()
{
    const int index = WPopupMenuStateIndex;
    if (!show_ || index < 0 || index >= STATES_PER_STAGE)
        return;
    const TState* state = show_->States.Locate(WStatePageNew, index);
    if (!state)
        return;
    auto& list = show_->States.States;
    // Freeing the state lets go of it everywhere it is held (playbacks, the selection).
    const auto it = std::find_if(list.begin(), list.end(), [state](const auto& s) { return s.get() == state; });
    if (it != list.end())
        list.erase(it);
    // A fresh empty state takes the freed one's place, so the place still holds a state.
    addState(WStatePageNew, index);
    show_->Modified = true;
    RefreshStateNames();
    ClickStateID(index);
}

void TStateRow::mnuChannelOverrideClick()
{
    const int index = WPopupMenuStateIndex;
    if (!show_ || index < 0 || index >= STATES_PER_STAGE)
        return;
    // Only an existing state can have its channels overridden.
    if (TState* state = show_->States.Locate(WStatePageNew, index))
        emit ChannelOverrideRequested(*state);
}

// ---------------------------------------------------------------------------
// Mode and show

void TStateRow::RefreshMode()
{
    if (WPMode == pmPlayback) {
        // Entering playback mode makes the offered stage current.
        if (WStatePage != WStatePageNew)
            setStatePage(WStatePageNew);
        RefreshStateButtons();
        RefreshStateNames();
        return;
    }
    if (WSelectedState) {
        // Entering edit mode returns to the selected state's stage and drops any other offer.
        setStatePage(WSelectedState->StageIndex);
        WStatePageNew = WStatePage;
        // The selected state as stored, not the surface as playback mode left it.
        PLoadState(*WSelectedState);
    }
    RefreshStateButtons();
    RefreshStateNames();
    emit StateShown();
}

void TStateRow::NewShow()
{
    // A new show starts at stage 0, state 0, with nothing offered elsewhere.
    setStatePage(0);
    WStatePageNew = 0;
    OldStatePageNew = 0;
    ChangeState(0, 0);
    RefreshStateNames();
    emit StateShown();
}

void TStateRow::AfterOpen(std::int32_t Stage, std::int32_t State)
{
    // A place outside the grid (a hand-edited file) selects the first state.
    if (Stage < 0 || Stage >= STAGE_COUNT || State < 0 || State >= STATES_PER_STAGE) {
        Stage = 0;
        State = 0;
    }
    setStatePage(Stage);
    WStatePageNew = Stage;
    // OldStatePageNew is reset too, so the next stage press compares against this stage.
    OldStatePageNew = Stage;
    ChangeState(Stage, State);
    RefreshStateNames();
    emit StateShown();
}

void TStateRow::StoreActiveState()
{
    if (!show_ || !WSelectedState)
        return;
    // The selected place is written into the show.
    show_->ActiveStage = WSelectedState->StageIndex;
    show_->ActiveState = WSelectedState->StateIndex;
}

void TStateRow::OfferStage(std::int32_t Stage)
{
    // Only offers the stage, as CS01Click does.
    WStatePageNew = Stage;
    RefreshStateNames();
}

void TStateRow::StepPage(std::int32_t Page)
{
    OldStatePageNew = WStatePageNew;
    // A negative page leaves the offer as it was, so RefreshStage finds no change and does
    // nothing.
    if (Page >= 0)
        WStatePageNew = Page;
    RefreshStage();
}

// isHidden reports the panel's own flag, even while its parent is hidden.
bool TStateRow::StagesVisible() const { return !pnlStages->isHidden(); }

void TStateRow::SetStagesVisible(bool Visible) { pnlStages->setVisible(Visible); }

void TStateRow::setStatePage(std::int32_t Page)
{
    // Every change of the current stage goes through here, so StageChanged is always emitted.
    WStatePage = Page;
    emit StageChanged(Page);
}

void TStateRow::SetStage(std::int32_t Stage)
{
    setStatePage(Stage);
    // Unlike StepPage this neither updates OldStatePageNew nor refreshes the names.
    WStatePageNew = Stage;
}

void TStateRow::ShowLevel(int I, int Percent) { WStateButton[static_cast<std::size_t>(I)]->SetPercent(Percent); }
