#pragma once
// The state row under the programs (16 states and, in playback mode, the INPUT
// column) and the stage buttons at the left edge of the window that choose the
// stage the row shows, with the state and stage popup menus.

#include "mainwindow/panellabels.h"

#include <QWidget>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class TSpeedButton;

class TStateRow : public QWidget {
    Q_OBJECT
public:
    // StagesParent holds the stage buttons' column, which stands apart from the row.
    TStateRow(QWidget* parent, QWidget* StagesParent);

    // One column per state, the INPUT column last.
    std::array<QFrame*, STATE_COLUMNS> WStateButton{};
    std::array<QLabel*, STATE_COLUMNS> WStateLabel{};
    std::array<QLabel*, STATE_COLUMNS> WStateLabelName{};
    // The name of the state at the same place of the offered stage, in red.
    std::array<QLabel*, STATE_COLUMNS - 1> WStateLabelNameNew{};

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

    // The INPUT column belongs to playback mode.
    void ShowInputColumn(bool Show);

    void RefreshTexts();
};
