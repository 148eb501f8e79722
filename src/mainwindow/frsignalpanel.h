#pragma once
// The signal panel at the bottom of the window: three page buttons beside the
// page they show, the output page (its own panel), the DMX input page with the
// input monitor and the recording button, and the tables page, where the active
// DMX-input action table, patch profile and min/max table are chosen and edited.

#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class TInputDMXRecordHost;
class TOutputPanel;
class TShow;
class TSpeedButton;
class TTamorinInputInterface;

// The signal panel's controls.
struct TSignalPanelWidgets {
    QWidget* pnlButtons;
    TSpeedButton* btOutput;
    TSpeedButton* btInput;
    TSpeedButton* btTables;
    TOutputPanel* pnlOutput;
    // The input page.
    QWidget* pnlInput;
    QFrame* pnlInputData;
    TTamorinInputInterface* Input;
    TSpeedButton* btRecordDMX;
    QScrollBar* scInput;
    // The tables page; the MIDI row is not offered and stays hidden.
    QWidget* pnlTables;
    QLabel* lbMIDI;
    QComboBox* cbMIDI;
    TSpeedButton* btnMIDI;
    QLabel* lbDMXIn;
    QComboBox* cbDMXIn;
    TSpeedButton* btnDMXIn;
    QLabel* lbPatch;
    QComboBox* cbPatch;
    TSpeedButton* btnPatch;
    QLabel* lbMinMax;
    QComboBox* cbMinMax;
    TSpeedButton* btnMinMax;
};

class TSignalPanel : public QWidget, private TSignalPanelWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TSignalPanelWidgets;

public:
    // The output page is a panel of its own, shown as this panel's first page.
    // RecordHost takes a DMX recording's new program.
    TSignalPanel(QWidget* parent, TOutputPanel& OutputPage, TInputDMXRecordHost& RecordHost);

    // The show whose tables and programs the page works on; not owned.
    void SetShow(TShow* Show) { show_ = Show; }

    // The input monitor's repaints start, with a precise period.
    void StartMonitor();
    // Recording DMX input is offered in edit-DMX mode only.
    void ShowMode(bool EditMode);

signals:
    // The programs' or the pad's run state changed: the play buttons show it.
    void RunStateChanged();
    // A DMX recording closed; it may have added scenes.
    void RecordingClosed();

public:
    // Shows one page (pnlOutput, pnlInput or pnlTables) with its button down.
    void ShowPage(QWidget* Page);
    void btOutputClick();
    void btInputClick();
    void btTablesClick();
    void pnlButtonsResize();
    void scInputChange();

    // Refills the four drop-downs from the show's tables. An active table whose
    // name is no longer listed is made inactive; nothing else changes.
    void RefreshTables();
    void RefreshMIDIList();
    void RefreshDMXInList();
    void RefreshPatchList();
    void RefreshMinMaxList();
    // The drop-downs' choice made active.
    void cbMIDIChange();
    void cbDMXInChange();
    void cbPatchChange();
    void cbMinMaxChange();
    // The editors; each marks the show modified and shows the choice again.
    void btnDMXInClick();
    void btnPatchClick();
    void btnMinMaxClick();
    // Stops the programs and shows the DMX-input recorder.
    void btRecordDMXClick();

    // The page shown stays as it is.
    void RefreshTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TShow* show_ = nullptr;
    TInputDMXRecordHost& recordHost_;
};
