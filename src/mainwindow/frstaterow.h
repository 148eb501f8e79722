#pragma once
// The state row under the programs (16 states and, in playback mode, the INPUT
// column) and the stage buttons at the left edge of the window that choose the
// stage the row shows, with the state and stage popup menus. In edit-DMX mode a
// click selects a state and puts it on the surface; in playback mode it moves the
// column's fader to full or to zero.

#include "mainwindow/panellabels.h"
#include "show/classstate.h"

#include <QColor>
#include <QFrame>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class TEngine;
class TShow;
class TSpeedButton;
class TStateSurface;

// A cell of the row: a filled or clear rectangle with a frame; its key and name
// labels lie over it. A press anywhere on it (labels included) is reported with
// the buttons and keys held.
class TStateButton : public QFrame {
    Q_OBJECT
public:
    TStateButton(QWidget* parent, int Index);

    bool Down() const { return FDown; }
    std::int32_t AdditionalIndex() const { return FAdditionalIndex; }
    std::int32_t Percent() const { return FPercent; }
    bool Proportional() const { return FProportional; }
    QColor ParentColor() const { return FParentColor; }
    void SetDown(bool Value);
    void SetAdditionalIndex(std::int32_t Value);
    void SetPercent(std::int32_t Value);
    void SetProportional(bool Value) { FProportional = Value; }
    void SetParentColor(const QColor& Value) { FParentColor = Value; }

    std::function<void(int Index, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys, QPoint GlobalPos)>
        OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int index_;
    bool FDown = false;
    std::int32_t FAdditionalIndex = 0;
    QColor FParentColor;
    std::int32_t FPercent = 0;
    bool FProportional = false;
};

// The state row's controls and the stage buttons' column.
struct TStateRowWidgets {
    // One column per state, the INPUT column last.
    std::array<TStateButton*, STATE_COLUMNS> WStateButton{};
    std::array<QLabel*, STATE_COLUMNS> WStateLabel{};
    std::array<QLabel*, STATE_COLUMNS> WStateLabelName{};
    // The name of the state at the same place of the offered stage, in red.
    std::array<QLabel*, STATE_COLUMNS - 1> WStateLabelNameNew{};
    // The current stage and, under it, the offered one; a click opens the stage menu.
    QLabel* lbStateStage;
    QLabel* lbStateStageNew;
    // The stage buttons: C and S toggles, then the stages 1 to 10 (btStage[0] is bt1).
    QWidget* pnlStages;
    TSpeedButton* btC;
    TSpeedButton* btS;
    std::array<TSpeedButton*, 10> btStage{};
    QMenu* popUpState;
    QAction* mnuSaveState;
    QAction* mnuClearState;
    QAction* mnuMIDIState;
    QAction* mnuRemoveMIDIState;
    QAction* mnuChannelOverride;
    // One item per stage, 0 to 39.
    QMenu* mnuStage;
    std::array<QAction*, 40> mnuStageItem{};
};

class TStateRow : public QWidget, private TStateHolder, private TStateRowWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TStateRowWidgets;

public:
    // StagesParent holds the stage buttons' column, which stands apart from the row.
    TStateRow(QWidget* parent, QWidget* StagesParent);
    ~TStateRow() override;

    // The column under the last press on the row.
    std::int32_t WPopupMenuStateIndex = 0;

    // The current stage and the offered one.
    std::int32_t StatePage() const { return WStatePage; }
    std::int32_t StatePageNew() const { return WStatePageNew; }
    // A recalled preset's stage becomes current and offered, without a refresh.
    void SetStage(std::int32_t Stage);
    // A playback fader's level on its column, in percent.
    void ShowLevel(int I, int Percent);

    // The state last put on the surface in edit-DMX mode; none after it was freed.
    TState* SelectedState() const { return WSelectedState; }

    // The show, the engine and the surface states are stored from and put on. Not owned.
    void Attach(TShow* Show, TEngine* Engine, TStateSurface* Surface);

    // --- the stage --------------------------------------------------------------
    void RefreshStage();
    // A stage button 0..9 (bt1..bt10) with the C and S toggles as they stand.
    void bt1Click(int Button);
    // A stage menu item: shows the offered stage only.
    void CS01Click(int Stage);
    void lbStateStageClick();
    // The stage buttons' column, which the window places at its left edge, and
    // whether the options show it.
    QWidget* StagesColumn() const { return pnlStages; }
    bool StagesVisible() const;
    void SetStagesVisible(bool Visible);
    // An action code offers Stage: the row shows its state names in red.
    void OfferStage(std::int32_t Stage);
    // A key's page step: Page (when not -1) is offered, then the stage refreshed.
    void StepPage(std::int32_t Page);

    // --- the row ------------------------------------------------------------------
    // Lays out the columns for the current mode (16, or 17 in playback mode).
    void RefreshStateButtons();
    void RefreshStateNames();
    void ChangeStateButton(int B);
    void ClickStateID(int ID);
    void MouseDownState(int Index, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys, QPoint GlobalPos);
    // Selects the state at that place, creating an empty one where there is none,
    // and puts it on the surface. Marks the show modified.
    void ChangeState(std::int32_t pStage, std::int32_t pStateIndex);

    // --- the state menu -------------------------------------------------------------
    void popUpStatePopup();
    void mnuSaveStateClick();
    void mnuClearStateClick();
    void mnuChannelOverrideClick();

    // The surface into S, and S onto the surface. Neither marks the show modified.
    void PSaveState(TState& S);
    void PLoadState(TState& S);

    // --- the mode and the show ----------------------------------------------------
    // Playback mode: the offered stage becomes current. Edit-DMX mode: the stage of
    // the selected state becomes current and the state goes back on the surface.
    void RefreshMode();
    // A new show: stage 0, and its first state selected.
    void NewShow();
    // An opened show: its stored selected state.
    void AfterOpen(std::int32_t Stage, std::int32_t State);
    // Before a show is saved: where the selected state is.
    void StoreActiveState();

    void RefreshTexts();

signals:
    // The current stage changed.
    void StageChanged(std::int32_t Stage);
    // Playback mode: the faders are to play the current stage's states.
    void PlaybackStagesStale();
    // Playback mode: the lock and trigger state of fader I's state.
    void LockTriggerChanged(int I, bool Locked, bool Triggered);
    // Playback mode: a click on column ID moves its fader to full, or to zero.
    void FaderToggleRequested(int ID);
    // A state was put on the surface: the program list, filters and scene grid follow.
    void StateShown();
    // The channel override editor is asked for on State.
    void ChannelOverrideRequested(TState& State);

public:

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StateFreed(const TState* State) override;
    void selectState(TState* State);
    void showStageLabels();
    void layoutStages();
    TState* addState(std::int32_t Stage, std::int32_t Index);
    QWidget* dialogOwner() const;

    TShow* show_ = nullptr;
    TEngine* engine_ = nullptr;
    void setStatePage(std::int32_t Page);

    TStateSurface* surface_ = nullptr;
    TState* WSelectedState = nullptr;
    // The current stage, the offered one and the offered one before the last choice.
    std::int32_t WStatePage = 0;
    std::int32_t WStatePageNew = 0;
    std::int32_t OldStatePageNew = 0;
};
