#pragma once
// The signal panel at the bottom of the window: three page buttons beside the
// page they show, the output page (its own panel), the DMX input page and the
// tables page (MIDI, DMX-input, patch and min/max tables).

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class TOutputPanel;
class TSpeedButton;

class TSignalPanel : public QWidget {
    Q_OBJECT
public:
    // The output page is a panel of its own, shown as this panel's first page.
    TSignalPanel(QWidget* parent, TOutputPanel& OutputPage);

    QWidget* pnlButtons;
    TSpeedButton* btOutput;
    TSpeedButton* btInput;
    TSpeedButton* btTables;
    TOutputPanel* pnlOutput;
    // The input page.
    QWidget* pnlInput;
    QFrame* pnlInputData;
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

    // Shows one page (pnlOutput, pnlInput or pnlTables) with its button down.
    void ShowPage(QWidget* Page);

    // Also returns the panel to its output page.
    void RefreshTexts();
};
